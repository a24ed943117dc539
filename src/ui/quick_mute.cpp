#include "ui/quick_mute.hpp"

#include "core/game_manager.hpp"
#include "platform/engine/world.hpp"
#include "ui/audio_manager.hpp"
#include "ui/save_keys.hpp"

namespace game {

void QuickMute::awake() {
  if (button) button->onClick.add([this] { Toggle(); });
}

bool QuickMute::Audible() const {
  const auto* audio = GameManager::Instance().audioManager.get();
  return audio && (audio->isSFXOn || audio->isMusicOn);
}

void QuickMute::Toggle() {
  auto* audio = GameManager::Instance().audioManager.get();
  if (!audio) return;
  auto& settings = world().settings_store();
  bool sfx = false, music = false;
  if (Audible()) {
    save_keys::QuickMuteSfx.set(settings, audio->isSFXOn ? 1 : 0);
    save_keys::QuickMuteMusic.set(settings, audio->isMusicOn ? 1 : 0);
  } else {
    const int keptSfx = save_keys::QuickMuteSfx.get(settings), keptMusic = save_keys::QuickMuteMusic.get(settings);
    const bool kept = keptSfx >= 0 && keptMusic >= 0 && (keptSfx == 1 || keptMusic == 1);
    sfx = !kept || keptSfx == 1;
    music = !kept || keptMusic == 1;
    save_keys::QuickMuteSfx.set(settings, -1);
    save_keys::QuickMuteMusic.set(settings, -1);
  }
  if (audio->isSFXOn != sfx) audio->ToggleAudio();
  if (audio->isMusicOn != music) audio->ToggleBGMusic();
  audio->ButtonSoundPlay();  // heard only when the sound has just come back
}

// The settings panel changes the same two settings: the icon follows whichever changed them last.
void QuickMute::update() {
  if (auto* image = icon.get()) image->color = AudioManager::GetColor(*image, Audible());
}

}  // namespace game
