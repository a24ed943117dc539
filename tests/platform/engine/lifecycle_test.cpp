// The engine contract: lifecycle hooks, the order of one frame, destroys at frame end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/awake_hold.hpp"
#include "platform/engine/world.hpp"

namespace {

using engine::GameObject;
using engine::World;

// Shared by all probes, so it records the order of calls across components as well as within one.
std::vector<std::string> g_log;

// Writes every hook it gets into the shared log, tagged with its name.
class Probe : public engine::Component {
 public:
  explicit Probe(std::string tag = "p") : tag_(std::move(tag)) {}
  // The state is part of the entry: "on.pause1" for pausing and "on.pause0" for resuming.
  void on_application_pause(bool paused) override { g_log.push_back(tag_ + ".pause" + (paused ? "1" : "0")); }
  void on_application_quit() override { g_log.push_back(tag_ + ".quit"); }
  // Public because the lookup test reads it to tell which probe was found.
  std::string tag_;

 protected:
  void awake() override { g_log.push_back(tag_ + ".awake"); }
  void on_enable() override { g_log.push_back(tag_ + ".enable"); }
  void start() override { g_log.push_back(tag_ + ".start"); }
  void update() override { g_log.push_back(tag_ + ".update"); }
  void late_update() override { g_log.push_back(tag_ + ".late"); }
  void on_disable() override { g_log.push_back(tag_ + ".disable"); }
  void on_destroy() override { g_log.push_back(tag_ + ".destroy"); }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log.clear(); }
  World world;
};

TEST_F(LifecycleTest, HeldAwakesRunBeforeAnyStartAndStartsBeforeFirstUpdate) {
  // Taken before any component is added, as a scene loader would do, so that whole objects can be
  // built before the first awake.
  engine::AwakeHold hold(world);
  auto& a = world.create_object("A");
  a.add_component<Probe>("a");
  auto& b = world.create_object("B");
  b.add_component<Probe>("b");
  EXPECT_TRUE(g_log.empty()) << "nothing wakes while the loader holds awakes";
  hold.release();
  world.step(0.1f);
  // Awake and enable run as a pair for each component, a before b. From start onwards each hook
  // goes through all components before the next hook begins.
  const std::vector<std::string> expected = {"a.awake", "a.enable", "b.awake",  "b.enable", "a.start",
                                             "b.start", "a.update", "b.update", "a.late",   "b.late"};
  EXPECT_EQ(g_log, expected);
}

TEST_F(LifecycleTest, HiddenObjectWakesOnlyWhenFirstShownAndEnablesOnEveryShow) {
  auto& parent = world.create_object("Parent");
  parent.set_active(false);
  auto& child = world.create_object("Child", &parent);
  child.add_component<Probe>("c");
  world.step(0.1f);
  EXPECT_TRUE(g_log.empty()) << "a component under a hidden parent neither wakes nor updates";

  parent.set_active(true);
  // Both hooks ran inside set_active, with no step in between.
  EXPECT_EQ(g_log, (std::vector<std::string>{"c.awake", "c.enable"}));
  parent.set_active(false);
  parent.set_active(true);
  world.step(0.1f);
  // The log was not cleared, so it shows the whole life: a second show enables again but does not
  // wake again, and start waits for the step although the component was already enabled.
  EXPECT_EQ(g_log, (std::vector<std::string>{"c.awake", "c.enable", "c.disable", "c.enable", "c.start", "c.update",
                                             "c.late"}));
}

TEST_F(LifecycleTest, DisabledComponentWakesButNeitherStartsNorUpdates) {
  auto& o = world.create_object("O");
  // The hold makes room to disable the component before it wakes; without it the enable hook could
  // run before set_enabled(false).
  engine::AwakeHold hold(world);
  auto& p = o.add_component<Probe>("p");
  p.set_enabled(false);
  hold.release();
  world.step(0.1f);
  EXPECT_EQ(g_log, (std::vector<std::string>{"p.awake"}));
  p.set_enabled(true);
  world.step(0.1f);
  // Start was only put off: enabling calls on_enable, and the next step starts the component
  // before its first update.
  EXPECT_EQ(g_log, (std::vector<std::string>{"p.awake", "p.enable", "p.start", "p.update", "p.late"}));
}

