// Playing from the keyboard: Tab's focus goes through the buttons a press could reach, in
// reading order; Enter presses the focused or the main button; Space held is a finger on the
// room that a panel blocks and that presses nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/input_driver.hpp"
#include "platform/engine/key_focus.hpp"
#include "platform/engine/pointer_events.hpp"
#include "platform/engine/world.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/graphic.hpp"

namespace {

using engine::GameObject;
using engine::Key;
using engine::Vec2;
using engine::World;

GameObject& ui(World& world, const std::string& name, engine::Rect rect, GameObject* parent = nullptr) {
  auto& o = world.create_object(name, parent);
  o.set_rect({rect.x, rect.y}, {rect.w, rect.h});
  o.add_component<engine::Image>();
  return o;
}

engine::Button& button(World& world, const std::string& name, engine::Rect rect, std::vector<std::string>& clicks,
                       GameObject* parent = nullptr) {
  auto& b = ui(world, name, rect, parent).add_component<engine::Button>();
  b.onClick.add([&clicks, name] { clicks.push_back(name); });
  return b;
}

// A panel that names its main button, as the game's panels may.
class Namer : public engine::Component, public engine::MainButtonNamer {
 public:
  engine::Ref<GameObject> main;
  GameObject* main_button() const override { return main.get(); }
};

// What the game reads of the pointer in each frame.
class PointerProbe : public engine::Component {
 public:
  struct Seen {
    bool down, up, held, over, key_hold;
    Vec2 at;
  };
  std::vector<Seen> frames;

 protected:
  void update() override {
    const auto& in = world().input();
    frames.push_back({in.pointer_down, in.pointer_up, in.pointer_held,
                      world().pointer_events().pointer_over_interface(), in.pointer_is_key_hold, in.pointer_position});
  }
};

void keys(World& world, std::initializer_list<Key> down) {
  engine::InputState input;
  input.keys_down = down;
  input.keys_held = down;
  world.step(0.016f, input);
}

std::string focused(World& world) {
  const GameObject* f = world.key_focus().focused();
  return f ? f->name() : "(none)";
}

// A HUD laid out out of walk order: a row at the top (one button set a little lower than the
// other), one button further down, a disabled one between them.
struct Hud {
  World world;
  std::vector<std::string> clicks;
  Hud() {
    button(world, "TopRight", {800, 100, 120, 120}, clicks);
    button(world, "Bottom", {400, 900, 120, 120}, clicks);
    button(world, "TopLeft", {100, 130, 120, 120}, clicks);
    button(world, "Disabled", {400, 500, 120, 120}, clicks).interactable = false;
    world.step(0.016f);
  }
};

TEST(KeyFocus, TabGoesThroughThePressableButtonsInReadingOrderWrappingAndShiftTabGoesBack) {
  Hud hud;
  World& world = hud.world;
  EXPECT_EQ(focused(world), "(none)");
  std::vector<std::string> seen;
  for (int i = 0; i < 4; ++i) {
    keys(world, {Key::tab});
    seen.push_back(focused(world));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"TopLeft", "TopRight", "Bottom", "TopLeft"}))
      << "rows from the top, each from the left; a disabled button is skipped; past the last comes the first";
  seen.clear();
  for (int i = 0; i < 3; ++i) {
    keys(world, {Key::back_tab});
    seen.push_back(focused(world));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Bottom", "TopRight", "TopLeft"}));

  World fresh;
  std::vector<std::string> clicks;
  button(fresh, "Only", {100, 100, 100, 100}, clicks);
  button(fresh, "Other", {300, 100, 100, 100}, clicks);
  fresh.step(0.016f);
  keys(fresh, {Key::back_tab});
  EXPECT_EQ(focused(fresh), "Other") << "Shift+Tab with nothing focused starts from the last";
  EXPECT_TRUE(clicks.empty()) << "moving the focus presses nothing";
}

