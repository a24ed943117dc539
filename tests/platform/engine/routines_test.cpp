// Routines, scheduled calls and tweens, and where each runs in the frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/tween.hpp"
#include "platform/engine/world.hpp"
#include "platform/widgets/slider.hpp"

namespace {

using engine::Routine;
using engine::World;

// Drives one Host component frame by frame and checks when, and in which order, its routines,
// scheduled calls and tweens run. The component, the coroutines and several callbacks append to
// this shared log, which tests compare as a whole or search for single entries. The fixture clears
// it before the host is created and again after the first step, so a test begins with a started
// host and an empty log. Time moves only through World::step, which lets a test choose exactly
// which waits are over.
std::vector<std::string> g_log;

// Logs its own update and late_update, so that the entries of routines, calls and tweens can be
// placed before, between or after them.
class Host : public engine::Component {
 public:
  std::function<void()> on_update;
  std::function<void()> on_late;

 protected:
  void update() override {
    g_log.push_back("update");
    if (on_update) on_update();
  }
  void late_update() override {
    g_log.push_back("late");
    if (on_late) on_late();
  }
};

// The tag is taken by value because the coroutine keeps its parameters in its own frame: the
// string is still needed after the wait, long after the call that passed it has returned.
Routine Tagged(std::string tag, float seconds) {
  g_log.push_back(tag + ".begin");
  co_await engine::wait_seconds(seconds);
  g_log.push_back(tag + ".after");
}

Routine EndOfFrame() {
  co_await engine::end_of_frame();
  g_log.push_back("end-of-frame");
}

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log.clear();
    object = &world.create_object("Host");
    host = &object->add_component<Host>();
    world.step(0.0f);  // host starts
    g_log.clear();
  }
  World world;
  engine::GameObject* object = nullptr;
  Host* host = nullptr;
};

TEST_F(RoutineTest, StartRunsTheBodyToItsFirstWaitAndResumesAfterTheGameTime) {
  host->start_routine(Tagged("r", 0.5f));
  // The entry is there before any step: start_routine itself runs the body up to its first wait.
  EXPECT_EQ(g_log, (std::vector<std::string>{"r.begin"}));
  for (int i = 0; i < 4; ++i) world.step(0.1f);
  EXPECT_EQ(g_log.back(), "late") << "0.4 s is not yet 0.5 s";
  world.step(0.1f);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "r.after"), 1);
}

TEST_F(RoutineTest, FrameOrderIsUpdateRoutinesCallsTweensLateEndOfFrame) {
  host->start_routine([]() -> Routine {
    co_await engine::next_frame();
    g_log.push_back("routine");
  }());
  // Everything started here is due in the same step: the routine waits for the next frame, this
  // call has no delay, and the tween of 0.01 s is shorter than the step of 0.1 s. The order in the
  // log therefore comes from the frame alone.
  host->invoke("call", 0, [] { g_log.push_back("scheduled"); });
  engine::tween_float(0, 1, 0.01f, [](float) {}).get()->on_complete([] { g_log.push_back("tween"); });
  host->start_routine(EndOfFrame());
  // The last argument is called after late_update and before the routines that wait for the end of
  // the frame.
  world.step(0.1f, {}, [] { g_log.push_back("draw"); });
  const std::vector<std::string> expected = {"update", "routine", "scheduled", "tween", "late", "draw", "end-of-frame"};
  EXPECT_EQ(g_log, expected);
}

TEST_F(RoutineTest, RoutinesWhoseWaitsEndInTheSameFrameResumeInStartOrder) {
  host->start_routine(Tagged("first", 0.3f));
  host->start_routine(Tagged("second", 0.1f));
  host->start_routine(Tagged("third", 0.2f));
  g_log.clear();
  // One step of 0.5 s ends all three waits together. The waits of 0.1, 0.2 and 0.3 s would give
  // second, third, first if the shortest went first.
  world.step(0.5f);
  const std::vector<std::string> expected = {"update", "first.after", "second.after", "third.after", "late"};
  EXPECT_EQ(g_log, expected);
}

TEST_F(RoutineTest, DeactivatingTheObjectEndsItsRoutinesAtTheirNextWait) {
  // The routine hides its own object; the rest of its body up to the next wait still runs.
  host->start_routine([](engine::GameObject* self) -> Routine {
    co_await engine::next_frame();
    self->set_active(false);
    g_log.push_back("after-hiding");
    co_await engine::next_frame();
    g_log.push_back("never");
  }(object));
  world.step(0.1f);
  // The object is active again before the next frame, so only the ending of the routine itself can
  // keep "never" out of the log.
  object->set_active(true);
  world.step(0.1f);
  world.step(0.1f);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "after-hiding"), 1);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "never"), 0);
  EXPECT_EQ(world.running_routine_count(), 0u);
}

