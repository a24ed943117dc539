#include "desktop_front.hpp"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "cli_checks.hpp"
#include "exit_codes.hpp"
#include "game_runtime.hpp"
#include "platform/desktop/desktop.hpp"
#include "platform/engine/frame_driver.hpp"
#include "recording.hpp"

namespace app {

void add_desktop_options(CLI::App& cli, DesktopOptions& options) {
  cli.add_option("--window-size", options.window_size,
                 "Window: its size in pixels, WIDTHxHEIGHT, for this start only (default: as it was last closed; "
                 "the first time, nine tenths of the screen's height); F11 or Alt+Enter switches fullscreen")
      ->check(CLI::Validator(
          [](std::string& text) {
            std::string why;
            return engine::desktop::parse_window_size(text, &why) ? std::string{} : why;
          },
          "WxH", "window size"));
  auto* screenshot = cli.add_option("--screenshot", options.screenshot,
                                    "Window: write a PNG of the window after --after seconds, then quit");
  auto* after = cli.add_option("--after", options.after,
                               "Window: seconds to run before the screenshot (or, alone, before quitting)")
                    ->check(FiniteRange(0, 24.0 * 3600));
  screenshot->needs(after);
  cli.footer(cli.get_footer() +
             "\n\nKeys in the window:\n"
             "  Space (held)     a finger held on the room\n"
             "  Tab, Shift+Tab   a ring to the next (previous) button; Enter or Space presses it\n"
             "  Enter            with no ring, the panel's main button (Next, Claim)\n"
             "  Escape           back: closes the panel or dialog on top\n"
             "  F11, Alt+Enter   fullscreen on and off\n"
             "  Ctrl+Q           quit");
}

int run_desktop(GameRuntime& runtime, const DesktopOptions& options) {
  engine::desktop::Options desktop;
  if (!options.window_size.empty()) desktop.window = *engine::desktop::parse_window_size(options.window_size);
  if (!options.placement_file.empty()) desktop.placement_file = options.placement_file;
  if (!options.screenshot.empty()) desktop.screenshot = options.screenshot;
  if (options.after >= 0 && std::isfinite(options.after)) desktop.run_seconds = options.after;
  if (const char* stats = std::getenv("IDLE_CHANNEL_FRAME_STATS"); stats && *stats) desktop.frame_stats = stats;
  if (const char* shots = std::getenv("IDLE_CHANNEL_SHOTS"); shots && *shots) desktop.shots_on_signal = shots;
  std::unique_ptr<engine::Platform> window = engine::desktop::open_window(runtime.world(), desktop);
  if (!window) return exit_code::kNoWindow;
  if (options.recorder) window = record_platform(std::move(window), *options.recorder);
  engine::FrameLoopOptions loop;
  loop.fatal_error = [&runtime] { return runtime.load_error(); };
  // The window shows a notice while progress cannot be written and plays on; only what the
  // last commit on closing could not write fails the run.
  return engine::run_frames(runtime.world(), *window, loop);
}

}  // namespace app
