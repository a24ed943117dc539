/*
 * Plays a recording back through the engine's frame loop, with recorded data in place of a window,
 * a device clock and a network. The platform supplies events, input and time, and tells a shared
 * State which frame is running so that web replies arrive on time. Requests and clock questions
 * are matched by order, and the first mismatch is kept as the divergence that fails the run. The
 * Recording is held by reference throughout, so it must outlive the replay and stay unchanged.
 */
#include "replay.hpp"

#include <cstdio>
#include <iostream>
#include <set>

#include "headless.hpp"
#include "platform/engine/world.hpp"
#include "platform/store/save_store.hpp"
#include "platform/store/settings_store.hpp"

namespace app {

struct ReplaySources::State final : game::DeviceClockSource {
  const Recording& recording;
  std::size_t next_clock = 0;
  std::string divergence;
  long long frame = 0;
  game::Instant last_now{};

  explicit State(const Recording& r) : recording(r) {}

  void diverged(const std::string& why) {
    // Keeps the first mismatch, since later ones may be mere results of it.
    if (divergence.empty()) divergence = recording.file_name + ": the replay left the recorded session: " + why;
  }
  // The next recorded answer when it is of the kind asked for.
  const Recording::ClockAnswer* next(bool zone) {
    if (next_clock >= recording.clock_answers.size()) {
      diverged(std::string("the game asked the device ") + (zone ? "zone" : "clock") + " more often than recorded");
      return nullptr;
    }
    const auto& a = recording.clock_answers[next_clock];
    // Both kinds share one list, so their order is checked too: if "now" was recorded next and the
    // game asks for the zone, that is a mismatch. The answer is then not used up.
    if (a.zone != zone) {
      diverged("line " + std::to_string(a.line) + " answers the device " + (a.zone ? "zone" : "clock") +
               ", but the game asked for the " + (zone ? "zone" : "clock"));
      return nullptr;
    }
    ++next_clock;
    return &a;
  }
  game::Instant Now() override {
    // After a mismatch the last instant is repeated, or the default one if there was none, so the
    // game still gets an answer until the run stops.
    if (const auto* a = next(false)) last_now = game::Instant(game::TimeTicks(a->value));
    return last_now;
  }
  int OffsetMinutes(game::Instant) override {
    const auto* a = next(true);
    return a ? static_cast<int>(a->value) : 0;
  }
};

namespace {

class ReplayWebRequests final : public engine::WebRequests {
 public:
  explicit ReplayWebRequests(std::shared_ptr<ReplaySources::State> state) : state_(std::move(state)) {}

  std::shared_ptr<engine::WebRequestOperation> get(const std::string& url) override {
    auto op = std::make_shared<engine::WebRequestOperation>(url);
    // Kept in call order, so the index equals the number the recorder gave the request.
    requests_.push_back(op);
    return op;
  }

  void deliver_completed() override {
    const auto& replies = state_->recording.web_replies;
    // A reply marked @40 waits until present has moved the frame to 40. The first one not yet due
    // stops the loop, which keeps the replies in file order.
    for (; next_ < replies.size() && replies[next_].frame <= state_->frame; ++next_) {
      const auto& reply = replies[next_];
      // The number is checked before it is used as an index. A reply that does not match is passed
      // over, leaving any request under that number unanswered.
      if (reply.request >= requests_.size() || requests_[reply.request]->url() != reply.url) {
        state_->diverged("line " + std::to_string(reply.line) + " answers a request the game did not make");
        continue;
      }
      requests_[reply.request]->complete(reply.status, reply.body, reply.error);
    }
  }

 private:
  std::shared_ptr<ReplaySources::State> state_;
  std::vector<std::shared_ptr<engine::WebRequestOperation>> requests_;
  std::size_t next_ = 0;
};

// The recorded front end: its clock moves by the recorded steps and waits, and its events and
// input are the recording's, frame by frame.
class ReplayPlatform final : public engine::Platform {
 public:
  ReplayPlatform(const Recording& recording, ReplaySources& sources) : recording_(recording), sources_(sources) {}

  double clock() override { return now_; }

  void poll_events(engine::PlatformEvents& events) override {
    if (!check(events)) return;
    // With two steps, frames 0 and 1 run and frame_ ends at 2. There is one more event list than
    // steps, so that last list is applied before the quit.
    if (frame_ >= static_cast<long long>(recording_.steps.size())) {
      apply_until_wait(events);
      events.quit_requested();  // every recorded frame has run
      return;
    }
    apply_until_wait(events);
  }

  void wait_while_hidden(engine::PlatformEvents& events) override {
    if (!check(events)) return;
    const auto& list = recording_.events[static_cast<std::size_t>(frame_)];
    // Polling left next_ on the wait where it stopped. For pause, wait 0.5, resume: the poll
    // applies the pause, then this call takes the wait, moves the clock by 0.5 and applies the
    // resume.
    if (next_ >= list.size() || !list[next_].wait) {
      events.quit_requested();  // the session ended while hidden
      return;
    }
    away_ = list[next_++].seconds;
    now_ += away_;
    apply_until_wait(events);
  }

