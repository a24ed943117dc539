// Interface widgets: clicks go through the raycast, sliders keep their range, input fields type.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/input_driver.hpp"
#include "platform/engine/world.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/graphic.hpp"
#include "platform/widgets/input_field.hpp"
#include "platform/widgets/slider.hpp"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::World;

GameObject& ui(World& world, const std::string& name, engine::Rect rect, GameObject* parent = nullptr) {
  auto& o = world.create_object(name, parent);
  o.set_rect({rect.x, rect.y}, {rect.w, rect.h});
  return o;
}

// The Image gives the raycast something to hit, as a rect alone takes no hits. Two listeners let a
// test check their order. The log is captured by reference and must outlive the clicks, while the
// name is copied, since callers pass literals whose temporary strings end with the call.
engine::Button& button(World& world, const std::string& name, engine::Rect rect, std::vector<std::string>& log) {
  auto& o = ui(world, name, rect);
  o.add_component<engine::Image>();
  auto& b = o.add_component<engine::Button>();
  b.onClick.add([&log, name] { log.push_back(name + ".1"); });
  b.onClick.add([&log, name] { log.push_back(name + ".2"); });
  return b;
}

// Plays one frame of pointer input. Down and up mark the frame in which the press or release
// happens, so a click takes two calls: down with held true, then up with held false.
void frame(World& world, bool down, bool up, Vec2 at, bool held) {
  engine::InputState input;
  input.pointer_down = down;
  input.pointer_up = up;
  input.pointer_held = held;
  input.pointer_position = at;
  world.step(0.016f, input);
}

TEST(Buttons, AClickFiresOnReleaseOverTheButtonItWasPressedOn) {
  World world;
  std::vector<std::string> log;
  auto& a = button(world, "A", {100, 100, 100, 100}, log);
  button(world, "B", {300, 100, 100, 100}, log);
  world.step(0.016f);

  frame(world, true, false, {100, 100}, true);
  EXPECT_TRUE(a.is_pressed());
  EXPECT_TRUE(log.empty()) << "nothing fires on the press";
  frame(world, false, true, {100, 100}, false);
  EXPECT_EQ(log, (std::vector<std::string>{"A.1", "A.2"})) << "listeners in the order added";

  log.clear();
  frame(world, true, false, {100, 100}, true);
  frame(world, false, true, {300, 100}, false);  // dragged off onto B
  EXPECT_TRUE(log.empty());

  a.interactable = false;
  frame(world, true, false, {100, 100}, true);
  frame(world, false, true, {100, 100}, false);
  EXPECT_TRUE(log.empty()) << "a button that is not interactable does nothing";
}

TEST(Raycast, ReturnsEveryTargetTopmostFirstAndCoveredButtonsCannotBeClicked) {
  World world;
  std::vector<std::string> log;
  // Under covers 100 to 300, Cover 150 to 250 and Label 175 to 225, so all three lie at {200,
  // 200}, the later ones drawn over the earlier. At {120, 120} only Under remains.
  auto& under = button(world, "Under", {200, 200, 200, 200}, log);
  auto& cover = ui(world, "Cover", {200, 200, 100, 100});
  cover.add_component<engine::Image>();
  auto& text = ui(world, "Label", {200, 200, 50, 50});
  text.add_component<engine::Text>();  // texts let the pointer through
  world.step(0.016f);

  const auto hits = world.pointer_events().raycast(world, {200, 200});
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0], &cover);
  EXPECT_EQ(hits[1], &under.game_object());
  EXPECT_TRUE(world.pointer_events().is_over_interface(world, {120, 120}));
  EXPECT_FALSE(world.pointer_events().is_over_interface(world, {500, 500}));

  engine::InputDriver driver;
  EXPECT_NE(driver.click(world, under.game_object()).find("covered"), std::string::npos);
  // Label still lies over the point, but a Text takes no hits, so hiding Cover is enough. An empty
  // answer from click() means it was accepted; two steps then play it, as a button fires on the
  // release and not on the press.
  cover.set_active(false);
  EXPECT_EQ(driver.click(world, under.game_object()), "");
  world.step(0.016f, driver.next_frame());
  world.step(0.016f, driver.next_frame());
  EXPECT_EQ(log, (std::vector<std::string>{"Under.1", "Under.2"}));
}

