#pragma once
// The settings keys of the platform services.

#include <vector>

#include "platform/store/keys.hpp"

namespace game::save_keys {

// 1 once the review prompt was shown.
inline const engine::SettingsKey<int> Rated{"Rated", 0};

inline std::vector<engine::KeyInfo> ServiceKeys() { return {Rated.info()}; }

}  // namespace game::save_keys