  engine::InputState begin_frame() override {
    engine::InputState state;
    using K = ScriptCommand::Kind;
    // Commands apply in file order, so a frame with both up and down sets both flags and the later
    // one decides held_. The members carry over to the next frame, while state starts afresh.
    for (const ScriptCommand* c : input_) {
      switch (c->kind) {
        case K::down:
          state.pointer_down = true;
          held_ = true;
          position_ = c->point;
          break;
        case K::up:
          state.pointer_up = true;
          held_ = false;
          if (c->has_point) position_ = c->point;
          break;
        case K::move:
          position_ = c->point;
          break;
        case K::key:
          state.keys_down.insert(c->key);
          break;
        case K::hold:
          keys_held_.insert(c->key);
          break;
        case K::let_go:
          keys_held_.erase(c->key);
          break;
        case K::text:
          state.text_typed += c->path;
          break;
        default:
          break;
      }
    }
    input_.clear();
    state.pointer_held = held_;
    state.pointer_position = position_;
    state.keys_held = keys_held_;
    // A pressed key counts as held in its own frame even without a hold line; keys_held_ is not
    // changed by this.
    state.keys_held.insert(state.keys_down.begin(), state.keys_down.end());
    // Needs a frame that has a step, so the loop must stop at the quit from poll_events.
    now_ += recording_.steps[static_cast<std::size_t>(frame_)];
    return state;
  }

  // Returns the recorded value itself, because subtracting clock readings can round differently:
  // 0.3 - 0.2 gives 0.09999999999999998.
  double frame_step(double, double) override { return recording_.steps[static_cast<std::size_t>(frame_)]; }
  double time_away(double, double) override { return away_; }
  void draw(engine::World&, const engine::FrameInfo&) override {}
  void present(engine::World&, const engine::FrameInfo&, engine::PlatformEvents&) override {
    ++frame_;
    next_ = 0;
    sources_.set_frame(frame_);
  }

 private:
  bool check(engine::PlatformEvents& events) {
    if (sources_.divergence().empty()) return true;
    events.failed(sources_.divergence());
    return false;
  }

  // The frame's application events up to its next wait; its input is kept for begin_frame.
  void apply_until_wait(engine::PlatformEvents& events) {
    const auto& list = recording_.events[static_cast<std::size_t>(frame_)];
    using K = ScriptCommand::Kind;
    for (; next_ < list.size() && !list[next_].wait; ++next_) {
      const ScriptCommand& c = list[next_].command;
      const std::string where = recording_.file_name + " line " + std::to_string(c.line);
      switch (c.kind) {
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
          break;
        default:
          // Points into the recording's own list; begin_frame uses these pointers and then clears
          // them.
          input_.push_back(&c);
      }
    }
  }

  const Recording& recording_;
  ReplaySources& sources_;
  long long frame_ = 0;
  std::size_t next_ = 0;  // the next entry of the frame's list
  std::vector<const ScriptCommand*> input_;
  double now_ = 0;
  double away_ = 0;
  bool held_ = false;
  engine::Vec2 position_{};
  std::set<engine::Key> keys_held_;
};

// FNV-1a, 64 bits: small, and the same everywhere.
std::uint64_t fnv1a(const std::string& text, std::uint64_t hash = 0xcbf29ce484222325ull) {
  // Going through unsigned char gives bytes above 127 the same value whether or not plain char is
  // signed. Passing an earlier result as hash continues it, as if the texts were joined.
  for (unsigned char c : text) hash = (hash ^ c) * 0x100000001b3ull;
  return hash;
}

}  // namespace

ReplaySources::ReplaySources(const Recording& recording) : state_(std::make_shared<State>(recording)) {
  game::SetDeviceClockSource(state_.get());
}
// The source was registered as a raw pointer, so it is withdrawn before state_ is released. This
// clears whichever source is set, so two ReplaySources must not overlap.
ReplaySources::~ReplaySources() { game::SetDeviceClockSource(nullptr); }

std::shared_ptr<engine::WebRequests> ReplaySources::web_requests() {
  return std::make_shared<ReplayWebRequests>(state_);
}
const std::string& ReplaySources::divergence() const { return state_->divergence; }
void ReplaySources::set_frame(long long frame) { state_->frame = frame; }

std::string state_hash(GameRuntime& runtime) {
  // Each store's listing with its length first, so that no two pairs of listings run together alike.
  const std::string save = runtime.save_store().listing();
  const std::string settings = runtime.settings_store().listing();
  // Read from the inside out: listings "ab" and "c" are hashed as "2:ab1:c", but "a" and "bc" as
  // "1:a2:bc".
  const std::uint64_t hash = fnv1a(
      settings, fnv1a(std::to_string(settings.size()) + ':', fnv1a(save, fnv1a(std::to_string(save.size()) + ':'))));
  char text[20];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

int run_replay(GameRuntime& runtime, const Recording& recording, ReplaySources& sources, std::ostream& out) {
  ReplayPlatform platform(recording, sources);
  engine::FrameLoopOptions loop;
  loop.fatal_error = [&runtime, &sources] {
    return !runtime.load_error().empty() ? runtime.load_error() : sources.divergence();
  };
  loop.stop_when_not_saving = true;
  const int exit_code = engine::run_frames(runtime.world(), platform, loop);
  int result = exit_code;
  // The platform checks for a divergence when it polls or waits, so one met after the last check
  // is caught here. It turns 0 into 1, while any other exit code is kept. The summary and hash are
  // printed either way.
  if (!sources.divergence().empty() && result == 0) {
    std::cerr << "error: " << sources.divergence() << '\n';  // met during the last commit
    result = 1;
  }
  print_run_summary(runtime, out);
  out << "Hash " << state_hash(runtime) << '\n';
  return result;
}

}  // namespace app
