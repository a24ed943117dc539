// Sound, music and vibration settings on the first map: each is stored, shown by its toggle's
// opacity and honoured by every play operation and by the buzz.

#include <gtest/gtest.h>

#include "platform/store/save_store.hpp"
#include "ui/save_keys.hpp"
#include "upgrades/map_fixture.hpp"
#include "ui/audio_manager.hpp"

namespace {

using namespace maptest;

// Three toggle images of the test's own, tinted, handed to the manager before it starts: the
// opacity must change and the tint must not.
struct Toggles {
  engine::Image* sfx;
  engine::Image* music;
  engine::Image* vibrate;
  explicit Toggles(test::SceneHarness& h) {
    auto make = [&](const char* name) {
      auto& image = h.world().create_object(name).add_component<engine::Image>();
      // Three different channel values, so a manager that resets the whole colour instead of the
      // alpha alone fails the comparison in the effects test.
      image.color = {0.2f, 0.4f, 0.6f, 1};
      return &image;
    };
    sfx = make("SfxToggle");
    music = make("MusicToggle");
    vibrate = make("VibrateToggle");
    auto* audio = h.world().find_first<game::AudioManager>();
    audio->sfxImage = sfx;
    audio->musicToggleImage = music;
    audio->vibrateToggleImage = vibrate;
  }
};

// The order matters: the first test compares the recorded clips with it. The first four calls are
// one-shots on the shared effects source, while the like sound plays on a looping source of its
// own.
void PlayEverySound(game::AudioManager& audio) {
  audio.ButtonSoundPlay();
  audio.EarnSoundPlay();
  audio.PigSoundPlay();
  audio.SubscriberFullSound();
  audio.LikeSoundPlay();
}

TEST(Audio, ANewPlayerHearsAndFeelsEverythingAtFullOpacity) {
  test::SceneHarness h;
  Devices devices(h);
  h.load_scene(1);
  Toggles toggles(h);
  // The manager starts in this frame, so the images have to be in place before it.
  h.step();
  auto& audio = Audio();
  EXPECT_TRUE(audio.isSFXOn);
  EXPECT_TRUE(audio.isMusicOn);
  EXPECT_TRUE(audio.isVibrateOn);
  for (auto* image : {toggles.sfx, toggles.music, toggles.vibrate}) EXPECT_FLOAT_EQ(image->color.a, 1);
  EXPECT_TRUE(audio.likeAudioSource->loop);
  EXPECT_EQ(audio.audioSource.get(), &h.component<engine::AudioSource>("Systems/Audio/AudioSource"))
      << "the effects source is found by its name";
  EXPECT_TRUE(audio.bgAudioSource->is_playing()) << "the scene starts its music";

  PlayEverySound(audio);
  std::vector<std::string> clips;
  // Four clips for five calls, since the like sound is checked through its own source below.
  for (auto& shot : audio.audioSource->take_one_shots()) clips.push_back(shot.clip);
  EXPECT_EQ(clips,
            (std::vector<std::string>{audio.buttonsAudio, audio.earningAudio, audio.pig, audio.subsceriberAudio}));
  EXPECT_TRUE(audio.likeAudioSource->is_playing());
  game::FXManager& fx = *Registry().fXManager.get();
  // One pulse through each of the two routes, the effects manager and the audio manager, which
  // makes the two pulses expected below.
  fx.Vibrate();
  audio.Vibrate();
  EXPECT_TRUE(devices.vibrator->initialized());
  EXPECT_EQ(devices.vibrator->pulses_felt(), 2);
  EXPECT_EQ(devices.vibrator->last_pulse_milliseconds(), 50);
}

TEST(Audio, WithEffectsOffNoSoundPlaysAndTurningThemOnResumesTheSource) {
  test::SceneHarness h;
  h.load_scene(1);
  Toggles toggles(h);
  h.step();
  auto& audio = Audio();
  audio.ToggleAudio();
  EXPECT_FALSE(audio.isSFXOn);
  // The fallback is the opposite of the expected value, so this passes only if the toggle really
  // stored false.
  EXPECT_FALSE(h.save().get_bool("SFX", true));
  EXPECT_FALSE(audio.audioSource->is_playing());
  const engine::Color off{0.2f, 0.4f, 0.6f, 0.5f};
  EXPECT_EQ(toggles.sfx->color, off) << "half opacity, colour unchanged";
  PlayEverySound(audio);
  EXPECT_EQ(audio.audioSource->one_shot_count(), 0);
  EXPECT_FALSE(audio.likeAudioSource->is_playing());

  audio.ToggleAudio();
  EXPECT_TRUE(audio.audioSource->is_playing());
  EXPECT_FLOAT_EQ(toggles.sfx->color.a, 1);
  audio.ButtonSoundPlay();
  // Exactly one: the sounds asked for while effects were off were dropped, not kept for later.
  EXPECT_EQ(audio.audioSource->one_shot_count(), 1);
}

TEST(Audio, MusicOffPausesItAndACutsceneEndKeepsItSilent) {
  test::SceneHarness h;
  LoadMap(h);
  auto& audio = Audio();
  auto& music = *audio.bgAudioSource;
  audio.ToggleBGMusic();
  EXPECT_FALSE(music.is_playing());
  EXPECT_FALSE(h.save().get_bool("Music", true));
  // The stop and play pair that surrounds a cutscene. With the setting off, PlayMusic must not
  // bring the music back.
  audio.StopMusic();
  audio.PlayMusic();
  EXPECT_FALSE(music.is_playing());
  audio.ToggleBGMusic();
  // The same pair with the setting on: StopMusic disables the source, and PlayMusic has to enable
  // it again as well as start it.
  audio.StopMusic();
  EXPECT_FALSE(music.enabled());
  audio.PlayMusic();
  EXPECT_TRUE(music.enabled());
  EXPECT_TRUE(music.is_playing());
}

// Music switched on again goes on where it was held, and is heard again after a story that
// came while it was off (the story stops and disables its source), by the settings' switch or
// by the quick mute alike.
TEST(Audio, MusicSwitchedOnAgainResumesItsTrackAndIsHeardAfterAStoryThatCameWhileItWasOff) {
  struct Case {
    const char* name;
    bool story;
    bool quickMute;
  };
  const Case cases[] = {
      {"off and on", false, false},
      {"off and on by the quick mute", false, true},
      {"off, a story, on", true, false},
      {"off, a story, on by the quick mute", true, true},
  };
  constexpr const char* kSkip = "Canvas/CutscenePanel/Window/Skip";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::HarnessOptions options;
    options.story_seen = false;
    test::SceneHarness h(options);
    LoadMap(h);
    while (h.object("Canvas/CutscenePanel/Window").active_in_hierarchy()) h.click(kSkip);
    h.step();
    auto& audio = Audio();
    auto& music = *audio.bgAudioSource;
    ASSERT_TRUE(music.is_playing());
    const int started = music.play_count();
    auto toggle = [&] {
      if (c.quickMute)
        h.click("Canvas/Hud/QuickMute");
      else
        audio.ToggleBGMusic();
      h.step();
    };

    toggle();
    EXPECT_FALSE(music.is_playing());
    if (c.story) {
      Subscribers().SetCurrencyAmount(1000);  // the map's second story
      h.step();
      ASSERT_TRUE(h.object("Canvas/CutscenePanel/Window").active_in_hierarchy());
      while (h.object("Canvas/CutscenePanel/Window").active_in_hierarchy()) h.click(kSkip);
      h.step();
      EXPECT_FALSE(music.is_playing()) << "still off after the story";
    }
    toggle();
    EXPECT_TRUE(audio.isMusicOn);
    EXPECT_TRUE(music.is_active_and_enabled()) << "the music source is live again";
    EXPECT_TRUE(music.is_playing());
    if (!c.story) {
      EXPECT_EQ(music.play_count(), started) << "the track goes on where it was, not from its start";
    }
  }
}

