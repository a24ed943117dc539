#pragma once
// The desktop front end: one portrait window that shows the world, feeds it the mouse, touch
// and keyboard, plays its sounds, and tells it when the player leaves and comes back.
//
// The logical screen is 1080×1920 (a phone held upright). The window may have any size: the
// screen is scaled to fit and the rest is letterboxed; sprites and text are rasterised at the
// size they are shown in, so a large or high-DPI window stays sharp.
//
// Nothing here names SDL: the game and its command line include this header only.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class World;
class Platform;
}  // namespace engine

namespace engine::desktop {

inline constexpr int kLogicalWidth = 1080;
inline constexpr int kLogicalHeight = 1920;

struct WindowSize {
  int width = 450;
  int height = 800;
  friend bool operator==(WindowSize, WindowSize) = default;
};

// "450x800" (an 'x' or '×' between two whole numbers). Returns nothing and sets `error` to a
// sentence for the player when the text is not a size a window can have.
std::optional<WindowSize> parse_window_size(std::string_view text, std::string* error = nullptr);

struct Options {
  // The window's size as asked for (--window-size): it wins over the remembered one and is not
  // remembered itself. Without it the window opens as it was last closed (placement_file), or
  // sized from the display the first time.
  std::optional<WindowSize> window;
  // Where the window's size, place and fullscreen are kept between starts; none: nowhere.
  std::optional<std::filesystem::path> placement_file;
  std::string title = "Idle Channel";
  // Sprites (content/sprites), sounds (content/audio) and content/materials.json; empty: the
  // world's asset database root.
  std::filesystem::path content_dir;
  // When set, the window's pixels are written to this PNG once `run_seconds` have passed, and
  // the game then quits as if the window had been closed.
  std::optional<std::filesystem::path> screenshot;
  // Quit after this many seconds of running (with or without a screenshot).
  std::optional<double> run_seconds;
  // Per-frame times, written when the window closes.
  std::optional<std::filesystem::path> frame_stats;
  // When set, each SIGUSR1 has the next frame drawn and written to shot-N.png in this folder
  // (N counting from 1), with a log line once it is there: a test driving the window takes its
  // picture of what a click or key did without guessing how long drawing takes. Every
  // screenshot's log line also names the object a press at the pointer would hit first ("the
  // room" when no interface is there), so that a script can tell which panel a picture shows.
  std::optional<std::filesystem::path> shots_on_signal;
};

// Opens the window as the frame loop's platform (see platform/engine/frame_driver.hpp): it feeds
// the world the mouse, touch and keyboard, draws and plays each frame, reports focus, hiding
// (minimised or unmapped) and the requests to quit (closing the window, Ctrl+Q, SIGINT,
// SIGTERM, the end of `run_seconds`); F11 and Alt+Enter switch fullscreen on and off. Returns
// null, having said why on standard error, when no window can be opened: also when the only
// video driver SDL finds draws nowhere (its off-screen or dummy one, which it falls back to
// without a display) unless SDL_VIDEODRIVER asked for it. Closing it (destroying the platform)
// stops the sound, writes the frame statistics and remembers the window's placement.
std::unique_ptr<Platform> open_window(World& world, const Options& options);

// Shows `message` in a message box of its own (no game window needed), for a start the game
// refuses before its window opens. Returns once the player closes it; false when no box could
// be shown (no display), and the caller's standard-error line is all there is.
bool show_error_box(const std::string& title, const std::string& message);

}  // namespace engine::desktop