TEST_F(RoutineTest, ARoutineEndsWithItsDestroyedObjectAndCannotStartOnAHiddenOne) {
  host->start_routine(Tagged("r", 0.1f));
  object->destroy();
  // The wait of 0.1 s would end within this step if the routine were still alive.
  world.step(0.2f);
  world.step(0.2f);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "r.after"), 0);

  auto& hidden = world.create_object("Hidden");
  hidden.set_active(false);
  auto& h = hidden.add_component<Host>();
  // The id 0 stands for a routine that was not started; its body does not run even to the first
  // wait.
  EXPECT_EQ(h.start_routine(Tagged("hidden", 0)), 0u);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "hidden.begin"), 0);
}

TEST_F(RoutineTest, GameTimeWaitsStandStillWhilePausedRealTimeWaitsDoNot) {
  host->start_routine(Tagged("game", 1));
  host->start_routine([]() -> Routine {
    co_await engine::wait_real_seconds(1);
    g_log.push_back("real.after");
  }());
  world.set_time_scale(0);
  // Twelve steps make 1.2 s of real time and no game time, so only the real wait ends. The eleven
  // steps after the scale is restored give 1.1 s of game time, enough for the other wait of a full
  // second.
  for (int i = 0; i < 12; ++i) world.step(0.1f);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "real.after"), 1);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "game.after"), 0);
  world.set_time_scale(1);
  for (int i = 0; i < 11; ++i) world.step(0.1f);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "game.after"), 1);
}

TEST_F(RoutineTest, PredicateAndOperationWaits) {
  bool flag = false;
  // The flag comes in as a parameter, not as a capture: the closure is a temporary that is gone
  // when the routine resumes, while parameters live on in the coroutine frame.
  host->start_routine([](bool* f) -> Routine {
    co_await engine::wait_until([f] { return *f; });
    g_log.push_back("predicate");
  }(&flag));
  world.step(0.1f);
  world.step(0.1f);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "predicate"), 0);
  flag = true;
  world.step(0.1f);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "predicate"), 1);
}

TEST_F(RoutineTest, ScheduledCallsSurviveDeactivationButNotDestruction) {
  int calls = 0;
  host->invoke("a", 0.25f, [&] { ++calls; });
  object->set_active(false);
  // The call is due at 0.25 s and so falls in the third step, while the object is inactive.
  for (int i = 0; i < 3; ++i) world.step(0.1f);
  EXPECT_EQ(calls, 1);

  object->set_active(true);
  host->invoke("b", 0.1f, [&] { ++calls; });
  EXPECT_TRUE(host->is_invoking("b"));
  host->cancel_invoke("b");
  host->invoke("c", 0.1f, [&] { ++calls; });
  // Only the component is destroyed here, not its object; that is enough to drop call c, while b
  // was already cancelled by name.
  host->destroy();
  world.step(0.2f);
  world.step(0.2f);
  EXPECT_EQ(calls, 1);
}

TEST_F(RoutineTest, RepeatingCallsKeepTheirRhythm) {
  int calls = 0;
  // The first number is the delay before the first call, the second the interval between calls.
  host->invoke_repeating("tick", 0.5f, 1.0f, [&] { ++calls; });
  for (int i = 0; i < 25; ++i) world.step(0.1f);  // 2.5 s: at 0.5, 1.5, 2.5
  EXPECT_EQ(calls, 3);
}

TEST_F(RoutineTest, TweensLandOnTheTargetCompleteOnceAndCanBeKilled) {
  auto& slider = object->add_component<engine::Slider>();
  slider.set_max_value(10);
  int completions = 0;
  engine::tween_slider(slider, 8, 0.5f)->on_complete([&] { ++completions; });
  // Ten steps last 1 s, twice the tween's length, so a completion reported again in a later frame
  // would show in the count.
  for (int i = 0; i < 10; ++i) world.step(0.1f);
  EXPECT_FLOAT_EQ(slider.value(), 8);
  EXPECT_EQ(completions, 1);

  auto scale = engine::tween_scale(*object, {0, 0, 0}, 1.0f);
  scale->on_complete([&] { ++completions; });
  world.step(0.5f);
  scale->kill();
  // Half of the tween's second has passed, so the scale lies between its start and 0, and it must
  // keep this value in the next step.
  const auto halfway = object->transform().scale;
  world.step(0.5f);
  EXPECT_EQ(object->transform().scale, halfway);
  EXPECT_GT(halfway.x, 0);
  EXPECT_LT(halfway.x, 1);
  EXPECT_EQ(completions, 1) << "a killed tween does not complete";

  auto move = engine::tween_move(*object, {100, 50, 0}, 1.0f);
  // No step follows: the position is already at the target when kill(true) returns.
  move->kill(true);
  EXPECT_EQ(object->world_position(), (engine::Vec3{100, 50, 0})) << "kill(true) jumps to the end";

  int never = 0;
  engine::tween_scale(*object, {2, 2, 2}, 0.2f)->on_complete([&] { ++never; });
  object->destroy();
  world.step(0.5f);
  EXPECT_EQ(never, 0) << "a tween stops with its target";
}

}  // namespace
