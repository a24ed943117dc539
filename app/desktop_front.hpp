#pragma once
// The window's part of the command line: its options and the call that opens the window.

#include <filesystem>
#include <string>

namespace CLI {
class App;
}

namespace app {

class GameRuntime;
class Recorder;

struct DesktopOptions {
  std::string window_size;               // empty: as last closed, or sized from the display the first time
  std::filesystem::path placement_file;  // where the window's size and place are kept
  std::string screenshot;                // empty: none
  double after = -1;                     // seconds; negative: run until closed
  Recorder* recorder = nullptr;          // writes the session down (--record)
};

// --window-size WxH, --screenshot FILE, --after SECONDS.
void add_desktop_options(CLI::App& cli, DesktopOptions& options);

// Opens the window and plays until it is closed. Returns the process exit code (kNoWindow when
// no window can be opened). The
// environment variable IDLE_CHANNEL_FRAME_STATS names a file for per-frame timings, and
// IDLE_CHANNEL_SHOTS a folder for the pictures a test asks for with SIGUSR1.
int run_desktop(GameRuntime& runtime, const DesktopOptions& options);

}  // namespace app
