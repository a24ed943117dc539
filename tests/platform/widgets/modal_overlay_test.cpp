// The dialog over everything: it takes every press, its buttons are clicked by path through
// the real pointer events, the countdown gates the close button, and it outlives scene loads.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/input_driver.hpp"
#include "platform/engine/world.hpp"
#include "platform/widgets/modal_overlay.hpp"
#include "support/scene_harness.hpp"

namespace {

using engine::ModalButton;
using engine::ModalOverlay;
using engine::ModalSpec;

class ModalOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A full-screen button under the dialog: it must never hear a press while the dialog shows.
    auto& under = world.create_object("Under");
    under.set_rect({540, 960}, {1080, 1920});
    under.add_component<engine::Image>();
    under.add_component<engine::Button>().onClick.add([this] { ++under_clicks; });
    world.step(1.0f / 60);
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.step(1.0f / 60, input.next_frame());
  }
  // Clicks through the raycast as a finger would; fails when the object cannot be clicked.
  void click(const std::string& path) {
    engine::GameObject* o = world.find_by_path(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_EQ(input.click(world, *o), "") << path;
    step(2);
  }
  bool shown(const std::string& path) {
    auto* o = world.find_by_path(path);
    return o && o->active_in_hierarchy();
  }
  std::string text(const std::string& path) { return world.find_by_path(path)->get_component<engine::Text>()->text; }

  engine::World world;
  engine::InputDriver input;
  int under_clicks = 0;
  std::vector<std::string> calls;
};

TEST_F(ModalOverlayTest, ButtonsRunTheirCallbacksAndTheBackdropSwallowsEveryOtherPress) {
  ModalSpec spec;
  spec.title = "Buy 100 gold?";
  spec.body = "A one-time offer.";
  // The two flags after the callback are "waits for the countdown" and "closes the dialog". Buy
  // keeps the defaults and closes; Later turns closing off.
  spec.buttons = {{"Buy", [&] { calls.push_back("buy"); }}, {"Later", [&] { calls.push_back("later"); }, false, false}};
  ModalOverlay::show(world, spec);
  step();
  EXPECT_TRUE(ModalOverlay::is_showing(world));
  EXPECT_EQ(text("ModalOverlay/Panel/Title"), "Buy 100 gold?");
  EXPECT_EQ(text("ModalOverlay/Panel/Buttons/Button2/Label"), "Later");
  EXPECT_FALSE(shown("ModalOverlay/Panel/Buttons/Button3"));

  // Presses on the backdrop and on the panel, all over the button below: it hears none.
  EXPECT_NE(engine::why_not_clickable(world, *world.find_by_path("Under")), "");
  // Two points near opposite corners and one in the middle, all inside the 1080 by 1920 rectangle
  // of the button below.
  for (engine::Vec2 point : {engine::Vec2{30, 30}, engine::Vec2{540, 960}, engine::Vec2{1050, 1890}}) {
    input.press(point);
    input.release();
    step(2);
  }
  EXPECT_EQ(under_clicks, 0);
  EXPECT_TRUE(world.pointer_events().is_over_interface(world, {540, 1800}));

  click("ModalOverlay/Panel/Buttons/Button2");  // does not close
  EXPECT_TRUE(ModalOverlay::is_showing(world));
  click("ModalOverlay/Panel/Buttons/Button1");  // closes
  EXPECT_FALSE(ModalOverlay::is_showing(world));
  // Exactly two entries also proves that the presses on backdrop and panel ran no button callback.
  EXPECT_EQ(calls, (std::vector<std::string>{"later", "buy"}));

  click("Under");
  EXPECT_EQ(under_clicks, 1) << "once closed, the scene takes presses again";
}

