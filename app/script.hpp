#pragma once
// Timed input for headless runs. One command a line, after the time (in seconds of the run's
// clock) at which it happens; '#' starts a comment:
//
//   1.0  down 540 1300      pointer down at a point
//   6.0  up                 pointer up (where it is)
//   6.5  move 300 900       pointer moves (held or not)
//   8.0  click Canvas/Hud/ExchangeButton   press and release on an object's centre
//   9.0  key escape         a key pressed for one frame
//   10   pause              application paused (no frames until resume; the clock runs)
//   70   resume
//   75   unfocus / focus
//   80   quit

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/input.hpp"
#include "platform/engine/math.hpp"

namespace app {

struct ScriptCommand {
  enum class Kind { down, up, move, click, key, pause, resume, focus, unfocus, quit };
  double time = 0;
  Kind kind = Kind::down;
  engine::Vec2 point{};
  bool has_point = false;
  std::string path;
  engine::Key key = engine::Key::escape;
  int line = 0;
};

// Throws std::runtime_error naming the file and line of a malformed command.
std::vector<ScriptCommand> parse_script(const std::string& text, const std::string& file_name);
std::vector<ScriptCommand> load_script(const std::filesystem::path& file);

}  // namespace app
