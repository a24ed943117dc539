#pragma once
// The save keys of the boosters: how many of each kind the player owns, under the kind's key
// name followed directly by "Key" (e.g. "Energy DrinkKey").

#include <string>
#include <vector>

#include "boosters/boosters.hpp"
#include "platform/store/keys.hpp"

namespace game::save_keys {

// The owned count of one kind, 0 on a new game.
inline const engine::SaveKeyFamily<int, std::string> BoosterCount{"<booster>Key", 0,
                                                                  [](std::string keyName) { return keyName + "Key"; }};

// The seven keys by name: the kinds are fixed, so the listing shows each one.
inline std::vector<engine::KeyInfo> BoosterKeys() {
  std::vector<engine::KeyInfo> keys;
  for (const auto& kind : BoostersDataHolder::Kinds()) keys.push_back(BoosterCount(kind.keyName).info());
  return keys;
}

}  // namespace game::save_keys