TEST(Audio, VibrationOffStopsEveryPulseLeavesTheSoundAloneAndOutlivesARestart) {
  test::SceneHarness h;
  {
    // The inner scope ends these devices before the stores are reopened; the second load gets its
    // own, whose pulse count starts afresh.
    Devices devices(h);
    LoadMap(h);
    Audio().ToggleVibrate();
    EXPECT_EQ(h.save().get_bool("Vibration", true), false);
    Registry().fXManager->Vibrate();
    Audio().Vibrate();
    // A held tap on the room is a third way to a buzz, after the two direct calls. Checking
    // requested pulses rather than felt ones shows that the vibrator was not even asked.
    h.press(kRoom);
    h.step(3);
    EXPECT_EQ(devices.vibrator->pulses_requested(), 0);
    EXPECT_TRUE(Audio().isSFXOn);
    EXPECT_TRUE(Audio().likeAudioSource->is_playing()) << "the tap still sounds";
  }
  // The stores are reread from disk and the scene unloaded, so the next LoadMap starts a new
  // manager that can know the setting only from the file.
  h.reopen_stores();
  h.world().unload_scene(h.world().active_scene().id);
  Devices devices(h);
  LoadMap(h);
  EXPECT_FALSE(Audio().isVibrateOn);
  EXPECT_TRUE(Audio().isSFXOn);
  EXPECT_TRUE(Audio().isMusicOn);
  Registry().fXManager->Vibrate();
  EXPECT_EQ(devices.vibrator->pulses_requested(), 0);
  // With a shared key, switching vibration off would also switch off music or effects after a
  // restart.
  EXPECT_NE(game::save_keys::Vibration.name(), game::save_keys::Music.name());
  EXPECT_NE(game::save_keys::Vibration.name(), game::save_keys::Sfx.name());
}

TEST(Vibrator, ADesktopFeelsNothingAndAHandheldFeelsEachPulse) {
  engine::LocalVibrator desktop(false);
  desktop.initialize();
  desktop.vibrate(50);
  // A desktop still counts the request, which is what tells "asked but not felt" apart from "not
  // asked".
  EXPECT_EQ(desktop.pulses_requested(), 1);
  EXPECT_EQ(desktop.pulses_felt(), 0);

  engine::LocalVibrator phone(true);
  phone.vibrate(50);
  EXPECT_EQ(phone.pulses_felt(), 0) << "not before it is initialised";
  phone.initialize();
  phone.vibrate(50);
  phone.vibrate(50);
  EXPECT_EQ(phone.pulses_felt(), 2);
  // Two pulses of 50 ms make 100; the one before initialize() adds nothing.
  EXPECT_EQ(phone.milliseconds_felt(), 100);
}

}  // namespace
