#pragma once
// A button: click listeners run in the order they were added, only while it is interactable.
// A click fires on release over the same button the press began on. The keyboard can focus and
// press it too (key_focus.hpp) while it is interactable.

#include "platform/engine/event.hpp"
#include "platform/engine/key_focus.hpp"
#include "platform/widgets/graphic.hpp"

namespace engine {

class Button : public Component, public PointerHandler, public Focusable {
 public:
  bool interactable = true;
  Color pressedColor{0.8f, 0.8f, 0.8f, 1};
  Color disabledColor{0.6f, 0.6f, 0.6f, 0.6f};

  Event<> onClick;

  bool is_pressed() const { return pressed_; }
  // The tint the front end draws the button's image with.
  Color current_tint() const { return !interactable ? disabledColor : pressed_ ? pressedColor : Color{}; }

  void on_pointer_down() override { pressed_ = interactable; }
  void on_pointer_up() override { pressed_ = false; }
  // Each click is written to the log with the button's path, so that a test driving the real
  // window can wait for its click to have landed.
  void on_pointer_click() override;
  bool takes_focus() const override { return interactable; }

  static void reflect(Fields<Button>& f) {
    f.add("interactable", &Button::interactable)
        .optional()
        .add("pressedColor", &Button::pressedColor)
        .optional()
        .add("disabledColor", &Button::disabledColor)
        .optional();
  }

 protected:
  void on_disable() override { pressed_ = false; }

 private:
  bool pressed_ = false;
};

// Runs its entries when the pointer goes down or up on its object.
class EventTrigger : public Component, public PointerHandler {
 public:
  Event<> pointerDown;
  Event<> pointerUp;
  void on_pointer_down() override { pointerDown.invoke(); }
  void on_pointer_up() override { pointerUp.invoke(); }
};

}  // namespace engine
