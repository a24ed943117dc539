// The desktop sound on SDL's silent driver: a paused source holds its music track or its channel
// where it is, and unpausing goes on from there, also after the whole game was away and back; the
// settings' volume sliders reach the mixer.

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/desktop/audio.hpp"
#include "platform/engine/models.hpp"
#include "platform/engine/world.hpp"
#include "ui/audio_manager.hpp"
#include "upgrades/map_fixture.hpp"

namespace {

using engine::AudioSource;
using engine::desktop::AudioPlayer;

struct SilentDevice {
  SilentDevice() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
  ~SilentDevice() { unsetenv("SDL_AUDIODRIVER"); }
};

TEST(DesktopAudio, APausedSourceHoldsItsTrackOrChannelAndUnpausingGoesOnFromThere) {
  struct Case {
    const char* clip;
    std::function<bool()> playing;  // the mixer plays it (a paused one counts as playing)
    std::function<bool()> paused;
  };
  const std::vector<Case> cases = {
      {"music_main", [] { return Mix_PlayingMusic() != 0; }, [] { return Mix_PausedMusic() != 0; }},
      {"like_pop", [] { return Mix_Playing(-1) > 0; }, [] { return Mix_Paused(-1) > 0; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clip);
    SilentDevice silent;
    engine::World world;
    AudioPlayer player(IC_CONTENT_DIR);
    if (!player.has_device()) GTEST_SKIP() << "no silent audio driver here";
    auto& source = world.create_object("Source").add_component<AudioSource>();
    source.clip = c.clip;
    source.loop = true;
    auto frame = [&] {
      world.step(1.0f / 60);
      player.sync(world);
    };
    source.play();
    frame();
    ASSERT_TRUE(c.playing());
    EXPECT_FALSE(c.paused());

    source.pause();
    frame();
    EXPECT_TRUE(c.playing()) << "held, not stopped";
    EXPECT_TRUE(c.paused());
    player.pause(true);  // the window goes to the background and comes back
    player.pause(false);
    EXPECT_TRUE(c.paused()) << "what the game paused stays paused";

    source.unpause();
    frame();
    EXPECT_TRUE(c.playing());
    EXPECT_FALSE(c.paused());

    source.pause();
    source.stop();
    frame();
    EXPECT_FALSE(c.playing()) << "a paused source that stops lets its sound go";
  }
}

// The game's own sources on the first map: moving a volume slider changes what the mixer plays
// at once, the effects' next one-shot included, and the music's switch still pauses the track.
TEST(DesktopAudio, TheSettingsVolumeSlidersReachTheMixerAtOnceAndTheMusicSwitchStillPausesIt) {
  SilentDevice silent;
  test::SceneHarness h;
  AudioPlayer player(IC_CONTENT_DIR);
  if (!player.has_device()) GTEST_SKIP() << "no silent audio driver here";
  auto frame = [&] {
    h.step();
    player.sync(h.world());
  };
  maptest::LoadMap(h);
  frame();
  auto& audio = maptest::Audio();
  ASSERT_TRUE(Mix_PlayingMusic());
  const float music = audio.bgAudioSource->volume, effects = audio.audioSource->volume;
  auto mixer = [](float volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); };
  EXPECT_EQ(Mix_VolumeMusic(-1), mixer(music));

  h.object("Canvas/SettingsPanel").set_active(true);
  frame();
  for (const char* row : {"MusicVolume", "SoundVolume"}) {
    const engine::Rect track = h.object(std::string("Canvas/SettingsPanel/Card/") + row + "/Slider").world_rect();
    h.press({track.x + track.w * 0.3f, track.y + track.h / 2});
    frame();
    h.release();
    frame();
  }
  EXPECT_EQ(Mix_VolumeMusic(-1), mixer(music * 0.3f));
  audio.ButtonSoundPlay();
  frame();
  const int shot = Mix_GroupNewer(1);  // the one-shots' channels
  ASSERT_GE(shot, 0);
  EXPECT_EQ(Mix_Volume(shot, -1), mixer(effects * 0.3f));

  h.click("Canvas/SettingsPanel/Card/Music");
  player.sync(h.world());
  EXPECT_TRUE(Mix_PausedMusic()) << "off is off at any volume";
}

}  // namespace
