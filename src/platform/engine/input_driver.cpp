#include "platform/engine/input_driver.hpp"

#include "platform/engine/pointer_events.hpp"
#include "platform/engine/world.hpp"

namespace engine {

void InputDriver::press(Vec2 point) { queue_.push_back({true, false, point}); }
void InputDriver::release() { queue_.push_back({false, true, position_}); }
void InputDriver::move(Vec2 point) { queue_.push_back({false, false, point}); }
void InputDriver::key(Key key) { keys_.insert(key); }
void InputDriver::hold(Key key) {
  if (held_keys_.insert(key).second) keys_.insert(key);
}
void InputDriver::let_go(Key key) { held_keys_.erase(key); }

Vec2 click_point(const GameObject& object) { return object.world_rect().center(); }

std::string why_not_clickable(World& world, const GameObject& object) {
  if (object.is_destroyed()) return object.path() + " is destroyed";
  if (!object.active_in_hierarchy()) return object.path() + " is not shown";
  if (!object.transform().has_rect) return object.path() + " is not an interface element";
  const Vec2 point = click_point(object);
  GameObject* target = world.pointer_events().target_at(world, point);
  if (target == &object) return {};
  // A press on a child still reaches the button it belongs to.
  for (auto* o = target; o; o = o->parent())
    if (o == &object) return {};
  return object.path() + " is covered at (" + std::to_string(point.x) + ", " + std::to_string(point.y) + ") by " +
         (target ? target->path() : std::string("nothing that takes presses"));
}

std::string InputDriver::click(World& world, const GameObject& target) {
  if (auto why = why_not_clickable(world, target); !why.empty()) return why;
  const Vec2 point = click_point(target);
  queue_.push_back({true, false, point});
  queue_.push_back({false, true, point});
  return {};
}

std::string InputDriver::quick_click(World& world, const GameObject& target) {
  if (auto why = why_not_clickable(world, target); !why.empty()) return why;
  queue_.push_back({true, true, click_point(target)});
  return {};
}

InputState InputDriver::next_frame() {
  InputState state;
  if (!queue_.empty()) {
    const Pending p = queue_.front();
    queue_.pop_front();
    position_ = p.point;
    if (p.down) {
      state.pointer_down = true;
      held_ = true;
    }
    if (p.up) {
      state.pointer_up = true;
      held_ = false;
    }
  }
  state.pointer_held = held_;
  state.pointer_position = position_;
  state.keys_down = keys_;
  state.keys_held = keys_;
  state.keys_held.insert(held_keys_.begin(), held_keys_.end());
  keys_.clear();
  return state;
}

}  // namespace engine
