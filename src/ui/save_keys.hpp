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
// The switches the quick mute turned off, so that its next tap gives them back, also after a
// restart: kQuickMuteSound and kQuickMuteMusic added; -1 while it has muted nothing.
inline constexpr int kQuickMuteSound = 1;
inline constexpr int kQuickMuteMusic = 2;
inline const engine::SettingsKey<int> QuickMuteKept{"QuickMute", -1};
// The language code the player picked; "" follows the system's.
inline const engine::SettingsKey<std::string> Language{"Language", ""};

// The tutorial on the first map: the first press on the room, then the overlay's last step.
inline const engine::SaveKey<bool> Tutorial{"Tutorial", false};
inline const engine::SaveKey<bool> TutorialOverlay{"TutorialOverlay", false};
// Each map's story, under the map scene's build index: the first cutscene ("1Active") and the
// one that waits for a subscriber count ("1Active2CutScene").
inline const engine::SaveKeyFamily<bool, int> FirstCutsceneSeen{"<map>Active", false,
                                                                [](int map) { return std::to_string(map) + "Active"; }};
inline const engine::SaveKeyFamily<bool, int> SecondCutsceneSeen{
    "<map>Active2CutScene", false, [](int map) { return std::to_string(map) + "Active2CutScene"; }};

inline std::vector<engine::KeyInfo> TutorialKeys() {
  return {Tutorial.info(), TutorialOverlay.info(), FirstCutsceneSeen.info(), SecondCutsceneSeen.info()};
}

inline std::vector<engine::KeyInfo> UiKeys() {
  return {Gender.info(),    HasSettedLanguage.info(), Music.info(),   Sfx.info(),
          Vibration.info(), QuickMuteKept.info(),     Language.info()};
}

}  // namespace game::save_keys
