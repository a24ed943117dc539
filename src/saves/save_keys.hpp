#pragma once
// The settings keys of the player's save tools and of the number notation.

#include <string>
#include <vector>

#include "platform/store/keys.hpp"

namespace game::save_keys {

// How amounts are written: "suffixes" (1.23K), "scientific" (1.23e3) or "engineering".
inline const engine::SettingsKey<std::string> Notation{"Notation", "suffixes"};
// 1 from the moment an import or a backup restore replaced the save until the next map start
// has run the hook that re-applies what the save does not hold (SaveTools::OnSaveReplaced).
// Kept in the file so that a game closed in between still runs it.
inline const engine::SettingsKey<int> SaveReplaced{"SaveReplaced", 0};

inline std::vector<engine::KeyInfo> SavesKeys() { return {Notation.info(), SaveReplaced.info()}; }

}  // namespace game::save_keys
