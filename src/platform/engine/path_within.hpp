#pragma once
// Whether a path lies in a folder, compared part by part rather than as text ("saves2" is not in
// "saves"). Both are taken as given: resolve links first (std::filesystem::weakly_canonical)
// when a link must not lead out of the folder.

#include <algorithm>
#include <filesystem>
#include <iterator>

namespace engine {

// True for the folder itself and anything under it.
inline bool path_within(const std::filesystem::path& path, const std::filesystem::path& folder) {
  auto [folder_end, path_at] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  // A trailing separator leaves an empty last part on the folder's side.
  return folder_end == folder.end() || (std::next(folder_end) == folder.end() && folder_end->empty());
}

}  // namespace engine
