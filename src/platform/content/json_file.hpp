#pragma once
// The one reader of the JSON files the game reads. A missing file, a syntax error or nesting
// deeper than kMaxJsonDepth is a ContentError naming the file (and the line and column).
// The depth bound keeps hostile or broken files from exhausting the stack in the code that
// walks the parsed value.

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
