// The animator, particle and sound models keep what the game sets, for the front end to show.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/animator.hpp"
#include "platform/engine/awake_hold.hpp"
#include "platform/engine/models.hpp"
#include "platform/engine/world.hpp"

namespace {

// Steps a World by hand and checks what animators, particle systems and audio sources hold after
// each frame. Levels() builds the controller of the first animator test: Next leads from 1 to 2
// and from 2 to 3, and Reset leads to 1 from any state. Both stepping animator tests create their
// animator under an AwakeHold, so that the controller is in place before it wakes. The particle
// and sound tests call the component directly and read back its live particles or its waiting
// shots.
std::shared_ptr<engine::AnimatorController> Levels() {
  auto c = std::make_shared<engine::AnimatorController>();
  c->states = {{"1", "dance_1"}, {"2", "dance_2"}, {"3", "dance_3"}};
  c->transitions = {
      {"1", "2", {{"Next", "trigger", 0}}}, {"2", "3", {{"Next", "trigger", 0}}}, {"*", "1", {{"Reset", "true", 0}}}};
  return c;
}

TEST(Animator, TriggersFireOneTransitionAFrameAndAreUsedUp) {
  engine::World world;
  engine::AwakeHold hold(world);
  auto& animator = world.create_object("Dance").add_component<engine::Animator>();
  animator.controller = Levels();
  hold.release();
  world.step(0.1f);
  EXPECT_EQ(animator.current_state(), "1") << "starts in the entry state";

  // Next also opens the way from 2 to 3, so a trigger that was not used up would carry the
  // animator on to 3 in the step after this one.
  animator.set_trigger("Next");
  world.step(0.1f);
  EXPECT_EQ(animator.current_state(), "2");
  EXPECT_FALSE(animator.trigger_set("Next")) << "the transition used the trigger";
  world.step(0.1f);
  EXPECT_EQ(animator.current_state(), "2") << "no trigger, no move";

  animator.set_trigger("Next");
  animator.set_trigger("Unused");
  world.step(0.1f);
  EXPECT_EQ(animator.current_state(), "3");
  EXPECT_TRUE(animator.trigger_set("Unused")) << "a trigger no transition takes stays set";

  // A bool is not used up by the transition it opens: Reset is still true in the second step, when
  // state 1 is both the current state and the target.
  animator.set_bool("Reset", true);
  world.step(0.1f);
  EXPECT_EQ(animator.current_state(), "1");
  world.step(0.1f);
  EXPECT_EQ(animator.current_state(), "1") << "an any-state transition does not re-enter its own target";
  EXPECT_TRUE(animator.get_bool("Reset"));
  animator.set_float("Cycle", 2.5f);
  EXPECT_FLOAT_EQ(animator.get_float("Cycle"), 2.5f);
}

// An animator that found no open transition skips its conditions until something they read
// changes: each such change must be seen on the next frame.
TEST(Animator, ASettledAnimatorSeesEveryChangeThatCanOpenATransition) {
  // State 1 has two ways out, Level above 2 or the trigger Jump, and state 2 leads on to 3 while
  // Go is true. The setup below sets Level to 1 and Go to true, so 1 is closed and 2 is open.
  auto gated = std::make_shared<engine::AnimatorController>();
  gated->states = {{"1", "dance_1"}, {"2", "dance_2"}, {"3", "dance_3"}};
  gated->transitions = {
      {"1", "2", {{"Level", "greater", 2}}}, {"1", "3", {{"Jump", "trigger", 0}}}, {"2", "3", {{"Go", "true", 0}}}};
  // A transition without conditions is open at once, so replacing the controller is the only
  // change this case needs.
  auto onward = std::make_shared<engine::AnimatorController>();
  onward->states = gated->states;
  onward->transitions = {{"1", "3", {}}};
  // The text names the case in failure messages, apply makes one change to a settled animator, and
  // state is where it must be one frame later.
  struct Case {
    const char* change;
    std::function<void(engine::Animator&)> apply;
    const char* state;
  };
  // Raising Level to 4 ends in 2, not in 3, although Go is already true: a step takes one
  // transition. Playing 2 directly leaves the step its transition, so that case ends in 3.
  const std::vector<Case> cases = {
      {"nothing", [](engine::Animator&) {}, "1"},
      {"a number crosses its threshold", [](engine::Animator& a) { a.set_float("Level", 4); }, "2"},
      {"an integer crosses its threshold", [](engine::Animator& a) { a.set_integer("Level", 3); }, "2"},
      {"a trigger is set", [](engine::Animator& a) { a.set_trigger("Jump"); }, "3"},
      {"the controller is replaced", [&](engine::Animator& a) { a.controller = onward; }, "3"},
      {"a state whose way out is open is played", [](engine::Animator& a) { a.play("2"); }, "3"},
  };
  for (const auto& c : cases) {
    engine::World world;
    engine::AwakeHold hold(world);
    auto& animator = world.create_object("Dance").add_component<engine::Animator>();
    animator.controller = gated;
    hold.release();
    animator.set_integer("Level", 1);
    animator.set_bool("Go", true);
    // Three frames without a change let the animator settle in 1, so that the move afterwards can
    // come only from the change under test.
    for (int i = 0; i < 3; ++i) world.step(0.1f);
    ASSERT_EQ(animator.current_state(), "1") << c.change;
    c.apply(animator);
    world.step(0.1f);
    EXPECT_EQ(animator.current_state(), c.state) << c.change;
  }
}

TEST(Animator, AConditionTakesOnlyTheModesItKnows) {
  const auto condition = engine::record_from_json<engine::AnimatorCondition>(
      R"({ "parameter": "Level", "mode": "greater", "threshold": 2 })", "Dance.json");
  EXPECT_EQ(condition.mode, "greater");
  try {
    // The mode is checked while the record is read, and the error starts with the source name
    // passed as the second argument.
    engine::record_from_json<engine::AnimatorCondition>(R"({ "parameter": "Next", "mode": "triger" })", "Dance.json");
    ADD_FAILURE() << "a misspelt mode was taken";
  } catch (const engine::ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("Dance.json: mode: unknown mode \"triger\""), std::string::npos) << e.what();
  }
}