// The raycast keeps the objects able to take a hit, and their world rects, between frames; every
// change that adds, removes, hides, moves, resizes or reorders a target (or moves an ancestor)
// must show in the very next test at the same point, as it does while a finger is held still.
TEST(Raycast, SeesEveryChangeToTheTargetsUnderAHeldFinger) {
  struct Scene {
    GameObject* back;   // an image under the point
    GameObject* front;  // an image over it, hidden at first
    GameObject* box;    // a hidden container
    GameObject* plain;  // a rect over the point without an image
    GameObject* group;  // holds an image away from the point, through a plain object between
    GameObject* mid;    // between the group and its image
    GameObject* inner;  // that image
  };
  struct Case {
    const char* change;
    std::function<void(World&, Scene&)> apply;
    std::vector<std::string> hits;  // topmost first
  };
  const std::vector<Case> cases = {
      {"nothing", [](World&, Scene&) {}, {"Back"}},
      {"a hidden image is shown", [](World&, Scene& s) { s.front->set_active(true); }, {"Front", "Back"}},
      {"a new image is made",
       [](World& w, Scene&) {
         ui(w, "New", {200, 200, 10, 10}).add_component<engine::Image>();
       },
       {"New", "Back"}},
      {"an image is added to a plain rect",
       [](World&, Scene& s) { s.plain->add_component<engine::Image>(); },
       {"Plain", "Back"}},
      {"an image is enabled",
       [](World&, Scene& s) {
         s.front->set_active(true);
         s.front->get_component<engine::Image>()->set_enabled(false);
         s.front->get_component<engine::Image>()->set_enabled(true);
       },
       {"Front", "Back"}},
      {"an image is disabled",
       [](World&, Scene& s) { s.back->get_component<engine::Image>()->set_enabled(false); },
       {}},
      {"its raycast flag is turned off",
       [](World&, Scene& s) { s.back->get_component<engine::Image>()->raycastTarget = false; },
       {}},
      {"it moves away",
       [](World&, Scene& s) {
         s.back->set_position({600, 600, 0});
       },
       {}},
      {"its parent moves it under the point",
       [](World&, Scene& s) {
         s.group->set_position({-300, -300, 0});
       },
       {"Inner", "Back"}},
      {"its parent scales it onto the point",
       [](World&, Scene& s) {
         s.group->set_scale({0.4f, 0.4f, 1});
       },
       {"Inner", "Back"}},
      {"the object between moves it under the point",
       [](World&, Scene& s) {
         s.mid->set_position({-300, -300, 0});
       },
       {"Inner", "Back"}},
      {"it is placed on the point by its world position",
       [](World&, Scene& s) {
         s.inner->set_world_position({200, 200, 0});
       },
       {"Inner", "Back"}},
      {"it grows onto the point",
       [](World&, Scene& s) {
         s.inner->set_size({700, 700});
       },
       {"Inner", "Back"}},
      {"it stops being an interface element", [](World&, Scene& s) { s.back->set_has_rect(false); }, {}},
      {"its whole transform is replaced",
       [](World&, Scene& s) {
         engine::Transform moved = s.back->transform();
         moved.position = {600, 600, 0};
         s.back->set_transform(moved);
       },
       {}},
      {"it is destroyed", [](World&, Scene& s) { s.back->destroy(); }, {}},
      {"it moves under a hidden parent", [](World&, Scene& s) { s.back->set_parent(s.box); }, {}},
      {"the hidden parent of a shown image is shown",
       [](World&, Scene& s) {
         s.front->set_active(true);
         s.front->set_parent(s.box);
         s.box->set_active(true);
       },
       {"Front", "Back"}},
      {"the drawing order changes",
       [](World&, Scene& s) {
         s.front->set_active(true);
         s.front->set_sibling_index(0);
       },
       {"Back", "Front"}},
      {"it is kept across loads, which draws it last",
       [](World& w, Scene& s) {
         w.keep_across_loads(*s.back);
         s.front->set_active(true);
       },
       {"Back", "Front"}},
  };
  for (const auto& c : cases) {
    World world;
    Scene s;
    s.back = &ui(world, "Back", {200, 200, 200, 200});
    s.back->add_component<engine::Image>();
    s.front = &ui(world, "Front", {200, 200, 100, 100});
    s.front->add_component<engine::Image>();
    s.front->set_active(false);
    s.box = &ui(world, "Box", {0, 0, 0, 0});
    s.box->set_active(false);
    s.plain = &ui(world, "Plain", {200, 200, 20, 20});
    s.group = &ui(world, "Group", {0, 0, 0, 0});
    s.mid = &world.create_object("Mid", s.group);
    s.inner = &ui(world, "Inner", {500, 500, 100, 100}, s.mid);
    s.inner->add_component<engine::Image>();
    world.step(0.016f);

    ASSERT_EQ(world.pointer_events().raycast(world, {200, 200}).size(), 1u) << c.change;
    c.apply(world, s);
    std::vector<std::string> names;
    for (auto* hit : world.pointer_events().raycast(world, {200, 200})) names.push_back(hit->name());
    EXPECT_EQ(names, c.hits) << c.change;
    world.step(0.016f);
    names.clear();
    for (auto* hit : world.pointer_events().raycast(world, {200, 200})) names.push_back(hit->name());
    EXPECT_EQ(names, c.hits) << c.change << ", a frame later";
    EXPECT_EQ(world.pointer_events().is_over_interface(world, {200, 200}), !c.hits.empty()) << c.change;
  }
}

