#pragma once
// Checks for the command line's options. For the numeric ones: CLI11's own ranges compare with < and >, and
// every comparison with not-a-number is false, so "nan" would pass them and reach the game
// (a frame step of NaN asks the headless runner for an endless number of frames).

#include <CLI/CLI.hpp>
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

}  // namespace app
