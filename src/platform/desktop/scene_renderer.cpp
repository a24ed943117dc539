#include "platform/desktop/scene_renderer.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "platform/engine/animator.hpp"
#include "platform/engine/key_focus.hpp"
#include "platform/engine/models.hpp"
#include "platform/engine/world.hpp"
#include "platform/services/log.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/input_field.hpp"
#include "platform/widgets/slider.hpp"

namespace engine::desktop {
namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;

// Out-of-range channels saturate and the rest round to nearest: 0.5 gives 127.5 and so 128, and
// 1.3 gives 255.
Uint8 byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

Color multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Rectangles that do not meet give a zero size, never a negative one: x from 0 to 10 against 20 to
// 25 gives x0 = 20, x1 = 10 and width 0. Callers test for that to skip drawing.
Rect intersect(Rect a, Rect b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool is_self_or_ancestor(const GameObject* candidate, const GameObject* object) {
  for (const GameObject* o = object; o; o = o->parent())
    if (o == candidate) return true;
  return false;
}

// Scales about the centre, or about the bottom edge when from_bottom is set. A rectangle at y 0
// with height 100 and scale 1.018 starts at -1.8 from the bottom, so its lower edge stays at 100;
// about the centre it would start at -0.9.
Rect apply_pose(Rect r, const Pose& pose) {
  const float w = r.w * pose.scale.x, h = r.h * pose.scale.y;
  const float cx = r.x + r.w / 2 + pose.offset.x;
  const float y = pose.from_bottom ? r.y + r.h - h + pose.offset.y : r.y + (r.h - h) / 2 + pose.offset.y;
  return {cx - w / 2, y, w, h};
}

Rect centred(Vec3 position, Vec2 size) { return {position.x - size.x / 2, position.y - size.y / 2, size.x, size.y}; }

}  // namespace

// Must name the same motions as pose_of(): pose_for() warns about a name missing here and drops it
// before pose_of() is asked.
bool is_motion(const std::string& pose) {
  return pose == "bounce" || pose == "pulse" || pose == "shake" || pose == "breathe";
}

// A name with a slash is a sprite to show instead; otherwise the motion is a function of t alone,
// so the same t gives the same pose. Offsets are fractions of size, which keeps a motion in
// proportion on large and small objects. An unknown name yields the default pose.
Pose pose_of(const std::string& pose, float t, Vec2 size) {
  Pose p;
  if (pose.find('/') != std::string::npos) {
    p.sprite = pose;
  } else if (pose == "bounce") {
    // The absolute value folds both halves of the sine upwards, so 0.6 cycles per unit of t make
    // 1.2 hops. At height 100 the peak is 5 above the resting place, since y grows downwards.
    p.offset.y = -std::fabs(std::sin(t * kTau * 0.6f)) * 0.05f * size.y;
  } else if (pose == "pulse") {
    const float s = 1 + 0.06f * std::sin(t * kTau * 1.5f);
    p.scale = {s, s};
  } else if (pose == "shake") {
    p.offset.x = std::sin(t * kTau * 9) * 0.025f * size.x;
  } else if (pose == "breathe") {
    const float s = std::sin(t * kTau * 0.4f);
    // Width and height move in opposite directions: at s = 1 the object is 0.992 as wide and 1.018
    // as tall.
    p.scale = {1 - 0.008f * s, 1 + 0.018f * s};
    p.from_bottom = true;
  }
  return p;
}

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, const std::filesystem::path& content_dir)
    : renderer_(renderer),
      sprites_(renderer, content_dir),
      texts_(renderer, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
             "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"),
      materials_(MaterialTable::load(content_dir)) {}

// The SDL renderer passed to the constructor is borrowed and is not destroyed here.
SceneRenderer::~SceneRenderer() = default;