// A raycast works each world rect out once per test, sharing ancestors; it must give the very
// rect the object reports itself, to the bit, and see a change made between two tests.
// What the room behind the interface reads in its update: whether the pointer is over the
// interface on frames with a press or a release.
class RoomProbe : public engine::Component {
 public:
  std::vector<bool> seen;

 protected:
  void update() override {
    const auto& input = world().input();
    if (input.pointer_down || input.pointer_up) seen.push_back(world().pointer_events().pointer_over_interface());
  }
};

// Within one frame of a held finger: what an update moves, hides or shows is what a test later
// in the same frame sees, and what the next frame's pointer sees before any handler runs.
TEST(Raycast, AChangeMadeByAnUpdateShowsInTheSameFrame) {
  struct Asker : engine::Component {
    std::function<void()> change;
    std::vector<std::vector<std::string>> seen;  // the hits of each frame's test, topmost first
    void update() override {
      if (change) change();
      std::vector<std::string> names;
      for (auto* hit : world().pointer_events().raycast(world(), {200, 200})) names.push_back(hit->name());
      seen.push_back(names);
    }
  };
  struct Case {
    const char* change;
    std::function<void(GameObject& panel, GameObject& cover)> apply;
    std::vector<std::string> hits;
    bool over;  // the next frame's pointer
  };
  const std::vector<Case> cases = {
      {"nothing", [](GameObject&, GameObject&) {}, {"Panel"}, true},
      {"the panel is hidden", [](GameObject& panel, GameObject&) { panel.set_active(false); }, {}, false},
      {"the panel moves away",
       [](GameObject& panel, GameObject&) {
         panel.set_position({800, 800, 0});
       },
       {},
       false},
      {"the panel shrinks off the point",
       [](GameObject& panel, GameObject&) {
         panel.set_position({260, 260, 0});
         panel.set_size({40, 40});
       },
       {},
       false},
      {"a cover is shown over it",
       [](GameObject&, GameObject& cover) { cover.set_active(true); },
       {"Cover", "Panel"},
       true},
      {"the cover is shown and moved off the point",
       [](GameObject&, GameObject& cover) {
         cover.set_active(true);
         cover.set_position({900, 900, 0});
       },
       {"Panel"},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    World world;
    auto& panel = ui(world, "Panel", {200, 200, 200, 200});
    panel.add_component<engine::Image>();
    auto& cover = ui(world, "Cover", {200, 200, 50, 50});
    cover.add_component<engine::Image>();
    cover.set_active(false);
    auto& asker = world.create_object("Asker").add_component<Asker>();
    frame(world, false, false, {200, 200}, true);  // the finger held: the test is made and kept
    asker.change = [&] { c.apply(panel, cover); };
    frame(world, false, false, {200, 200}, true);
    ASSERT_EQ(asker.seen.size(), 2u);
    EXPECT_EQ(asker.seen[0], (std::vector<std::string>{"Panel"}));
    EXPECT_EQ(asker.seen[1], c.hits) << "the test later in the frame of the change";
    asker.change = nullptr;
    frame(world, false, false, {200, 200}, true);
    EXPECT_EQ(world.pointer_events().pointer_over_interface(), c.over) << "the next frame's held pointer";
  }
}

// A button that hides its own panel: the press it took belongs to the interface, although the
// panel is gone by the time the room reads the frame, in one frame or in two.
TEST(Raycast, APressIsOverTheInterfaceWhereItBeganEvenWhenItsButtonHidesThePanel) {
  struct Frame {
    bool down, up;
  };
  struct Case {
    const char* name;
    Vec2 at;
    bool hides_on_press;  // the panel goes on the press rather than the click
    std::vector<Frame> frames;
    std::vector<bool> over;  // as the probe saw each frame
  };
  constexpr Vec2 kButton{200, 200}, kRoom{700, 700};
  const std::vector<Case> cases = {
      {"a click in one frame", kButton, false, {{true, true}}, {true}},
      {"a press, then the release", kButton, false, {{true, false}, {false, true}}, {true, true}},
      {"a panel hidden on the press, then the release", kButton, true, {{true, false}, {false, true}}, {true, true}},
      {"a press on the room", kRoom, false, {{true, true}, {true, false}, {false, true}}, {false, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    auto& panel = ui(world, "Panel", {200, 200, 300, 300});
    panel.add_component<engine::Image>();
    auto& close = ui(world, "Close", {0, 0, 100, 100}, &panel);
    close.add_component<engine::Image>();
    auto& button = close.add_component<engine::Button>();
    button.onClick.add([&panel] { panel.set_active(false); });
    struct Hider : engine::Component, engine::PointerHandler {
      GameObject* panel = nullptr;
      void on_pointer_down() override { panel->set_active(false); }
    };
    if (c.hides_on_press) close.add_component<Hider>().panel = &panel;
    auto& probe = world.create_object("Room").add_component<RoomProbe>();
    world.step(0.016f);
    for (const auto& f : c.frames) frame(world, f.down, f.up, c.at, f.down && !f.up);
    EXPECT_EQ(probe.seen, c.over);
    if (c.at.x == kButton.x) {
      EXPECT_FALSE(panel.active_self()) << "the button hid its panel";
      EXPECT_FALSE(world.pointer_events().is_over_interface(world, c.at)) << "nothing is left under the point";
      frame(world, true, true, c.at, false);
      EXPECT_FALSE(world.pointer_events().pointer_over_interface()) << "the next press is on the room";
    }
  }
}

TEST(Raycast, ItsWorldRectsAreTheObjectsOwn) {
  World world;
  auto& root = ui(world, "Root", {540, 960, 1080, 1920});
  auto& mid = ui(world, "Mid", {13.3f, -7.1f, 300, 200}, &root);
  auto& leaf = ui(world, "Leaf", {0.7f, 101.9f, 33.3f, 17.9f}, &mid);
  auto& deep = ui(world, "Deep", {-5.5f, 3.3f, 10.1f, 10.1f}, &leaf);
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"nothing scaled", [] {}},
      {"the root scaled",
       [&] {
         root.set_scale({0.37f, 1.9f, 1});
       }},
      {"a middle object scaled too",
       [&] {
         mid.set_scale({1.3f, 0.71f, 1});
       }},
      {"the leaf scaled under them",
       [&] {
         leaf.set_scale({0.9f, 1.1f, 1});
       }},
      {"the leaf back to unscaled", [&] { leaf.set_scale(engine::Vec3::one()); }},
      {"the middle object moved",
       [&] {
         mid.set_position({-41.7f, 77.3f, 0});
       }},
      {"the leaf under another parent", [&] { leaf.set_parent(&root); }},
  };
  for (const auto& [change, apply] : changes) {
    apply();
    const unsigned long long pass = world.begin_transform_pass();
    // Deepest first, so that the ancestors are filled in by their descendants.
    for (GameObject* o : {&deep, &leaf, &mid, &root})
      EXPECT_EQ(o->world_rect_in_pass(pass), o->world_rect()) << change << ": " << o->name();
  }
}

TEST(Sliders, KeepTheValueInRangeAndWholeWhenAsked) {
  World world;
  auto& s = world.create_object("S").add_component<engine::Slider>();
  std::vector<float> heard;
  s.onValueChanged.add([&](float v) { heard.push_back(v); });
  s.set_max_value(4);
  s.set_value(7);
  EXPECT_FLOAT_EQ(s.value(), 4);
  s.set_value(-1);
  EXPECT_FLOAT_EQ(s.value(), 0);
  s.set_whole_numbers(true);
  s.set_value(2.6f);
  EXPECT_FLOAT_EQ(s.value(), 3);
  s.set_max_value(2);
  EXPECT_FLOAT_EQ(s.value(), 2) << "lowering the maximum pulls the value in";
  // Listeners hear the value after it is clamped or rounded: 4 rather than 7, and 3 rather than
  // 2.6. Setting the maximum to 4 and asking for whole numbers leave the value as it was, so
  // neither adds an entry; lowering the maximum to 2 does.
  EXPECT_EQ(heard, (std::vector<float>{4, 0, 3, 2}));
  EXPECT_FLOAT_EQ(s.normalized_value(), 1);
}

TEST(InputFields, ClickFocusesTypingRespectsTheLimitAndEnterEnds) {
  World world;
  auto& o = ui(world, "Field", {100, 100, 200, 60});
  o.add_component<engine::Image>();
  auto& field = o.add_component<engine::InputField>();
  field.characterLimit = 4;
  std::vector<std::string> ended;
  field.onEndEdit.add([&](const std::string& t) { ended.push_back(t); });
  world.step(0.016f);

  engine::InputDriver driver;
  ASSERT_EQ(driver.click(world, o), "");
  world.step(0.016f, driver.next_frame());
  world.step(0.016f, driver.next_frame());
  EXPECT_TRUE(field.is_focused());
  engine::InputState typing;
  typing.text_typed = "héllo";
  // The é takes two bytes in UTF-8, so "héllo" is five characters in six bytes; the limit of 4
  // keeps "héll", which is already five bytes.
  world.step(0.016f, typing);
  EXPECT_EQ(field.text(), "héll") << "the limit counts characters, not bytes";
  engine::InputState back;
  back.keys_down = {engine::Key::backspace};
  world.step(0.016f, back);
  EXPECT_EQ(field.text(), "hél");
  engine::InputState enter;
  enter.keys_down = {engine::Key::enter};
  world.step(0.016f, enter);
  EXPECT_FALSE(field.is_focused());
  // Typing and backspace do not raise onEndEdit; it is heard once, on Enter, with the text as it
  // then stands.
  EXPECT_EQ(ended, (std::vector<std::string>{"hél"}));
}

}  // namespace
