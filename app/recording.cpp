#include "recording.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "exit_codes.hpp"

namespace app {

std::string format_number(double value) {
  // Seventeen significant digits bring back any finite double: 0.1 is written as
  // 0.10000000000000001. The longest results, such as -1.7976931348623157e+308, have 24
  // characters, so they fit with the closing null.
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

namespace {

std::string format_float(float value) {
  // Nine significant digits do the same for a float: 0.1f becomes 0.100000001.
  char text[24];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

std::string point_of(engine::Vec2 p) { return format_float(p.x) + ' ' + format_float(p.y); }

// --- reading -----------------------------------------------------------------------------------

bool is_header(const std::string& word) {
  return word == "seed" || word == "web-clock" || word == "window" || word == "ads" || word == "game-services" ||
         word == "store";
}

}  // namespace

Recording parse_recording(const std::string& text, const std::string& file_name) {
  Recording r;
  r.file_name = file_name;
  // Frame 0 has its list before any line is read, and each step adds another. Events thus stay one
  // longer than steps, and events.back() belongs to the frame whose step has not been read yet.
  r.events.emplace_back();
  std::istringstream lines(text);
  std::string raw;
  int number = 0;
  bool seen_seed = false;
  while (std::getline(lines, raw)) {
    ++number;
    const std::string where = file_name + ":" + std::to_string(number);
    auto fail = [&](const std::string& why) -> void { throw std::runtime_error(where + ": " + why); };
    std::string line = raw;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream in(line);
    std::string first;
    if (!(in >> first)) continue;
    std::string extra;
    if (is_header(first)) {
      if (!r.steps.empty()) fail("\"" + first + "\" belongs before the first frame");
      if (first == "seed") {
        std::string word;
        in >> word;
        try {
          std::size_t used = 0;
          r.seed = std::stoull(word, &used);
          // stoull stops at the first character that is not a digit and accepts a minus sign by
          // wrapping around. "12x" is caught because used is 2, not 3, and "-1" by its first
          // character. An empty word makes stoull itself throw, so word[0] is not reached.
          if (used != word.size() || word[0] == '-') throw std::invalid_argument(word);
        } catch (const std::exception&) {
          fail("\"seed\" needs a whole number");
        }
        seen_seed = true;
      } else if (first == "web-clock" || first == "window") {
        std::string word;
        in >> word;
        if (word != "on" && word != "off") fail("\"" + first + "\" is on or off");
        (first == "window" ? r.window : r.web_clock) = word == "on";
      } else {
        try {
          (first == "ads" ? r.ads : first == "store" ? r.store : r.game_services) = read_quoted(in);
        } catch (const std::exception& e) {
          fail("\"" + first + "\": " + e.what());
        }
      }
      if (in >> extra) fail("unexpected \"" + extra + "\"");
      continue;
    }
    if (first[0] != '@') fail("a recording's commands carry a frame number (@120), not a time");
    std::string name;
    long long frame = -1;
    try {
      std::size_t used = 0;
      frame = std::stoll(first.substr(1), &used);
      // "@12x" converts 2 of its 3 characters and "@-3" gives a negative number; both become -1. A
      // bare "@" makes stoll throw and leaves the -1 it started with.
      if (used != first.size() - 1 || frame < 0) frame = -1;
    } catch (const std::exception&) {
    }
    if (frame < 0) fail("a frame number is @ and a whole number (0 or more)");
    in >> name;
    // A frame's answers come while it runs, after its step; everything else comes before it.
    const bool answer = name == "now" || name == "zone" || name == "web";
    // After three steps this is 3: an input line must say @3, while a clock or web answer may also
    // say @2, the frame whose step was just read. Gaps are refused, so a step's place among the
    // steps is its frame number.
    const auto frames_run = static_cast<long long>(r.steps.size());
    if (frame < frames_run - (answer ? 1 : 0))
      fail("frame @" + std::to_string(frame) + " comes after @" + std::to_string(frames_run));
    if (frame > frames_run)
      fail("frame @" + std::to_string(frame) + " has no step for frame @" + std::to_string(frames_run) + " before it");
    if (name == "step") {
      double seconds = 0;
      if (!(in >> seconds) || !std::isfinite(seconds) || seconds < 0) fail("\"step\" needs seconds (0 or more)");
      r.steps.push_back(seconds);
      r.events.emplace_back();
    } else if (name == "wait") {
      double seconds = 0;
      if (!(in >> seconds) || !std::isfinite(seconds) || seconds < 0) fail("\"wait\" needs seconds (0 or more)");
      Recording::Event e;
      e.wait = true;
      e.seconds = seconds;
      r.events.back().push_back(e);
    } else if (name == "now" || name == "zone") {
      Recording::ClockAnswer a;
      a.zone = name == "zone";
      a.line = number;
      if (!(in >> a.value)) fail("\"" + name + "\" needs a whole number");
      // The limit, 1440 either way, also lets the replay narrow the value to int without loss.
      if (a.zone && std::abs(a.value) > 24 * 60) fail("\"zone\" is minutes east of UTC, within a day");
      r.clock_answers.push_back(a);
    } else if (name == "web") {
      Recording::WebReply w;
      w.frame = frame;
      w.line = number;
      long long request = -1;
      // The request number is read as signed so that a negative one is refused before it becomes
      // an unsigned index.
      if (!(in >> request >> w.status) || request < 0) fail("\"web\" needs the request number and the status");
      w.request = static_cast<std::size_t>(request);
      try {
        w.url = read_quoted(in);
        w.body = read_quoted(in);
        w.error = read_quoted(in);
      } catch (const std::exception& e) {
        fail(std::string("\"web\" needs the url, body and error quoted: ") + e.what());
      }
      r.web_replies.push_back(std::move(w));
    } else {
      ScriptCommand c = parse_script_line(line, number, where);
      if (c.kind == ScriptCommand::Kind::click)
        fail("a recording holds the pointer's own moves, not clicks on objects");
      Recording::Event e;
      e.command = std::move(c);
      r.events.back().push_back(std::move(e));
      // The script parser was given the whole line, but this stream has passed just the frame and
      // the name. The leftover check below would refuse "@5 down 10 20" for its "10".
      continue;
    }
    if (in >> extra) fail("unexpected \"" + extra + "\"");
  }
  // The default seed is 0, so a flag is needed to tell a missing line from "seed 0". Empty text
  // ends here too.
  if (!seen_seed) throw std::runtime_error(file_name + ": not a recording: it has no \"seed\" line");
  return r;
}

Recording load_recording(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error(file.string() + ": cannot be read");
  std::stringstream buffer;
  buffer << in.rdbuf();
  return parse_recording(buffer.str(), file.string());
}

// --- writing -----------------------------------------------------------------------------------

Recorder::Recorder(const std::filesystem::path& file, const RecordedSettings& settings) : file_(file), out_(file) {
  if (!out_) throw std::runtime_error("cannot write the recording " + file.string());
  out_ << "# Idle Channel recording: replay it with --replay on the save it started from\n";
  out_ << "seed " << settings.seed << '\n';
  out_ << "web-clock " << (settings.web_clock ? "on" : "off") << '\n';
  out_ << "window " << (settings.window ? "on" : "off") << '\n';
  if (!settings.ads.empty()) out_ << "ads " << quote_text(settings.ads) << '\n';
  if (!settings.game_services.empty()) out_ << "game-services " << quote_text(settings.game_services) << '\n';
  if (!settings.store.empty()) out_ << "store " << quote_text(settings.store) << '\n';
  out_.flush();
  check_written();
}

Recorder::~Recorder() { end(); }

void Recorder::next_frame() {
  ++frame_;
  out_.flush();
  check_written();
}

void Recorder::check_written() {
  if (!out_ && write_errno_ == 0) write_errno_ = errno != 0 ? errno : EIO;
}

bool Recorder::finish(std::string& why) {
  end();
  if (write_errno_ == 0) return true;
  why = "cannot write the recording " + file_.string() + ": " + std::strerror(write_errno_);
  return false;
}

int finish_recording(Recorder* recorder, int exit_code) {
  std::string why;
  if (!recorder || recorder->finish(why)) return exit_code;
  std::cerr << "error: " << why << '\n';
  return exit_code::kError;
}

void Recorder::line(const std::string& text) {
  if (!ended_) out_ << '@' << frame_ << ' ' << text << '\n';
}

void Recorder::end() {
  if (ended_) return;
  line("quit");
  ended_ = true;
  out_.flush();
  check_written();
}

namespace {

// Stands between the loop and the real platform in both directions. Calls go to inner_, whose
// events come back to this object and are passed on to outer_. Each call that takes an event
// receiver sets outer_ anew, so inner_ must report events from within such a call.
class RecordingPlatform final : public engine::Platform, private engine::PlatformEvents {
 public:
  RecordingPlatform(std::unique_ptr<engine::Platform> inner, Recorder& recorder)
      : inner_(std::move(inner)), recorder_(recorder) {}

  double clock() override { return inner_->clock(); }
  void poll_events(engine::PlatformEvents& events) override {
    outer_ = &events;
    inner_->poll_events(*this);
  }
  void wait_while_hidden(engine::PlatformEvents& events) override {
    outer_ = &events;
    in_wait_ = true;
    inner_->wait_while_hidden(*this);
  }
  // Gives "@12 wait 0.5" and then "@12 resume". The replay depends on that order: with resume
  // first, it would apply the resume before the time had passed.
  double time_away(double earlier, double later) override {
    const double seconds = inner_->time_away(earlier, later);
    // The loop asks right after each wait: the wait's line, then the events that came in it.
    pending_waits_.push_back(seconds);
    in_wait_ = false;
    flush_wait();
    return seconds;
  }
  engine::InputState begin_frame() override {
    engine::InputState state = inner_->begin_frame();
    write_input(state);
    return state;
  }
  double frame_step(double earlier, double later) override {
    const double seconds = inner_->frame_step(earlier, later);
    // The parser closes a frame at its step and refuses input for it afterwards, so begin_frame
    // must have written the input before this is called.
    recorder_.line("step " + format_number(seconds));
    return seconds;
  }
  void draw(engine::World& world, const engine::FrameInfo& frame) override { inner_->draw(world, frame); }
  void present(engine::World& world, const engine::FrameInfo& frame, engine::PlatformEvents& events) override {
    recorder_.next_frame();  // what the front end reports now happens before the next frame
    outer_ = &events;
    inner_->present(world, frame, *this);
  }

 private:
  // The events of a wait are reported during it, before the loop asks how long it lasted; they
  // are held until then so that the wait's line comes first.
  void flush_wait() {
    for (double seconds : pending_waits_) recorder_.line("wait " + format_number(seconds));
    pending_waits_.clear();
    for (auto& text : held_lines_) recorder_.line(text);
    held_lines_.clear();
  }
  void event_line(const std::string& text) {
    if (in_wait_) {
      held_lines_.push_back(text);
    } else {
      recorder_.line(text);
    }
  }

  void focus_changed(bool focused) override {
    event_line(focused ? "focus" : "unfocus");
    outer_->focus_changed(focused);
  }
  void visibility_changed(bool visible, std::string_view why) override {
    event_line(visible ? "resume" : "pause");
    outer_->visibility_changed(visible, why);
  }
  // Writes no line, since Recorder::end adds the quit itself.
  void quit_requested() override { outer_->quit_requested(); }
  void failed(const std::string& message) override { outer_->failed(message); }

  void write_input(const engine::InputState& s) {
    // Compared with the previous frame. The replay starts from the same default position and keeps
    // it between frames, so a still pointer needs no line.
    const bool moved = s.pointer_position.x != position_.x || s.pointer_position.y != position_.y;
    const std::string at = point_of(s.pointer_position);
    // A press and a release in one frame: their order is what leaves the pointer held or not.
    if (s.pointer_down && s.pointer_up) {
      // The replay lets the later line decide: up then down leaves the pointer held, down then up
      // leaves it released.
      if (s.pointer_held) {
        recorder_.line("up " + at);
        recorder_.line("down " + at);
      } else {
        recorder_.line("down " + at);
        recorder_.line("up " + at);
      }
    } else if (s.pointer_down) {
      recorder_.line("down " + at);
    } else if (s.pointer_up) {
      recorder_.line("up " + at);
    } else if (moved) {
      recorder_.line("move " + at);
    }
    position_ = s.pointer_position;
    for (engine::Key key : s.keys_down) recorder_.line(std::string("key ") + key_name(key));
    // Held keys are written as changes: going from A to A and B gives one hold line, for B, and
    // going back gives one let-go. Both loops need the old set, so keys_held_ is replaced after
    // them.
    for (engine::Key key : s.keys_held)
      if (!keys_held_.count(key)) recorder_.line(std::string("hold ") + key_name(key));
    for (engine::Key key : keys_held_)
      if (!s.keys_held.count(key)) recorder_.line(std::string("let-go ") + key_name(key));
    keys_held_ = s.keys_held;
    if (!s.text_typed.empty()) recorder_.line("text " + quote_text(s.text_typed));
  }

  std::unique_ptr<engine::Platform> inner_;
  Recorder& recorder_;
  engine::PlatformEvents* outer_ = nullptr;
  engine::Vec2 position_{};
  std::set<engine::Key> keys_held_;
  bool in_wait_ = false;
  std::vector<double> pending_waits_;
  std::vector<std::string> held_lines_;
};

class RecordingWebRequests final : public engine::WebRequests {
 public:
  RecordingWebRequests(std::shared_ptr<engine::WebRequests> inner, Recorder& recorder)
      : inner_(std::move(inner)), recorder_(recorder) {}

  std::shared_ptr<engine::WebRequestOperation> get(const std::string& url) override {
    auto outer = std::make_shared<engine::WebRequestOperation>(url);
    // Numbers count the calls from 0. The replay finds a request by the same count, so the order
    // in which the game makes its requests matters.
    pending_.push_back({next_++, inner_->get(url), outer});
    return outer;
  }

  void deliver_completed() override {
    inner_->deliver_completed();
    std::erase_if(pending_, [this](Pending& p) {
      if (!p.inner->is_done()) return false;
      // The game holds the outer operation, which is completed here, so the stamped frame is the
      // one in which the reply reaches it. Writing first puts this line ahead of any that the
      // completion sets off. Returning true removes the entry, so a reply is written once.
      recorder_.line("web " + std::to_string(p.number) + ' ' + std::to_string(p.inner->status()) + ' ' +
                     quote_text(p.inner->url()) + ' ' + quote_text(p.inner->body()) + ' ' +
                     quote_text(p.inner->error()));
      p.outer->complete(p.inner->status(), p.inner->body(), p.inner->error());
      return true;
    });
  }

 private:
  struct Pending {
    std::size_t number;
    std::shared_ptr<engine::WebRequestOperation> inner, outer;
  };
  std::shared_ptr<engine::WebRequests> inner_;
  Recorder& recorder_;
  std::vector<Pending> pending_;
  std::size_t next_ = 0;
};

}  // namespace

std::unique_ptr<engine::Platform> record_platform(std::unique_ptr<engine::Platform> inner, Recorder& recorder) {
  return std::make_unique<RecordingPlatform>(std::move(inner), recorder);
}

std::shared_ptr<engine::WebRequests> record_web_requests(std::shared_ptr<engine::WebRequests> inner,
                                                         Recorder& recorder) {
  return std::make_shared<RecordingWebRequests>(std::move(inner), recorder);
}

game::Instant RecordingDeviceClock::Now() {
  const game::Instant now = game::RealDeviceClock().Now();
  // Written as a whole number of ticks, so nothing is lost to rounding when it is read back.
  recorder_.line("now " + std::to_string(now.time_since_epoch().count()));
  return now;
}

int RecordingDeviceClock::OffsetMinutes(game::Instant at) {
  const int minutes = game::RealDeviceClock().OffsetMinutes(at);
  // The instant asked about is not written: the replay matches answers by order and kind alone.
  recorder_.line("zone " + std::to_string(minutes));
  return minutes;
}

}  // namespace app
