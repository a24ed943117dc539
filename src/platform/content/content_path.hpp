#pragma once
// Content names files by paths relative to a folder of the content (a scene under scenes/, an
// asset under assets/, a sprite under sprites/). Such a path must stay inside that folder:
// not empty, not absolute, and no ".." part.

#include <algorithm>
#include <filesystem>
#include <string>

namespace engine {

inline bool is_inside_path(const std::string& relative) {
  const std::filesystem::path path(relative);
  return !relative.empty() && !path.is_absolute() && !path.has_root_name() && !path.has_root_directory() &&
         std::none_of(path.begin(), path.end(), [](const std::filesystem::path& part) { return part == ".."; });
}

}  // namespace engine