// Expects output pixels, unlike draw_sprite(), which converts from logical coordinates itself. An
// invisible fill records nothing, so a colour fading to alpha 0 also shortens the command list,
// and changed_area() then sees a different count.
void SceneRenderer::fill_rect(Rect r, Color c) {
  if (c.a <= 0 || r.w <= 0 || r.h <= 0) return;
  DrawCommand command;
  command.kind = DrawCommand::Kind::fill;
  command.x = r.x, command.y = r.y, command.w = r.w, command.h = r.h;
  command.r = byte(c.r), command.g = byte(c.g), command.b = byte(c.b), command.a = byte(c.a);
  commands_.push_back(command);
}

void SceneRenderer::draw_placeholder(Rect r) {
  // Magenta and black quarters: impossible to mistake for art.
  ++stats_.placeholders;
  const Color magenta{1, 0, 1, 1}, black{0, 0, 0, 1};
  const float hw = r.w / 2, hh = r.h / 2;
  fill_rect({r.x, r.y, hw, hh}, magenta);
  fill_rect({r.x + hw, r.y, r.w - hw, hh}, black);
  fill_rect({r.x, r.y + hh, hw, r.h - hh}, black);
  fill_rect({r.x + hw, r.y + hh, r.w - hw, r.h - hh}, magenta);
}

void SceneRenderer::draw_sprite(const std::string& name, Rect logical, Color tint, float fill, bool preserve_aspect) {
  if (tint.a <= 0) return;
  Rect out = view_.to_output(logical);
  if (out.w <= 0 || out.h <= 0) return;
  if (preserve_aspect)
    if (const Vec2* natural = sprites_.natural_size(name)) {
      // The smaller ratio fits the whole sprite in the box and the rest is split evenly. A 100 by
      // 50 sprite in a 200 by 200 box gets s = 2, becomes 200 by 100 and moves down by 50.
      const float s = std::min(out.w / natural->x, out.h / natural->y);
      const float w = natural->x * s, h = natural->y * s;
      out = {out.x + (out.w - w) / 2, out.y + (out.h - h) / 2, w, h};
    }
  // A NaN would pass through clamp and the test below, so a non-finite fill is turned into 0 first
  // and draws nothing.
  fill = std::clamp(std::isfinite(fill) ? fill : 0.0f, 0.0f, 1.0f);
  if (fill <= 0) return;
  // The texture is requested at the full size, not the filled one, so a bar that fills up keeps
  // asking for the same size.
  const SpriteCache::Texture* texture = sprites_.get(name, out.w, out.h);
  if (!texture) {
    draw_placeholder({out.x, out.y, out.w * fill, out.h});
    return;
  }
  ++stats_.sprites;
  if (texture->flat) {
    // One colour all over (a panel's dimmer): a filled rectangle draws the same pixels for a
    // fraction of a scaled copy's cost.
    fill_rect({out.x, out.y, out.w * fill, out.h}, multiply(tint, texture->colour));
    return;
  }
  DrawCommand command;
  command.texture = texture->texture;
  command.r = byte(tint.r), command.g = byte(tint.g), command.b = byte(tint.b), command.a = byte(tint.a);
  // Blending can be left out only when neither the texture nor the tint lets anything behind show
  // through.
  command.blend = !(texture->opaque && tint.a >= 1);
  // A partial fill keeps the left part of the texture: width 200 at 0.25 copies 50 columns. At
  // least one column is kept, so a very small fill still has something to copy.
  command.src_w = std::max(1, static_cast<int>(std::lround(static_cast<float>(texture->width) * fill)));
  command.src_h = texture->height;
  // Less than a pixel of difference counts as unscaled: a 64-pixel texture in a 64.4-pixel box is
  // drawn 64 wide. Both sides must pass, or the copy is scaled.
  if (std::fabs(out.w - static_cast<float>(texture->width)) < 1 &&
      std::fabs(out.h - static_cast<float>(texture->height)) < 1) {
    // Pixel for pixel, on whole pixels: as sharp as the rasteriser made it, and the cheapest copy.
    command.kind = DrawCommand::Kind::copy_whole_pixels;
    command.x = static_cast<float>(std::lround(out.x)), command.y = static_cast<float>(std::lround(out.y));
    command.w = static_cast<float>(command.src_w), command.h = static_cast<float>(texture->height);
  } else {
    command.kind = DrawCommand::Kind::copy;
    // The target is cut by the same fraction as the source, so the visible part is not stretched.
    command.x = out.x, command.y = out.y, command.w = out.w * fill, command.h = out.h;
  }
  commands_.push_back(command);
}

