#pragma once
// What the front end samples at the start of a frame: the primary pointer (mouse or touch) and
// the keyboard. "Down"/"up" mean it happened during this frame; "held" means it is down now.
// Shift+Tab comes as a key of its own (back_tab), as the one chord the game reads.

#include <set>
#include <string>

#include "platform/engine/math.hpp"

namespace engine {

enum class Key { escape, home, menu, back, enter, backspace, left, right, tab, back_tab, space };

struct InputState {
  bool pointer_down = false;
  bool pointer_up = false;
  bool pointer_held = false;
  Vec2 pointer_position{};
  // The pointer is the Space key held as a finger on the room (see key_focus.hpp): it is over
  // the interface or not as a finger there would be, but it presses nothing.
  bool pointer_is_key_hold = false;
  std::set<Key> keys_down;
  std::set<Key> keys_held;
  std::string text_typed;  // UTF-8 text entered this frame, for the focused input field

  bool key_down(Key key) const { return keys_down.count(key) != 0; }
  bool key_held(Key key) const { return keys_held.count(key) != 0; }
};

}  // namespace engine
