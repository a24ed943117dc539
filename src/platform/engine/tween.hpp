#pragma once
// Tweens animate a value over game time: an object's scale or position, a slider's value or any
// float. Each has an ease, an optional completion callback and can be killed. A tween whose
// target object is destroyed stops silently.
//
//   engine::tween_scale(icon, {0, 0, 0}, 0.5f).set_ease(Ease::in_back).on_complete([&] { ... });

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/math.hpp"
#include "platform/engine/ref.hpp"

namespace engine {

class GameObject;
class World;

enum class Ease {
  linear,
  in_quad,
  out_quad,
  in_out_quad,
  in_cubic,
  out_cubic,
  in_out_cubic,
  in_back,
  out_back,
  in_out_sine,
  out_bounce
};

float evaluate_ease(Ease ease, float t);

class Tween {
 public:
  Tween& set_ease(Ease ease) {
    ease_ = ease;
    return *this;
  }
  Tween& on_complete(std::function<void()> callback) {
    on_complete_ = std::move(callback);
    return *this;
  }
  // Stops the tween where it is; with complete, jumps to the end and runs the callback.
  void kill(bool complete = false);
  bool is_active() const { return !finished_; }
  float elapsed() const { return elapsed_; }
  float duration() const { return duration_; }

 private:
  friend class TweenRunner;
  std::function<void(float)> apply_;  // eased progress 0..1
  std::function<bool()> target_alive_;
  std::function<void()> on_complete_;
  Ease ease_ = Ease::out_quad;
  float duration_ = 0;
  float elapsed_ = 0;
  bool finished_ = false;
  bool complete_on_kill_ = false;
};

using TweenHandle = std::shared_ptr<Tween>;

class TweenRunner {
 public:
  // Starting values are taken now.
  Tween& add(float duration, std::function<void(float)> apply, std::function<bool()> target_alive);
  void advance(float dt);
  std::size_t active_count() const;
  // The handle of the most recently added tween, to keep for kill().
  TweenHandle last() const { return tweens_.empty() ? nullptr : tweens_.back(); }

 private:
  void finish(Tween& tween, bool run_callback);
  std::vector<TweenHandle> tweens_;
};

// Convenience starters on the current world.
TweenHandle tween_scale(GameObject& object, Vec3 to, float duration);
TweenHandle tween_scale_y(GameObject& object, float to, float duration);
TweenHandle tween_move(GameObject& object, Vec3 to_world, float duration);
TweenHandle tween_float(float from, float to, float duration, std::function<void(float)> setter,
                        Ref<GameObject> owner = {});
class Slider;
TweenHandle tween_slider(Slider& slider, float to, float duration);

}  // namespace engine