// Chooses the box, pixel size and wrapping for a text. An object without a rect gets a box of zero
// size at its position, so draw_text() aligns the text around that point. Callers must check
// pixel_size, as a size that rounds to less than 1 is returned before any fitting.
TextLayout SceneRenderer::layout_text(const Text& text, const GameObject& object, const View& view) {
  TextLayout layout;
  const Vec3 position = object.world_position();
  const bool has_rect = object.transform().has_rect;
  layout.box = view.to_output(has_rect ? object.world_rect() : Rect{position.x, position.y, 0, 0});
  if (!std::isfinite(text.fontSize)) return layout;
  const float scale = std::fabs(object.world_scale().y) * view.scale;
  // Font size is in logical units: 24 at world scale 1 and view scale 1.5 becomes 36 pixels. The
  // absolute value keeps a mirrored object's text at a positive size.
  layout.pixel_size = static_cast<int>(std::lround(text.fontSize * scale));
  if (layout.pixel_size < 1) return layout;
  // A single line shrinks to fit its box, down to the minimum size, while other text in a rect
  // keeps its size and wraps. An empty string has nothing to fit and takes the wrapping branch,
  // where its size still serves the caret.
  if (has_rect && text.singleLine && !text.text.empty()) {
    const float min_size = std::isfinite(text.minFontSize) ? text.minFontSize : text.fontSize;
    const int min_px = std::max(1, static_cast<int>(std::lround(min_size * scale)));
    layout.pixel_size =
        texts_.fitted_size(text.text, layout.pixel_size, min_px, text.bold, static_cast<int>(std::floor(layout.box.w)),
                           static_cast<int>(std::floor(layout.box.h)));
  } else if (has_rect) {
    layout.wrap_width = std::max(1, static_cast<int>(std::floor(layout.box.w)));
  }
  return layout;
}

