#include <algorithm>
#include <cmath>

#include "platform/widgets/button.hpp"
#include "platform/widgets/input_field.hpp"
#include "platform/widgets/slider.hpp"
#include "platform/engine/world.hpp"
#include "platform/services/log.hpp"

namespace engine {

// --- Button -------------------------------------------------------------------------------------

void Button::on_pointer_click() {
  if (!interactable || !is_active_and_enabled()) return;
  log::debug("click: " + game_object().path());
  onClick.invoke();
}

// --- Slider -------------------------------------------------------------------------------------

float Slider::clamp(float v) const {
  // The ends are set separately and may cross; std::clamp needs them in order.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::set_value(float value) {
  const float clamped = clamp(value);
  // An unchanged value is silent, so a listener that sets the same value again doesn't loop.
  if (clamped == value_) return;
  value_ = clamped;
  onValueChanged.invoke(value_);
}

void Slider::set_min_value(float v) {
  minValue = v;
  // Reapplies the current value to the new range: lowering the maximum from 10 to 5 moves a value
  // of 8 to 5 and tells listeners.
  set_value(value_);
}
void Slider::set_max_value(float v) {
  maxValue = v;
  set_value(value_);
}
void Slider::set_whole_numbers(bool whole) {
  wholeNumbers = whole;
  set_value(value_);
}

float Slider::normalized_value() const {
  // An empty range would divide by zero. A reversed one works: from 10 to 0, a value of 2.5 gives
  // 0.75.
  if (maxValue == minValue) return 0;
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void SliderDrag::on_pointer_down() {
  dragging_ = true;
  follow_pointer();
}

void SliderDrag::on_key(Key key) {
  Slider* s = slider();
  if (!s || !s->interactable || (key != Key::left && key != Key::right)) return;
  const float step = s->max_value() >= s->min_value() ? keyStep : -keyStep;
  s->set_value(s->value() + (key == Key::right ? step : -step));
}

void SliderDrag::update() {
  if (dragging_ && !world().input().pointer_held) dragging_ = false;
  if (dragging_) follow_pointer();
  place_handle();
}

void SliderDrag::follow_pointer() {
  Slider* s = slider();
  if (!s || !s->interactable || !game_object().transform().has_rect) return;
  const Rect rect = game_object().world_rect();
  if (rect.w <= 0) return;
  const float along = std::clamp((world().input().pointer_position.x - rect.x) / rect.w, 0.0f, 1.0f);
  s->set_value(s->min_value() + along * (s->max_value() - s->min_value()));
}

void SliderDrag::place_handle() {
  const Slider* s = slider();
  GameObject* knob = handle.get();
  if (!s || !knob) return;
  Vec3 at = knob->transform().position;
  at.x = (s->normalized_value() - 0.5f) * game_object().transform().size.x;
  knob->set_position(at);
}

Vec2 Canvas::screen_to_local(Vec2 screen_point, const GameObject& rect_object) {
  const Vec3 origin = rect_object.world_position();
  const Vec3 scale = rect_object.world_scale();
  return {scale.x != 0 ? (screen_point.x - origin.x) / scale.x : 0,
          scale.y != 0 ? (screen_point.y - origin.y) / scale.y : 0};
}

Vec3 Canvas::local_to_world(Vec3 local, const GameObject& rect_object) {
  return rect_object.world_position() + local * rect_object.world_scale();
}

// --- InputField ---------------------------------------------------------------------------------

std::size_t utf8_length(const std::string& text) {
  std::size_t n = 0;
  // Continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter counts once.
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

void InputField::set_text(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  refresh();
  onValueChanged.invoke(text_);
}

void InputField::refresh() {
  if (auto* t = textComponent.get()) t->text = text_;
  if (auto* p = placeholder.get()) p->set_active(text_.empty());
}

void InputField::on_focus(bool focused) {
  // Only gaining focus is refused; a field disabled during an edit can still lose focus and end
  // it.
  if (focused && !interactable) return;
  if (focused_ == focused) return;
  focused_ = focused;
  if (!focused) onEndEdit.invoke(text_);
}

void InputField::on_text(const std::string& typed) {
  if (!focused_ || !interactable) return;
  std::string next = text_;
  for (std::size_t i = 0; i < typed.size();) {
    // Take one whole UTF-8 character at a time so the limit never splits one.
    std::size_t len = 1;
    const unsigned char lead = static_cast<unsigned char>(typed[i]);
    if (lead >= 0xF0)
      len = 4;
    else if (lead >= 0xE0)
      len = 3;
    else if (lead >= 0xC0)
      len = 2;
    if (characterLimit > 0 && utf8_length(next) >= static_cast<std::size_t>(characterLimit)) break;
    next += typed.substr(i, len);
    i += len;
  }
  set_text(std::move(next));
}

void InputField::on_key(Key key) {
  if (!focused_) return;
  if (key == Key::backspace && !text_.empty()) {
    std::string next = text_;
    // Steps back over continuation bytes to the start of the last character, so a two-byte letter
    // goes in one press.
    std::size_t cut = next.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(next[cut]) & 0xC0) == 0x80) --cut;
    next.erase(cut);
    set_text(std::move(next));
  } else if (key == Key::enter) {
    // Cleared before the event, so losing focus afterwards doesn't end the same edit twice.
    focused_ = false;
    onEndEdit.invoke(text_);
  }
}

}  // namespace engine

namespace engine {

// --- Text fitting ---------------------------------------------------------------------------------

int fit_pixel_size(int pixel_size, int min_pixel_size, float box_width, float box_height,
                   const std::function<TextExtent(int)>& measure) {
  // Keeps the minimum between 1 and the nominal size.
  min_pixel_size = std::clamp(min_pixel_size, 1, std::max(pixel_size, 1));
  if (pixel_size <= min_pixel_size) return min_pixel_size;
  const auto fits = [&](const TextExtent& e) { return e.width <= box_width && e.height <= box_height; };
  const TextExtent nominal = measure(pixel_size);
  if (fits(nominal)) return pixel_size;
  // Text grows about in proportion to its size: start from the proportional guess and step
  // down from there, since hinting and rounding make the real extent a pixel or two off.
  float ratio = 1;
  if (nominal.width > box_width && nominal.width > 0) ratio = std::min(ratio, box_width / nominal.width);
  if (nominal.height > box_height && nominal.height > 0) ratio = std::min(ratio, box_height / nominal.height);
  // Size 40 measuring 300 wide in a box of 200 starts at 26. The minimum is returned even if it
  // doesn't fit.
  int size =
      std::clamp(static_cast<int>(std::floor(static_cast<float>(pixel_size) * ratio)), min_pixel_size, pixel_size - 1);
  while (size > min_pixel_size && !fits(measure(size))) --size;
  return size;
}

}  // namespace engine
