#pragma once
// One loop runs the game's frames for every front end. A front end is a Platform: it polls its
// events, keeps a clock, waits while the game cannot be seen, and shows each frame. The loop
// (frame_driver.cpp, which walks through one frame end to end) owns everything the front ends
// have in common: pause while hidden, real time, quit with the stores' last commit, and the
// errors that stop a run.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/input.hpp"

namespace engine {

class World;

// What a platform tells the loop while it polls or waits, at the moment it happens.
class PlatformEvents {
 public:
  virtual void focus_changed(bool focused) = 0;
  // Hidden, the game is paused and runs no frames; `why` names the cause for the log
  // ("window minimised").
  virtual void visibility_changed(bool visible, std::string_view why) = 0;
  virtual void quit_requested() = 0;
  // Stops the run with exit status 1; the message is for the player.
  virtual void failed(const std::string& message) = 0;

 protected:
  ~PlatformEvents() = default;
};

// One frame as the loop runs it.
struct FrameInfo {
  double clock = 0;  // the platform's clock when the frame began
  double step = 0;   // real seconds since the previous frame
};

class Platform {
 public:
  virtual ~Platform() = default;
  // Seconds on the platform's clock; the loop's zero is whatever it reads when the loop starts.
  virtual double clock() = 0;
  // Reads what happened since the last poll: input for the next frame, and application events.
  virtual void poll_events(PlatformEvents& events) = 0;
  // While hidden: blocks until something may have changed (an event, or a while passing) and
  // reports it as poll_events does.
  virtual void wait_while_hidden(PlatformEvents& events) = 0;
  // A frame begins: the input gathered for it. The clock is read after this call.
  virtual InputState begin_frame() = 0;
  // Inside the world's step, after late_update.
  virtual void draw(World& world, const FrameInfo& frame) = 0;
  // After the step: show the frame. May ask to quit (a timed run is over).
  virtual void present(World& world, const FrameInfo& frame, PlatformEvents& events) = 0;
  // The real seconds between two readings of the clock: a frame's step, and a while passing
  // hidden. A replay answers with the figures it recorded, exactly, where a difference of its
  // clock's readings could round them.
  virtual double frame_step(double earlier, double later) { return later - earlier; }
  virtual double time_away(double earlier, double later) { return later - earlier; }
};

struct FrameLoopOptions {
  // Asked after every frame: a non-empty message stops the run (exit status 1), e.g. a scene
  // whose content turned out to be broken.
  std::function<std::string()> fatal_error;
  // Stop as soon as progress cannot be written (not for a lock another program holds a moment):
  // a run nobody watches would only pile up progress that cannot be kept.
  bool stop_when_not_saving = false;
};

// Runs frames until the platform or the game quits, or an error stops the run; then the world
// hears on_application_quit and the stores commit. Returns the exit status: 0, or 1 when an
// error stopped the run or the last commit could not be written (both said on standard error).
int run_frames(World& world, Platform& platform, const FrameLoopOptions& options = {});

// The same loop one turn at a time, for a platform whose own event loop calls back for each
// frame (a browser page): step() runs one frame, or one wait while hidden, and once the run
// stops it lets the world quit and the stores commit, as run_frames does at its end.
class FrameLoop {
 public:
  FrameLoop(World& world, Platform& platform, FrameLoopOptions options = {});
  ~FrameLoop();
  FrameLoop(const FrameLoop&) = delete;
  FrameLoop& operator=(const FrameLoop&) = delete;
  // False once the run has stopped (and was finished by this call or an earlier one).
  bool step();
  bool running() const;
  int exit_code() const;  // once stopped: as run_frames returns

 private:
  struct State;
  FrameLoopOptions options_;
  std::unique_ptr<State> state_;
};

}  // namespace engine
