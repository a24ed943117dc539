#include "headless.hpp"

#include <algorithm>
#include <csignal>
#include <cmath>
#include <iostream>
#include <limits>
#include <memory>
#include <set>

#include "balance_trace.hpp"
#include "exit_codes.hpp"
#include "core/currency_manager.hpp"
#include "core/game_manager.hpp"
#include "core/number_format.hpp"
#include "core/save_keys.hpp"
#include "platform/engine/frame_driver.hpp"
#include "platform/engine/input_driver.hpp"
#include "platform/services/log.hpp"
#include "recording.hpp"
#include "script.hpp"

namespace app {
namespace {

// Ctrl+C or a SIGTERM ends a headless run the way its time running out does: the loop quits,
// the stores flush and the balances are printed, so nothing committed or queued is lost.
volatile std::sig_atomic_t g_stop_signal = 0;

extern "C" void request_stop(int signal_number) { g_stop_signal = signal_number; }

class StopSignals {
 public:
  StopSignals() {
    g_stop_signal = 0;
    previous_int_ = std::signal(SIGINT, request_stop);
    previous_term_ = std::signal(SIGTERM, request_stop);
  }
  ~StopSignals() {
    std::signal(SIGINT, previous_int_);
    std::signal(SIGTERM, previous_term_);
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

 private:
  void (*previous_int_)(int) = SIG_DFL;
  void (*previous_term_)(int) = SIG_DFL;
};

void print_balances(GameRuntime& runtime, std::ostream& out) {
  using game::CurrencyType;
  game::CurrencyManager* manager = nullptr;
  if (auto* registry = game::GameManager::Existing()) manager = registry->currencyManager.get();
  for (CurrencyType type : game::ValuesOf<game::kCurrencyTypes>) {
    const std::string name = game::CurrencyName(type);
    // Before a map has loaded there is no currency manager: report what the save holds.
    const float amount =
        manager ? manager->GetCurrency(type)->amount : game::save_keys::CurrencyBalance(type).get(runtime.save_store());
    out << name << ' ' << game::format_general(amount) << '\n';
  }
}

// The headless runner as a platform: its clock is the frame count times the fixed step, its
// events are the script's commands, and a frame is shown to nobody. Slot n of the run covers
// the clock from n steps to n + 1: its commands are due at its start, and a frame run in it
// ends at its end, so each frame's step is exactly one step and a paused slot gives exactly
// one step to real time.
class ScriptedPlatform final : public engine::Platform {
 public:
  ScriptedPlatform(engine::World& world, const HeadlessOptions& options, std::vector<ScriptCommand> commands,
                   BalanceTrace* trace)
      : world_(world),
        trace_(trace),
        step_(options.step),
        slots_(!options.until_log.empty()
                   ? std::numeric_limits<unsigned long long>::max()
                   : static_cast<unsigned long long>(std::llround(options.seconds / options.step))),
        commands_(std::move(commands)) {
    for (const std::string& text : options.until_log) until_.push_back(std::make_unique<engine::log::LineWatch>(text));
  }

  double clock() override { return static_cast<double>(slot_ + (in_frame_ ? 1 : 0)) * step_; }

  void poll_events(engine::PlatformEvents& events) override {
    if (slot_ >= slots_ || g_stop_signal != 0 || line_came()) {
      events.quit_requested();  // the run's time is up, its line came, or the user stopped it
      return;
    }
    const double now = static_cast<double>(slot_) * step_;
    // Timed commands come first in the list, frame-numbered ones after them (parse_script).
    for (; next_ < commands_.size() && commands_[next_].frame < 0 && commands_[next_].time <= now + 1e-9;) {
      const ScriptCommand& c = commands_[next_++];
      if (!apply(c, events)) return;
    }
    for (; next_frame_command_ < commands_.size() && commands_[next_frame_command_].frame <= frames_;) {
      const ScriptCommand& c = commands_[next_frame_command_++];
      if (c.frame >= 0 && !apply(c, events)) return;
    }
  }

  // Paused, a slot passes without a frame.
  void wait_while_hidden(engine::PlatformEvents& events) override {
    ++slot_;
    poll_events(events);
  }

