#pragma once
// Timed input for headless runs. One command a line, after the time (in seconds of the run's
// clock) at which it happens; '#' starts a comment:
//
//   1.0  down 540 1300      pointer down at a point
//   6.0  up                 pointer up (where it is)
//   6.5  move 300 900       pointer moves (held or not)
//   8.0  click Canvas/Hud/ExchangeButton   press and release on an object's centre
//   9.0  key escape         a key pressed for one frame (escape, back, home, menu, enter,
//                           backspace, tab, shift-tab, space, left, right)
//   9.5  hold space         a key held from now on (Space held is a finger on the room) ...
//   12   let-go space       ... until now
//   10   pause              application paused (no frames until resume; the clock runs)
//   70   resume
//   75   unfocus / focus
//   80   quit
//
// Instead of a time, a command may carry a frame number, "@120 down 540 1300": it happens just
// before the run's 121st frame (frames count from 0), whatever the step. Recorded sessions are
// written this way (see recording.hpp), with these commands for what a window's input holds:
//
//   @130 hold escape        a key stays held from this frame on (after its "key" frame)
//   @140 let-go escape      ... until this one
//   @150 text "ab\"c"       text typed in this frame (quoted, with \\ \" \n \t and \xHH escapes)

#include <filesystem>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/input.hpp"
#include "platform/engine/math.hpp"

namespace app {

struct ScriptCommand {
  enum class Kind { down, up, move, click, key, pause, resume, focus, unfocus, quit, hold, let_go, text };
  double time = 0;
  long long frame = -1;  // a frame-numbered command's frame; -1 for a timed one
  Kind kind = Kind::down;
  engine::Vec2 point{};
  bool has_point = false;
  std::string path;  // click: the object; text: what was typed
  engine::Key key = engine::Key::escape;
  int line = 0;
};

// Throws std::runtime_error naming the file and line of a malformed command. Timed commands are
// in time order, frame-numbered ones in frame order, each kind in the order written for a tie.
std::vector<ScriptCommand> parse_script(const std::string& text, const std::string& file_name);
// One line (comment already removed) that is not blank; `where` is "file:line" for errors.
ScriptCommand parse_script_line(const std::string& line, int number, const std::string& where);

// The key's name in scripts ("escape"), and back.
const char* key_name(engine::Key key);
std::optional<engine::Key> key_named(const std::string& name);

// A quoted text with \\ \" \n \r \t \xHH escapes, as "text" and recordings write it; reading
// takes it from the front of `in` (after blanks) or throws std::runtime_error.
std::string quote_text(const std::string& text);
std::string read_quoted(std::istream& in);
std::vector<ScriptCommand> load_script(const std::filesystem::path& file);

}  // namespace app
