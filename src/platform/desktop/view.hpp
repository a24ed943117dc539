#pragma once
// Where the logical screen sits in the window: the largest 9:16 area that fits, centred, in
// output pixels (which on a high-DPI display are more than the window's units).

#include <algorithm>

#include "platform/desktop/desktop.hpp"
#include "platform/engine/math.hpp"

struct SDL_Renderer;
struct SDL_Window;

namespace engine::desktop {

struct View {
  float scale = 1;  // output pixels per logical pixel
  float offset_x = 0, offset_y = 0;
  int output_w = kLogicalWidth, output_h = kLogicalHeight;
  // Output pixels per window unit (2 on a typical high-DPI display).
  float pixels_per_unit_x = 1, pixels_per_unit_y = 1;

  static View fit(int output_w, int output_h, int window_w, int window_h) {
    View v;
    v.output_w = std::max(output_w, 1);
    v.output_h = std::max(output_h, 1);
    v.scale = std::min(static_cast<float>(v.output_w) / kLogicalWidth, static_cast<float>(v.output_h) / kLogicalHeight);
    v.offset_x = (static_cast<float>(v.output_w) - kLogicalWidth * v.scale) / 2;
    v.offset_y = (static_cast<float>(v.output_h) - kLogicalHeight * v.scale) / 2;
    v.pixels_per_unit_x = window_w > 0 ? static_cast<float>(v.output_w) / static_cast<float>(window_w) : 1;
    v.pixels_per_unit_y = window_h > 0 ? static_cast<float>(v.output_h) / static_cast<float>(window_h) : 1;
    return v;
  }

  Rect to_output(Rect r) const { return {offset_x + r.x * scale, offset_y + r.y * scale, r.w * scale, r.h * scale}; }
  Rect screen() const { return to_output({0, 0, kLogicalWidth, kLogicalHeight}); }

  // A point in window units (mouse events) to logical pixels. Points on the letterbox map
  // outside 0..1080 × 0..1920, where nothing can be hit.
  Vec2 window_to_logical(float wx, float wy) const {
    return {(wx * pixels_per_unit_x - offset_x) / scale, (wy * pixels_per_unit_y - offset_y) / scale};
  }
  // A touch point given as 0..1 of the window.
  Vec2 normalized_to_logical(float nx, float ny) const {
    return {(nx * static_cast<float>(output_w) - offset_x) / scale,
            (ny * static_cast<float>(output_h) - offset_y) / scale};
  }
};

// The view of `window` as it is now: its renderer's output size and the window's size in units.
View current_view(SDL_Window* window, SDL_Renderer* renderer);

}  // namespace engine::desktop
