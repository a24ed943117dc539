#include "platform/engine/pointer_events.hpp"

#include <algorithm>

#include "platform/engine/component.hpp"
#include "platform/engine/world.hpp"

namespace engine {
namespace {

template <class I>
std::vector<I*> interfaces_of(const GameObject& object) {
  std::vector<I*> out;
  for (auto& c : object.components())
    if (auto* i = dynamic_cast<I*>(c.get()); i && c->is_active_and_enabled()) out.push_back(i);
  return out;
}

}  // namespace

const std::vector<PointerEvents::Candidate>& PointerEvents::candidates(World& world) const {
  if (candidates_world_ == &world && candidates_version_ == world.hierarchy_version()) return candidates_;
  candidates_.clear();
  world.visit_active([&](GameObject& object) {
    auto targets = interfaces_of<RaycastTarget>(object);
    if (!targets.empty()) candidates_.push_back({&object, std::move(targets)});
    return true;
  });
  candidates_world_ = &world;
  candidates_version_ = world.hierarchy_version();
  return candidates_;
}

template <class Hit>
void PointerEvents::for_each_hit(World& world, Vec2 point, Hit&& hit) const {
  // Rects move (tweens, layout) and raycast flags flip without touching the hierarchy: both are
  // read at every test. Nothing moves during the test itself, so the candidates share the world
  // transforms of their common ancestors. Topmost (last drawn) first: a question about the
  // topmost hit, or about any hit, ends at the first.
  const auto& list = candidates(world);
  const unsigned long long pass = world.begin_transform_pass();
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    const Candidate& candidate = *it;
    const GameObject& object = *candidate.object;
    // The flags first: they are one read each, the rect a walk up the ancestors (most of the
    // interface is text and pictures that take no presses).
    if (!object.transform().has_rect ||
        std::none_of(candidate.targets.begin(), candidate.targets.end(),
                     [](const RaycastTarget* target) { return target->is_raycast_target(); }))
      continue;
    if (!object.world_rect_in_pass(pass).contains(point)) continue;
    if (!hit(candidate.object)) return;
  }
}

std::vector<GameObject*> PointerEvents::raycast(World& world, Vec2 point) const {
  std::vector<GameObject*> hits;
  for_each_hit(world, point, [&](GameObject* object) {
    hits.push_back(object);
    return true;
  });
  return hits;
}

bool PointerEvents::is_over_interface(World& world, Vec2 point) const {
  bool any = false;
  for_each_hit(world, point, [&](GameObject*) {
    any = true;
    return false;
  });
  return any;
}

GameObject* PointerEvents::handler_object(World& world, Vec2 point) const {
  GameObject* topmost = nullptr;
  for_each_hit(world, point, [&](GameObject* object) {
    topmost = object;
    return false;
  });
  for (auto* o = topmost; o; o = o->parent())
    if (!interfaces_of<PointerHandler>(*o).empty() || !interfaces_of<KeyboardHandler>(*o).empty()) return o;
  return nullptr;
}

KeyboardHandler* PointerEvents::focused() const {
  auto* c = focused_.get();
  return c && c->is_active_and_enabled() ? dynamic_cast<KeyboardHandler*>(c) : nullptr;
}

void PointerEvents::take_back_key(World& world, InputState& input) {
  BackKeyHandler* topmost = nullptr;
  world.visit_active([&](GameObject& object) {
    for (auto* handler : interfaces_of<BackKeyHandler>(object)) topmost = handler;
    return true;
  });
  if (topmost && topmost->on_back_key()) {
    input.keys_down.erase(Key::escape);
    input.keys_down.erase(Key::back);
  }
}

void PointerEvents::process(World& world, InputState& input) {
  // Read before any handler below can hide or show what is under the pointer.
  if (input.pointer_down) press_over_interface_ = is_over_interface(world, input.pointer_position);
  if (input.pointer_down || input.pointer_up)
    over_interface_ = press_over_interface_;
  else
    over_interface_ = input.pointer_held && is_over_interface(world, input.pointer_position);
  if (input.key_down(Key::escape) || input.key_down(Key::back)) take_back_key(world, input);
  // Space held on the room is over the interface or not, but presses no button (key_focus.hpp).
  if (input.pointer_down && !input.pointer_is_key_hold) {
    GameObject* target = handler_object(world, input.pointer_position);
    pressed_ = target;
    Component* new_focus = nullptr;
    if (target)
      for (auto& c : target->components())
        if (dynamic_cast<KeyboardHandler*>(c.get()) && c->is_active_and_enabled()) new_focus = c.get();
    if (focused_.get() != new_focus) {
      if (auto* old = focused()) old->on_focus(false);
      focused_ = new_focus;
      if (auto* now = focused()) now->on_focus(true);
    }
    if (target)
      for (auto* h : interfaces_of<PointerHandler>(*target)) h->on_pointer_down();
  }
  if (input.pointer_up) {
    if (auto* pressed = pressed_.get()) {
      for (auto* h : interfaces_of<PointerHandler>(*pressed)) h->on_pointer_up();
      if (pressed_.get() && handler_object(world, input.pointer_position) == pressed)
        for (auto* h : interfaces_of<PointerHandler>(*pressed)) h->on_pointer_click();
    }
    pressed_.reset();
  }
  if (auto* keyboard = focused()) {
    if (!input.text_typed.empty()) keyboard->on_text(input.text_typed);
    for (Key key : input.keys_down) keyboard->on_key(key);
  }
}

}  // namespace engine
