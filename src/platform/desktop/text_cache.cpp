/*
 * Renders strings through SDL_ttf and caches the textures, the open fonts and the fitted sizes.
 * get(), measure() and line_height() take their font from font(), which opens one per pixel size
 * and weight on demand; fitted_size() searches by calling measure() repeatedly. Entries are
 * stamped with frame_ when used, and end_frame(), meant to run once a frame, advances it and drops
 * the stale ones. When SDL_ttf or a font cannot be had, get() returns null, measure() an empty
 * extent and line_height() the pixel size itself.
 */
#include "platform/desktop/text_cache.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "platform/services/log.hpp"

namespace engine::desktop {
namespace {

// A counter that changes every frame leaves one stale texture a frame behind it; a second is
// plenty of time for a text that is still shown to be drawn again.
constexpr unsigned long long kUnusedTextFrames = 60;
// Ten times longer than a texture is kept, since a font that is needed again has to be opened from
// its file.
constexpr unsigned long long kUnusedFontFrames = 600;
constexpr int kMaxPixelSize = 1000;

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, std::filesystem::path regular_font, std::filesystem::path bold_font)
    : renderer_(renderer), regular_(std::move(regular_font)), bold_(std::move(bold_font)) {
  // Failure is not fatal: ready_ stays false, font() then returns null, and the destructor skips
  // the TTF_Quit() that would have no matching init.
  if (TTF_Init() != 0) {
    log::error(std::string("text cannot be drawn: ") + TTF_GetError());
    return;
  }
  ready_ = true;
}

TextCache::~TextCache() {
  for (auto& [key, e] : texts_) SDL_DestroyTexture(e.texture.texture);
  // Fonts have to be closed before TTF_Quit() shuts the library down.
  for (auto& [key, f] : fonts_)
    if (f.font) TTF_CloseFont(f.font);
  if (ready_) TTF_Quit();
}

TTF_Font* TextCache::font(int pixel_size, bool bold) {
  if (!ready_) return nullptr;
  // Clamped before the lookup, so sizes 1200 and 1000 share one font.
  pixel_size = std::clamp(pixel_size, 1, kMaxPixelSize);
  auto& entry = fonts_[{pixel_size, bold}];
  entry.last_used = frame_;
  if (entry.font) return entry.font;
  const auto& file = bold ? bold_ : regular_;
  entry.font = TTF_OpenFont(file.string().c_str(), pixel_size);
  if (!entry.font) {
    // One flag serves both weights and all sizes, so only the first failure is logged although
    // later calls try again.
    if (!failed_logged_)
      log::error("the font " + file.string() + " cannot be opened (" + TTF_GetError() + "); texts are not drawn");
    failed_logged_ = true;
    // No entry with a null font may stay behind: end_frame() closes the font of each entry it
    // drops.
    fonts_.erase({pixel_size, bold});
    return nullptr;
  }
  TTF_SetFontHinting(entry.font, TTF_HINTING_LIGHT);
  return entry.font;
}

int TextCache::line_height(int pixel_size, bool bold) {
  TTF_Font* f = font(pixel_size, bold);
  return f ? TTF_FontLineSkip(f) : pixel_size;
}

TextExtent TextCache::measure(const std::string& text, int pixel_size, bool bold) {
  TTF_Font* f = font(pixel_size, bold);
  if (!f) return {};
  TextExtent extent;
  int lines = 0;
  // Counts line breaks, not lines, because the last pass leaves before the increment. With a line
  // skip of 24 and a font height of 22, "a\nb\nc" has two breaks and measures 2 × 24 + 22 = 70
  // high; an empty text is still one font height.
  for (std::size_t begin = 0;; ++lines) {
    const std::size_t end = text.find('\n', begin);
    const std::string line = text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    int w = 0, h = 0;
    if (!line.empty() && TTF_SizeUTF8(f, line.c_str(), &w, &h) == 0)
      extent.width = std::max(extent.width, static_cast<float>(w));
    if (end == std::string::npos) break;
    begin = end + 1;
  }
  // The way the wrapped renderer stacks them: a line skip between lines, one font height for the last.
  extent.height = static_cast<float>(lines * TTF_FontLineSkip(f) + TTF_FontHeight(f));
  return extent;
}

int TextCache::fitted_size(const std::string& text, int pixel_size, int min_pixel_size, bool bold, int box_width,
                           int box_height) {
  // The search may measure the text at several sizes, so every input that affects the answer is in
  // the key.
  FitKey key{text, pixel_size, min_pixel_size, bold, box_width, box_height};
  if (auto it = fits_.find(key); it != fits_.end()) {
    it->second.last_used = frame_;
    return it->second.pixel_size;
  }
  const int size = fit_pixel_size(pixel_size, min_pixel_size, static_cast<float>(box_width),
                                  static_cast<float>(box_height), [&](int px) { return measure(text, px, bold); });
  fits_.emplace(std::move(key), FitEntry{size, frame_});
  return size;
}

const TextCache::Texture* TextCache::get(const std::string& text, int pixel_size, bool bold, int wrap_width,
                                         TextAlignment alignment) {
  if (text.empty() || pixel_size <= 0) return nullptr;
  // The colour is left out, as it is applied when drawing; negative wrap widths count as 0 and
  // share its entry.
  Key key{text, pixel_size, bold, std::max(wrap_width, 0), static_cast<int>(alignment)};
  if (auto it = texts_.find(key); it != texts_.end()) {
    it->second.last_used = frame_;
    // An entry without a texture is a remembered failure. Each request renews its stamp, so it is
    // not tried again while the text keeps being asked for.
    return it->second.texture.texture ? &it->second.texture : nullptr;
  }
  TTF_Font* f = font(pixel_size, bold);
  if (!f) return nullptr;
  // The alignment is a setting of the font, which texts of the same size and weight share, so it
  // is set before each rendering.
  TTF_SetFontWrappedAlign(f, alignment == TextAlignment::left    ? TTF_WRAPPED_ALIGN_LEFT
                             : alignment == TextAlignment::right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                 : TTF_WRAPPED_ALIGN_CENTER);
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                        static_cast<Uint32>(std::max(wrap_width, 0)));
  if (!surface) {
    log::warning("a text cannot be rendered (" + std::string(TTF_GetError()) + "): \"" + text.substr(0, 40) + "\"");
    // Remember the failure as an empty entry so that it is not retried and logged every frame.
    texts_[key] = Entry{{}, frame_};
    return nullptr;
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  Entry e;
  e.last_used = frame_;
  // The full width stands in for the last line's until that is measured below.
  e.texture = {texture, surface->w, surface->h, surface->w};
  SDL_FreeSurface(surface);
  if (!texture) {
    texts_[key] = Entry{{}, frame_};
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  // The caret follows the last line; one without breaks is the whole text.
  const std::size_t last_break = text.rfind('\n');
  int tail_w = 0, tail_h = 0;
  const std::string tail = last_break == std::string::npos ? text : text.substr(last_break + 1);
  // The tail is measured on one line, so one that was wrapped can come out wider than the texture;
  // hence the cap.
  if (TTF_SizeUTF8(f, tail.c_str(), &tail_w, &tail_h) == 0)
    e.texture.last_line_width = std::min(tail_w, e.texture.width);
  return &texts_.emplace(std::move(key), e).first->second.texture;
}

void TextCache::end_frame() {
  ++frame_;
  // Sweeping every 30 frames drops a text 60 to 89 frames after its last use: one last drawn in
  // frame 31 is 59 old at frame 90 and goes at 120.
  if (frame_ % 30 != 0) return;
  std::erase_if(texts_, [this](auto& kv) {
    if (frame_ - kv.second.last_used < kUnusedTextFrames) return false;
    if (kv.second.texture.texture) SDL_DestroyTexture(kv.second.texture.texture);
    return true;
  });
  std::erase_if(fits_, [this](auto& kv) { return frame_ - kv.second.last_used >= kUnusedTextFrames; });
  // A cached texture does not renew its font's stamp, so the font may be closed while the text is
  // still shown; the texture has its own pixels, and font() reopens the file when needed.
  std::erase_if(fonts_, [this](auto& kv) {
    if (frame_ - kv.second.last_used < kUnusedFontFrames) return false;
    TTF_CloseFont(kv.second.font);
    return true;
  });
}

}  // namespace engine::desktop
