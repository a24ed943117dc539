#include "platform/desktop/window_placement.hpp"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace engine::desktop {
namespace {

// How much of a window must be on a display to count as on it: enough of its top to grab it by.
constexpr int kGrabbable = 64;

int overlap(int a, int a_len, int b, int b_len) { return std::min(a + a_len, b + b_len) - std::max(a, b); }

bool reachable(const Area& window, const Area& display) {
  return overlap(window.x, window.w, display.x, display.w) >= std::min(kGrabbable, window.w) &&
         overlap(window.y, window.h, display.y, display.h) >= std::min(kGrabbable, window.h) &&
         window.y >= display.y - kGrabbable / 2;
}

Area centred(int w, int h, const Area& on) { return {on.x + (on.w - w) / 2, on.y + (on.h - h) / 2, w, h}; }

}  // namespace

Area first_window(Area usable) {
  // Whole multiples of 9×16, so that the shape is exact and nothing is letterboxed.
  const int by_height = usable.h * 9 / 10 / 16;
  const int by_width = usable.w * 9 / 10 / 9;
  const int units = std::max(std::min(by_height, by_width), (kSmallestSide + 8) / 9);
  return centred(units * 9, units * 16, usable);
}

WindowPlacement restore_placement(const std::optional<WindowPlacement>& remembered, const std::vector<Area>& usable) {
  const Area primary = usable.empty() ? Area{0, 0, kLogicalWidth / 2, kLogicalHeight / 2} : usable.front();
  if (!remembered) return {first_window(primary), false};
  WindowPlacement placement = *remembered;
  Area& w = placement.window;
  const bool fits_somewhere = std::any_of(usable.begin(), usable.end(), [&](const Area& d) {
    return w.w <= std::max(d.w, kSmallestSide) && w.h <= std::max(d.h, kSmallestSide);
  });
  if (w.w < kSmallestSide || w.h < kSmallestSide || w.w > kLargestSide || w.h > kLargestSide || !fits_somewhere) {
    const Area first = first_window(primary);
    w.w = first.w;
    w.h = first.h;
  }
  if (std::none_of(usable.begin(), usable.end(), [&](const Area& d) { return reachable(w, d); }))
    w = centred(w.w, w.h, primary);
  return placement;
}

std::optional<WindowPlacement> read_placement(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return std::nullopt;
  std::map<std::string, long> values;
  for (std::string line; std::getline(in, line);) {
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::istringstream number(line.substr(eq + 1));
    long value = 0;
    if (number >> value) values[line.substr(0, eq)] = value;
  }
  for (const char* key : {"x", "y", "width", "height", "fullscreen"})
    if (!values.count(key) || values[key] < -100000 || values[key] > 100000) return std::nullopt;
  WindowPlacement p;
  p.window = {static_cast<int>(values["x"]), static_cast<int>(values["y"]), static_cast<int>(values["width"]),
              static_cast<int>(values["height"])};
  p.fullscreen = values["fullscreen"] != 0;
  return p;
}

bool write_placement(const std::filesystem::path& file, const WindowPlacement& placement) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  const std::filesystem::path partial = file.string() + ".partial";
  {
    std::ofstream out(partial, std::ios::trunc);
    out << "# The game window's size and place when it was last closed; delete it for the first window again.\n"
        << "x=" << placement.window.x << "\ny=" << placement.window.y << "\nwidth=" << placement.window.w
        << "\nheight=" << placement.window.h << "\nfullscreen=" << (placement.fullscreen ? 1 : 0) << '\n';
    if (!out.flush()) return false;
  }
  std::filesystem::rename(partial, file, ec);
  return !ec;
}

}  // namespace engine::desktop
