#pragma once
// Reads a JSON content file; a missing file or a syntax error is a ContentError naming the file
// (and the line and column of the error).

#include <filesystem>

#include <nlohmann/json.hpp>

namespace engine {

nlohmann::json read_json_file(const std::filesystem::path& file);

}  // namespace engine