TEST(KeyFocus, EnterOrSpacePressesTheFocusedButtonAndAPointerPressPutsTheFocusAway) {
  for (Key press : {Key::enter, Key::space}) {
    Hud hud;
    World& world = hud.world;
    keys(world, {Key::tab});
    keys(world, {Key::tab});
    keys(world, {press});
    EXPECT_EQ(hud.clicks, (std::vector<std::string>{"TopRight"})) << (press == Key::enter ? "Enter" : "Space");
    EXPECT_EQ(focused(world), "TopRight") << "the focus stays where it was";

    engine::InputDriver mouse;
    mouse.press({10, 1500});
    world.step(0.016f, mouse.next_frame());
    EXPECT_EQ(focused(world), "(none)") << "the ring is for keyboard play";
    mouse.release();
    world.step(0.016f, mouse.next_frame());
    keys(world, {press});
    EXPECT_EQ(hud.clicks.size(), 1u) << "nothing focused: nothing pressed";
  }
}

TEST(KeyFocus, APanelOnTopTakesTheFocusToItsOwnButtons) {
  Hud hud;
  World& world = hud.world;
  keys(world, {Key::tab});
  ASSERT_EQ(focused(world), "TopLeft");
  auto& panel = ui(world, "Panel", {540, 960, 1080, 1920});
  // Children sit relative to the panel's centre.
  button(world, "Yes", {150, 200, 200, 100}, hud.clicks, &panel);
  button(world, "No", {-150, 200, 200, 100}, hud.clicks, &panel);
  keys(world, {});
  EXPECT_EQ(focused(world), "(none)") << "a covered button loses the focus";
  std::vector<std::string> seen;
  for (int i = 0; i < 3; ++i) {
    keys(world, {Key::tab});
    seen.push_back(focused(world));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"No", "Yes", "No"})) << "only the panel's buttons, the HUD is under it";
  panel.set_active(false);
  keys(world, {});
  EXPECT_EQ(focused(world), "(none)") << "a hidden button loses the focus";
}

TEST(KeyFocus, EnterWithNothingFocusedPressesTheTopmostPanelsMainButton) {
  struct Case {
    const char* name;
    bool names_main;    // the panel names "Right" its main button
    bool one_button;    // the panel shows only "Left"
    bool dim_but_left;  // a dim over everything but "Left"
    const char* pressed;
  };
  const Case cases[] = {
      {"two buttons, none named", false, false, false, ""},
      {"two buttons, one named", true, false, false, "Right"},
      {"a single button", false, true, false, "Left"},
      {"the named one dimmed, the other in the hole", true, false, true, "Left"},
  };
  for (const Case& c : cases) {
    World world;
    std::vector<std::string> clicks;
    button(world, "Hud1", {100, 100, 100, 100}, clicks);
    button(world, "Hud2", {300, 100, 100, 100}, clicks);
    auto& panel = ui(world, "Panel", {540, 960, 1080, 1920});
    button(world, "Left", {-200, 0, 200, 100}, clicks, &panel);
    auto& right = button(world, "Right", {200, 0, 200, 100}, clicks, &panel);
    if (c.one_button) right.game_object().set_active(false);
    if (c.names_main) panel.add_component<Namer>().main = &right.game_object();
    if (c.dim_but_left) ui(world, "Dim", {840, 960, 400, 1920});  // over the right half only
    world.step(0.016f);
    keys(world, {Key::enter});
    EXPECT_EQ(clicks, c.pressed[0] ? std::vector<std::string>{c.pressed} : std::vector<std::string>{}) << c.name;
  }

  Hud hud;
  keys(hud.world, {Key::enter});
  EXPECT_TRUE(hud.clicks.empty()) << "no panel open: the HUD has no main button";
}

