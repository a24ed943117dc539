#pragma once
// Sprites are SVG files under content/sprites. A sprite that holds still is rasterised at
// exactly the pixel size it is shown at and copied pixel for pixel. One whose size changes (a
// tween, a resized window) is drawn meanwhile from a texture rasterised at the next of a few
// fixed steps above its size (a quarter octave apart), so it is rasterised a handful of times,
// not every frame, and is never blurred by more than one step of downscaling. Textures unused
// for a while are dropped.
//
// A sprite that is missing or cannot be read (past the size limit of pictures, or a link out of
// the content folder) is logged once and drawn as a magenta placeholder by the caller, so a
// content mistake shows on screen instead of stopping the game.

#include <filesystem>
#include <map>
#include <string>

#include "platform/engine/math.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::desktop {

class SpriteCache {
 public:
  // Draws the sprites of a content folder (its sprites/ folder).
  SpriteCache(SDL_Renderer* renderer, std::filesystem::path content_root);
  ~SpriteCache();
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  struct Texture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    bool opaque = false;  // every pixel fully covered: may be drawn without blending
    bool flat = false;    // every pixel the same colour, `colour`: a plain rectangle
    Color colour{};
  };
  // The sprite rasterised for drawing at about `width` × `height` output pixels; null when the
  // sprite cannot be had.
  const Texture* get(const std::string& name, float width, float height);
  // The sprite's own size (its viewBox), for keeping its aspect; null when it cannot be had.
  const Vec2* natural_size(const std::string& name);

  // Call once a frame, after drawing.
  void end_frame();
  std::size_t texture_count() const;

 private:
  struct Entry {
    Texture texture;
    unsigned long long last_used = 0;
  };
  struct Sprite {
    bool usable = false;
    Vec2 size{};
    std::map<std::pair<int, int>, Entry> by_step;            // {step, 0}
    std::map<std::pair<int, int>, Entry> exact;              // {width, height}
    std::map<std::pair<int, int>, unsigned long long> seen;  // sizes asked for lately, and when
  };
  Sprite& sprite(const std::string& name);
  const Texture* rasterise(const std::string& name, Sprite& s, int w, int h,
                           std::map<std::pair<int, int>, Entry>& into);

  SDL_Renderer* renderer_;
  std::filesystem::path root_;  // the content folder
  std::filesystem::path dir_;
  std::map<std::string, Sprite> sprites_;
  unsigned long long frame_ = 0;
};

// Reads the size an SVG document declares (viewBox, else width and height); {0, 0} when it
// declares none.
Vec2 svg_declared_size(const std::string& document);
// The raster step for drawing a sprite of `natural` size at `wanted` output pixels, and the
// scale that step stands for.
int raster_step(Vec2 natural, float wanted_w, float wanted_h);
float raster_step_scale(int step);

}  // namespace engine::desktop
