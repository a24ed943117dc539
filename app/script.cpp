#include "script.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace app {
namespace {

const std::map<std::string, engine::Key>& key_names() {
  static const std::map<std::string, engine::Key> names = {
      {"escape", engine::Key::escape}, {"home", engine::Key::home},          {"menu", engine::Key::menu},
      {"back", engine::Key::back},     {"enter", engine::Key::enter},        {"backspace", engine::Key::backspace},
      {"tab", engine::Key::tab},       {"shift-tab", engine::Key::back_tab}, {"space", engine::Key::space},
      {"left", engine::Key::left},     {"right", engine::Key::right}};
  return names;
}

const std::map<std::string, ScriptCommand::Kind>& command_names() {
  using K = ScriptCommand::Kind;
  static const std::map<std::string, K> names = {
      {"down", K::down},   {"up", K::up},         {"move", K::move},   {"click", K::click},     {"key", K::key},
      {"pause", K::pause}, {"resume", K::resume}, {"focus", K::focus}, {"unfocus", K::unfocus}, {"quit", K::quit},
      {"hold", K::hold},   {"let-go", K::let_go}, {"text", K::text}};
  return names;
}

// The whole word has to be one finite number: "12x" fails because stod uses 2 of its 3 characters,
// and "inf" and "nan", which stod accepts, fail on isfinite. The word is consumed from `in` even
// on failure.
bool read_number(std::istringstream& in, double& out) {
  std::string word;
  if (!(in >> word)) return false;
  try {
    std::size_t used = 0;
    out = std::stod(word, &used);
    return used == word.size() && std::isfinite(out);
  } catch (const std::exception&) {
    return false;
  }
}

// "@120": the frame number; false when `word` is not one.
bool read_frame(const std::string& word, long long& frame) {
  if (word.size() < 2 || word[0] != '@') return false;
  try {
    std::size_t used = 0;
    frame = std::stoll(word.substr(1), &used);
    // stoll also takes a sign, so the first character must be a digit; "@+5" and "@-0" would
    // otherwise pass as frames 5 and 0.
    return used == word.size() - 1 && frame >= 0 && word[1] >= '0' && word[1] <= '9';
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

const char* key_name(engine::Key key) {
  // The pointer returned stays valid for the rest of the run, since it points into a static map
  // that is not changed after it is built.
  for (auto& [name, k] : key_names())
    if (k == key) return name.c_str();
  return "?";
}

std::optional<engine::Key> key_named(const std::string& name) {
  auto found = key_names().find(name);
  if (found == key_names().end()) return std::nullopt;
  return found->second;
}

std::string quote_text(const std::string& text) {
  std::string out = "\"";
  // Read as unsigned so that bytes from 0x80 up, as in UTF-8 text, do not turn negative and fall
  // under the 0x20 test; they are copied unchanged.
  for (unsigned char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        // '#' starts a comment in a script line, so it is escaped too.
        if (c < 0x20 || c == 0x7f || c == '#') {
          // Two digits with a leading zero, the width read_quoted expects: '#' becomes \x23 and
          // byte 1 becomes \x01.
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\x%02x", c);
          out += hex;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

// Stops just after the closing quote and leaves the rest of the stream to the caller;
// parse_script_line then rejects further words there.
std::string read_quoted(std::istream& in) {
  in >> std::ws;
  if (in.get() != '"') throw std::runtime_error("expected a quoted text");
  std::string out;
  for (int c; (c = in.get()) != EOF;) {
    if (c == '"') return out;
    if (c != '\\') {
      out += static_cast<char>(c);
      continue;
    }
    const int e = in.get();
    switch (e) {
      case '\\':
        out += '\\';
        break;
      case '"':
        out += '"';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case 'x': {
        char hex[3] = {0, 0, 0};
        hex[0] = static_cast<char>(in.get());
        hex[1] = static_cast<char>(in.get());
        char* end = nullptr;
        const long value = std::strtol(hex, &end, 16);
        // strtol has to use both characters: "\x2g" stops after one and fails, and so does a text
        // that ends inside the escape.
        if (end != hex + 2) throw std::runtime_error("\\x needs two hex digits");
        out += static_cast<char>(value);
        break;
      }
      default:
        throw std::runtime_error("unknown escape in a quoted text");
    }
  }
  throw std::runtime_error("a quoted text is not closed");
}

ScriptCommand parse_script_line(const std::string& line, int number, const std::string& where) {
  // This throws on every call, so the code after a failed check is not reached; the uses of `kind`
  // and `*found` below rely on that.
  auto fail = [&](const std::string& why) -> void { throw std::runtime_error(where + ": " + why); };
  std::istringstream in(line);
  std::string first;
  in >> first;
  ScriptCommand c;
  c.line = number;
  if (!first.empty() && first[0] == '@') {
    if (!read_frame(first, c.frame)) fail("a frame number is @ and a whole number (0 or more)");
  } else {
    std::istringstream time_in(first);
    if (!read_number(time_in, c.time) || c.time < 0)
      fail("a line starts with the time in seconds (0 or more) or a frame number (@120)");
  }
  std::string name;
  if (!(in >> name)) fail("a command must follow the time");
  auto kind = command_names().find(name);
  if (kind == command_names().end()) fail("unknown command \"" + name + "\"");
  c.kind = kind->second;
  using K = ScriptCommand::Kind;
  if (c.kind == K::down || c.kind == K::move || c.kind == K::up) {
    double x = 0, y = 0;
    std::string rest;
    std::getline(in, rest);
    std::istringstream point(rest);
    if (read_number(point, x)) {
      if (!read_number(point, y)) fail("expected the point as two numbers: x y");
      c.point = {static_cast<float>(x), static_cast<float>(y)};
      // Stays false for an "up" without a point, which tells it apart from one at 0 0.
      c.has_point = true;
    } else if (c.kind != K::up) {
      fail("\"" + name + "\" needs a point: x y");
    }
  } else if (c.kind == K::click) {
    if (!(in >> c.path)) fail("\"click\" needs the path of an object");
  } else if (c.kind == K::key || c.kind == K::hold || c.kind == K::let_go) {
    std::string key;
    if (!(in >> key)) fail("\"" + name + "\" needs a key name");
    auto found = key_named(key);
    if (!found) fail("unknown key \"" + key + "\"");
    c.key = *found;
  } else if (c.kind == K::text) {
    try {
      c.path = read_quoted(in);
    } catch (const std::exception& e) {
      fail(std::string("\"text\": ") + e.what());
    }
  }
  std::string extra;
  // Catches words left over after the arguments, such as the 5 in "pause 5".
  if (c.kind != K::down && c.kind != K::move && c.kind != K::up && (in >> extra)) fail("unexpected \"" + extra + "\"");
  return c;
}

std::vector<ScriptCommand> parse_script(const std::string& text, const std::string& file_name) {
  std::vector<ScriptCommand> commands;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    // Counted before comments and blank lines are skipped, so errors give the line's place in the
    // file, starting from 1.
    ++number;
    // A '#' inside a quoted text is always written escaped, so this is never inside one.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    commands.push_back(parse_script_line(line, number, file_name + ":" + std::to_string(number)));
  }
  // Timed commands, whose frame is -1, go ahead of the frame-numbered ones: "@5", "2.0", "1.0" end
  // up as 1.0, 2.0, @5. The sort must be stable to keep the written order for ties.
  std::stable_sort(commands.begin(), commands.end(), [](auto& a, auto& b) {
    if ((a.frame < 0) != (b.frame < 0)) return a.frame < 0;
    return a.frame < 0 ? a.time < b.time : a.frame < b.frame;
  });
  return commands;
}

std::vector<ScriptCommand> load_script(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error(file.string() + ": cannot be read");
  std::stringstream buffer;
  buffer << in.rdbuf();
  return parse_script(buffer.str(), file.string());
}

}  // namespace app
