#pragma once
// Text in DejaVu Sans (regular and bold), rendered white at the exact pixel size it is shown at
// and tinted when drawn, so one texture serves every colour of the same words. Texts change
// often (counters tick every frame), so textures not drawn for a short while are dropped.

#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include "platform/widgets/graphic.hpp"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL_ttf's own name

namespace engine::desktop {

class TextCache {
 public:
  TextCache(SDL_Renderer* renderer, std::filesystem::path regular_font, std::filesystem::path bold_font);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  struct Texture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    int last_line_width = 0;  // where a caret goes after the text
  };
  // `wrap_width` 0: break only at new lines. Null when the text cannot be rendered.
  const Texture* get(const std::string& text, int pixel_size, bool bold, int wrap_width, TextAlignment alignment);
  // The height of one line at this size, for a caret in an empty field.
  int line_height(int pixel_size, bool bold);
  // The size the text is drawn at without wrapping: its widest line and all its lines.
  TextExtent measure(const std::string& text, int pixel_size, bool bold);
  // The pixel size at which the unwrapped text fits the box (fit_pixel_size), remembered
  // while the same text keeps being drawn in the same box.
  int fitted_size(const std::string& text, int pixel_size, int min_pixel_size, bool bold, int box_width,
                  int box_height);

  void end_frame();
  std::size_t texture_count() const { return texts_.size(); }

 private:
  TTF_Font* font(int pixel_size, bool bold);
  struct FontEntry {
    TTF_Font* font = nullptr;
    unsigned long long last_used = 0;
  };
  struct Entry {
    Texture texture;
    unsigned long long last_used = 0;
  };
  using Key = std::tuple<std::string, int, bool, int, int>;

  SDL_Renderer* renderer_;
  std::filesystem::path regular_, bold_;
  bool ready_ = false;
  bool failed_logged_ = false;
  std::map<std::pair<int, bool>, FontEntry> fonts_;
  std::map<Key, Entry> texts_;
  struct FitEntry {
    int pixel_size = 0;
    unsigned long long last_used = 0;
  };
  using FitKey = std::tuple<std::string, int, int, bool, int, int>;
  std::map<FitKey, FitEntry> fits_;
  unsigned long long frame_ = 0;
};

}  // namespace engine::desktop
