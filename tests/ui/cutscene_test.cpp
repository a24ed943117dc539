// Each map's story on the real scenes: the first cutscene once per map with its analytics
// events, the second one when the subscribers reach the threshold, and the music around them,
// which stays off through every cutscene when the player has switched it off.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/localizer.hpp"
#include "support/temp_dir.hpp"
#include "ui/cutscenes.hpp"
#include "upgrades/map_fixture.hpp"

namespace {

using namespace maptest;

constexpr const char* kWindow = "Canvas/CutscenePanel/Window";
constexpr const char* kPicture = "Canvas/CutscenePanel/Window/Picture";
constexpr const char* kLine = "Canvas/CutscenePanel/Window/Dialogue/Line";
constexpr const char* kNext = "Canvas/CutscenePanel/Window/Next";
constexpr const char* kSkip = "Canvas/CutscenePanel/Window/Skip";

test::HarnessOptions StoryUnseen(const std::filesystem::path& folder = {}) {
  test::HarnessOptions options;
  options.story_seen = false;
  options.save_dir = folder;
  return options;
}

bool Shown(test::SceneHarness& h, const std::string& path) { return h.object(path).active_in_hierarchy(); }

// The design events analytics received, in order.
std::vector<std::string> DesignEvents(test::SceneHarness& h) {
  std::vector<std::string> names;
  std::ifstream in(h.save_dir() / "analytics-primary.jsonl");
  for (std::string line; std::getline(in, line);) {
    const auto event = nlohmann::json::parse(line);
    if (event.value("event", "") == "design") names.push_back(event.value("name", ""));
  }
  return names;
}

std::string Term(test::SceneHarness& h, const std::string& term) {
  return h.world().services().find<engine::Localizer>()->get(term);
}

TEST(Cutscene, TheFirstMapsStoryPlaysOnceWithItsEventsAndTheMusicAroundIt) {
  test::TempDir folder("idle-channel-story");
  {
    test::SceneHarness h(StoryUnseen(folder.path()));
    LoadMap(h);
    ASSERT_TRUE(Shown(h, kWindow));
    EXPECT_EQ(DesignEvents(h), std::vector<std::string>{"Cutscene started"});
    EXPECT_FALSE(Audio().bgAudioSource->is_playing()) << "the music rests during the story";
    EXPECT_EQ(h.component<engine::Image>(kPicture).sprite, "story/map1_1");
    EXPECT_EQ(h.text(kLine), "Paris! A tiny room and a big dream.");
    EXPECT_EQ(h.text(kLine), Term(h, "Map1ActiveCutscene1Dialouge1"));

    h.click(kNext);
    EXPECT_EQ(h.component<engine::Image>(kPicture).sprite, "story/map1_2");
    EXPECT_EQ(h.text(kLine), Term(h, "Map1ActiveCutscene1Dialouge2"));
    h.click(kNext);
    EXPECT_EQ(h.component<engine::Image>(kPicture).sprite, "story/map1_3");
    EXPECT_FALSE(h.save().get_bool("1Active", false));
    h.click(kNext);  // past the last picture
    EXPECT_FALSE(Shown(h, kWindow));
    EXPECT_TRUE(h.save().get_bool("1Active", false));
    EXPECT_TRUE(Audio().bgAudioSource->is_playing());
    EXPECT_EQ(DesignEvents(h), (std::vector<std::string>{"Cutscene started", "Cutscene Finished"}));
  }
  test::SceneHarness h(StoryUnseen(folder.path()));
  LoadMap(h);
  EXPECT_FALSE(Shown(h, kWindow)) << "once per map";
  EXPECT_TRUE(Audio().bgAudioSource->is_playing());
  EXPECT_EQ(DesignEvents(h), (std::vector<std::string>{"Cutscene started", "Cutscene Finished", "Cutscene started"}));
}

// Every map tells its own story under its own flag; skipping reports the end twice, as the
// store's analytics have always counted it.
TEST(Cutscene, EachMapHasItsOwnStoryAndFlagAndSkipEndsIt) {
  for (int map = 1; map <= 5; ++map) {
    SCOPED_TRACE(map);
    test::SceneHarness h(StoryUnseen());
    h.load_scene(map);
    h.step();
    ASSERT_TRUE(Shown(h, kWindow));
    const std::string key = std::to_string(map) + "Active";
    EXPECT_EQ(h.component<engine::Image>(kPicture).sprite, "story/map" + std::to_string(map) + "_1");
    const std::string term = "Map" + key + "Cutscene1Dialouge1";
    EXPECT_NE(Term(h, term), term) << "the line has a text";
    EXPECT_EQ(h.text(kLine), Term(h, term));
    h.click(kSkip);
    EXPECT_FALSE(Shown(h, kWindow));
    for (int other = 1; other <= 5; ++other)
      EXPECT_EQ(h.save().get_bool(std::to_string(other) + "Active", false), other == map) << other;
    EXPECT_EQ(DesignEvents(h),
              (std::vector<std::string>{"Cutscene started", "Cutscene Finished", "Cutscene Finished"}));
  }
}

TEST(Cutscene, TheSecondStoryOpensWhenTheSubscribersReachItsThresholdAndNeverAgain) {
  test::SceneHarness h(StoryUnseen());
  h.save().set_bool("1Active", true);
  LoadMap(h);
  EXPECT_FALSE(Shown(h, kWindow));
  Subscribers().SetCurrencyAmount(999);
  h.step();
  EXPECT_FALSE(Shown(h, kWindow));
  Subscribers().SetCurrencyAmount(1000);
  h.step();
  ASSERT_TRUE(Shown(h, kWindow)) << "on the frame the threshold is reached";
  EXPECT_EQ(h.component<engine::Image>(kPicture).sprite, "story/map1_goal_1");
  EXPECT_EQ(h.text(kLine), Term(h, "Map1ActiveCutscene2Dialouge1"));
  EXPECT_FALSE(Audio().bgAudioSource->is_playing());
  h.click(kNext);
  h.click(kNext);
  EXPECT_FALSE(Shown(h, kWindow));
  EXPECT_TRUE(h.save().get_bool("1Active2CutScene", false));
  EXPECT_TRUE(Audio().bgAudioSource->is_playing());
  Subscribers().SetCurrencyAmount(5000);
  h.step(3);
  EXPECT_FALSE(Shown(h, kWindow));
}

// Music the player switched off is not heard for a single frame: not while the story shows,
// not when it ends by Next or Skip, not on the next start.
TEST(Cutscene, MusicSwitchedOffStaysOffThroughTheStoryAndAfterIt) {
  for (const char* ending : {kNext, kSkip}) {
    SCOPED_TRACE(ending);
    test::TempDir folder("idle-channel-story-music");
    {
      test::SceneHarness h(StoryUnseen(folder.path()));
      h.save().set_bool("Music", false);
      LoadMap(h);
      ASSERT_TRUE(Shown(h, kWindow));
      while (Shown(h, kWindow)) h.click(ending);
      Subscribers().SetCurrencyAmount(1000);  // the second story too
      h.step();
      ASSERT_TRUE(Shown(h, kWindow));
      while (Shown(h, kWindow)) h.click(ending);
      h.step(3);
      EXPECT_FALSE(Audio().isMusicOn);
      EXPECT_EQ(Audio().bgAudioSource->play_count(), 0);
    }
    test::SceneHarness h(StoryUnseen(folder.path()));
    LoadMap(h);
    h.step(3);
    EXPECT_FALSE(Shown(h, kWindow));
    EXPECT_EQ(Audio().bgAudioSource->play_count(), 0);
  }
}

}  // namespace
