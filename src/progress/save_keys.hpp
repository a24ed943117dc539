#pragma once
// The save keys of the subscriber goals.

#include <string>
#include <vector>

#include "platform/store/keys.hpp"

namespace game::save_keys {

// The index of the next goal to claim.
inline const engine::SaveKey<int> SubscriberProgress{"subscriberProgressKey", 0};
// A level record's level, under the key its content names.
inline const engine::SaveKeyFamily<int, std::string> LevelRecord{"<authored saveKey>", 0,
                                                                 [](std::string key) { return key; }};

inline std::vector<engine::KeyInfo> ProgressKeys() { return {SubscriberProgress.info(), LevelRecord.info()}; }

}  // namespace game::save_keys
