#pragma once
// Playing from the keyboard, step 1 of the frame (before the pointer events).
//
// Tab and Shift+Tab move a focus between the buttons a press could reach now: those of the
// topmost panel, since a panel's backdrop covers what lies under it, or the room's HUD when no
// panel is open. They go in reading order (rows from the top, each from the left) and wrap.
// Enter or Space presses the focused button as a click does (its down, up and click handlers).
// The focus goes as soon as the pointer is pressed, and when its button can no longer be reached.
//
// Enter with nothing focused presses the topmost panel's main button: the one the panel names
// (a MainButtonNamer), else the only button that can be reached (a tutorial's hole, a panel
// with a single OK); with none or several, nothing.
//
// Space held with nothing focused is a finger held on the room at the hold point the game
// names: the frame's pointer goes down there, stays held and comes up when Space is let go,
// marked `pointer_is_key_hold` so that it is over the interface as a finger there would be (a
// panel on top blocks it) but presses no button. The real pointer is left alone while it is
// held; pressed while Space holds, it is ignored until it comes up.
//
// A focused text field keeps Tab, Enter and Space for itself.

#include <optional>
#include <vector>

#include "platform/engine/input.hpp"
#include "platform/engine/math.hpp"
#include "platform/engine/ref.hpp"

namespace engine {

class GameObject;
class World;

// Components whose object the keyboard can focus and press: buttons.
class Focusable {
 public:
  virtual ~Focusable() = default;
  // Whether it can be pressed now (a disabled button is skipped).
  virtual bool takes_focus() const = 0;
};

// Components that name their panel's main button, the one Enter presses. Of several, the last
// in walk order (drawn on top) names it.
class MainButtonNamer {
 public:
  virtual ~MainButtonNamer() = default;
  // Null when the panel has none.
  virtual GameObject* main_button() const = 0;
};

class KeyFocus {
 public:
  // Where Space holds its finger; none, and Space holds nothing.
  void set_hold_point(std::optional<Vec2> point) { hold_point_ = point; }

  void process(World& world, InputState& input);

  GameObject* focused() const { return focused_.get(); }
  // The buttons Tab goes through now, in its order.
  std::vector<GameObject*> focus_order(World& world) const;
  // What Enter presses with nothing focused; null when nothing.
  GameObject* main_button(World& world) const;

 private:
  void move_focus(World& world, bool forward);

  Ref<GameObject> focused_;
  std::optional<Vec2> hold_point_;
  bool space_was_held_ = false;
  bool finger_ = false;  // Space holds its finger on the room, at finger_point_
  Vec2 finger_point_{};
  bool pointer_ignored_ = false;  // the real pointer went down while the finger was held
};

// Presses the object as a click on it does: its handlers' down, up and click, in that order.
void press_as_click(GameObject& object);

}  // namespace engine
