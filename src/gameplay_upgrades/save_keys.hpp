#pragma once
// The save keys of the gameplay upgrades: one level per upgrade, under the key its row of the
// upgrade table names.

#include <string>
#include <vector>

#include "gameplay_upgrades/gameplay_upgrades.hpp"
#include "platform/store/keys.hpp"

namespace game::save_keys {

// An upgrade's level, 0 on a new game, e.g. " money Earn Speed".
inline const engine::SaveKeyFamily<int, std::string> GameplayUpgradeLevel{"<gameplay upgrade key>", 0,
                                                                          [](std::string key) { return key; }};

// The sixteen keys by name: their set is fixed, so the listing shows each one.
inline std::vector<engine::KeyInfo> GameplayUpgradeKeys() {
  std::vector<engine::KeyInfo> keys;
#define IC_GAMEPLAY_UPGRADE_KEY(field, key, category, maxMultiplier) keys.push_back(GameplayUpgradeLevel(key).info());
  IC_GAMEPLAY_UPGRADES(IC_GAMEPLAY_UPGRADE_KEY)
#undef IC_GAMEPLAY_UPGRADE_KEY
  return keys;
}

}  // namespace game::save_keys