TEST_F(ModalOverlayTest, CountdownGatesTheCloseButtonAndTheRewardThenEnablesThem) {
  bool rewarded = false, dismissed = false;
  int done = 0;
  ModalSpec spec;
  spec.title = "Advert";
  spec.countdown = 3;
  spec.countdown_text = "Reward in {s} s";
  spec.countdown_done_text = "Reward ready";
  // The third value makes Claim wait for the countdown.
  spec.buttons = {{"Claim", [&] { rewarded = true; }, true}};
  spec.on_dismiss = [&] { dismissed = true; };
  spec.on_countdown_done = [&] { ++done; };
  ModalOverlay::show(world, spec);
  step(2);

  EXPECT_EQ(text("ModalOverlay/Panel/Countdown"), "Reward in 3 s");
  EXPECT_FALSE(shown("ModalOverlay/Panel/Close")) << "hidden until the countdown allows it";
  // The helper insists that the raycast reaches the button, so a gated button still takes the
  // press; just its callback and the closing are held back.
  click("ModalOverlay/Panel/Buttons/Button1");
  EXPECT_FALSE(rewarded) << "the reward waits for the whole countdown";
  EXPECT_TRUE(ModalOverlay::is_showing(world));

  // The text rounds the remaining time up. With the two frames of the click, 64 frames or about
  // 1.07 s have passed, so 1.93 s left reads as 2.
  step(60);
  EXPECT_EQ(text("ModalOverlay/Panel/Countdown"), "Reward in 2 s");
  world.set_time_scale(0);  // the game stops its clock behind the dialog: real time still counts
  // Now 214 frames or about 3.57 s in, well past the 180 that 3 s need; done must still be 1, so
  // later frames do not report the end again.
  step(150);
  EXPECT_EQ(text("ModalOverlay/Panel/Countdown"), "Reward ready");
  EXPECT_EQ(done, 1);
  ASSERT_TRUE(shown("ModalOverlay/Panel/Close"));

  click("ModalOverlay/Panel/Close");
  EXPECT_TRUE(dismissed);
  EXPECT_FALSE(rewarded);
  EXPECT_FALSE(ModalOverlay::is_showing(world));
}

TEST_F(ModalOverlayTest, ADisabledCloseIsShownButCannotBeUsedUntilAllowed) {
  bool dismissed = false;
  ModalSpec spec;
  spec.countdown = 1;
  spec.close_hidden_until_allowed = false;
  spec.on_dismiss = [&] { dismissed = true; };
  ModalOverlay::show(world, spec);
  step();
  ASSERT_TRUE(shown("ModalOverlay/Panel/Close"));
  click("ModalOverlay/Panel/Close");
  EXPECT_FALSE(dismissed);
  // With the 3 frames already stepped this makes 73, past the 60 of a one-second countdown.
  step(70);
  click("ModalOverlay/Panel/Close");
  EXPECT_TRUE(dismissed);
}

TEST_F(ModalOverlayTest, ShowingAgainReplacesTheDialogAndACallbackMayOpenTheNext) {
  ModalSpec first;
  first.title = "First";
  // Next closes its dialog by default, yet its callback has just put up another one; that closing
  // must not take the new dialog down.
  first.buttons = {{"Next", [&] {
                      calls.push_back("next");
                      ModalSpec second;
                      second.title = "Second";
                      // This spec is gone when the callback returns, but its title and buttons are
                      // read and clicked later, so the dialog has to hold its own copy.
                      second.buttons = {{"A", [&] { calls.push_back("a"); }}, {"B", {}}, {"C", {}}, {"D", {}}};
                      ModalOverlay::show(world, second);
                    }}};
  ModalOverlay::show(world, first);
  step();
  click("ModalOverlay/Panel/Buttons/Button1");
  EXPECT_TRUE(ModalOverlay::is_showing(world));
  EXPECT_EQ(text("ModalOverlay/Panel/Title"), "Second");
  EXPECT_TRUE(shown("ModalOverlay/Panel/Buttons/Button3"));
  EXPECT_EQ(ModalOverlay::find(world)->spec().buttons.size(), 3u) << "a fourth button is left out";
  click("ModalOverlay/Panel/Buttons/Button1");
  EXPECT_EQ(calls, (std::vector<std::string>{"next", "a"}));

  // close() says nothing to anyone.
  ModalOverlay::show(world, first);
  // The first call finds the dialog just shown; the second finds none and returns false.
  EXPECT_TRUE(ModalOverlay::close(world));
  EXPECT_FALSE(ModalOverlay::close(world));
  EXPECT_EQ(calls.size(), 2u);
}

