#pragma once
// The no-window runner: boot, then the stored map, at a fixed frame step with scripted input.
// Real time advances by the same step as game time, so one script on one save always gives the
// same result.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "game_runtime.hpp"

namespace app {

class Recorder;

struct HeadlessOptions {
  double seconds = 10;
  // Instead of `seconds`: play until a log line containing one of these is written, however
  // much simulated time that takes (for a run that waits on a real web reply).
  std::vector<std::string> until_log;
  float step = 1.0f / 60.0f;
  std::optional<std::filesystem::path> script;
  Recorder* recorder = nullptr;  // writes the run down (--record)
  // A CSV of the economy every trace_every seconds (see balance_trace.hpp).
  std::optional<std::filesystem::path> trace;
  double trace_every = 5;
};

// Returns the process exit code; the balances and the log path go to `out`.
int run_headless(GameRuntime& runtime, const HeadlessOptions& options, std::ostream& out);

// What a run ends with: a line per balance ("Likes 12"), the scene and the log file.
void print_run_summary(GameRuntime& runtime, std::ostream& out);

}  // namespace app
