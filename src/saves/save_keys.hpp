#pragma once
// The settings keys of the player's save tools and of the number notation.

#include <string>
#include <vector>

#include "platform/store/keys.hpp"

namespace game::save_keys {

// How amounts are written: "suffixes" (1.23K), "scientific" (1.23e3) or "engineering".
inline const engine::SettingsKey<std::string> Notation{"Notation", "suffixes"};
// No longer written: earlier builds set it after an import or a restore until the next map
// start. Still declared because their settings files and exported saves hold it, and an import
// refuses a value of the wrong type under a declared name.
inline const engine::SettingsKey<int> SaveReplaced{"SaveReplaced", 0};

inline std::vector<engine::KeyInfo> SavesKeys() { return {Notation.info(), SaveReplaced.info()}; }

}  // namespace game::save_keys
