#pragma once
// The desktop renderer drawing into memory at the window's default size (450×800): no window,
// no display. Tests lay out, measure and draw the real scenes with it, as the window would.

#include <SDL.h>

#include <memory>

#include "platform/desktop/desktop.hpp"
#include "platform/desktop/scene_renderer.hpp"

namespace test {

struct OffscreenRenderer {
  static constexpr engine::desktop::WindowSize kSize{};
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kSize.width, kSize.height, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  std::unique_ptr<engine::desktop::SceneRenderer> scene =
      renderer ? std::make_unique<engine::desktop::SceneRenderer>(renderer, IC_CONTENT_DIR) : nullptr;
  const engine::desktop::View view = engine::desktop::View::fit(kSize.width, kSize.height, kSize.width, kSize.height);

  OffscreenRenderer() = default;
  OffscreenRenderer(const OffscreenRenderer&) = delete;
  OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;
  ~OffscreenRenderer() {
    scene.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
};

}  // namespace test
