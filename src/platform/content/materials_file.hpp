#pragma once
// The material table, content/materials.json: each material name a mesh may carry, with the
// tint it is drawn in (multiplied; white leaves the sprite as drawn).
//
//   { "materials": { "Wood": "#b7794a", "Glass": [0.8, 0.9, 1.0, 0.6] } }
//
// The desktop renderer draws with it and the content check rejects names it lacks.

#include <filesystem>
#include <map>
#include <string>

#include "platform/engine/math.hpp"

namespace engine {

// Throws ContentError naming the file (and the material) when the table is missing or broken.
std::map<std::string, Color> read_materials(const std::filesystem::path& file);

}  // namespace engine
