#pragma once
// Recorded sessions. `--record FILE` writes down everything a run of the game reads that could
// differ between two runs, and `--replay FILE` plays it again without a window, exactly: the
// same input on the same frames, the same frame steps, the same answers from the device clock
// and the web clock, and the same seed for the game's random source. On the same starting save,
// a replay always ends in the same save.
//
// A recording is a script of frame-numbered commands (script.hpp), with a few lines only a
// recording has:
//
//   seed 1234567              the run's random seed (once, first)
//   web-clock on              whether the run asked the web clock (on/off)
//   window on                 whether it was played in the window (its dialogs are the game's)
//   ads "load-fails"          the run's --ads, --game-services and --store options
//   game-services ""
//   store "cancel"
//   @0 step 0.016666          frame 0 ran this many real seconds (one per frame, in order)
//   @12 wait 0.5              hidden before frame 12, a wait passed this much real time
//   @12 now 638712345678900000   the device clock answered (100 ns ticks since 1970, UTC)
//   @12 zone 60               the device's zone offset answered, in minutes
//   @40 web 0 200 "https://time.example/now" "{...}" ""   request 0 was answered: status, url,
//                             body and error (each quoted), in the frame it reached the game
//
// plus the input commands: down, up, move, key, hold, let-go, text, pause, resume, focus,
// unfocus, quit. A line's commands happen before its frame; a wait's events follow its line.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "offline/date_time.hpp"
#include "platform/engine/frame_driver.hpp"
#include "platform/services/web_requests.hpp"
#include "script.hpp"

namespace app {

// What a recording holds, read back.
struct Recording {
  struct WebReply {
    long long frame = 0;
    std::size_t request = 0;
    long status = 0;
    std::string url, body, error;
    int line = 0;
  };
  struct ClockAnswer {
    bool zone = false;  // an offset in minutes, else an instant
    std::int64_t value = 0;
    int line = 0;
  };
  // An entry of a frame's list: an input or application command, or a wait while hidden.
  struct Event {
    bool wait = false;
    double seconds = 0;  // a wait's
    ScriptCommand command;
  };

  std::uint64_t seed = 0;
  bool web_clock = false;
  bool window = false;
  std::string ads, game_services, store;
  std::vector<double> steps;               // one per frame
  std::vector<std::vector<Event>> events;  // per frame, steps.size() + 1 entries
  std::vector<ClockAnswer> clock_answers;  // in the order they were given
  std::vector<WebReply> web_replies;       // in the order they reached the game
  std::string file_name;
};

// Throws std::runtime_error naming the file and line of what is wrong.
Recording parse_recording(const std::string& text, const std::string& file_name);
Recording load_recording(const std::filesystem::path& file);

// What a run was started with, besides its save: a recording's first lines.
struct RecordedSettings {
  std::uint64_t seed = 0;
  bool web_clock = false;
  bool window = false;
  std::string ads, game_services, store;
};

// Writes a recording as the session goes. The file is flushed at every frame, so a session
// that ends badly still leaves what it played.
class Recorder {
 public:
  // Throws std::runtime_error when the file cannot be written.
  Recorder(const std::filesystem::path& file, const RecordedSettings& settings);
  ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // The frame that commands written now belong to.
  long long frame() const { return frame_; }
  void next_frame();
  void line(const std::string& text);  // "@<frame> " + text
  void end();                          // the run is over: its last line
  // Ends the recording and says whether every line of it reached the file; when one did not,
  // `why` says so (a full disk, a file that refuses writes).
  bool finish(std::string& why);

 private:
  void check_written();
  std::filesystem::path file_;
  std::ofstream out_;
  int write_errno_ = 0;  // what the first failed write met
  long long frame_ = 0;
  bool ended_ = false;
};

// The run's exit code, or an error (exit 1, said on standard error) when the recording of the
// run could not be written whole. No recorder: the code as it is.
int finish_recording(Recorder* recorder, int exit_code);

// A front end whose every event, input, step and wait is written down before it reaches the loop.
std::unique_ptr<engine::Platform> record_platform(std::unique_ptr<engine::Platform> inner, Recorder& recorder);

// The device clock, with each answer written down.
class RecordingDeviceClock final : public game::DeviceClockSource {
 public:
  explicit RecordingDeviceClock(Recorder& recorder) : recorder_(recorder) {}
  game::Instant Now() override;
  int OffsetMinutes(game::Instant at) override;

 private:
  Recorder& recorder_;
};

// Web requests through `inner`, each reply written down in the frame it reaches the game.
std::shared_ptr<engine::WebRequests> record_web_requests(std::shared_ptr<engine::WebRequests> inner,
                                                         Recorder& recorder);

std::string format_number(double value);  // exact: reads back to the same double

}  // namespace app
