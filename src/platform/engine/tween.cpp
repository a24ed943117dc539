#include "platform/engine/tween.hpp"

#include <cmath>
#include <numbers>

#include "platform/engine/game_object.hpp"
#include "platform/engine/world.hpp"
#include "platform/widgets/slider.hpp"

namespace engine {

float evaluate_ease(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  constexpr float back = 1.70158f;
  switch (ease) {
    case Ease::linear:
      return t;
    case Ease::in_quad:
      return t * t;
    case Ease::out_quad:
      return t * (2 - t);
    case Ease::in_out_quad:
      // The two halves meet at t = 0.5, where both formulas give 0.5.
      return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::in_cubic:
      return t * t * t;
    case Ease::out_cubic: {
      const float u = t - 1;
      return u * u * u + 1;
    }
    case Ease::in_out_cubic:
      return t < 0.5f ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1;
    case Ease::in_back:
      return t * t * ((back + 1) * t - back);
    case Ease::out_back: {
      const float u = t - 1;
      return u * u * ((back + 1) * u + back) + 1;
    }
    case Ease::in_out_sine:
      return -(std::cos(std::numbers::pi_v<float> * t) - 1) / 2;
    case Ease::out_bounce: {
      // Four parabolas of equal steepness, each shifted to its own low point and raised;
      // neighbours meet at 1. For t = 0.5 the second applies: t becomes about -0.045 and the
      // result about 0.766.
      constexpr float n = 7.5625f, d = 2.75f;
      if (t < 1 / d) return n * t * t;
      if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
      }
      if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
      }
      t -= 2.625f / d;
      return n * t * t + 0.984375f;
    }
  }
  return t;
}

// Without complete, the value stays where it is and the callback is not run. With it, the target,
// if still there, jumps to the end value, and the callback runs either way.
void Tween::kill(bool complete) {
  if (finished_) return;
  if (complete) {
    complete_on_kill_ = true;
    elapsed_ = duration_;
    if (target_alive_()) apply_(1);
    // Set before the callback, so a kill() from inside it returns at once.
    finished_ = true;
    if (on_complete_) {
      // Moved out first, so that the callback can run only once.
      auto callback = std::move(on_complete_);
      on_complete_ = {};
      callback();
    }
  }
  finished_ = true;
}

Tween& TweenRunner::add(float duration, std::function<void(float)> apply, std::function<bool()> target_alive) {
  auto tween = std::make_shared<Tween>();
  // A duration of zero or less completes on the first advance.
  tween->duration_ = std::max(duration, 0.0f);
  tween->apply_ = std::move(apply);
  tween->target_alive_ = std::move(target_alive);
  tweens_.push_back(tween);
  return *tween;
}

void TweenRunner::finish(Tween& tween, bool run_callback) {
  tween.finished_ = true;
  if (run_callback && tween.on_complete_) {
    auto callback = std::move(tween.on_complete_);
    tween.on_complete_ = {};
    callback();
  }
}

void TweenRunner::advance(float dt) {
  // Tweens started by a completion callback begin with the next frame.
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Shares ownership, so the tween outlives any change a callback makes to the list.
    auto tween = tweens_[i];
    if (tween->finished_) continue;
    // Must come before apply_, whose lambdas follow their Ref unchecked. A tween that loses its
    // target ends without its completion callback.
    if (!tween->target_alive_()) {
      finish(*tween, false);
      continue;
    }
    // Capped at the duration: with 0.48 of 0.5 seconds elapsed, a step of 0.05 gives 0.5, so t is
    // exactly 1.
    tween->elapsed_ = std::min(tween->elapsed_ + dt, tween->duration_);
    const float t = tween->duration_ > 0 ? tween->elapsed_ / tween->duration_ : 1.0f;
    // The last step lands exactly on the target, whatever the ease overshoots in between.
    tween->apply_(t >= 1 ? 1.0f : evaluate_ease(tween->ease_, t));
    if (t >= 1) finish(*tween, true);
  }
  std::erase_if(tweens_, [](const TweenHandle& t) { return t->finished_; });
}

std::size_t TweenRunner::active_count() const {
  std::size_t n = 0;
  for (auto& t : tweens_) n += !t->finished_;
  return n;
}

namespace {
std::function<bool()> alive(const Ref<GameObject>& object) {
  return [object] { return static_cast<bool>(object); };
}
}  // namespace

TweenHandle tween_scale(GameObject& object, Vec3 to, float duration) {
  Ref<GameObject> ref(&object);
  const Vec3 from = object.transform().scale;
  object.world().tweens().add(
      duration, [ref, from, to](float t) { ref->set_scale(lerp(from, to, t)); }, alive(ref));
  return object.world().tweens().last();
}

TweenHandle tween_scale_y(GameObject& object, float to, float duration) {
  Ref<GameObject> ref(&object);
  const float from = object.transform().scale.y;
  object.world().tweens().add(
      duration,
      [ref, from, to](float t) {
        const Vec3 scale = ref->transform().scale;
        ref->set_scale({scale.x, lerp(from, to, t), scale.z});
      },
      alive(ref));
  return object.world().tweens().last();
}

TweenHandle tween_move(GameObject& object, Vec3 to_world, float duration) {
  Ref<GameObject> ref(&object);
  // Both ends are world positions, so the path does not depend on where a parent stands.
  const Vec3 from = object.world_position();
  object.world().tweens().add(
      duration, [ref, from, to_world](float t) { ref->set_world_position(lerp(from, to_world, t)); }, alive(ref));
  return object.world().tweens().last();
}

TweenHandle tween_float(float from, float to, float duration, std::function<void(float)> setter,
                        Ref<GameObject> owner) {
  // Remembers whether an owner was given at all. A destroyed owner also reads as empty, and
  // without this flag its tween could not be told from one that has no owner and runs to its end.
  const bool owned = static_cast<bool>(owner);
  auto& runner = World::current().tweens();
  runner.add(
      duration, [from, to, setter = std::move(setter)](float t) { setter(lerp(from, to, t)); },
      [owner, owned] { return !owned || static_cast<bool>(owner); });
  return runner.last();
}

TweenHandle tween_slider(Slider& slider, float to, float duration) {
  // Refers to the slider itself, so the tween also ends when only that component is destroyed.
  Ref<Slider> ref(&slider);
  const float from = slider.value();
  slider.world().tweens().add(
      duration, [ref, from, to](float t) { ref->set_value(lerp(from, to, t)); },
      [ref] { return static_cast<bool>(ref); });
  return slider.world().tweens().last();
}

}  // namespace engine
