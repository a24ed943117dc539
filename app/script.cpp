#include "script.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace app {
namespace {

const std::map<std::string, engine::Key>& key_names() {
  static const std::map<std::string, engine::Key> names = {
      {"escape", engine::Key::escape}, {"home", engine::Key::home},   {"menu", engine::Key::menu},
      {"back", engine::Key::back},     {"enter", engine::Key::enter}, {"backspace", engine::Key::backspace},
      {"tab", engine::Key::tab},       {"space", engine::Key::space}};
  return names;
}

const std::map<std::string, ScriptCommand::Kind>& command_names() {
  using K = ScriptCommand::Kind;
  static const std::map<std::string, K> names = {
      {"down", K::down},   {"up", K::up},         {"move", K::move},   {"click", K::click},     {"key", K::key},
      {"pause", K::pause}, {"resume", K::resume}, {"focus", K::focus}, {"unfocus", K::unfocus}, {"quit", K::quit}};
  return names;
}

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

}  // namespace

std::vector<ScriptCommand> parse_script(const std::string& text, const std::string& file_name) {
  std::vector<ScriptCommand> commands;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream in(line);
    std::string first;
    if (!(in >> first)) continue;
    auto fail = [&](const std::string& why) -> void {
      throw std::runtime_error(file_name + ":" + std::to_string(number) + ": " + why);
    };
    ScriptCommand c;
    c.line = number;
    std::istringstream time_in(first);
    if (!read_number(time_in, c.time) || c.time < 0) fail("a line starts with the time in seconds (0 or more)");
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
        c.has_point = true;
      } else if (c.kind != K::up) {
        fail("\"" + name + "\" needs a point: x y");
      }
    } else if (c.kind == K::click) {
      if (!(in >> c.path)) fail("\"click\" needs the path of an object");
    } else if (c.kind == K::key) {
      std::string key;
      if (!(in >> key)) fail("\"key\" needs a key name");
      auto found = key_names().find(key);
      if (found == key_names().end()) fail("unknown key \"" + key + "\"");
      c.key = found->second;
    }
    std::string extra;
    if (c.kind != K::down && c.kind != K::move && c.kind != K::up && (in >> extra))
      fail("unexpected \"" + extra + "\"");
    commands.push_back(std::move(c));
  }
  std::stable_sort(commands.begin(), commands.end(), [](auto& a, auto& b) { return a.time < b.time; });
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
