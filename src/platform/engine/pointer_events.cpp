#include "platform/engine/pointer_events.hpp"

#include <algorithm>
#include <type_traits>

#include "platform/engine/component.hpp"
#include "platform/engine/world.hpp"

namespace engine {
namespace {

template <class I>
constexpr std::uint8_t kRoleOf = std::is_same_v<I, PointerHandler>   ? kPointerHandlerRole
                                 : std::is_same_v<I, BackKeyHandler> ? kBackKeyHandlerRole
                                                                     : kKeyboardHandlerRole;

}  // namespace

std::uint8_t pointer_roles_of(const Component& component) {
  const auto* c = &component;
  return static_cast<std::uint8_t>((dynamic_cast<const PointerHandler*>(c) ? kPointerHandlerRole : 0) |
                                   (dynamic_cast<const BackKeyHandler*>(c) ? kBackKeyHandlerRole : 0) |
                                   (dynamic_cast<const KeyboardHandler*>(c) ? kKeyboardHandlerRole : 0));
}

template <class I>
std::vector<I*> PointerEvents::interfaces_of(const GameObject& object) {
  static_assert(std::is_same_v<I, PointerHandler> || std::is_same_v<I, BackKeyHandler> ||
                std::is_same_v<I, KeyboardHandler>);
  std::vector<I*> out;
  for (auto& c : object.components())
    if (c->pointer_roles_ & kRoleOf<I>)
      if (auto* i = dynamic_cast<I*>(c.get()); i && c->is_active_and_enabled()) out.push_back(i);
  return out;
}

void PointerEvents::collect(GameObject& object, unsigned long long marking) const {
  if (object.is_destroyed() || !object.active_self()) return;
  const std::size_t first = candidates_.size();
  const std::size_t first_target = targets_.size();
  for (auto& c : object.components())
    if (c->raycast_target_ && c->is_active_and_enabled()) targets_.push_back(c->raycast_target_);
  if (targets_.size() > first_target)
    candidates_.push_back({&object, first_target, targets_.size() - first_target, false, {}});
  for (std::size_t i = 0; i < object.children_.size(); ++i) collect(*object.children_[i], marking);
  if (candidates_.size() == first) return;
  object.hit_test_mark_ = marking;
  object.hit_test_first_ = first;
  object.hit_test_end_ = candidates_.size();
}

void PointerEvents::work_out_rects(World& world, std::size_t first, std::size_t end) const {
  // Nothing moves while the rects are worked out, so the candidates share the world transforms
  // of their common ancestors.
  const unsigned long long pass = world.begin_transform_pass();
  for (std::size_t i = first; i < end && i < candidates_.size(); ++i) {
    Candidate& candidate = candidates_[i];
    candidate.has_rect = candidate.object->transform().has_rect;
    if (candidate.has_rect) candidate.rect = candidate.object->world_rect_in_pass(pass);
  }
}

const std::vector<PointerEvents::Candidate>& PointerEvents::candidates(World& world) const {
  if (candidates_world_ != &world || candidates_version_ != world.hierarchy_version()) {
    candidates_.clear();
    targets_.clear();
    const unsigned long long marking = world.begin_hit_test_marking();
    // As World::visit walks: the scenes in load order, the kept scene last.
    for (auto& scene : world.scenes_list_)
      if (scene->id != world.kept_scene_id_)
        for (std::size_t i = 0; i < scene->roots.size(); ++i) collect(*scene->roots[i], marking);
    if (Scene* kept = world.find_scene(world.kept_scene_id_))
      for (std::size_t i = 0; i < kept->roots.size(); ++i) collect(*kept->roots[i], marking);
    candidates_world_ = &world;
    candidates_version_ = world.hierarchy_version();
    work_out_rects(world, 0, candidates_.size());
    return candidates_;
  }
  for (const World::CandidateSpan& span : world.take_moved_candidates()) work_out_rects(world, span.first, span.end);
  return candidates_;
}

template <class Hit>
void PointerEvents::for_each_hit(World& world, Vec2 point, Hit&& hit) const {
  // Topmost (last drawn) first: a question about the topmost hit, or about any hit, ends at the
  // first. Raycast flags flip without touching the hierarchy or a transform: they are read at
  // every test, after the rect (one read of what is kept).
  const auto& list = candidates(world);
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    const Candidate& candidate = *it;
    if (!candidate.has_rect || !candidate.rect.contains(point)) continue;
    const auto targets = targets_.begin() + static_cast<std::ptrdiff_t>(candidate.first);
    if (std::none_of(targets, targets + static_cast<std::ptrdiff_t>(candidate.count),
                     [](const RaycastTarget* target) { return target->is_raycast_target(); }))
      continue;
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
