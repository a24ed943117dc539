#include "platform/desktop/view.hpp"

#include <SDL.h>

namespace engine::desktop {

View current_view(SDL_Window* window, SDL_Renderer* renderer) {
  int ow = 0, oh = 0, ww = 0, wh = 0;
  SDL_GetRendererOutputSize(renderer, &ow, &oh);
  SDL_GetWindowSize(window, &ww, &wh);
  return View::fit(ow, oh, ww, wh);
}

}  // namespace engine::desktop