TEST(Particles, EmitWhilePlayingAndStopClearsOrLetsThemFade) {
  engine::World world;
  auto& fx = world.create_object("Sparks").add_component<engine::ParticleSystem>();
  fx.rate = 10;
  fx.lifetime = 0.5f;
  world.step(0.1f);
  EXPECT_TRUE(fx.particles().empty());
  fx.play();
  // At a rate of 10 a second, each step of 0.1 s adds one particle. After three steps the oldest
  // is at most 0.3 s old, within its lifetime of 0.5 s, so all three are still there.
  for (int i = 0; i < 3; ++i) world.step(0.1f);
  EXPECT_TRUE(fx.is_playing());
  EXPECT_EQ(fx.particles().size(), 3u);
  fx.stop(false);
  world.step(0.1f);
  EXPECT_FALSE(fx.particles().empty()) << "stopped without clearing, live sparks fade out";
  // With the step above, 0.7 s have passed since the stop, longer than any particle lives.
  for (int i = 0; i < 6; ++i) world.step(0.1f);
  EXPECT_TRUE(fx.particles().empty());
  fx.play();
  world.step(0.2f);
  // Without an argument, stop() clears the live particles at once.
  fx.stop();
  EXPECT_TRUE(fx.particles().empty());
  EXPECT_EQ(fx.play_count(), 2);
}

TEST(AudioSource, OneShotsOverlapAndWaitForTheFrontEnd) {
  engine::World world;
  auto& source = world.create_object("Sfx").add_component<engine::AudioSource>();
  source.play_one_shot("audio/button");
  source.play_one_shot("audio/earn", 0.5f);
  // Taking the shots empties the queue, so each one is handed out once.
  const auto shots = source.take_one_shots();
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(shots[1].clip, "audio/earn");
  EXPECT_FLOAT_EQ(shots[1].volume, 0.5f);
  EXPECT_TRUE(source.take_one_shots().empty());
  for (int i = 0; i < 100; ++i) source.play_one_shot("audio/like");
  world.step(0.1f);
  EXPECT_LE(source.take_one_shots().size(), 64u) << "a headless run does not pile up sounds nobody plays";
  // The count covers every request, 2 + 100, including those that the limit on waiting shots has
  // dropped.
  EXPECT_EQ(source.one_shot_count(), 102);
}

}  // namespace