void SceneRenderer::draw_text(const Text& text, const GameObject& object) {
  // The caret shows for the first 0.55 of every second on the clock: at 3.2 it is visible, at 3.7
  // it is not. Only texts that draw() found in a focused input field are in caret_texts_.
  const bool caret = caret_texts_.count(&text) != 0 && std::fmod(clock_, 1.0) < 0.55;
  if (text.text.empty() && !caret) return;
  const TextLayout layout = layout_text(text, object, view_);
  const int px = layout.pixel_size;
  if (px < 1) return;
  const Rect out = layout.box;
  const TextCache::Texture* t =
      text.text.empty() ? nullptr : texts_.get(text.text, px, text.bold, layout.wrap_width, text.alignment);
  float x = out.x, y = out.y;
  if (t) {
    if (text.alignment == TextAlignment::center)
      x = out.x + (out.w - static_cast<float>(t->width)) / 2;
    else if (text.alignment == TextAlignment::right)
      x = out.x + out.w - static_cast<float>(t->width);
    y = out.y + (out.h - static_cast<float>(t->height)) / 2;
    // Whole pixels keep the glyphs as crisp as they were rendered.
    x = std::round(x);
    y = std::round(y);
    if (text.color.a > 0) {
      ++stats_.texts;
      SDL_FRect dst{x, y, static_cast<float>(t->width), static_cast<float>(t->height)};
      SDL_Rect src{0, 0, t->width, t->height};
      if (text.singleLine && object.transform().has_rect) {
        // Even at its smallest size a single-line text stays inside its box: cut what is left over.
        const Rect shown = intersect({dst.x, dst.y, dst.w, dst.h}, out);
        // The source is shifted by as much as the box cuts off. A text 120 wide centred in a box
        // 100 wide at x 0 starts at -10, so columns 10 to 110 are copied to 0 to 100.
        src = {static_cast<int>(std::lround(shown.x - dst.x)), static_cast<int>(std::lround(shown.y - dst.y)),
               static_cast<int>(std::lround(shown.w)), static_cast<int>(std::lround(shown.h))};
        dst = {shown.x, shown.y, shown.w, shown.h};
      }
      if (src.w > 0 && src.h > 0) {
        DrawCommand command;
        command.kind = DrawCommand::Kind::copy;
        command.texture = t->texture;
        command.src_x = src.x, command.src_y = src.y, command.src_w = src.w, command.src_h = src.h;
        command.x = dst.x, command.y = dst.y, command.w = dst.w, command.h = dst.h;
        command.r = byte(text.color.r), command.g = byte(text.color.g), command.b = byte(text.color.b);
        command.a = byte(text.color.a);
        commands_.push_back(command);
      }
    }
  }
  if (!caret) return;
  const float line = static_cast<float>(texts_.line_height(px, text.bold));
  // Caret thickness grows with the text, 3 pixels at size 42, but does not go below 2.
  const float width = std::max(2.0f, std::round(static_cast<float>(px) / 14));
  float cx, cy;
  if (t) {
    const float tail = static_cast<float>(t->last_line_width);
    // The caret follows the last line, which may be narrower than the texture. Centred, a last
    // line of 100 in a texture of 200 runs from 50 to 150, and (200 + 100) / 2 gives that end.
    // Right-aligned lines all end at the texture's right edge.
    cx = text.alignment == TextAlignment::center && t->last_line_width < t->width
             ? x + (static_cast<float>(t->width) + tail) / 2
             : x + (text.alignment == TextAlignment::right ? static_cast<float>(t->width) : tail);
    cy = y + static_cast<float>(t->height) - line;
  } else {
    // With no texture to follow, the caret stands where the first glyph would be aligned in the
    // box.
    cx = text.alignment == TextAlignment::left    ? out.x
         : text.alignment == TextAlignment::right ? out.x + out.w
                                                  : out.x + out.w / 2;
    cy = out.y + (out.h - line) / 2;
  }
  Color c = text.color;
  // Keeps the caret visible even when the text itself is faint or fully transparent.
  c.a = std::max(c.a, 0.6f);
  fill_rect({cx + 1, cy + line * 0.1f, width, line * 0.8f}, c);
}

// Returns null when the object has no usable pose and should be drawn as it is. Otherwise the
// pointer refers to pose_scratch_, which the next call overwrites, so it must be used before
// another object is asked for.
const Pose* SceneRenderer::pose_for(const GameObject& object, Vec2 size) {
  const Animator* animator = object.get_component<Animator>();
  if (!animator || !animator->enabled() || !animator->controller) return nullptr;
  const AnimatorState* state = animator->controller->find(animator->current_state());
  if (!state || state->pose.empty()) return nullptr;
  if (state->pose.find('/') == std::string::npos && !is_motion(state->pose)) {
    // Each unknown name is logged once, not on every frame.
    if (unknown_poses_.insert(state->pose).second)
      log::warning("pose \"" + state->pose + "\" of state \"" + state->name + "\" on " + object.path() +
                   " is neither a sprite (folder/name) nor a known motion; drawn without it");
    return nullptr;
  }
  pose_scratch_ = pose_of(state->pose, animator->state_time(), size);
  return &pose_scratch_;
}

