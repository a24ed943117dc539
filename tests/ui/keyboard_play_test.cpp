// The first map played from the keyboard: Space held earns likes as a finger on the room does
// (and a panel on top blocks it), Enter presses the topmost panel's main button, Tab moves a
// focus through the HUD's buttons or those of the panel on top.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "offline/idle_income.hpp"
#include "platform/engine/key_focus.hpp"
#include "game/tutorial_manager.hpp"
#include "upgrades/map_fixture.hpp"

namespace {

using namespace maptest;
using engine::Key;

bool Shown(test::SceneHarness& h, const std::string& path) { return h.object(path).active_in_hierarchy(); }

std::string Focused(test::SceneHarness& h) {
  const engine::GameObject* f = h.world().key_focus().focused();
  return f ? f->path() : "(none)";
}

void Press(test::SceneHarness& h, Key key) {
  h.key(key);
  h.step();
}

TEST(KeyboardPlay, SpaceHeldEarnsLikesAsAFingerOnTheRoomAndStopsWhenLetGo) {
  struct Case {
    const char* name;
    bool space;          // else a finger on the room
    bool settings_open;  // a panel over the room
  };
  const Case cases[] = {
      {"a finger on the room", false, false},
      {"Space", true, false},
      {"Space under the settings panel", true, true},
  };
  int tapped_by_finger = -1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::SceneHarness h;
    Devices devices(h);
    LoadMap(h);
    if (c.settings_open) h.click("Canvas/Hud/SettingsButton");
    auto& income = Income();
    const float tap = income.earningPerSecondTap();
    Announcements likes(game::CurrencyManager::OnLikeTransaction);
    const float start = Likes().amount;
    h.run_for(1.5f);

    if (c.space)
      h.hold(Key::space);
    else
      h.press(kRoom);
    h.step();
    const bool pays = !c.settings_open;
    EXPECT_EQ(income.isTapping, pays);
    EXPECT_EQ(Audio().likeAudioSource->is_playing(), pays) << "the like sound";
    EXPECT_EQ(devices.vibrator->pulses_felt(), pays ? 1 : 0);
    if (pays && c.space) {
      EXPECT_EQ(h.object("Canvas/TapMarker").world_position().xy(), (engine::Vec2{540, 960}))
          << "the marker is in the middle of the room, not where the mouse is";
    }
    h.run_for(4);
    if (c.space)
      h.let_go(Key::space);
    else
      h.release();
    h.step();
    EXPECT_FALSE(income.isTapping) << "letting go stops the tap rate";
    EXPECT_FALSE(Audio().likeAudioSource->is_playing());
    h.run_for(3);

    const auto steps = likes.steps(start);
    const int tapped = static_cast<int>(
        std::count_if(steps.begin(), steps.end(), [&](float s) { return std::fabs(s - tap) < 1e-3f; }));
    if (!c.space) tapped_by_finger = tapped;
    if (!pays) {
      EXPECT_EQ(tapped, 0) << "the panel takes the finger";
    } else {
      EXPECT_EQ(tapped, tapped_by_finger) << "as many seconds at the tap rate as a finger earns";
    }
    EXPECT_GE(tapped_by_finger, 3);
  }
}