TEST_F(LifecycleTest, DestroyMarksAtOnceAndRemovesAtFrameEnd) {
  auto& o = world.create_object("Doomed");
  auto& child = world.create_object("Child", &o);
  child.add_component<Probe>("c");
  // Taken while both objects live, to show that handles made earlier turn false once their object
  // is marked.
  engine::Ref<GameObject> ref(&o), child_ref(&child);
  world.step(0.1f);
  g_log.clear();

  // Destroyed during an update: gone for lookups at once, hooks still run this frame? No:
  // the object is inactive for the rest of the frame's passes because it is marked.
  o.destroy();
  EXPECT_FALSE(ref) << "a destroyed object reads as gone at once";
  EXPECT_FALSE(child_ref) << "its children go with it";
  EXPECT_EQ(world.find_object("Doomed"), nullptr);
  EXPECT_EQ(world.find_by_path("Doomed"), nullptr);
  EXPECT_EQ(world.find_first<Probe>(), nullptr);
  world.step(0.1f);
  // The step brings no update or late_update for the marked child, only the two closing hooks.
  // After it the references to both objects must not be used.
  EXPECT_EQ(g_log, (std::vector<std::string>{"c.disable", "c.destroy"}));
}

TEST_F(LifecycleTest, ApplicationMessagesReachComponentsOfActiveObjects) {
  world.create_object("On").add_component<Probe>("on");
  auto& off = world.create_object("Off");
  off.set_active(false);
  off.add_component<Probe>("off");
  world.step(0.1f);
  g_log.clear();
  world.set_paused(true);
  world.set_paused(true);  // no second message for the same state
  world.set_paused(false);
  world.quit();
  // The hidden object's probe hears nothing, and the messages arrive during the calls themselves,
  // without a step.
  EXPECT_EQ(g_log, (std::vector<std::string>{"on.pause1", "on.pause0", "on.quit"}));
}

TEST_F(LifecycleTest, GameTimeIsScaledCappedAndStopsWhilePaused) {
  world.step(0.1f);
  EXPECT_FLOAT_EQ(world.time().delta_time, 0.1f);
  world.step(5.0f);  // a stall
  // A step of 5 seconds counts as a third of a second of game time, while real time below takes it
  // in full: 0.1 + 5.0 = 5.1.
  EXPECT_FLOAT_EQ(world.time().delta_time, 1.0f / 3.0f);
  EXPECT_NEAR(world.time().real_time, 5.1, 1e-6);
  world.set_time_scale(2);
  world.step(0.1f);
  // 0.1 seconds at scale 2 gives 0.2.
  EXPECT_FLOAT_EQ(world.time().delta_time, 0.2f);
  world.set_paused(true);
  const double before = world.time().time;
  world.step(0.1f);
  // Compared exactly, since a paused step must add nothing at all.
  EXPECT_EQ(world.time().time, before);
  EXPECT_FLOAT_EQ(world.time().delta_time, 0.0f);
}

TEST_F(LifecycleTest, LookupsFindTheFirstActiveInHierarchyOrder) {
  auto& first = world.create_object("Same");
  first.set_active(false);
  first.add_component<Probe>("hidden");
  auto& second = world.create_object("Same");
  second.add_component<Probe>("shown");
  auto& hidden = world.create_hidden_object("Hidden");
  hidden.add_component<Probe>("never-found");
  // The first "Same" is inactive, so the search by name passes over it; the path lookup below
  // ignores activity and returns it.
  EXPECT_EQ(world.find_object("Same"), &second);
  ASSERT_NE(world.find_first<Probe>(), nullptr);
  EXPECT_EQ(world.find_first<Probe>()->tag_, "shown");
  EXPECT_EQ(world.find_by_path("Same"), &first) << "paths find inactive objects too";
}

}  // namespace
