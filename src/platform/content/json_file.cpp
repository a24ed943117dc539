#include "platform/content/json_file.hpp"

#include <set>
#include <vector>

#include "platform/content/content_error.hpp"
#include "platform/content/content_file.hpp"
#include "platform/content/json_internal.hpp"

namespace engine {
namespace {

std::string line_and_column(std::string_view text, std::size_t offset) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return std::to_string(line) + ":" + std::to_string(column);
}

// Where the text first opens more than kMaxJsonDepth lists and objects, or npos. Brackets
// inside strings do not count; the parser reports anything else that is malformed.
std::size_t too_deep_at(std::string_view text) {
  int depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::string_view::npos;
}

// Refuses an object that names a key twice: the library would keep the last silently, so an
// edit made to the first copy would do nothing. Follows the parse to name the key's place.
class DuplicateKeys {
 public:
  explicit DuplicateKeys(const std::string& file_name) : file_name_(file_name) {}

  bool operator()(int /*depth*/, nlohmann::json::parse_event_t event, const Json& parsed) {
    using Event = nlohmann::json::parse_event_t;
    switch (event) {
      case Event::object_start:
        open_.push_back({true, {}, {}, 0});
        break;
      case Event::array_start:
        open_.push_back({false, {}, {}, 0});
        break;
      case Event::key: {
        Open& object = open_.back();
        object.key = parsed.get<std::string>();
        if (!object.keys.insert(object.key).second)
          throw ContentError(file_name_ + ": " + place() + ": names \"" + object.key +
                             "\" twice in one object; a file names each key once");
        break;
      }
      case Event::object_end:
      case Event::array_end:
        open_.pop_back();
        next_element();
        break;
      case Event::value:
        next_element();
        break;
    }
    return true;
  }

 private:
  struct Open {
    bool is_object;
    std::set<std::string> keys;
    std::string key;    // of an object: the member being read
    std::size_t index;  // of a list: the element being read
  };
  void next_element() {
    if (!open_.empty() && !open_.back().is_object) ++open_.back().index;
  }
  std::string place() const {
    std::string out;
    for (const Open& o : open_) {
      if (o.is_object)
        out += (out.empty() ? "" : ".") + o.key;
      else
        out += "[" + std::to_string(o.index) + "]";
    }
    return out;
  }
  const std::string& file_name_;
  std::vector<Open> open_;
};

}  // namespace

Json parse_json_text(std::string_view text, const std::string& file_name) {
  if (const auto at = too_deep_at(text); at != std::string_view::npos)
    throw ContentError(file_name + ":" + line_and_column(text, at) + ": nested more than " +
                       std::to_string(kMaxJsonDepth) + " lists and objects deep");
  try {
    return nlohmann::json::parse(text, DuplicateKeys(file_name));
  } catch (const nlohmann::json::parse_error& e) {
    // The library counts the offending byte from 1.
    throw ContentError(file_name + ":" + line_and_column(text, e.byte > 0 ? e.byte - 1 : 0) + ": not valid JSON");
  } catch (const nlohmann::json::out_of_range&) {
    // A number beyond every double (1e999): the library gives no position for it.
    throw ContentError(file_name + ": holds a number too large to read");
  }
}

Json read_json_file(const std::filesystem::path& file) {
  return parse_json_text(read_content_bytes(file, ContentFileKind::data), file.string());
}

JsonDocument read_json_document(const std::filesystem::path& file) {
  return JsonAccess::document(read_json_file(file));
}

JsonDocument parse_json_document(std::string_view text, const std::string& file_name) {
  return JsonAccess::document(parse_json_text(text, file_name));
}

}  // namespace engine
