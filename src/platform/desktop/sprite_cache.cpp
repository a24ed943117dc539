#include "platform/desktop/sprite_cache.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/content/content_error.hpp"
#include "platform/content/content_file.hpp"
#include "platform/services/log.hpp"

namespace engine::desktop {
namespace {

// Limits both sides of a texture: get() makes an exact one only within it, and shrinks a stepped
// one to fit it.
constexpr int kMaxTextureSide = 4096;
// Rasterising again costs a few milliseconds; keeping a texture costs memory. A texture not
// drawn for ten seconds at 60 frames a second is worth dropping.
constexpr unsigned long long kUnusedFrames = 600;
// Neighbouring steps differ by a factor of 2^(1/4), about 1.19, so a stepped texture is at most
// about 19% too large along the side that set the step.
constexpr float kStepsPerOctave = 4;

// The value of attribute `name` inside `tag`, or empty.
std::string attribute(const std::string& tag, const std::string& name) {
  for (std::size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
    // Whole attribute names only: "width" must not match "stroke-width".
    if (at > 0 && !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
    std::size_t i = at + name.size();
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    // A longer name that merely starts with this one has no equals sign here, so it is passed over
    // and the search goes on.
    if (i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
    // The value ends at the same kind of quote that opened it, so the other kind may occur inside.
    const char quote = tag[i];
    const std::size_t end = tag.find(quote, i + 1);
    if (end == std::string::npos) return {};
    return tag.substr(i + 1, end - i - 1);
  }
  return {};
}

// Reads the number at the front and ignores what follows: "24px" gives 24. Text without a number,
// an infinity or a NaN gives 0, which svg_declared_size() takes as no size.
float leading_number(const std::string& text) {
  char* end = nullptr;
  const float v = std::strtof(text.c_str(), &end);
  return end == text.c_str() || !std::isfinite(v) ? 0.0f : v;
}

struct Coverage {
  bool opaque = false;
  bool flat = false;
  Color colour{};
};

// Room backgrounds cover the screen without a single see-through pixel; drawing them without
// blending halves their cost on a software rasteriser. A sprite of one colour all over (a
// panel's dimmer) is a plain rectangle, cheaper still.
Coverage coverage(SDL_Surface* surface) {
  Coverage c;
  // The scan below reads pixels as 32-bit values, so any other format is judged by its alpha mask
  // alone and is not reported as flat.
  if (surface->format->BytesPerPixel != 4 || surface->w <= 0 || surface->h <= 0) {
    c.opaque = !surface->format->Amask;
    return c;
  }
  // A failed lock leaves both flags false, the answer that claims nothing about the pixels.
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return c;
  const Uint32 amask = surface->format->Amask;
  const Uint32 first = *static_cast<const Uint32*>(surface->pixels);
  bool opaque = true, flat = true;
  // Stops once both properties are disproved. Rows are stepped by the pitch, since a row may be
  // padded beyond its pixels.
  for (int y = 0; (opaque || flat) && y < surface->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      if (amask && (row[x] & amask) != amask) opaque = false;
      if (row[x] != first) flat = false;
      if (!opaque && !flat) break;
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  c.opaque = opaque;
  c.flat = flat;
  if (flat) {
    Uint8 r = 0, g = 0, b = 0, a = 255;
    SDL_GetRGBA(first, surface->format, &r, &g, &b, &a);
    c.colour = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  return c;
}

}  // namespace

Vec2 svg_declared_size(const std::string& document) {
  const std::size_t open = document.find("<svg");
  if (open == std::string::npos) return {};
  const std::size_t close = document.find('>', open);
  const std::string tag = document.substr(open, close == std::string::npos ? std::string::npos : close - open);
  // Both "0 0 24 48" and "0,0,24,48" give {24, 48}, as commas become spaces before the numbers are
  // read. A malformed or non-positive viewBox falls through to width and height.
  if (const std::string box = attribute(tag, "viewBox"); !box.empty()) {
    std::string spaced = box;
    std::replace(spaced.begin(), spaced.end(), ',', ' ');
    std::istringstream in(spaced);
    float x = 0, y = 0, w = 0, h = 0;
    if (in >> x >> y >> w >> h && w > 0 && h > 0 && std::isfinite(w) && std::isfinite(h)) return {w, h};
  }
  const float w = leading_number(attribute(tag, "width")), h = leading_number(attribute(tag, "height"));
  if (w > 0 && h > 0) return {w, h};
  return {};
}

// Rounds up to the next step, so the texture covers both wanted sides. A 100 × 100 sprite wanted
// at 150 × 120 has scale 1.5; log2(1.5) × 4 is 2.34, so the step is 3, which raster_step_scale()
// turns back into about 1.68.
int raster_step(Vec2 natural, float wanted_w, float wanted_h) {
  if (natural.x <= 0 || natural.y <= 0) return 0;
  // The floor of 0.001 keeps a wanted size of zero away from log2(0), whose infinity cannot be
  // converted to int.
  const float scale = std::max({wanted_w / natural.x, wanted_h / natural.y, 1e-3f});
  // The small subtraction keeps rounding noise from pushing an exact step up by one: scale 2 stays
  // at step 4.
  return static_cast<int>(std::ceil(std::log2(scale) * kStepsPerOctave - 1e-4f));
}

float raster_step_scale(int step) { return std::exp2(static_cast<float>(step) / kStepsPerOctave); }

SpriteCache::SpriteCache(SDL_Renderer* renderer, std::filesystem::path content_root)
    : renderer_(renderer), root_(std::move(content_root)), dir_(root_ / "sprites") {}

// The renderer must still exist here, since destroying an SDL renderer frees its textures with it.
SpriteCache::~SpriteCache() {
  for (auto& [name, s] : sprites_) {
    for (auto& [step, e] : s.by_step) SDL_DestroyTexture(e.texture.texture);
    for (auto& [size, e] : s.exact) SDL_DestroyTexture(e.texture.texture);
  }
}

SpriteCache::Sprite& SpriteCache::sprite(const std::string& name) {
  auto it = sprites_.find(name);
  if (it != sprites_.end()) return it->second;
  Sprite& s = sprites_[name];
  const std::filesystem::path file = dir_ / (name + ".svg");
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    log::warning("sprite \"" + name + "\" is missing (no " + file.string() + "); a placeholder is drawn instead");
    return s;
  }
  std::string text;
  try {
    require_inside_content(root_, file);
    text = read_content_bytes(file, ContentFileKind::picture);
  } catch (const ContentError& e) {
    log::warning("sprite \"" + name + "\" cannot be read: " + e.what() + "; a placeholder is drawn instead");
    return s;
  }
  s.size = svg_declared_size(text);
  if (s.size.x <= 0 || s.size.y <= 0) {
    log::warning("sprite \"" + name + "\" declares no size (viewBox or width/height) in " + file.string() +
                 "; a placeholder is drawn instead");
    return s;
  }
  s.usable = true;
  return s;
}

const Vec2* SpriteCache::natural_size(const std::string& name) {
  Sprite& s = sprite(name);
  return s.usable ? &s.size : nullptr;
}

// Callers come here only after a lookup has missed; a texture already stored under {w, h} would be
// overwritten without being destroyed.
const SpriteCache::Texture* SpriteCache::rasterise(const std::string& name, Sprite& s, int w, int h,
                                                   std::map<std::pair<int, int>, Entry>& into) {
  const std::string file = (dir_ / (name + ".svg")).string();
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
  if (rw) SDL_RWclose(rw);
  SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
  if (!texture) {
    log::warning("sprite \"" + name + "\" cannot be drawn (" + file + "): " + SDL_GetError() +
                 "; a placeholder is drawn instead");
    if (surface) SDL_FreeSurface(surface);
    // One failure rules the sprite out at every size, so get() neither retries nor logs it each
    // frame.
    s.usable = false;
    return nullptr;
  }
  Entry e;
  // The pixels and the size have to be read before the surface is freed.
  const Coverage covered = coverage(surface);
  e.texture = {texture, surface->w, surface->h, covered.opaque, covered.flat, covered.colour};
  e.last_used = frame_;
  SDL_FreeSurface(surface);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return &into.insert_or_assign({w, h}, e).first->second.texture;
}

const SpriteCache::Texture* SpriteCache::get(const std::string& name, float width, float height) {
  Sprite& s = sprite(name);
  if (!s.usable) return nullptr;
  const int exact_w = static_cast<int>(std::lround(width)), exact_h = static_cast<int>(std::lround(height));
  const std::pair<int, int> exact{exact_w, exact_h};
  if (auto it = s.exact.find(exact); it != s.exact.end()) {
    it->second.last_used = frame_;
    return &it->second.texture;
  }
  // A sprite shown at the same size two frames running is holding still: it is worth a
  // texture of exactly that size, drawn pixel for pixel with no resampling at all. So is one
  // shown for the first time: most sprites never change size.
  const bool fits = exact_w > 0 && exact_h > 0 && exact_w <= kMaxTextureSide && exact_h <= kMaxTextureSide;
  const bool first = s.exact.empty() && s.by_step.empty();
  // Asked for in frame 7 and again in frame 8, a size passes because 7 + 1 == 8. The stamp is
  // renewed only after this test, which needs the previous one.
  const bool still = fits && (first || (s.seen.count(exact) && s.seen[exact] + 1 == frame_));
  s.seen[exact] = frame_;
  if (still) return rasterise(name, s, exact_w, exact_h, s.exact);

  const int step = raster_step(s.size, width, height);
  if (auto it = s.by_step.find({step, 0}); it != s.by_step.end()) {
    it->second.last_used = frame_;
    return &it->second.texture;
  }
  const float scale = raster_step_scale(step);
  // Shrinks both sides by the same factor when either passes the limit, keeping the aspect: 1080 ×
  // 1920 at step 5 would be about 2569 × 4567 and becomes about 2304 × 4096.
  const float fit =
      std::min(1.0f, std::min(kMaxTextureSide / (s.size.x * scale), kMaxTextureSide / (s.size.y * scale)));
  const int w = std::max(1, static_cast<int>(std::ceil(s.size.x * scale * fit)));
  const int h = std::max(1, static_cast<int>(std::ceil(s.size.y * scale * fit)));
  // The height is at least 1, so the temporary {w, h} key cannot collide with a {step, 0} key.
  // Re-keying the node leaves the texture entry where it is in memory.
  const Texture* t = rasterise(name, s, w, h, s.by_step);
  if (!t) return nullptr;
  // Keyed by the step, not the pixel size.
  auto node = s.by_step.extract({w, h});
  node.key() = {step, 0};
  return &s.by_step.insert(std::move(node)).position->second.texture;
}

void SpriteCache::end_frame() {
  ++frame_;
  // Sweeping every 60 frames means a texture goes 600 to 659 frames after its last use: one last
  // drawn in frame 61 survives the sweep at 660 and goes at 720.
  if (frame_ % 60 != 0) return;
  auto unused = [this](auto& kv) {
    if (frame_ - kv.second.last_used < kUnusedFrames) return false;
    SDL_DestroyTexture(kv.second.texture.texture);
    return true;
  };
  for (auto& [name, s] : sprites_) {
    std::erase_if(s.by_step, unused);
    std::erase_if(s.exact, unused);
    // Only a stamp from the frame just before can make a size count as still, so older ones are
    // useless.
    std::erase_if(s.seen, [this](auto& kv) { return frame_ - kv.second > 2; });
  }
}

std::size_t SpriteCache::texture_count() const {
  std::size_t n = 0;
  for (auto& [name, s] : sprites_) n += s.by_step.size() + s.exact.size();
  return n;
}

}  // namespace engine::desktop
