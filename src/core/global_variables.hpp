#pragma once
// Names shared across the game: resource paths. (Save keys are declared in each subsystem's
// save_keys.hpp.)

namespace GlobalVariables {
namespace Directories::Wrappers {
inline constexpr const char* numberWrapper = "NumberWrapper";
}
}  // namespace GlobalVariables
