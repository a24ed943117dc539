#include "platform/engine/key_focus.hpp"

#include <algorithm>

#include "platform/engine/component.hpp"
#include "platform/engine/input_driver.hpp"
#include "platform/engine/pointer_events.hpp"
#include "platform/engine/world.hpp"
#include "platform/services/log.hpp"

namespace engine {
namespace {

template <class I>
std::vector<I*> interfaces_of(const GameObject& object) {
  std::vector<I*> out;
  for (auto& c : object.components())
    if (auto* i = dynamic_cast<I*>(c.get()); i && c->is_active_and_enabled()) out.push_back(i);
  return out;
}

bool takes_focus(const GameObject& object) {
  const auto focusables = interfaces_of<Focusable>(object);
  return std::any_of(focusables.begin(), focusables.end(), [](const Focusable* f) { return f->takes_focus(); });
}

// A button the keyboard may press now: one a click could reach.
bool can_press(World& world, const GameObject& object) {
  return !object.is_destroyed() && takes_focus(object) && why_not_clickable(world, object).empty();
}

}  // namespace

void press_as_click(GameObject& object) {
  const Ref<GameObject> target{&object};
  // A handler may hide or remove the object: each step asks again what is still there.
  for (auto* h : interfaces_of<PointerHandler>(object)) h->on_pointer_down();
  if (auto* o = target.get())
    for (auto* h : interfaces_of<PointerHandler>(*o)) h->on_pointer_up();
  if (auto* o = target.get())
    for (auto* h : interfaces_of<PointerHandler>(*o)) h->on_pointer_click();
}

std::vector<GameObject*> KeyFocus::focus_order(World& world) const {
  struct Entry {
    GameObject* object;
    Rect rect;
  };
  std::vector<Entry> entries;
  world.visit_active([&](GameObject& object) {
    if (can_press(world, object)) entries.push_back({&object, object.world_rect()});
    return true;
  });
  // Rows from the top: a button whose centre lies within the height of a row's first button
  // belongs to that row, so that buttons set a little off one line still read left to right.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.rect.center().y < b.rect.center().y; });
  std::vector<GameObject*> order;
  for (std::size_t row = 0; row < entries.size();) {
    const Rect first = entries[row].rect;
    std::size_t end = row + 1;
    while (end < entries.size() && entries[end].rect.center().y <= first.y + first.h) ++end;
    std::stable_sort(entries.begin() + static_cast<std::ptrdiff_t>(row),
                     entries.begin() + static_cast<std::ptrdiff_t>(end),
                     [](const Entry& a, const Entry& b) { return a.rect.center().x < b.rect.center().x; });
    for (std::size_t i = row; i < end; ++i) order.push_back(entries[i].object);
    row = end;
  }
  return order;
}

GameObject* KeyFocus::main_button(World& world) const {
  // The topmost panel's own choice, when a click could reach it (a tutorial's dim may cover it).
  GameObject* named = nullptr;
  world.visit_active([&](GameObject& object) {
    for (auto* namer : interfaces_of<MainButtonNamer>(object))
      if (GameObject* button = namer->main_button(); button && can_press(world, *button)) named = button;
    return true;
  });
  if (named) return named;
  const auto order = focus_order(world);
  return order.size() == 1 ? order.front() : nullptr;
}

void KeyFocus::move_focus(World& world, bool forward) {
  const auto order = focus_order(world);
  if (order.empty()) {
    focused_.reset();
    return;
  }
  const auto at = std::find(order.begin(), order.end(), focused_.get());
  const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(order.size());
  std::ptrdiff_t next = 0;
  if (at == order.end())
    next = forward ? 0 : n - 1;
  else
    next = ((at - order.begin()) + (forward ? 1 : n - 1)) % n;
  focused_ = order[static_cast<std::size_t>(next)];
  // For whoever drives the window from outside: a test waits for its Tab to have landed.
  log::debug("focus: " + focused_->path());
}

void KeyFocus::process(World& world, InputState& input) {
  // The focus ring is for keyboard play: a press of the mouse or a finger puts it away.
  if (input.pointer_down) focused_.reset();
  if (GameObject* f = focused_.get(); f && !can_press(world, *f)) focused_.reset();

  const bool typing = world.pointer_events().focused() != nullptr;
  if (!typing) {
    if (input.key_down(Key::tab)) {
      move_focus(world, true);
      input.keys_down.erase(Key::tab);
    }
    if (input.key_down(Key::back_tab)) {
      move_focus(world, false);
      input.keys_down.erase(Key::back_tab);
    }
    if (input.key_down(Key::enter))
      if (GameObject* target = focused_ ? focused_.get() : main_button(world)) {
        input.keys_down.erase(Key::enter);
        press_as_click(*target);
      }
  }

  const bool space_held = !typing && input.key_held(Key::space);
  // The real pointer, pressed while the finger holds, is ignored until it comes up.
  if (finger_ || pointer_ignored_) {
    if (input.pointer_down && !input.pointer_up)
      pointer_ignored_ = true;
    else if (input.pointer_up && !input.pointer_down)
      pointer_ignored_ = false;
    input.pointer_down = input.pointer_up = input.pointer_held = false;
  }
  if (space_held && !space_was_held_) {
    if (GameObject* f = focused_.get()) {
      press_as_click(*f);
    } else if (hold_point_ && !input.pointer_down && !input.pointer_up && !input.pointer_held && !pointer_ignored_) {
      // (With the pointer busy, this Space press does nothing.)
      finger_ = true;
      finger_point_ = *hold_point_;
      input.pointer_down = true;
    }
  }
  space_was_held_ = space_held;
  if (!finger_) return;
  input.pointer_is_key_hold = true;
  input.pointer_position = finger_point_;
  if (space_held) {
    input.pointer_held = true;
  } else {
    input.pointer_up = true;
    input.pointer_held = false;
    finger_ = false;
  }
}

}  // namespace engine
