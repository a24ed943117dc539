#pragma once
// A bar between minValue and maxValue. The value is always kept within range (and whole when
// wholeNumbers is set); listeners hear every change. `fill` is the child drawn as the bar.

#include "platform/engine/event.hpp"
#include "platform/widgets/graphic.hpp"

namespace engine {

class Slider : public Component {
 public:
  float value() const { return value_; }
  void set_value(float value);
  float min_value() const { return minValue; }
  float max_value() const { return maxValue; }
  void set_min_value(float v);
  void set_max_value(float v);
  bool whole_numbers() const { return wholeNumbers; }
  void set_whole_numbers(bool whole);
  // 0..1 of the way from min to max.
  float normalized_value() const;

  bool interactable = false;
  Ref<GameObject> fill;
  Event<float> onValueChanged;

  static void reflect(Fields<Slider>& f) {
    f.add("minValue", &Slider::minValue)
        .optional()
        .add("maxValue", &Slider::maxValue)
        .add("wholeNumbers", &Slider::wholeNumbers)
        .optional()
        .add("value", &Slider::value_)
        .add("interactable", &Slider::interactable)
        .optional()
        .add("fill", &Slider::fill)
        .optional();
  }

 protected:
  void awake() override { set_value(value_); }

 private:
  float clamp(float v) const;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  float value_ = 0;
};

// Converts between screen points and the local space of a rect (no rotation in this engine).
class Canvas : public Component {
 public:
  static Vec2 screen_to_local(Vec2 screen_point, const GameObject& rect_object);
  static Vec3 local_to_world(Vec3 local, const GameObject& rect_object);
};

}  // namespace engine
