#pragma once
// The game's sounds, music and the three player settings (effects, music, vibration), each
// stored across runs and shown by the opacity of its toggle image. Every sound of the game goes
// through one of the play operations here, which stay silent while effects are off.
// FXManager gives the short buzz of a tap or a gift, honouring the vibration setting.

#include <string>

#include "ui/button_sound.hpp"
#include "platform/content/fields.hpp"
#include "platform/engine/component.hpp"
#include "platform/engine/models.hpp"
#include "platform/widgets/graphic.hpp"

namespace game {

// A buzz is always this long.
inline constexpr int kVibrationPulseMilliseconds = 50;

// Asks the device vibrator for one pulse; a device without one (or a desktop) feels nothing.
void VibrationPulse(engine::World& world);

class AudioManager : public engine::Component {
 public:
  engine::Ref<engine::Image> sfxImage;
  engine::Ref<engine::Image> musicToggleImage;
  engine::Ref<engine::Image> vibrateToggleImage;

  engine::SoundRef buttonsAudio;
  engine::SoundRef earningAudio;
  engine::SoundRef likeAudio;
  engine::SoundRef backGroundAudio;
  engine::SoundRef subsceriberAudio;
  engine::SoundRef pig;

  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<engine::AudioSource> bgAudioSource;
  engine::Ref<engine::AudioSource> likeAudioSource;

  bool isSFXOn = true;
  bool isMusicOn = true;
  bool isVibrateOn = true;

  void ButtonSoundPlay();
  void EarnSoundPlay();
  void PigSoundPlay();
  void SubscriberFullSound();
  void LikeSoundPlay();
  void LikeSoundStop();
  void PlayMusic();
  void StopMusic();
  void ToggleAudio();
  void ToggleBGMusic();
  void ToggleVibrate();
  void Vibrate();
  static engine::Color GetColor(const engine::Image& image, bool isOn);

  static void reflect(engine::Fields<AudioManager>& f) {
    f.add("sfxImage", &AudioManager::sfxImage)
        .add("musicToggleImage", &AudioManager::musicToggleImage)
        .add("vibrateToggleImage", &AudioManager::vibrateToggleImage)
        .add("buttonsAudio", &AudioManager::buttonsAudio)
        .add("earningAudio", &AudioManager::earningAudio)
        .add("likeAudio", &AudioManager::likeAudio)
        .add("backGroundAudio", &AudioManager::backGroundAudio)
        .add("subsceriberAudio", &AudioManager::subsceriberAudio)
        .add("pig", &AudioManager::pig)
        .add("audioSource", &AudioManager::audioSource)
        .optional()
        .add("bgAudioSource", &AudioManager::bgAudioSource)
        .add("likeAudioSource", &AudioManager::likeAudioSource);
  }

 protected:
  void start() override;

 private:
  // The three settings from the save. The story may ask for music while the scene is still
  // being created, before this manager starts: the stored choice answers then too.
  void ReadSettings();
  bool settingsRead_ = false;
  void PlayEffect(const std::string& clip);
  static void Show(const engine::Ref<engine::Image>& image, bool isOn);
};

class FXManager : public engine::Component {
 public:
  void Vibrate();

  static void reflect(engine::Fields<FXManager>&) {}

 protected:
  void start() override;
};

}  // namespace game