// Records a clip only when the top of the stack has a different owner from the clip recorded last,
// so siblings under one clip share a command. The base clip's owner is null, just like the initial
// applied_clip_owner_, which is why clip_applied_ is needed to tell "none yet" from "the base
// clip".
void SceneRenderer::apply_clip() {
  const GameObject* owner = clips_.back().owner;
  if (clip_applied_ && owner == applied_clip_owner_) return;
  clip_applied_ = true;
  applied_clip_owner_ = owner;
  const Rect c = clips_.back().clip;
  // Rounds outwards so that partly covered pixels stay visible: 10.4 to 20.2 becomes 10 to 21.
  const int x0 = static_cast<int>(std::floor(c.x)), y0 = static_cast<int>(std::floor(c.y));
  const int x1 = static_cast<int>(std::ceil(c.x + c.w)), y1 = static_cast<int>(std::ceil(c.y + c.h));
  DrawCommand command;
  command.kind = DrawCommand::Kind::clip;
  command.src_x = x0, command.src_y = y0, command.src_w = std::max(0, x1 - x0), command.src_h = std::max(0, y1 - y0);
  commands_.push_back(command);
}

// Draws one object's components in their stored order. Clips whose owner is neither this object
// nor one of its ancestors are popped first, which relies on parents being visited before their
// children and each subtree being finished before the next. The base clip is never popped, so
// clips_.back() is valid throughout.
void SceneRenderer::draw_object(GameObject& object) {
  while (clips_.size() > 1 && !is_self_or_ancestor(clips_.back().owner, &object)) clips_.pop_back();
  if (auto it = slider_fills_.find(&object); it != slider_fills_.end() && object.transform().has_rect) {
    Rect bar = view_.to_output(object.world_rect());
    // A slider cuts its fill object from the right: a bar of 200 pixels at 0.25 shows 50.
    // Intersecting with the clip below means nested fills can only narrow the visible part.
    bar.w *= it->second;
    clips_.push_back({&object, intersect(clips_.back().clip, bar)});
  }
  // A slider at zero hides its fill object and also the descendants, which meet the same empty
  // clip on their own visits.
  if (clips_.back().clip.w <= 0 || clips_.back().clip.h <= 0) return;
  apply_clip();

  const bool has_rect = object.transform().has_rect;
  const Vec3 position = object.world_position();
  const Vec3 scale = object.world_scale();
  for (const auto& component : object.components()) {
    Component* c = component.get();
    if (c->is_destroyed() || !c->enabled()) continue;
    if (auto* image = dynamic_cast<Image*>(c)) {
      if (!has_rect) continue;
      Rect r = object.world_rect();
      if (r.w <= 0 || r.h <= 0) continue;
      Color tint = image->color;
      // The button's state colour multiplies the image's own, so a translucent image stays
      // translucent.
      if (auto* button = object.get_component<Button>()) tint = multiply(tint, button->current_tint());
      std::string sprite = image->sprite;
      // A pose may replace the sprite, move the rectangle, or leave either as it was. The size
      // passed is the unposed one, so motion does not feed back into itself.
      if (const Pose* pose = pose_for(object, {r.w, r.h})) {
        if (!pose->sprite.empty()) sprite = pose->sprite;
        r = apply_pose(r, *pose);
      }
      const float fill = image->imageType == ImageType::filled ? image->fillAmount : 1.0f;
      if (sprite.empty()) {
        Rect out = view_.to_output(r);
        out.w *= std::clamp(std::isfinite(fill) ? fill : 0.0f, 0.0f, 1.0f);
        fill_rect(out, tint);
      } else {
        draw_sprite(sprite, r, tint, fill, image->preserveAspect);
      }
    } else if (auto* text = dynamic_cast<Text*>(c)) {
      draw_text(*text, object);
    } else if (auto* mesh = dynamic_cast<MeshFilter*>(c)) {
      const MeshRenderer* renderer = object.get_component<MeshRenderer>();
      if (renderer && !renderer->enabled()) continue;
      const Vec2 size = has_rect ? object.transform().size : mesh->size;
      // A negative scale would give a negative size, which draw_sprite() skips; the absolute value
      // draws the mesh unmirrored instead.
      Rect r = centred(position, {size.x * std::fabs(scale.x), size.y * std::fabs(scale.y)});
      std::string sprite = mesh->mesh;
      if (const Pose* pose = pose_for(object, {r.w, r.h})) {
        if (!pose->sprite.empty()) sprite = pose->sprite;
        r = apply_pose(r, *pose);
      }
      // Tested after the pose, because a sprite pose can supply the picture for a mesh that names
      // none.
      if (sprite.empty()) continue;
      draw_sprite(sprite, r, renderer ? materials_.tint(renderer->materials) : Color{});
    } else if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(c)) {
      const Vec2 size = has_rect ? object.transform().size : skinned->size;
      Rect r = centred(position, {size.x * std::fabs(scale.x), size.y * std::fabs(scale.y)});
      std::string sprite = skinned->sharedMesh;
      if (const Pose* pose = pose_for(object, {r.w, r.h})) {
        if (!pose->sprite.empty()) sprite = pose->sprite;
        r = apply_pose(r, *pose);
      }
      if (sprite.empty()) continue;
      draw_sprite(sprite, r, materials_.tint(skinned->materials));
    } else if (auto* particles = dynamic_cast<ParticleSystem*>(c)) {
      // A lifetime of zero or less would break the division below, so 1 is used.
      const float life = particles->lifetime > 0 ? particles->lifetime : 1.0f;
      const float side = particles->size * std::fabs(scale.x);
      for (const auto& p : particles->particles()) {
        Color tint = particles->color;
        // Particles fade in a straight line: age 0.5 of a lifetime of 2 leaves 0.75 of the alpha.
        tint.a *= std::clamp(1 - p.age / life, 0.0f, 1.0f);
        // Offsets keep the sign of the scale, so a mirrored system spreads the other way while
        // each particle's size stays positive.
        const Vec3 at{position.x + p.position.x * scale.x, position.y + p.position.y * scale.y};
        draw_sprite(particles->sprite, centred(at, {side, side}), tint);
        ++stats_.particles;
      }
    }
  }
}

