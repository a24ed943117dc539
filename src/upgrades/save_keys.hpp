#pragma once
// The save keys of the item catalogue. The map number the looks are kept per is the core's
// LastUnlockedScene.

#include <string>
#include <vector>

#include "platform/store/keys.hpp"

namespace game::save_keys {

// Levels an item has bought over all maps, under the item's own name ("Laptop").
inline const engine::SaveKeyFamily<int, std::string> ItemLevel{"<item>", 0, [](std::string item) { return item; }};
// An item's look level on one map ("LaptopLook2").
inline const engine::SaveKeyFamily<int, std::string, int> ItemLook{
    "<item>Look<map>", 0, [](std::string item, int map) { return item + "Look" + std::to_string(map); }};
// Whether the player has been asked for a review (once, by the car or the house).
inline const engine::SaveKey<bool> ReviewAsked{"Review", false};

inline std::vector<engine::KeyInfo> UpgradeKeys() { return {ItemLevel.info(), ItemLook.info(), ReviewAsked.info()}; }

}  // namespace game::save_keys