TEST(KeyFocus, SpaceHeldIsAFingerOnTheHoldPointThatAPanelBlocksAndThatPressesNothing) {
  struct Case {
    const char* name;
    bool panel;  // a panel over the hold point, with a button right there
    bool over;   // as the game sees the finger
  };
  const Case cases[] = {{"the room free", false, false}, {"a panel on top", true, true}};
  for (const Case& c : cases) {
    World world;
    std::vector<std::string> clicks;
    if (c.panel) button(world, "UnderTheFinger", {540, 960, 300, 300}, clicks);
    auto& probe = world.create_object("Probe").add_component<PointerProbe>();
    world.key_focus().set_hold_point(Vec2{540, 960});
    world.step(0.016f);

    engine::InputDriver input;
    input.move({10, 20});  // the mouse rests elsewhere
    world.step(0.016f, input.next_frame());
    probe.frames.clear();
    input.hold(Key::space);
    for (int i = 0; i < 3; ++i) world.step(0.016f, input.next_frame());
    input.let_go(Key::space);
    world.step(0.016f, input.next_frame());
    world.step(0.016f, input.next_frame());

    ASSERT_EQ(probe.frames.size(), 5u);
    const bool want[5][3] = {
        {true, false, true}, {false, false, true}, {false, false, true}, {false, true, false}, {false, false, false}};
    for (int i = 0; i < 4; ++i) {
      const auto& f = probe.frames[static_cast<std::size_t>(i)];
      EXPECT_EQ(f.down, want[i][0]) << c.name << ", frame " << i;
      EXPECT_EQ(f.up, want[i][1]) << c.name << ", frame " << i;
      EXPECT_EQ(f.held, want[i][2]) << c.name << ", frame " << i;
      EXPECT_EQ(f.at, (Vec2{540, 960})) << c.name << ": on the hold point, not where the mouse is";
      EXPECT_TRUE(f.key_hold);
      EXPECT_EQ(f.over, c.over) << c.name << ", frame " << i;
    }
    EXPECT_FALSE(probe.frames[4].held || probe.frames[4].key_hold);
    EXPECT_EQ(probe.frames[4].at, (Vec2{10, 20})) << c.name << ": the mouse is back where it is";
    EXPECT_TRUE(clicks.empty()) << c.name << ": the finger presses no button";
  }
}

TEST(KeyFocus, SpaceLeavesABusyPointerAloneAndIgnoresAPressMadeWhileItHolds) {
  World world;
  auto& probe = world.create_object("Probe").add_component<PointerProbe>();
  world.key_focus().set_hold_point(Vec2{540, 960});
  world.step(0.016f);
  engine::InputDriver input;

  // The mouse holds first: Space does nothing, also once the mouse is up.
  input.press({100, 100});
  world.step(0.016f, input.next_frame());
  input.hold(Key::space);
  world.step(0.016f, input.next_frame());
  input.release();
  world.step(0.016f, input.next_frame());
  world.step(0.016f, input.next_frame());
  input.let_go(Key::space);
  world.step(0.016f, input.next_frame());
  for (const auto& f : probe.frames) EXPECT_FALSE(f.key_hold);
  EXPECT_FALSE(probe.frames.back().held);

  // Space holds first: a press and release of the mouse meanwhile are not seen; a repeated
  // Space press (as a key repeat) starts nothing new.
  probe.frames.clear();
  input.hold(Key::space);
  world.step(0.016f, input.next_frame());
  input.press({100, 100});
  world.step(0.016f, input.next_frame());
  input.key(Key::space);
  world.step(0.016f, input.next_frame());
  input.let_go(Key::space);  // the finger comes up while the mouse is still down
  world.step(0.016f, input.next_frame());
  world.step(0.016f, input.next_frame());
  input.release();
  world.step(0.016f, input.next_frame());
  ASSERT_EQ(probe.frames.size(), 6u);
  int downs = 0, ups = 0;
  for (const auto& f : probe.frames) downs += f.down, ups += f.up;
  EXPECT_EQ(downs, 1) << "only the finger's own press";
  EXPECT_EQ(ups, 1) << "only the finger's own release";
  EXPECT_TRUE(probe.frames[3].up && probe.frames[3].key_hold);
  EXPECT_FALSE(probe.frames[4].held) << "the mouse pressed during the hold stays unseen until it comes up";
}

}  // namespace
