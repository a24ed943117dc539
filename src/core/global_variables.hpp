#pragma once
// Names shared across the game: resource paths and save keys.

namespace GlobalVariables {
namespace Directories::Wrappers {
inline constexpr const char* numberWrapper = "NumberWrapper";
}
namespace SaveSystemKeys {
inline constexpr const char* saveDataKey = "SaveKey";
}
}  // namespace GlobalVariables