TEST(KeyboardPlay, EnterPressesTheTopmostPanelsMainButton) {
  struct Case {
    const char* name;
    test::HarnessOptions options;
    std::function<void(test::SceneHarness&)> open;
    std::function<void(test::SceneHarness&)> check;
  };
  test::HarnessOptions new_player;
  new_player.tutorial_done = false;
  test::HarnessOptions story_unseen;
  story_unseen.story_seen = false;
  static float likes_before = 0;
  const Case cases[] = {
      {"the tutorial's hole over the exchange", new_player,
       [](test::SceneHarness& h) {
         Press(h, Key::space);  // the first press on the room, from the keyboard
         h.step();
         ASSERT_TRUE(Shown(h, "Canvas/TutorialOverlay"));
         ASSERT_EQ(Registry().tutorialManager->sentenceTerm(), "tutorial.exchange");
       },
       [](test::SceneHarness&) { EXPECT_EQ(Registry().tutorialManager->sentenceTerm(), "tutorial.property"); }},
      {"the offline income's Claim",
       {},
       [](test::SceneHarness& h) {
         Income().stop_all_routines();
         h.world().find_first<game::IdleIncomePanel>()->OpenPanel(3600, "01:00:00");
         h.step();
         ASSERT_TRUE(Shown(h, "Canvas/IdleIncomePanel/Panel"));
         likes_before = Likes().amount;
       },
       [](test::SceneHarness& h) {
         EXPECT_FALSE(Shown(h, "Canvas/IdleIncomePanel/Panel"));
         EXPECT_FLOAT_EQ(Likes().amount - likes_before, h.world().find_first<game::IdleIncomePanel>()->amountEarned)
             << "claimed once, without the advert of the doubled claim";
       }},
      {"the story's Next", story_unseen,
       [](test::SceneHarness& h) {
         ASSERT_EQ(h.component<engine::Image>("Canvas/CutscenePanel/Window/Picture").sprite, "story/map1_1");
       },
       [](test::SceneHarness& h) {
         EXPECT_TRUE(Shown(h, "Canvas/CutscenePanel/Window")) << "not skipped";
         EXPECT_EQ(h.component<engine::Image>("Canvas/CutscenePanel/Window/Picture").sprite, "story/map1_2");
       }},
      {"the settings, with no main button",
       {},
       [](test::SceneHarness& h) { h.click("Canvas/Hud/SettingsButton"); },
       [](test::SceneHarness& h) {
         EXPECT_TRUE(Shown(h, "Canvas/SettingsPanel")) << "nothing pressed, not even Close";
         EXPECT_TRUE(Audio().isSFXOn && Audio().isMusicOn);
       }},
      {"no panel open",
       {},
       [](test::SceneHarness&) {},
       [](test::SceneHarness& h) {
         for (const char* panel : {"Canvas/SettingsPanel", "Canvas/ShopPanel", "Canvas/TaskPanel", "Canvas/MapPanel"})
           EXPECT_FALSE(Shown(h, panel)) << panel;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::SceneHarness h(c.options);
    LoadMap(h);
    c.open(h);
    if (::testing::Test::HasFatalFailure()) return;
    Press(h, Key::enter);
    h.step();
    c.check(h);
  }
}

TEST(KeyboardPlay, TabCyclesTheHudThenThePanelOnTopAndShiftTabGoesBack) {
  test::SceneHarness h;
  LoadMap(h);
  std::vector<std::string> order;
  for (int i = 0; i < 40 && (order.empty() || Focused(h) != order.front() || order.size() == 1); ++i) {
    Press(h, Key::tab);
    order.push_back(Focused(h));
  }
  ASSERT_GE(order.size(), 3u);
  ASSERT_EQ(order.back(), order.front()) << "Tab wraps round";
  order.pop_back();
  EXPECT_EQ(order.front(), "Canvas/Hud/Gold") << "the top row first, from the left";
  EXPECT_EQ(std::set<std::string>(order.begin(), order.end()).size(), order.size()) << "each button once";
  for (const char* expected : {"Canvas/Hud/SettingsButton", "Canvas/Hud/QuickMute",
                               "Canvas/Hud/Exchange/ExchangeButton", "Canvas/Hud/Skills", "Canvas/Hud/Dog"})
    EXPECT_NE(std::find(order.begin(), order.end(), expected), order.end()) << expected;
  Press(h, Key::back_tab);
  EXPECT_EQ(Focused(h), order.back()) << "Shift+Tab from the first goes to the last";
  Press(h, Key::back_tab);
  EXPECT_EQ(Focused(h), order[order.size() - 2]);

  while (Focused(h) != "Canvas/Hud/SettingsButton") Press(h, Key::tab);
  Press(h, Key::space);
  h.step();
  ASSERT_TRUE(Shown(h, "Canvas/SettingsPanel")) << "Space pressed the focused button";
  EXPECT_EQ(Focused(h), "(none)") << "the button under the panel lost the focus";
  std::set<std::string> in_panel;
  for (int i = 0; i < 12; ++i) {
    Press(h, Key::tab);
    in_panel.insert(Focused(h));
  }
  for (const std::string& path : in_panel) EXPECT_EQ(path.rfind("Canvas/SettingsPanel/", 0), 0u) << path;
  EXPECT_GE(in_panel.size(), 8u) << "the panel's switches and rows";
  while (Focused(h) != "Canvas/SettingsPanel/Card/Close") Press(h, Key::tab);
  Press(h, Key::enter);
  h.step();
  EXPECT_FALSE(Shown(h, "Canvas/SettingsPanel")) << "Enter pressed the focused Close";
}

}  // namespace
