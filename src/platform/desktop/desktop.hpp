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
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class World;
}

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
  WindowSize window;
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
};

struct Hooks {
  // Polled after every frame: a non-empty message stops the game (exit code 1), e.g. a scene
  // whose content turned out to be broken.
  std::function<std::string()> fatal_error;
};

// Opens the window and runs frames until the player closes it (or SIGINT/SIGTERM, or the game
// quits). Returns the process exit code: 0 after a clean quit, 1 when no window could be opened
// or the game stopped on an error.
int run(World& world, const Options& options, const Hooks& hooks = {});

}  // namespace engine::desktop
