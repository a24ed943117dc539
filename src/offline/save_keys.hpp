#pragma once
// The save keys of the offline income.

#include <string>
#include <vector>

#include "platform/store/keys.hpp"

namespace game::save_keys {

// When the player was last seen playing: the device clock in the round-trip text form, with
// its zone offset (2024-05-01T12:34:56.7890123+02:00). Empty until the first save.
inline const engine::SettingsKey<std::string> LastRewardTime{"lastRewardTime", ""};

inline std::vector<engine::KeyInfo> OfflineKeys() { return {LastRewardTime.info()}; }

}  // namespace game::save_keys
