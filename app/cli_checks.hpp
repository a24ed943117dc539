#pragma once
// Checks for the command line's options. For the numeric ones: CLI11's own ranges compare with < and >, and
// every comparison with not-a-number is false, so "nan" would pass them and reach the game
// (a frame step of NaN asks the headless runner for an endless number of frames).

#include <CLI/CLI.hpp>
#include <array>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>

namespace app {

inline std::string Number(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

// A finite number from `lowest` to `highest`, both included; without `highest`, any finite
// number from `lowest` on.
inline CLI::Validator FiniteRange(double lowest, double highest = std::numeric_limits<double>::infinity()) {
  const std::string range =
      std::isinf(highest) ? "of at least " + Number(lowest) : "from " + Number(lowest) + " to " + Number(highest);
  return CLI::Validator(
      [lowest, highest, range](std::string& text) -> std::string {
        double value = 0;
        if (!CLI::detail::lexical_cast(text, value)) return "expected a number, not \"" + text + "\"";
        if (!std::isfinite(value)) return "expected a finite number, not " + text;
        if (value < lowest || value > highest) return "expected a number " + range + ", not " + text;
        return {};
      },
      std::isinf(highest) ? "finite, at least " + Number(lowest)
                          : "finite, " + Number(lowest) + " to " + Number(highest));
}

// A folder or file named by a non-empty path: an empty one would quietly mean the current folder.
inline CLI::Validator NonEmptyPath() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        return text.empty() ? "expected a folder, not an empty path (give \".\" for the current folder)" : "";
      },
      "PATH");
}

// The options that mean something to one front end only. Given to the other they are refused (a
// usage error naming the option) rather than ignored: a window told --seconds would run on and
// on, and a headless run told --window-size would show nothing.
inline constexpr std::array kHeadlessOnlyOptions{"--seconds", "--until-log", "--script",
                                                 "--step",    "--trace",     "--trace-every"};
inline constexpr std::array kWindowOnlyOptions{"--window-size", "--screenshot", "--after"};
// The runs without a window, which every window-only option is refused with.
inline constexpr std::array kWindowlessModes{"--headless", "--replay"};

inline constexpr const char* kFrontEndOptionsHelp =
    "Options marked Headless: need --headless; those marked Window: are refused with --headless or --replay\n"
    "(either is a usage error, exit code 2).";

// After every option is added: ties each front end's options to it. An option this build lacks
// (a build without a window has no window options) is passed over.
inline void separate_front_end_options(CLI::App& cli) {
  CLI::Option* headless = cli.get_option_no_throw("--headless");
  for (const char* name : kHeadlessOnlyOptions)
    if (CLI::Option* option = cli.get_option_no_throw(name)) option->needs(headless);
  for (const char* name : kWindowOnlyOptions) {
    CLI::Option* option = cli.get_option_no_throw(name);
    if (!option) continue;
    for (const char* mode : kWindowlessModes)
      if (CLI::Option* windowless = cli.get_option_no_throw(mode)) option->excludes(windowless);
  }
}

}  // namespace app
