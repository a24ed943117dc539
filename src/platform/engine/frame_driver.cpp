// What happens in one frame, end to end, for the window and the headless runner alike:
//
//   1. The platform polls its events. Input is kept for the frame; focus changes reach the
//      world at once (on_application_focus); a quit request (the window closed, Ctrl+Q,
//      SIGINT/SIGTERM, a script's "quit", the end of a timed run) ends the loop before any
//      further frame; an error the platform meets (a script naming no object) ends it failed.
//   2. Hidden (the window minimised, a script's "pause"), the world is paused
//      (on_application_pause) and no frames run. The platform waits for events; each time it
//      wakes, the time that passed is added to the world's real time, never to game time. Shown
//      again, the world resumes and the next frame's step starts from that moment, so the time
//      away does not teleport the game. A quit while away is the last thing the world hears.
//   3. A frame: the platform hands over the input, the loop reads its clock, and the step is
//      the real time since the previous frame (the headless clock moves by its fixed step, so
//      one script repeats frame for frame). The world runs the frame (input, starts, updates,
//      routines, tweens, late updates); the platform draws inside it; the stores commit at its
//      end. Then the platform presents the frame.
//   4. After the frame: the game's own quit, a fatal error (a scene whose content broke while
//      loading) and, where asked, progress that can no longer be written stop the loop.
//   5. Whatever stopped it, the world hears on_application_quit and the stores make their last
//      commit. A commit that still fails fails the run: the player's progress is not kept.

#include "platform/engine/frame_driver.hpp"

#include <iostream>

#include "platform/engine/world.hpp"
#include "platform/services/log.hpp"
#include "platform/store/save_store.hpp"
#include "platform/store/settings_store.hpp"

namespace engine {
namespace {

// Why the run's progress is not reaching the disk, or empty. A lock another program holds is
// only worth stopping for once the run is over and it still holds: until then the writes wait
// in memory and land on a later frame.
std::string not_saving(World& world, bool count_busy) {
  if (!world.has_stores()) return {};
  for (const WriteProblem* problem : {&world.save_store().write_problem(), &world.settings_store().write_problem()}) {
    if (*problem && (count_busy || problem->kind != WriteProblem::Kind::busy)) return problem->detail;
  }
  return {};
}

class Loop final : public PlatformEvents {
 public:
  Loop(World& world, Platform& platform, const FrameLoopOptions& options)
      : world_(world), platform_(platform), options_(options), last_frame_(platform.clock()) {}

  // One turn of the loop: a frame, or one wait while hidden. False once the loop has stopped.
  bool step() {
    if (!hidden_) {
      platform_.poll_events(*this);
      if (stopping_) return false;
      if (!hidden_) {
        run_frame();
        return !stopping_;
      }
      away_mark_ = platform_.clock();
    }
    // Hidden: each time the platform wakes, the time that passed goes to the world's real time.
    platform_.wait_while_hidden(*this);
    const double now = platform_.clock();
    world_.advance_real_time(platform_.time_away(away_mark_, now));
    away_mark_ = now;
    if (stopping_) return false;
    // The time away has been given to the world already; it is not the next frame's step.
    if (!hidden_) last_frame_ = platform_.clock();
    return true;
  }

  int finish() {
    world_.quit();
    if (const std::string why = not_saving(world_, true); !why.empty()) {
      std::cerr << "error: progress is not being saved: " << why << '\n';
      exit_code_ = 1;
    }
    return exit_code_;
  }

  void focus_changed(bool focused) override { world_.set_focused(focused); }

  void visibility_changed(bool visible, std::string_view why) override {
    if (hidden_ == !visible) return;
    hidden_ = !visible;
    if (hidden_) {
      world_.set_paused(true);
      log::info(std::string(why) + ": the game is paused");
      away_since_ = platform_.clock();
    } else {
      world_.set_paused(false);
      log::info(std::string(why) + " after " + std::to_string(platform_.clock() - away_since_) +
                " s: the game goes on");
    }
  }

  void quit_requested() override { stopping_ = true; }

  void failed(const std::string& message) override {
    std::cerr << "error: " << message << '\n';
    log::error(message);
    exit_code_ = 1;
    stopping_ = true;
  }

 private:
  void run_frame() {
    const InputState input = platform_.begin_frame();
    FrameInfo frame;
    frame.clock = platform_.clock();
    frame.step = platform_.frame_step(last_frame_, frame.clock);
    last_frame_ = frame.clock;
    world_.step(static_cast<float>(frame.step), input, [&] { platform_.draw(world_, frame); });
    platform_.present(world_, frame, *this);

    if (world_.quit_requested()) stopping_ = true;
    if (options_.fatal_error)
      if (const std::string message = options_.fatal_error(); !message.empty()) failed(message);
    if (options_.stop_when_not_saving && !not_saving(world_, false).empty()) stopping_ = true;
  }

  World& world_;
  Platform& platform_;
  const FrameLoopOptions& options_;
  bool hidden_ = false;
  bool stopping_ = false;
  int exit_code_ = 0;
  double away_since_ = 0;
  double last_frame_ = 0;
  double away_mark_ = 0;
};

}  // namespace

struct FrameLoop::State {
  Loop loop;
  bool running = true;
  int exit_code = 0;
};

FrameLoop::FrameLoop(World& world, Platform& platform, FrameLoopOptions options)
    : options_(std::move(options)), state_(new State{Loop(world, platform, options_)}) {}

FrameLoop::~FrameLoop() = default;

bool FrameLoop::step() {
  if (!state_->running) return false;
  if (state_->loop.step()) return true;
  state_->running = false;
  state_->exit_code = state_->loop.finish();
  return false;
}

bool FrameLoop::running() const { return state_->running; }
int FrameLoop::exit_code() const { return state_->exit_code; }

int run_frames(World& world, Platform& platform, const FrameLoopOptions& options) {
  FrameLoop loop(world, platform, options);
  while (loop.step()) {
  }
  return loop.exit_code();
}

}  // namespace engine