void SceneRenderer::draw(World& world, const View& view, double clock_seconds) {
  view_ = view;
  clock_ = clock_seconds;
  stats_ = {};
  slider_fills_.clear();
  caret_texts_.clear();
  clips_.clear();
  applied_clip_owner_ = nullptr;
  clip_applied_ = false;
  commands_.clear();

  // Black under the screen, and the letterbox a shade off black so that the screen's edge shows.
  commands_.push_back({DrawCommand::Kind::unclip});
  commands_.push_back({DrawCommand::Kind::clear});
  const Rect screen = view_.screen();
  const Color letterbox{0.03f, 0.035f, 0.07f, 1};
  fill_rect({0, 0, static_cast<float>(view_.output_w), screen.y}, letterbox);
  fill_rect({0, screen.y + screen.h, static_cast<float>(view_.output_w),
             static_cast<float>(view_.output_h) - screen.y - screen.h},
            letterbox);
  fill_rect({0, screen.y, screen.x, screen.h}, letterbox);
  fill_rect({screen.x + screen.w, screen.y, static_cast<float>(view_.output_w) - screen.x - screen.w, screen.h},
            letterbox);

  world.visit_active([&](GameObject& object) {
    if (auto* slider = object.get_component<Slider>())
      if (GameObject* fill = slider->fill.get()) slider_fills_[fill] = slider->normalized_value();
    if (auto* field = object.get_component<InputField>(); field && field->is_focused())
      if (Text* t = field->textComponent.get()) caret_texts_.insert(t);
    return true;
  });

  clips_.push_back({nullptr, view_.screen()});
  world.visit_active([&](GameObject& object) {
    draw_object(object);
    return true;
  });
  commands_.push_back({DrawCommand::Kind::unclip});
  if (const GameObject* focused = world.key_focus().focused()) draw_focus_ring(focused->world_rect());
}

