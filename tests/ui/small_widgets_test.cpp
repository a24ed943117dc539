// The small interface helpers: the hideable panel's toggle, the floating texts' random cycle
// offset, and the scene-written action lists of an InspectorEventItem.

#include <gtest/gtest.h>

#include "core/game_manager.hpp"
#include "ui/audio_manager.hpp"
#include "platform/engine/animator.hpp"
#include "platform/engine/models.hpp"
#include "support/scene_harness.hpp"
#include "ui/small_widgets.hpp"

namespace {

// A hidden object to fill before it wakes, as the scene loader fills one.
engine::GameObject& Hidden(test::SceneHarness& h, const char* name) {
  // The object is switched off before it gets any component, so nothing added to it wakes until
  // the test calls `set_active(true)`.
  auto& o = h.world().create_object(name);
  o.set_active(false);
  return o;
}

// Gives -1 when there is no audio source. The comparison with `clicks + 2` then fails, as -1 is
// not 1, instead of passing without any sound.
int ButtonClicks() {
  auto* audio = game::GameManager::Instance().audioManager.get();
  return audio && audio->audioSource ? audio->audioSource->one_shot_count() : -1;
}

TEST(HideablePanel, TwoPressesReturnThePanelToItsFirstPoseWithTwoClicks) {
  // Both starting states are tried, so a toggle that always ends open or always ends shut cannot
  // pass.
  for (const bool open : {false, true}) {
    SCOPED_TRACE(open ? "starts open" : "starts shut");
    test::SceneHarness h;
    // The map scene is loaded because the clicks are counted on the audio source of the game
    // manager.
    h.load_scene(1);
    h.step();
    auto& o = Hidden(h, "Drawer");
    auto& animator = o.add_component<engine::Animator>();
    auto& panel = o.add_component<game::HideablePanel>();
    // The fields are filled while the object is still off, so the panel's start finds them and can
    // pass `isOpen` on to the animator.
    panel.isOpen = open;
    panel.animator = &animator;
    o.set_active(true);
    h.step();
    EXPECT_EQ(animator.get_bool("isOpen"), open) << "the pose is set when the panel starts";
    // Read after the panel has started, so only the sounds of the two presses are counted.
    const int clicks = ButtonClicks();
    panel.OnPanelStateChanged();
    EXPECT_EQ(animator.get_bool("isOpen"), !open);
    EXPECT_EQ(panel.isOpen, !open);
    panel.OnPanelStateChanged();
    EXPECT_EQ(animator.get_bool("isOpen"), open);
    EXPECT_EQ(ButtonClicks(), clicks + 2);
  }
}

TEST(TextAmountAnimation, EachFloatingTextStartsAtItsOwnPointOfTheCycle) {
  test::SceneHarness h;
  std::vector<float> cycles;
  for (int i = 0; i < 20; ++i) {
    auto& o = Hidden(h, "Amount");
    auto& animator = o.add_component<engine::Animator>();
    auto& text = o.add_component<game::TextAmountAnimationController>();
    o.set_active(true);
    // The test never assigns the animator; the controller has to find the one on its own object
    // when it wakes.
    EXPECT_EQ(text.animator.get(), &animator);
    const float cycle = animator.get_float("Cycle");
    EXPECT_GE(cycle, game::TextAmountAnimationController::kMinCycle);
    EXPECT_LE(cycle, game::TextAmountAnimationController::kMaxCycle);
    cycles.push_back(cycle);
  }
  // `std::unique` only compares neighbours, so the values are sorted first. It returns the end
  // only if no two of the twenty are equal.
  std::sort(cycles.begin(), cycles.end());
  EXPECT_EQ(std::unique(cycles.begin(), cycles.end()), cycles.end()) << "no two texts move in step";
  // An object without an animator wakes without complaint.
  auto& bare = Hidden(h, "Bare");
  bare.add_component<game::TextAmountAnimationController>();
  bare.set_active(true);
}

TEST(InspectorEvent, RunsItsActionsInTheOrderWrittenAndNothingWhenThereAreNone) {
  test::SceneHarness h;
  // The objects are named for their state after the actions have run, so this one starts off and
  // `hidden` starts on.
  auto& shown = Hidden(h, "Shown");
  auto& hidden = h.world().create_object("Hidden");
  auto& flipped = h.world().create_object("Flipped");
  auto& animated = h.world().create_object("Animated");
  auto& animator = animated.add_component<engine::Animator>();
  auto& pressed = h.world().create_object("Pressed");
  auto& button = pressed.add_component<engine::Button>();
  std::vector<std::string> order;
  // Notes whether the show action had already run at the moment of the click, which turns the
  // order of the steps into something to compare.
  button.onClick.add([&] { order.push_back(shown.active_self() ? "click after show" : "click before show"); });

  auto& o = Hidden(h, "Item");
  auto& item = o.add_component<game::InspectorEventItem>();
  o.set_active(true);
  item.OnEvent();  // nothing configured: nothing happens
  EXPECT_FALSE(shown.active_self());
  EXPECT_TRUE(order.empty());

  using A = game::InspectorAction;
  // Show comes before click, so the click must find the object already on. The last step has no
  // target and must be passed over without harm.
  item.inspectorEvent.steps = {{A::show, &shown, ""},     {A::click, &pressed, ""},        {A::hide, &hidden, ""},
                               {A::toggle, &flipped, ""}, {A::trigger, &animated, "Show"}, {A::show, nullptr, ""}};
  item.OnEvent();
  EXPECT_TRUE(shown.active_self());
  EXPECT_FALSE(hidden.active_self());
  EXPECT_FALSE(flipped.active_self());
  EXPECT_TRUE(animator.trigger_set("Show"));
  // Exactly one entry: the button was pressed once, and after the show step.
  EXPECT_EQ(order, (std::vector<std::string>{"click after show"}));

  // A button that is not interactable is not pressed by an action either.
  button.interactable = false;
  // Runs the same list again. The click adds nothing to `order`, while the toggle after it still
  // runs and switches `flipped` on again.
  item.OnEvent();
  EXPECT_EQ(order.size(), 1u);
  EXPECT_TRUE(flipped.active_self()) << "toggled back";
}

TEST(InspectorEvent, TheHudRateButtonRunsTheSettingsRateAction) {
  test::SceneHarness h;
  h.load_scene(1);
  h.step();
  int rate_presses = 0;
  // The counter hangs on the button inside the settings panel, which stays shut. The HUD button
  // must therefore press it through its action list even though the panel is not open.
  h.component<engine::Button>("Canvas/SettingsPanel/Card/RateUs").onClick.add([&] { ++rate_presses; });
  EXPECT_FALSE(h.object("Canvas/SettingsPanel").active_self()) << "the settings stay shut";
  h.click("Canvas/Hud/RateButton");
  EXPECT_EQ(rate_presses, 1);
}

}  // namespace
