#pragma once
// The one reader of the JSON files the game reads, and of any JSON text the engine parses (a
// save being imported, a web reply). A missing file, a file past the size limit of data files
// (platform/content/content_file.hpp), a syntax error, nesting deeper than kMaxJsonDepth or an
// object that gives one key twice is a ContentError naming the file (and the line and column,
// or the key's place). The depth bound keeps hostile or broken files from exhausting the stack
// in the code that walks the parsed value; the key rule keeps the library from silently keeping
// the last of two copies, so that an edit to the first would do nothing.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/content/json_value.hpp"

namespace engine {

// Lists and objects inside one another; the shipped files nest about fifteen levels.
inline constexpr int kMaxJsonDepth = 128;

JsonDocument read_json_document(const std::filesystem::path& file);
// The same rules for text already in memory; `file_name` names it in messages.
JsonDocument parse_json_document(std::string_view text, const std::string& file_name);

}  // namespace engine
