#pragma once
// The save format in one listing: every key the game keeps in the save and in the settings,
// as the subsystems declare them (core, income, progress, services, HUD and sound, items,
// gameplay upgrades, boosters). A family shows its pattern; its names are built as the game runs.

#include <vector>

#include "platform/store/keys.hpp"

namespace game {

std::vector<engine::KeyInfo> SaveFormat();

}  // namespace game
