// The frame loop both front ends share, driven by a platform whose clock and events a test
// scripts: hidden means paused with no frames and the time away in real time only, quits and
// errors end the run with the world's quit heard, and the exit status says how it ended.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/frame_driver.hpp"
#include "platform/engine/world.hpp"

namespace {

using engine::FrameInfo;
using engine::PlatformEvents;
using engine::World;

// The application messages the world's components hear, in order.
std::vector<std::string> g_heard;

class Listener : public engine::Component {
 public:
  void on_application_pause(bool paused) override { g_heard.push_back(paused ? "pause" : "resume"); }
  void on_application_focus(bool focused) override { g_heard.push_back(focused ? "focus" : "unfocus"); }
  void on_application_quit() override { g_heard.push_back("quit"); }
};

// Each poll (or wait while hidden) first moves the clock by `tick` seconds, then runs what the
// script holds for that poll's number, if anything.
class ScriptedPlatform final : public engine::Platform {
 public:
  double tick = 0.25;
  std::map<int, std::function<void(PlatformEvents&)>> script;
  std::vector<FrameInfo> frames;  // as presented
  int polls = 0;
  int draws = 0;

  double clock() override { return now_; }
  void poll_events(PlatformEvents& events) override { next(events); }
  void wait_while_hidden(PlatformEvents& events) override { next(events); }
  engine::InputState begin_frame() override { return {}; }
  void draw(World&, const FrameInfo&) override { ++draws; }
  void present(World&, const FrameInfo& frame, PlatformEvents&) override { frames.push_back(frame); }

 private:
  void next(PlatformEvents& events) {
    now_ += tick;
    if (auto it = script.find(polls++); it != script.end()) it->second(events);
    // A run the script forgot to end ends here rather than hang the test.
    if (polls > 1000) events.quit_requested();
  }
  double now_ = 0;
};

class FrameLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    g_heard.clear();
    world.create_object("Listener").add_component<Listener>();
  }
  World world;
  ScriptedPlatform platform;
};

TEST_F(FrameLoop, HiddenThePlayerLosesNoGameTimeAndRealTimeKeepsTheTimeAway) {
  platform.script[2] = [](PlatformEvents& e) {
    e.focus_changed(false);
    e.visibility_changed(false, "test hidden");
  };
  platform.script[6] = [](PlatformEvents& e) { e.visibility_changed(true, "test shown"); };
  platform.script[8] = [](PlatformEvents& e) { e.quit_requested(); };

  EXPECT_EQ(engine::run_frames(world, platform), 0);

  // Polls 0 and 1 ran frames; 2 hid the game; waits 3, 4, 5 and 6 passed away; 6 showed it
  // again; 7 ran a frame; 8 quit before any.
  ASSERT_EQ(platform.frames.size(), 3u);
  EXPECT_EQ(platform.draws, 3) << "the platform draws inside every frame";
  for (const FrameInfo& f : platform.frames) EXPECT_DOUBLE_EQ(f.step, 0.25) << "at clock " << f.clock;
  EXPECT_DOUBLE_EQ(platform.frames[2].clock, 2.0) << "the first frame back starts from the moment it was shown";
  EXPECT_EQ(world.frame(), 3u);
  EXPECT_DOUBLE_EQ(world.time().real_time, 0.25 * 3 + 1.0) << "three frames and the second away";
  EXPECT_NEAR(world.time().time, 0.25 * 3, 1e-6) << "game time stood still while away";
  const std::vector<std::string> expected = {"unfocus", "pause", "resume", "quit"};
  EXPECT_EQ(g_heard, expected);
}

// A page's event loop runs the same loop one turn at a time: each turn is one frame or one wait
// while hidden, so the browser gets its event loop back between them, and the run ends as
// run_frames ends it.
TEST_F(FrameLoop, OneTurnAtATimeRunsTheSameFramesAndEndsTheSameWay) {
  platform.script[2] = [](PlatformEvents& e) { e.visibility_changed(false, "test hidden"); };
  platform.script[6] = [](PlatformEvents& e) { e.visibility_changed(true, "test shown"); };
  platform.script[8] = [](PlatformEvents& e) { e.quit_requested(); };

  engine::FrameLoop loop(world, platform);
  std::vector<int> polls_after_turn;
  while (loop.step()) polls_after_turn.push_back(platform.polls);

  // Frames at polls 0, 1 and 7; hidden at 2; one turn for each wait, 3 to 6; the quit at 8.
  const std::vector<int> expected_turns = {1, 2, 4, 5, 6, 7, 8};
  EXPECT_EQ(polls_after_turn, expected_turns);
  ASSERT_EQ(platform.frames.size(), 3u);
  EXPECT_DOUBLE_EQ(platform.frames[2].clock, 2.0);
  EXPECT_DOUBLE_EQ(platform.frames[2].step, 0.25) << "the time away is not the next frame's step";
  EXPECT_DOUBLE_EQ(world.time().real_time, 0.25 * 3 + 1.0);
  const std::vector<std::string> expected = {"pause", "resume", "quit"};
  EXPECT_EQ(g_heard, expected);
  EXPECT_FALSE(loop.running());
  EXPECT_EQ(loop.exit_code(), 0);
  EXPECT_FALSE(loop.step()) << "a stopped loop runs nothing more";
  EXPECT_EQ(platform.polls, 9);
  EXPECT_EQ(g_heard.size(), 3u) << "the world hears its quit once";
}

TEST(FrameLoopStops, EveryWayOfStoppingEndsWithTheWorldsQuitAndItsOwnStatus) {
  struct Case {
    const char* name;
    std::function<void(World&, ScriptedPlatform&, engine::FrameLoopOptions&)> arrange;
    int status;
    std::size_t frames;
    std::vector<std::string> heard;
  };
  const std::vector<Case> cases = {
      {"a quit while hidden is the last thing heard",
       [](World&, ScriptedPlatform& p, engine::FrameLoopOptions&) {
         p.script[1] = [](PlatformEvents& e) { e.visibility_changed(false, "hidden"); };
         p.script[3] = [](PlatformEvents& e) { e.quit_requested(); };
       },
       0,
       1,
       {"pause", "quit"}},
      {"an error the platform meets",
       [](World&, ScriptedPlatform& p, engine::FrameLoopOptions&) {
         p.script[2] = [](PlatformEvents& e) { e.failed("script line 3: no object at Nowhere"); };
       },
       1,
       2,
       {"quit"}},
      {"a fatal error after a frame",
       [](World&, ScriptedPlatform&, engine::FrameLoopOptions& o) {
         o.fatal_error = [asked = 0]() mutable { return ++asked == 4 ? std::string("a scene broke") : std::string(); };
       },
       1,
       4,
       {"quit"}},
      {"the game's own quit, heard once",
       [](World& w, ScriptedPlatform& p, engine::FrameLoopOptions&) {
         p.script[1] = [&w](PlatformEvents&) { w.quit(); };
       },
       0,
       2,
       {"quit"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_heard.clear();
    World world;
    world.create_object("Listener").add_component<Listener>();
    ScriptedPlatform platform;
    engine::FrameLoopOptions options;
    c.arrange(world, platform, options);
    EXPECT_EQ(engine::run_frames(world, platform, options), c.status);
    EXPECT_EQ(platform.frames.size(), c.frames);
    EXPECT_EQ(g_heard, c.heard);
    EXPECT_TRUE(world.quit_requested());
  }
}

}  // namespace