  engine::InputState begin_frame() override {
    in_frame_ = true;
    engine::InputState state = input_.next_frame();
    state.keys_held.insert(held_keys_.begin(), held_keys_.end());
    state.text_typed = std::move(typed_);
    typed_.clear();
    return state;
  }
  void draw(engine::World&, const engine::FrameInfo&) override {}
  void present(engine::World&, const engine::FrameInfo&, engine::PlatformEvents&) override {
    in_frame_ = false;
    ++slot_;
    ++frames_;
    if (trace_) trace_->after_frame(static_cast<double>(slot_) * step_);
  }

 private:
  bool line_came() const {
    return std::any_of(until_.begin(), until_.end(), [](const auto& watch) { return watch->seen(); });
  }

  // False when the command ends the run.
  bool apply(const ScriptCommand& c, engine::PlatformEvents& events) {
    const std::string where = "script line " + std::to_string(c.line);
    using K = ScriptCommand::Kind;
    switch (c.kind) {
      case K::down:
        input_.press(c.point);
        break;
      case K::up:
        if (c.has_point) input_.move(c.point);
        input_.release();
        break;
      case K::move:
        input_.move(c.point);
        break;
      case K::key:
        input_.key(c.key);
        break;
      case K::pause:
        events.visibility_changed(false, where + ": pause");
        break;
      case K::resume:
        events.visibility_changed(true, where + ": resume");
        break;
      case K::focus:
        events.focus_changed(true);
        break;
      case K::unfocus:
        events.focus_changed(false);
        break;
      case K::quit:
        events.quit_requested();
        return false;
      case K::hold:
        held_keys_.insert(c.key);
        break;
      case K::let_go:
        held_keys_.erase(c.key);
        break;
      case K::text:
        typed_ += c.path;
        break;
      case K::click: {
        // A path that names nothing is a mistake in the script; a button that is hidden or
        // covered right now is what a player would meet too, so the click just misses.
        engine::GameObject* target = world_.find_by_path(c.path);
        if (!target) {
          events.failed(where + ": no object at " + c.path);
          return false;
        }
        if (const std::string why = input_.click(world_, *target); !why.empty())
          engine::log::info(where + ": the click missed: " + why);
        break;
      }
    }
    return true;
  }

  engine::World& world_;
  BalanceTrace* trace_;
  const double step_;
  const unsigned long long slots_;
  std::vector<std::unique_ptr<engine::log::LineWatch>> until_;
  std::vector<ScriptCommand> commands_;
  std::size_t next_ = 0;                // the next timed command
  std::size_t next_frame_command_ = 0;  // the next frame-numbered one (timed ones are skipped)
  long long frames_ = 0;                // frames run so far
  std::set<engine::Key> held_keys_;
  std::string typed_;
  unsigned long long slot_ = 0;
  bool in_frame_ = false;
  engine::InputDriver input_;
};

}  // namespace

int run_headless(GameRuntime& runtime, const HeadlessOptions& options, std::ostream& out) {
  std::vector<ScriptCommand> commands;
  if (options.script) commands = load_script(*options.script);

  engine::World& world = runtime.world();
  std::optional<BalanceTrace> trace;
  if (options.trace) trace.emplace(*options.trace, options.trace_every);
  std::unique_ptr<engine::Platform> platform =
      std::make_unique<ScriptedPlatform>(world, options, std::move(commands), trace ? &*trace : nullptr);
  if (options.recorder) platform = record_platform(std::move(platform), *options.recorder);
  engine::FrameLoopOptions loop;
  loop.fatal_error = [&runtime] { return runtime.load_error(); };
  loop.stop_when_not_saving = true;
  StopSignals stop_signals;
  int exit_code = engine::run_frames(world, *platform, loop);
  if (g_stop_signal != 0) engine::log::info("headless: stopped by signal " + std::to_string(g_stop_signal));
  print_run_summary(runtime, out);
  std::string why;
  if (trace && !trace->finish(why)) {
    std::cerr << "error: " << why << '\n';
    exit_code = exit_code::kError;
  }
  return exit_code;
}

void print_run_summary(GameRuntime& runtime, std::ostream& out) {
  print_balances(runtime, out);
  const auto& scene = runtime.world().active_scene();
  out << "Scene " << scene.name << ' ' << scene.build_index << '\n';
  out << "Log " << runtime.log_file().string() << '\n';
}

}  // namespace app
