#include "ui/audio_manager.hpp"

#include <algorithm>
#include <functional>

#include "core/game_manager.hpp"
#include "platform/engine/world.hpp"
#include "platform/services/log.hpp"
#include "platform/services/vibrator.hpp"
#include "ui/cutscenes.hpp"
#include "ui/save_keys.hpp"

namespace game {

void PlayButtonSound() {
  if (auto* audio = GameManager::Instance().audioManager.get()) audio->ButtonSoundPlay();
}

void VibrationPulse(engine::World& world) {
  if (auto* vibrator = world.services().find<engine::Vibrator>()) vibrator->vibrate(kVibrationPulseMilliseconds);
}

void AudioManager::start() {
  if (auto* like = likeAudioSource.get()) like->loop = true;
  ReadSettings();
  if (!audioSource) {
    // The effects source is the one on an object named "AudioSource", here or below; of
    // several, the last in hierarchy order.
    const std::function<void(engine::GameObject&)> visit = [&](engine::GameObject& object) {
      if (object.name() == "AudioSource")
        if (auto* source = object.get_component<engine::AudioSource>()) audioSource = source;
      for (auto* child : object.children()) visit(*child);
    };
    visit(game_object());
  }
  ApplyVolumes();
  Show(vibrateToggleImage, isVibrateOn);
  Show(sfxImage, isSFXOn);
  Show(musicToggleImage, isMusicOn);
  // The music source does not start by itself: a source that played on awake would be heard
  // before the stored setting is read, and go on playing after the player turned music off.
  // A story picture on the screen keeps it quiet; the story's end starts it.
  if (!CutscenePlaying()) PlayMusic();
}

void AudioManager::ReadSettings() {
  settingsRead_ = true;
  auto& store = world().save_store();
  isMusicOn = save_keys::Music.get(store);
  isSFXOn = save_keys::Sfx.get(store);
  isVibrateOn = save_keys::Vibration.get(store);
}

engine::Color AudioManager::GetColor(const engine::Image& image, bool isOn) {
  engine::Color c = image.color;
  c.a = isOn ? 1.0f : 0.5f;
  return c;
}

void AudioManager::Show(const engine::Ref<engine::Image>& image, bool isOn) {
  if (auto* i = image.get()) i->color = GetColor(*i, isOn);
}

void AudioManager::PlayEffect(const std::string& clip) {
  if (!isSFXOn || clip.empty()) return;
  if (auto* source = audioSource.get()) source->play_one_shot(clip);
}

void AudioManager::ButtonSoundPlay() { PlayEffect(buttonsAudio); }
void AudioManager::EarnSoundPlay() { PlayEffect(earningAudio); }
void AudioManager::PigSoundPlay() { PlayEffect(pig); }
void AudioManager::SubscriberFullSound() { PlayEffect(subsceriberAudio); }

void AudioManager::LikeSoundPlay() {
  if (!isSFXOn) return;
  engine::log::debug("LikeSoundPlay");
  if (auto* like = likeAudioSource.get()) like->play();  // from the beginning; it loops
}

void AudioManager::LikeSoundStop() {
  if (auto* like = likeAudioSource.get()) like->stop();
}

void AudioManager::PlayMusic() {
  if (!settingsRead_) ReadSettings();
  if (!isMusicOn) return;
  ApplyVolumes();
  if (auto* music = bgAudioSource.get()) {
    music->set_enabled(true);
    music->play();
  }
}

void AudioManager::StopMusic() {
  if (auto* music = bgAudioSource.get()) {
    music->stop();
    music->set_enabled(false);
  }
}

// The sound model has no pause of its own: a paused source is a stopped one, and playing it
// again starts its clip over.
void AudioManager::ToggleAudio() {
  isSFXOn = !isSFXOn;
  Show(sfxImage, isSFXOn);
  if (auto* source = audioSource.get()) {
    if (isSFXOn)
      source->play();
    else
      source->stop();
  }
  save_keys::Sfx.set(world().save_store(), isSFXOn);
}

// Music switched off holds the track where it is, and switched on again goes on from there. A
// story stops and disables the source while it shows and starts it at its end; music switched
// on after a story (or at a start with music off) has nothing to go on with and starts it.
void AudioManager::ToggleBGMusic() {
  isMusicOn = !isMusicOn;
  Show(musicToggleImage, isMusicOn);
  save_keys::Music.set(world().save_store(), isMusicOn);
  auto* music = bgAudioSource.get();
  if (!music) return;
  if (!isMusicOn) {
    music->pause();
  } else if (!CutscenePlaying()) {
    music->set_enabled(true);
    if (music->is_paused())
      music->unpause();
    else if (!music->is_playing())
      music->play();
  }
}

void AudioManager::ToggleVibrate() {
  isVibrateOn = !isVibrateOn;
  Show(vibrateToggleImage, isVibrateOn);
  save_keys::Vibration.set(world().save_store(), isVibrateOn);
}

int AudioManager::SoundVolume() const {
  return std::clamp(save_keys::SoundVolume.get(world().settings_store()), 0, 100);
}
int AudioManager::MusicVolume() const {
  return std::clamp(save_keys::MusicVolume.get(world().settings_store()), 0, 100);
}

void AudioManager::SetSoundVolume(int percent) {
  save_keys::SoundVolume.set(world().settings_store(), std::clamp(percent, 0, 100));
  ApplyVolumes();
}

void AudioManager::SetMusicVolume(int percent) {
  save_keys::MusicVolume.set(world().settings_store(), std::clamp(percent, 0, 100));
  ApplyVolumes();
}

void AudioManager::ApplyVolumes() {
  const float sound = static_cast<float>(SoundVolume()) / 100, tune = static_cast<float>(MusicVolume()) / 100;
  auto apply = [](engine::AudioSource* source, std::optional<float>& authored, float player) {
    if (!source) return;
    if (!authored) authored = source->volume;
    source->volume = *authored * player;
  };
  apply(audioSource.get(), authoredEffects_, sound);
  apply(likeAudioSource.get(), authoredLike_, sound);
  apply(bgAudioSource.get(), authoredMusic_, tune);
}

void AudioManager::Vibrate() {
  if (isVibrateOn) VibrationPulse(world());
}

void FXManager::start() {
  if (auto* vibrator = world().services().find<engine::Vibrator>()) vibrator->initialize();
}

void FXManager::Vibrate() {
  auto* audio = GameManager::Instance().audioManager.get();
  if (audio && audio->isVibrateOn) VibrationPulse(world());
}

}  // namespace game