void SceneRenderer::draw_focus_ring(Rect logical) {
  // A white band between two dark lines, so that the ring shows on light and dark buttons and on
  // the wallpaper around them alike.
  const Color dark{0.05f, 0.06f, 0.12f, 1}, light{1, 1, 1, 1};
  const auto band = [&](float from, float to, Color colour) {
    const Rect o = view_.to_output({logical.x - to, logical.y - to, logical.w + 2 * to, logical.h + 2 * to});
    const float t = (to - from) * view_.scale;
    fill_rect({o.x, o.y, o.w, t}, colour);
    fill_rect({o.x, o.y + o.h - t, o.w, t}, colour);
    fill_rect({o.x, o.y + t, t, o.h - 2 * t}, colour);
    fill_rect({o.x + o.w - t, o.y + t, t, o.h - 2 * t}, colour);
  };
  band(0, 4, dark);
  band(4, 12, light);
  band(12, 16, dark);
}

namespace {

// Rounds outwards, so every pixel that a fractional rectangle touches is counted.
SDL_Rect bounds_of(const DrawCommand& c) {
  const int x0 = static_cast<int>(std::floor(c.x)), y0 = static_cast<int>(std::floor(c.y));
  const int x1 = static_cast<int>(std::ceil(c.x + c.w)), y1 = static_cast<int>(std::ceil(c.y + c.h));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool draws(const DrawCommand& c) {
  return c.kind == DrawCommand::Kind::fill || c.kind == DrawCommand::Kind::copy ||
         c.kind == DrawCommand::Kind::copy_whole_pixels;
}

}  // namespace

// Compares the new list with the one painted last. No value means that everything must be
// repainted; an empty area means that nothing visible changed.
std::optional<PixelArea> SceneRenderer::changed_area() const {
  // Commands are paired by index, so lists of different lengths are not compared. A caret
  // appearing, for example, adds a command and causes a full repaint.
  if (stale_ || commands_.size() != shown_.size()) return std::nullopt;
  SDL_Rect area{0, 0, 0, 0};
  for (std::size_t i = 0; i < commands_.size(); ++i) {
    const DrawCommand& now = commands_[i];
    const DrawCommand& before = shown_[i];
    if (now == before) continue;
    if (now.kind != before.kind) return std::nullopt;
    // What is drawn changes inside its rectangles of both frames; what a clip (a slider's
    // fill) lets through changes inside both clips.
    for (const DrawCommand* c : {&now, &before}) {
      const SDL_Rect r = c->kind == DrawCommand::Kind::clip ? SDL_Rect{c->src_x, c->src_y, c->src_w, c->src_h}
                         : draws(*c)                        ? bounds_of(*c)
                                                            : SDL_Rect{0, 0, 0, 0};
      if (SDL_RectEmpty(&r)) continue;
      if (SDL_RectEmpty(&area))
        area = r;
      else
        SDL_UnionRect(&area, &r, &area);
    }
  }
  if (SDL_RectEmpty(&area)) return PixelArea{};
  // Scaled copies are filtered: their edges reach a pixel beyond their rectangle.
  area = {area.x - 2, area.y - 2, area.w + 4, area.h + 4};
  // A scaled copy cut by the area would be sampled a little differently from one drawn whole,
  // so any the area touches is drawn whole; that may touch more.
  for (bool grew = true; grew;) {
    // Growing the area may make it touch a copy already passed, so the list is scanned until a
    // pass changes nothing. This ends, because every growth takes in one more copy whole and such
    // a copy is skipped from then on.
    grew = false;
    for (const DrawCommand& c : commands_) {
      if (c.kind != DrawCommand::Kind::copy) continue;
      SDL_Rect r = bounds_of(c);
      r = {r.x - 2, r.y - 2, r.w + 4, r.h + 4};
      SDL_Rect both{};
      // Only a copy that is partly inside matters. With the area at 0 to 20 and a padded copy at
      // 13 to 42, the area becomes 0 to 42.
      if (!SDL_IntersectRect(&r, &area, &both) || SDL_RectEquals(&both, &r)) continue;
      SDL_UnionRect(&area, &r, &area);
      grew = true;
    }
  }
  return PixelArea{area.x, area.y, area.w, area.h};
}

// Replays the list, limited to the changed area if one is given. Each recorded clip is then
// narrowed to that area, so pixels outside it keep what the previous frame drew.
void SceneRenderer::render_commands(const PixelArea* changed) {
  const SDL_Rect area_rect = changed ? SDL_Rect{changed->x, changed->y, changed->w, changed->h} : SDL_Rect{};
  const SDL_Rect* area = changed ? &area_rect : nullptr;
  auto set_clip = [&](const SDL_Rect* clip) {
    if (!area) {
      SDL_RenderSetClipRect(renderer_, clip);
      return;
    }
    SDL_Rect both = *area;
    if (clip && !SDL_IntersectRect(clip, area, &both)) both = {area->x, area->y, 0, 0};
    // An empty clip would mean none at all to SDL: a rectangle off every output stands in.
    if (SDL_RectEmpty(&both)) both = {-2, -2, 1, 1};
    SDL_RenderSetClipRect(renderer_, &both);
  };
  for (const DrawCommand& c : commands_) {
    if (area && draws(c)) {
      const SDL_Rect r = bounds_of(c);
      // Only drawing commands may be skipped here; clips must still run, because later commands
      // depend on them.
      if (!SDL_HasIntersection(&r, area)) continue;
    }
    switch (c.kind) {
      case DrawCommand::Kind::clear:
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        if (area) {
          // Clearing ignores the clip: only the area is cleared.
          SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
          SDL_RenderFillRect(renderer_, area);
        } else {
          SDL_RenderClear(renderer_);
        }
        break;
      case DrawCommand::Kind::clip: {
        const SDL_Rect rect{c.src_x, c.src_y, c.src_w, c.src_h};
        set_clip(&rect);
        break;
      }
      case DrawCommand::Kind::unclip:
        set_clip(nullptr);
        break;
      case DrawCommand::Kind::fill: {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        const SDL_FRect rect{c.x, c.y, c.w, c.h};
        SDL_RenderFillRectF(renderer_, &rect);
        break;
      }
      case DrawCommand::Kind::copy:
      case DrawCommand::Kind::copy_whole_pixels: {
        // Tint, alpha and blend mode are stored in the SDL texture, which several commands may
        // share, so they are set again before each copy.
        SDL_SetTextureColorMod(c.texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(c.texture, c.a);
        SDL_SetTextureBlendMode(c.texture, c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        const SDL_Rect src{c.src_x, c.src_y, c.src_w, c.src_h};
        if (c.kind == DrawCommand::Kind::copy_whole_pixels) {
          // The casts lose nothing: draw_sprite() already rounded the position and took the size
          // from whole numbers.
          const SDL_Rect dst{static_cast<int>(c.x), static_cast<int>(c.y), static_cast<int>(c.w),
                             static_cast<int>(c.h)};
          SDL_RenderCopy(renderer_, c.texture, &src, &dst);
        } else {
          const SDL_FRect dst{c.x, c.y, c.w, c.h};
          SDL_RenderCopyF(renderer_, c.texture, &src, &dst);
        }
        break;
      }
    }
  }
  // Partial painting turns even an unclip into a clip on the area, so the renderer is released
  // from it here.
  if (area) SDL_RenderSetClipRect(renderer_, nullptr);
  // The whole list is remembered even after a partial repaint, as the commands outside the area
  // already match what is on the output.
  shown_ = commands_;
  stale_ = false;
}

// keeps_pixels states that the target still holds the last painted frame; without that, only a
// full repaint is correct. Returns the area repainted, or no value when it was everything. An
// empty area still goes through render_commands(), which then draws nothing but updates the
// remembered list.
std::optional<PixelArea> SceneRenderer::render(bool keeps_pixels) {
  const std::optional<PixelArea> area = keeps_pixels ? changed_area() : std::nullopt;
  render_commands(area ? &*area : nullptr);
  return area;
}

void SceneRenderer::end_frame() {
  sprites_.end_frame();
  texts_.end_frame();
}

}  // namespace engine::desktop
