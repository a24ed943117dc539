#pragma once
// Draws the world, in the order the world visits its active objects: scenes in load order, the
// objects kept across loads last, each object before its children, each object's components in
// the order they were added. So the last drawn is the topmost, as the pointer's raycast sees it.
//
// Drawing is in two halves. draw() works out the frame's drawing calls (textures, rectangles,
// tints, clips) without touching the window; render() makes them. A frame whose calls are the
// same as those last rendered looks the same, so a still room is not drawn and presented again
// 60 times a second; anything that moves (an animation, a counting balance, a tween, particles,
// a blinking caret) changes the calls and is drawn every frame while it moves.

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/desktop/materials.hpp"
#include "platform/desktop/sprite_cache.hpp"
#include "platform/desktop/text_cache.hpp"
#include "platform/desktop/view.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {
class World;
class GameObject;
class Image;
class Text;
class Animator;
}  // namespace engine

namespace engine::desktop {

// What an Animator's pose asks the front end to do: show another sprite (a pose naming a file,
// always with a folder, "characters/female_wave"), or move the drawing (one of the named motions
// "bounce", "pulse", "shake", "breathe").
struct Pose {
  std::string sprite;  // empty: the object's own sprite
  Vec2 offset{};       // in logical pixels
  Vec2 scale{1, 1};    // about the bottom centre for "breathe", the centre otherwise
  bool from_bottom = false;
};
Pose pose_of(const std::string& pose, float state_time, Vec2 size);
bool is_motion(const std::string& pose);

struct DrawStats {
  int sprites = 0, texts = 0, placeholders = 0, particles = 0;
};

// Where and how large a text is drawn, in output pixels.
struct TextLayout {
  Rect box{};          // its rect on the output
  int pixel_size = 0;  // after fitting a single-line text to its box
  int wrap_width = 0;  // 0: lines break only where the text breaks them
};

// Whole output pixels.
struct PixelArea {
  int x = 0, y = 0, w = 0, h = 0;
};

// One drawing call of a frame.
struct DrawCommand {
  enum class Kind : unsigned char { clear, clip, unclip, fill, copy, copy_whole_pixels };
  Kind kind = Kind::fill;
  SDL_Texture* texture = nullptr;                  // copy
  int src_x = 0, src_y = 0, src_w = 0, src_h = 0;  // copy: the texture's part; clip: the rect
  float x = 0, y = 0, w = 0, h = 0;                // fill, copy: on the output
  unsigned char r = 0, g = 0, b = 0, a = 0;        // fill: the colour; copy: the tint
  bool blend = true;
  friend bool operator==(const DrawCommand&, const DrawCommand&) = default;
};

class SceneRenderer {
 public:
  SceneRenderer(SDL_Renderer* renderer, const std::filesystem::path& content_dir);
  ~SceneRenderer();

  TextLayout layout_text(const Text& text, const GameObject& object, const View& view);
  // The size the text is drawn at, unwrapped, at a pixel size (for checking a layout).
  TextExtent measure_text(const std::string& text, int pixel_size, bool bold) {
    return texts_.measure(text, pixel_size, bold);
  }

  // Works out the frame's drawing calls.
  void draw(World& world, const View& view, double clock_seconds);
  // Whether this frame would look different from the one last rendered.
  bool changed() const { return stale_ || commands_ != shown_; }
  // Makes the frame's drawing calls on the renderer, to be presented. Where the renderer keeps
  // its pixels from one frame to the next (`keeps_pixels`: SDL's software renderer draws
  // straight into the window), only the area where this frame differs from the last one is
  // drawn again, and that area is returned; otherwise (nothing: everything was drawn) the
  // whole frame is drawn.
  std::optional<PixelArea> render(bool keeps_pixels);
  // The window's pixels are not the last frame's any more (uncovered, resized, reset): the next
  // frame is rendered whatever it holds.
  void invalidate() { stale_ = true; }
  void end_frame();
  const std::vector<DrawCommand>& commands() const { return commands_; }
  const DrawStats& last_stats() const { return stats_; }

 private:
  struct ClipEntry {
    const GameObject* owner;
    Rect clip;  // output pixels
  };
  std::optional<PixelArea> changed_area() const;
  void render_commands(const PixelArea* area);
  void draw_object(GameObject& object);
  void draw_sprite(const std::string& name, Rect logical, Color tint, float fill = 1, bool preserve_aspect = false);
  void draw_placeholder(Rect output);
  // The keyboard's focus around a button (logical units).
  void draw_focus_ring(Rect logical);
  void draw_text(const Text& text, const GameObject& object);
  void fill_rect(Rect output, Color colour);
  void apply_clip();
  const Pose* pose_for(const GameObject& object, Vec2 size);

  SDL_Renderer* renderer_;
  std::vector<DrawCommand> commands_, shown_;
  bool stale_ = true;
  SpriteCache sprites_;
  TextCache texts_;
  MaterialTable materials_;
  View view_{};
  double clock_ = 0;
  DrawStats stats_{};
  std::map<const GameObject*, float> slider_fills_;
  std::set<const Text*> caret_texts_;
  std::vector<ClipEntry> clips_;
  const GameObject* applied_clip_owner_ = nullptr;
  bool clip_applied_ = false;
  std::set<std::string> unknown_poses_;
  Pose pose_scratch_;
};

}  // namespace engine::desktop
