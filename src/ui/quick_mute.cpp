#include "ui/quick_mute.hpp"

#include "core/game_manager.hpp"
#include "platform/engine/world.hpp"
#include "platform/store/settings_store.hpp"
#include "ui/audio_manager.hpp"
#include "ui/save_keys.hpp"

namespace game {
namespace {

// Earlier versions kept the two switches under a key each (1 on, 0 off, -1 nothing kept): a
// player muted across the update still gets back what the quick mute turned off.
void AdoptEarlierKeys(engine::SettingsStore& settings) {
  constexpr const char* kSound = "QuickMuteSFX";
  constexpr const char* kMusic = "QuickMuteMusic";
  if (!settings.has_key(kSound) && !settings.has_key(kMusic)) return;
  const int sound = settings.get_int(kSound, -1), music = settings.get_int(kMusic, -1);
  if (!save_keys::QuickMuteKept.stored(settings) && sound >= 0 && music >= 0)
    save_keys::QuickMuteKept.set(
        settings, (sound == 1 ? save_keys::kQuickMuteSound : 0) | (music == 1 ? save_keys::kQuickMuteMusic : 0));
  settings.delete_key(kSound);
  settings.delete_key(kMusic);
}

}  // namespace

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
  AdoptEarlierKeys(settings);
  bool sfx = false, music = false;
  if (Audible()) {
    save_keys::QuickMuteKept.set(settings, (audio->isSFXOn ? save_keys::kQuickMuteSound : 0) |
                                               (audio->isMusicOn ? save_keys::kQuickMuteMusic : 0));
  } else {
    const int kept = save_keys::QuickMuteKept.get(settings);
    const bool any = kept > 0 && (kept & (save_keys::kQuickMuteSound | save_keys::kQuickMuteMusic)) != 0;
    sfx = !any || (kept & save_keys::kQuickMuteSound) != 0;
    music = !any || (kept & save_keys::kQuickMuteMusic) != 0;
    save_keys::QuickMuteKept.set(settings, -1);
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
