#include "platform/content/json_file.hpp"

#include <fstream>
#include <sstream>

#include "platform/content/content_error.hpp"

namespace engine {

nlohmann::json read_json_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ContentError(file.string() + ": cannot be read (missing or not accessible)");
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // Turn the byte offset into a line and column.
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    throw ContentError(file.string() + ":" + std::to_string(line) + ":" + std::to_string(column) +
                       ": not valid JSON");
  }
}

}  // namespace engine
