#include "ui/quick_mute.hpp"

#include "core/game_manager.hpp"
#include "ui/audio_manager.hpp"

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
  const bool turnOn = !Audible();
  if (audio->isSFXOn != turnOn) audio->ToggleAudio();
  if (audio->isMusicOn != turnOn) audio->ToggleBGMusic();
  audio->ButtonSoundPlay();  // heard only when the sound has just come back
}

// The settings panel changes the same two settings: the icon follows whichever changed them last.
void QuickMute::update() {
  if (auto* image = icon.get()) image->color = AudioManager::GetColor(*image, Audible());
}

}  // namespace game
