// The settings' volume sliders and the large-text switch on the first map, driven through the
// real pointer and keys: each is stored on the device, takes effect at once and is there again
// at the next start.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/models.hpp"
#include "platform/widgets/slider.hpp"
#include "platform/widgets/text_scale.hpp"
#include "ui/audio_manager.hpp"
#include "ui/save_keys.hpp"
#include "support/temp_dir.hpp"
#include "upgrades/map_fixture.hpp"

namespace {

using namespace maptest;

constexpr const char* kCard = "Canvas/SettingsPanel/Card";

struct VolumeRow {
  const char* row;     // under the settings card
  const char* toggle;  // the switch row beside it
  const engine::SettingsKey<int>* key;
  // The sources it turns up and down.
  std::function<std::vector<engine::AudioSource*>()> sources;
};

std::vector<VolumeRow> VolumeRows() {
  return {
      {"SoundVolume", "Sound", &game::save_keys::SoundVolume,
       [] {
         return std::vector<engine::AudioSource*>{Audio().audioSource.get(), Audio().likeAudioSource.get()};
       }},
      {"MusicVolume", "Music", &game::save_keys::MusicVolume,
       [] { return std::vector<engine::AudioSource*>{Audio().bgAudioSource.get()}; }},
  };
}

std::vector<float> VolumesOf(const VolumeRow& row) {
  std::vector<float> volumes;
  for (auto* source : row.sources()) volumes.push_back(source->volume);
  return volumes;
}

// The point of the slider's track a fraction of the way along.
engine::Vec2 Along(test::SceneHarness& h, const VolumeRow& row, float fraction) {
  const engine::Rect track = h.object(std::string(kCard) + "/" + row.row + "/Slider").world_rect();
  return {track.x + track.w * fraction, track.y + track.h / 2};
}

void OpenSettings(test::SceneHarness& h) {
  h.object("Canvas/SettingsPanel").set_active(true);
  h.step();
}

TEST(VolumeSliders, ClickingDraggingAndTheArrowsSetTheStoredVolumeAndTheSourcesAtOnceAndAtTheNextStart) {
  for (const VolumeRow& row : VolumeRows()) {
    SCOPED_TRACE(row.row);
    test::TempDir folder;
    test::HarnessOptions options;
    options.save_dir = folder.path();
    std::vector<float> authored;
    {
      test::SceneHarness h(options);
      LoadMap(h);
      authored = VolumesOf(row);  // at the default, 100 %
      ASSERT_EQ(row.key->get(h.settings()), 100);
      OpenSettings(h);
      auto expect_volume = [&](int percent) {
        EXPECT_EQ(row.key->get(h.settings()), percent);
        const auto now = VolumesOf(row);
        for (std::size_t i = 0; i < now.size(); ++i) EXPECT_FLOAT_EQ(now[i], authored[i] * percent / 100.0f) << i;
        EXPECT_EQ(h.text(std::string(kCard) + "/" + row.row + "/Percent"), std::to_string(percent) + "%");
      };

      h.press(Along(h, row, 0.25f));  // a click a quarter along
      h.step();
      expect_volume(25);
      h.move(Along(h, row, 0.75f));  // dragged on
      h.step();
      expect_volume(75);
      h.move(Along(h, row, 1.5f));  // past the end: all the way
      h.step();
      expect_volume(100);
      h.move(Along(h, row, 0.6f));
      h.step();
      h.release();
      h.step();
      expect_volume(60);
      h.move(Along(h, row, 0.1f));  // let go: the pointer moves on alone
      h.step();
      expect_volume(60);
      h.key(engine::Key::right);  // the slider that was pressed has the keys
      h.step();
      expect_volume(65);
      h.key(engine::Key::left);
      h.step();
      h.key(engine::Key::left);
      h.step();
      expect_volume(55);
    }
    test::SceneHarness next(options);
    LoadMap(next);
    EXPECT_EQ(row.key->get(next.settings()), 55);
    const auto restarted = VolumesOf(row);
    for (std::size_t i = 0; i < restarted.size(); ++i) EXPECT_FLOAT_EQ(restarted[i], authored[i] * 0.55f) << i;
  }
}

TEST(VolumeSliders, ASwitchOffStillSilencesItsSoundAtAnyVolumeAndTheVolumeStaysForWhenItIsOn) {
  for (const VolumeRow& row : VolumeRows()) {
    SCOPED_TRACE(row.row);
    test::SceneHarness h;
    LoadMap(h);
    OpenSettings(h);
    h.press(Along(h, row, 0.4f));
    h.step();
    h.release();
    h.step();
    ASSERT_EQ(row.key->get(h.settings()), 40);

    h.click(std::string(kCard) + "/" + row.toggle);
    auto& audio = Audio();
    if (std::string(row.toggle) == "Music") {
      EXPECT_FALSE(audio.bgAudioSource->is_playing());
    } else {
      audio.audioSource->take_one_shots();
      audio.ButtonSoundPlay();
      audio.LikeSoundPlay();
      EXPECT_TRUE(audio.audioSource->take_one_shots().empty());
      EXPECT_FALSE(audio.likeAudioSource->is_playing());
    }
    EXPECT_EQ(row.key->get(h.settings()), 40) << "the volume is kept";
    h.click(std::string(kCard) + "/" + row.toggle);
    if (std::string(row.toggle) == "Music") {
      EXPECT_TRUE(audio.bgAudioSource->is_playing());
    }
    EXPECT_EQ(row.key->get(h.settings()), 40);
  }
}

TEST(TextSize, TheLargeTextSwitchEnlargesTheTextsAtOnceAndIsThereAtTheNextStart) {
  const std::string row = std::string(kCard) + "/LargeText";
  test::TempDir folder;
  test::HarnessOptions options;
  options.save_dir = folder.path();
  {
    test::SceneHarness h(options);
    LoadMap(h);
    EXPECT_FLOAT_EQ(engine::TextScale::of(h.world()), engine::TextScale::kNormal);
    OpenSettings(h);
    EXPECT_EQ(h.text(row + "/Switch/State"), "Off");
    h.click(row);
    EXPECT_FLOAT_EQ(engine::TextScale::of(h.world()), engine::TextScale::kLarge);
    EXPECT_EQ(game::save_keys::TextSize.get(h.settings()), 1);
    EXPECT_EQ(h.text(row + "/Switch/State"), "On");
  }
  {
    test::SceneHarness boot(options);
    boot.load_scene(0);  // the loading screen already reads large
    boot.step();
    EXPECT_FLOAT_EQ(engine::TextScale::of(boot.world()), engine::TextScale::kLarge);
  }
  test::SceneHarness next(options);
  LoadMap(next);
  OpenSettings(next);
  EXPECT_EQ(next.text(row + "/Switch/State"), "On");
  next.click(row);
  EXPECT_FLOAT_EQ(engine::TextScale::of(next.world()), engine::TextScale::kNormal);
  EXPECT_EQ(game::save_keys::TextSize.get(next.settings()), 0);
  EXPECT_EQ(next.text(row + "/Switch/State"), "Off");
}

}  // namespace
