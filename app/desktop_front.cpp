#include "desktop_front.hpp"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "cli_checks.hpp"
#include "game_runtime.hpp"
#include "platform/desktop/desktop.hpp"

namespace app {

void add_desktop_options(CLI::App& cli, DesktopOptions& options) {
  cli.add_option("--window-size", options.window_size, "Window: its size in pixels, WIDTHxHEIGHT (default 450x800)")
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
}

int run_desktop(GameRuntime& runtime, const DesktopOptions& options) {
  engine::desktop::Options desktop;
  desktop.window = *engine::desktop::parse_window_size(options.window_size);
  if (!options.screenshot.empty()) desktop.screenshot = options.screenshot;
  if (options.after >= 0 && std::isfinite(options.after)) desktop.run_seconds = options.after;
  if (const char* stats = std::getenv("IDLE_CHANNEL_FRAME_STATS"); stats && *stats) desktop.frame_stats = stats;
  engine::desktop::Hooks hooks;
  hooks.fatal_error = [&runtime] { return runtime.load_error(); };
  const int code = engine::desktop::run(runtime.world(), desktop, hooks);
  // The window showed the notice while it was open; what the last commit on closing could not
  // write is said here, and the exit status says it too.
  for (const engine::WriteProblem* problem : {&runtime.save_store().write_problem(), &runtime.settings_store().write_problem()}) {
    if (*problem) {
      std::cerr << "error: progress is not being saved: " << problem->detail << '\n';
      return code == 0 ? 1 : code;
    }
  }
  return code;
}

}  // namespace app
