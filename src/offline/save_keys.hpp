#pragma once
// The save keys of the offline income.

#include <string>
#include <vector>

#include "platform/store/keys.hpp"

namespace game::save_keys {

// When the player was last seen playing: the device clock in the round-trip text form, with
// its zone offset (2024-05-01T12:34:56.7890123+02:00). Empty until the first save.
inline const engine::SettingsKey<std::string> LastRewardTime{"lastRewardTime", ""};

// The player's own switch for the internet time: off, a start asks no time service and pays no
// offline income, as a start without a network does. 1 on, 0 off.
inline const engine::SettingsKey<int> InternetTime{"InternetTime", 1};

inline std::vector<engine::KeyInfo> OfflineKeys() { return {LastRewardTime.info(), InternetTime.info()}; }

}  // namespace game::save_keys
