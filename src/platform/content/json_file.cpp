#include "platform/content/json_file.hpp"

#include <fstream>
#include <sstream>

#include "platform/content/content_error.hpp"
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

}  // namespace

Json parse_json_text(std::string_view text, const std::string& file_name) {
  if (const auto at = too_deep_at(text); at != std::string_view::npos)
    throw ContentError(file_name + ":" + line_and_column(text, at) + ": nested more than " +
                       std::to_string(kMaxJsonDepth) + " lists and objects deep");
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // The library counts the offending byte from 1.
    throw ContentError(file_name + ":" + line_and_column(text, e.byte > 0 ? e.byte - 1 : 0) + ": not valid JSON");
  } catch (const nlohmann::json::out_of_range&) {
    // A number beyond every double (1e999): the library gives no position for it.
    throw ContentError(file_name + ": holds a number too large to read");
  }
}

Json read_json_file(const std::filesystem::path& file) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) throw ContentError(file.string() + ": is a folder, not a file");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ContentError(file.string() + ": cannot be read (missing or not accessible)");
  std::stringstream buffer;
  buffer << in.rdbuf();
  return parse_json_text(buffer.str(), file.string());
}

JsonDocument read_json_document(const std::filesystem::path& file) {
  return JsonAccess::document(read_json_file(file));
}

JsonDocument parse_json_document(std::string_view text, const std::string& file_name) {
  return JsonAccess::document(parse_json_text(text, file_name));
}

}  // namespace engine
