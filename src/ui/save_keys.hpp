#pragma once
// The save and settings keys of the HUD and the sound.

#include <string>
#include <vector>

#include "platform/store/keys.hpp"

namespace game::save_keys {

// The host the player chose (0 her, 1 him); missing until the first choice.
inline const engine::SaveKey<int> Gender{"Gender", -1};
// Whether the language was chosen; a save without it counts as chosen.
inline const engine::SaveKey<bool> HasSettedLanguage{"hasSettedLanguage", true};
inline const engine::SaveKey<bool> Music{"Music", true};
inline const engine::SaveKey<bool> Sfx{"SFX", true};
inline const engine::SaveKey<bool> Vibration{"Vibration", true};
// The language code the player picked; "" follows the system's.
inline const engine::SettingsKey<std::string> Language{"Language", ""};

inline std::vector<engine::KeyInfo> UiKeys() {
  return {Gender.info(), HasSettedLanguage.info(), Music.info(), Sfx.info(), Vibration.info(), Language.info()};
}

}  // namespace game::save_keys