// Escape (or the back key) while a dialog shows belongs to the dialog alone: a dialog with a
// close button and no countdown closes as its close button would; one that has no close button,
// or a countdown to sit through (an advert, before its end or after), stays. Either way nothing
// under the dialog sees the key.
TEST_F(ModalOverlayTest, TheBackKeyClosesADialogAsItsCloseButtonDoesAndGoesNoFurther) {
  struct BackReader : engine::Component {
    int heard = 0;
    void update() override {
      heard += world().input().key_down(engine::Key::escape) + world().input().key_down(engine::Key::back);
    }
  };
  auto& reader = world.create_object("Reader").add_component<BackReader>();
  struct Case {
    const char* name;
    std::function<void(ModalSpec&)> shape;
    engine::Key key;
    int waitFrames;  // before the key
    bool closes;
  };
  const std::vector<Case> cases = {
      {"a plain dialog", [](ModalSpec&) {}, engine::Key::escape, 0, true},
      {"the back key", [](ModalSpec&) {}, engine::Key::back, 0, true},
      {"a rating", [](ModalSpec& s) { s.stars = 5; }, engine::Key::escape, 0, true},
      {"with buttons",
       [](ModalSpec& s) {
         s.buttons = {{"Buy", {}}, {"Cancel", {}}};
       },
       engine::Key::escape, 0, true},
      {"no close button", [](ModalSpec& s) { s.close_button = false; }, engine::Key::escape, 0, false},
      {"an advert counting down",
       [](ModalSpec& s) {
         s.countdown = 5;
         s.close_early = true;
       },
       engine::Key::escape, 0, false},
      {"an advert counted down", [](ModalSpec& s) { s.countdown = 0.5f; }, engine::Key::escape, 60, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int dismissed = 0, rated = 0;
    ModalSpec spec;
    spec.title = c.name;
    spec.on_dismiss = [&] { ++dismissed; };
    spec.on_stars = [&](int) { ++rated; };
    c.shape(spec);
    ModalOverlay::show(world, spec);
    step(1 + c.waitFrames);
    reader.heard = 0;
    input.key(c.key);
    step();
    EXPECT_EQ(ModalOverlay::is_showing(world), !c.closes);
    EXPECT_EQ(dismissed, c.closes ? 1 : 0) << "closed as by its close button";
    EXPECT_EQ(rated, 0);
    EXPECT_EQ(reader.heard, 0) << "nothing under the dialog sees the key";
    ModalOverlay::close(world);
  }
  input.key(engine::Key::escape);
  step();
  EXPECT_EQ(reader.heard, 1) << "with no dialog up the key goes to the game";
}

// Enter presses the dialog's main button while it can be used, or the only button it shows;
// with a choice and none named, nothing. Nothing under the dialog is pressed either way.
TEST_F(ModalOverlayTest, EnterPressesTheMainButtonOrTheOnlyOne) {
  struct Case {
    const char* name;
    std::function<void(ModalSpec&)> shape;
    const char* pressed;  // "" for nothing
  };
  const std::vector<Case> cases = {
      {"Buy named among two", [](ModalSpec& s) { s.main_button = 0; }, "buy"},
      {"two, none named", [](ModalSpec&) {}, ""},
      {"only the close button", [](ModalSpec& s) { s.buttons.clear(); }, "dismiss"},
      {"the named one waiting for the countdown",
       [](ModalSpec& s) {
         s.main_button = 0;
         s.buttons[0].after_countdown = true;
         s.countdown = 5;
         s.close_early = true;
       },
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    ModalSpec spec;
    spec.title = c.name;
    spec.buttons = {{"Buy", [&] { calls.push_back("buy"); }}, {"Cancel", [&] { calls.push_back("cancel"); }}};
    spec.on_dismiss = [&] { calls.push_back("dismiss"); };
    c.shape(spec);
    ModalOverlay::show(world, spec);
    step();
    input.key(engine::Key::enter);
    step();
    EXPECT_EQ(calls, *c.pressed ? std::vector<std::string>{c.pressed} : std::vector<std::string>{});
    EXPECT_EQ(under_clicks, 0);
    ModalOverlay::close(world);
    step();
  }
}

TEST(ModalOverlaySceneTest, ItOutlivesSceneLoadsAndIsDrawnAfterEverythingKept) {
  test::SceneHarness h;
  h.load_scene(1);
  ModalOverlay::show(h.world(), ModalSpec{"Rate us", "Enjoying the channel?"});
  // Something else kept across loads after the dialog was made must still be under it.
  auto& later = h.world().create_object("KeptLater");
  later.set_rect({540, 960}, {1080, 1920});
  later.add_component<engine::Image>();
  h.world().keep_across_loads(later);
  ModalOverlay::show(h.world(), ModalSpec{"Rate us", "Enjoying the channel?"});
  h.load_scene(1);
  h.step();
  ASSERT_TRUE(ModalOverlay::is_showing(h.world()));

  engine::GameObject* last = nullptr;
  h.world().visit_active([&](engine::GameObject& o) {
    last = &o;
    return true;
  });
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->path().rfind("ModalOverlay/", 0), 0u) << "drawn last: " << last->path();
  EXPECT_EQ(h.world().pointer_events().raycast(h.world(), {20, 20}).front()->path(), "ModalOverlay");
}

}  // namespace
