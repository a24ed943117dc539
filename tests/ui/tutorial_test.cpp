// The first-run guide on the real first map: the room hand, the overlay's four steps in the
// order the hand shows them (and in any order the player presses), the stored completion that
// the offline income waits for, saves from before the guide existed, and the idle hint.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "offline/date_time.hpp"
#include "offline/idle_income.hpp"
#include "offline/save_keys.hpp"
#include "support/temp_dir.hpp"
#include "game/tutorial_manager.hpp"
#include "upgrades/map_fixture.hpp"

namespace {

using namespace maptest;

constexpr const char* kExchange = "Canvas/Hud/Exchange/ExchangeButton";
constexpr const char* kProperty = "Canvas/Hud/Property";
constexpr const char* kHouseBuy = "Canvas/UpgradePanel/Card/Row1/Buy";
constexpr const char* kClose = "Canvas/UpgradePanel/Card/Close";
constexpr const char* kSentence = "Canvas/TutorialOverlay/Sentence/Text";
constexpr const char* kBubble = "Canvas/TutorialOverlay/Sentence";

test::HarnessOptions NewToTheTutorial() {
  test::HarnessOptions options;
  options.tutorial_done = false;
  return options;
}

bool Shown(test::SceneHarness& h, const std::string& path) { return h.object(path).active_in_hierarchy(); }
game::TutorialManager& Tutorial() { return *Registry().tutorialManager.get(); }

// The hole sits on the target and the hand beside it.
void ExpectPointsAt(test::SceneHarness& h, const std::string& target) {
  const engine::Vec3 at = h.object(target).world_position();
  const engine::Vec3 hole = h.object("Canvas/TutorialOverlay/Hole").world_position();
  const engine::Vec3 hand = h.object("Canvas/TutorialOverlay/Hand").world_position();
  EXPECT_FLOAT_EQ(hole.x, at.x) << target;
  EXPECT_FLOAT_EQ(hole.y, at.y) << target;
  EXPECT_FLOAT_EQ(hand.x, at.x + Tutorial().offset.x) << target;
  EXPECT_FLOAT_EQ(hand.y, at.y + Tutorial().offset.y) << target;
}

void TapRoom(test::SceneHarness& h) {
  h.press(kRoom);
  h.step();
  h.release();
  h.step();
}

TEST(Tutorial, ANewPlayerIsGuidedFromTheFirstTapToTheFirstPurchaseAndTheEndIsStored) {
  test::SceneHarness h(NewToTheTutorial());
  LoadMap(h);
  EXPECT_TRUE(Shown(h, "Canvas/Hud/TutorialHand")) << "the room hand invites the first tap";
  EXPECT_FALSE(Shown(h, "Canvas/TutorialOverlay"));
  EXPECT_FALSE(Tutorial().ShowedTutorialOverlay());

  // A press that starts on the interface is no tap on the room.
  h.press({108, 1780});  // the skills tile, left before the release
  h.step();
  h.move(kRoom);
  h.step();
  h.release();
  h.step();
  EXPECT_TRUE(Shown(h, "Canvas/Hud/TutorialHand"));
  EXPECT_FALSE(h.save().has_key("Tutorial"));

  h.press(kRoom);
  h.step();
  EXPECT_FALSE(Shown(h, "Canvas/Hud/TutorialHand"));
  EXPECT_TRUE(h.save().get_bool("Tutorial", false)) << "stored on the press";
  EXPECT_FALSE(Shown(h, "Canvas/TutorialOverlay")) << "the overlay waits for the release";
  h.release();
  h.step();
  ASSERT_TRUE(Shown(h, "Canvas/TutorialOverlay"));
  EXPECT_EQ(h.text(kSentence), "Tap on this button to exchange your likes with dollars");
  ExpectPointsAt(h, kExchange);

  Dollars().SetCurrencyAmount(1000);  // enough for the house whatever the room earned
  struct Step {
    const char* press;
    const char* sentence;
    const char* next_target;
  };
  const Step steps[] = {
      {kExchange, "Tap on this button to upgrade your propreties", kProperty},
      {kProperty, "Tap on this button to upgrade your house with more upgrades you get more likes", kHouseBuy},
      {kHouseBuy, "", kClose},  // the last step has no sentence, and shows no empty bubble
  };
  EXPECT_TRUE(Shown(h, kBubble));
  for (const auto& step : steps) {
    SCOPED_TRACE(step.press);
    h.click(step.press);
    h.step();
    EXPECT_EQ(h.text(kSentence), step.sentence);
    EXPECT_EQ(Shown(h, kBubble), *step.sentence != '\0');
    ExpectPointsAt(h, step.next_target);
    EXPECT_FALSE(h.save().get_bool("TutorialOverlay", false));
  }
  EXPECT_EQ(h.save().get_int("House", 0), 1) << "the house's first level was bought";

  h.click(kClose);
  EXPECT_FALSE(Shown(h, "Canvas/TutorialOverlay"));
  EXPECT_FALSE(Shown(h, "Canvas/UpgradePanel"));
  EXPECT_TRUE(Tutorial().ShowedTutorialOverlay());
  h.reopen_stores();
  EXPECT_TRUE(h.save().get_bool("TutorialOverlay", false)) << "the end reached the disk";
  EXPECT_TRUE(h.save().get_bool("Tutorial", false));
}

// A quick tap comes as a press and a release in one frame. On a button that hides its panel,
// the room behind is bare by the time the guide and the income read the frame: the press still
// belongs to the button, and is neither the guide's first press on the room nor a tap that pays.
TEST(Tutorial, AOneFrameClickOnAButtonThatHidesItsPanelIsNoPressOnTheRoom) {
  struct Case {
    const char* name;
    bool firstRun;  // a new installation: the host, the language and the privacy are asked first
    std::function<void(test::SceneHarness&)> open;
    std::string button;
  };
  const std::vector<Case> cases = {
      {"the settings panel's close", false, [](test::SceneHarness& h) { h.click("Canvas/Hud/SettingsButton"); },
       "Canvas/SettingsPanel/Card/Close"},
      {"the language panel's close", false,
       [](test::SceneHarness& h) {
         h.click("Canvas/Hud/SettingsButton");
         h.click("Canvas/SettingsPanel/Card/Language");
       },
       "Canvas/LanguagePanel/Card/Close"},
      {"a new player's privacy answer", true,
       [](test::SceneHarness& h) {
         h.click("Canvas/GenderPanel/Male");
         h.click("Canvas/LanguagePanel/Card/Close");
       },
       "Canvas/PrivacyPanel/Card/Accept"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::HarnessOptions options = NewToTheTutorial();
    options.first_run = c.firstRun;
    test::SceneHarness h(options);
    LoadMap(h);
    c.open(h);
    const engine::Vec2 at = h.object(c.button).world_rect().center();
    const int likeSounds = Audio().likeAudioSource->play_count();
    h.quick_click(c.button);
    ASSERT_FALSE(h.world().pointer_events().is_over_interface(h.world(), at)) << "the room is bare under the tap";
    h.step();
    EXPECT_FALSE(h.save().has_key("Tutorial")) << "no first press on the room";
    EXPECT_TRUE(Shown(h, "Canvas/Hud/TutorialHand"));
    EXPECT_FALSE(Shown(h, "Canvas/TutorialOverlay"));
    EXPECT_EQ(Audio().likeAudioSource->play_count(), likeSounds) << "no tap on the room";
    EXPECT_FALSE(Income().isHolding);

    // The next quick tap on that spot is on the room.
    h.press(at);
    h.release();
    h.step(2);
    EXPECT_TRUE(h.save().get_bool("Tutorial", false));
    EXPECT_TRUE(Shown(h, "Canvas/TutorialOverlay"));
  }
}

TEST(Tutorial, ARestartResumesAtTheFirstOverlayStepAndThePlayersOrderSkipsAhead) {
  test::TempDir folder("idle-channel-tutorial");
  test::HarnessOptions options = NewToTheTutorial();
  options.save_dir = folder.path();
  {
    test::SceneHarness h(options);
    LoadMap(h);
    TapRoom(h);
    h.click(kExchange);
    EXPECT_EQ(Tutorial().sentenceTerm(), "tutorial.property");
  }
  test::SceneHarness h(options);
  LoadMap(h);
  EXPECT_FALSE(Shown(h, "Canvas/Hud/TutorialHand")) << "the tap phase is over for good";
  ASSERT_TRUE(Shown(h, "Canvas/TutorialOverlay")) << "an unfinished overlay starts again";
  EXPECT_EQ(Tutorial().sentenceTerm(), "tutorial.exchange");
  ExpectPointsAt(h, kExchange);

  // The property button before the exchange: the hand jumps to the house and follows it.
  h.click(kProperty);
  EXPECT_EQ(Tutorial().sentenceTerm(), "tutorial.house");
  h.object(kHouseBuy).transform().position.y += 40;
  h.step();
  ExpectPointsAt(h, kHouseBuy);
  // Closing the panel ends the tutorial whatever the hand shows.
  h.click(kClose);
  EXPECT_FALSE(Shown(h, "Canvas/TutorialOverlay"));
  EXPECT_TRUE(h.save().get_bool("TutorialOverlay", false));
  h.click(kExchange);  // a spent step does nothing any more
  EXPECT_FALSE(Shown(h, "Canvas/TutorialOverlay"));
}

// Saves from before the guide existed hold item levels but no tutorial keys: their players
// are past it, and the offline income greets them after two hours away as before. A player
// who bought a level in the middle of the guide is not past it, and is not interrupted.
TEST(Tutorial, ASaveWithItemLevelsFromBeforeTheTutorialCountsAsPastIt) {
  struct Case {
    const char* name;
    int house_level;
    std::optional<bool> tapped;  // "Tutorial" as stored, if at all
    bool past;
  };
  const Case cases[] = {
      {"a new save", 0, std::nullopt, false},
      {"a save from before the tutorial", 3, std::nullopt, true},
      {"a purchase made during the tutorial", 1, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::SceneHarness h(NewToTheTutorial());
    h.save().set_int("House", c.house_level);
    if (c.tapped) h.save().set_bool("Tutorial", *c.tapped);
    game::save_keys::LastRewardTime.set(h.settings(), "2024-05-01T10:00:00.0000000+00:00");
    h.load_scene(1);
    auto* idle = h.world().find_first<game::IdleIncome>();
    ASSERT_NE(idle, nullptr);
    idle->deviceClock = [] { return *game::ParseRoundTrip("2024-05-01T12:00:00.0000000Z"); };
    idle->deviceZone = [](game::Instant) { return 0; };
    h.step();
    EXPECT_EQ(Shown(h, "Canvas/IdleIncomePanel/Panel"), c.past) << "the welcome back";
    EXPECT_EQ(Tutorial().ShowedTutorialOverlay(), c.past);
    EXPECT_EQ(Shown(h, "Canvas/TutorialOverlay"), c.tapped.has_value() && !c.past);
    EXPECT_EQ(Shown(h, "Canvas/Hud/TutorialHand"), !c.tapped.has_value() && !c.past);
    h.reopen_stores();
    EXPECT_EQ(h.save().get_bool("TutorialOverlay", false), c.past);
  }
}

TEST(Tutorial, TheRoomHandComesBackAfterThreeIdleMinutesOnEveryMapButTheOverlayOnlyOnTheFirst) {
  for (int map : {1, 2}) {
    SCOPED_TRACE(map);
    test::HarnessOptions options;
    options.tutorial_done = map == 1;  // on the second map even a new player gets no overlay
    options.step = 0.25f;
    test::SceneHarness h(options);
    h.load_scene(map);
    h.step();
    EXPECT_FALSE(Shown(h, "Canvas/Hud/TutorialHand"));
    TapRoom(h);
    EXPECT_FALSE(Shown(h, "Canvas/TutorialOverlay"));
    h.run_for(170);
    EXPECT_FALSE(Shown(h, "Canvas/Hud/TutorialHand"));
    h.run_for(15);
    EXPECT_TRUE(Shown(h, "Canvas/Hud/TutorialHand")) << "three minutes without a press on the room";
    h.press(kRoom);
    h.step();
    EXPECT_FALSE(Shown(h, "Canvas/Hud/TutorialHand"));
    // Holding is no idling.
    h.run_for(200);
    EXPECT_FALSE(Shown(h, "Canvas/Hud/TutorialHand"));
    h.release();
    h.step();
    EXPECT_FALSE(Shown(h, "Canvas/TutorialOverlay"));
  }
}

}  // namespace
