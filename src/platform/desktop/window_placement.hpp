#pragma once
// Where the window opens and how large: the first time from the display's usable area (the
// screen less its panels), afterwards as the player left it. What is remembered is this
// machine's, not the player's game: it lives in a small file of its own beside the log rather
// than in the settings store, so that an exported save carried to another computer does not bring
// a window sized for a different screen, and a lost file costs nothing but the size.
//
// No SDL here: the front end hands in the displays' areas.

#include <filesystem>
#include <optional>
#include <vector>

#include "platform/desktop/desktop.hpp"

namespace engine::desktop {

// The smallest and largest side a window may have, in window units: asked for on the command
// line, remembered in the placement file or dragged by the player.
inline constexpr int kSmallestSide = 120;
inline constexpr int kLargestSide = 8192;

struct Area {
  int x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(Area, Area) = default;
};

// The window when it is not fullscreen (its inside, in window units, as SDL places it), and
// whether it was fullscreen.
struct WindowPlacement {
  Area window;
  bool fullscreen = false;
  friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

// The largest 9:16 window that fits the usable area with a tenth of its height to spare for the
// window manager's title bar and frame, centred in it.
Area first_window(Area usable);

// `remembered` as it may be put back on the displays there are now: a size larger than every
// display shrinks to the first window's, and a window no longer on any display (a screen since
// unplugged) comes back centred on the first one. Returns the first window when there is nothing
// to remember.
WindowPlacement restore_placement(const std::optional<WindowPlacement>& remembered, const std::vector<Area>& usable);

// The file, one "key=value" a line. Nothing when it is missing or not one the game wrote.
std::optional<WindowPlacement> read_placement(const std::filesystem::path& file);
// Written beside and moved into place; false when it could not be written.
bool write_placement(const std::filesystem::path& file, const WindowPlacement& placement);

}  // namespace engine::desktop
