#include "platform/engine/game_object.hpp"

#include <algorithm>

#include "platform/engine/component.hpp"
#include "platform/engine/pointer_events.hpp"
#include "platform/engine/routine_runner.hpp"
#include "platform/engine/world.hpp"
#include "platform/services/log.hpp"

namespace engine {

GameObject::GameObject(World& world, std::string name, int scene_id)
    : world_(&world), name_(std::move(name)), scene_id_(scene_id) {}

// Defined here because deleting the owned components needs Component to be a complete type.
GameObject::~GameObject() = default;

std::string GameObject::path() const {
  std::string out = name_;
  for (auto* p = parent_; p; p = p->parent_) out = p->name_ + "/" + out;
  return out;
}

void GameObject::refresh_active_in_hierarchy() {
  active_in_hierarchy_ = active_ && (!parent_ || parent_->active_in_hierarchy_);
  for (auto& c : components_) {
    c->on_active_object_ = active_in_hierarchy_;
    world_->refresh_readiness(*c);
  }
  for (auto* child : children_) child->refresh_active_in_hierarchy();
}

void GameObject::set_active(bool active) {
  if (active_ == active) return;
  const bool was = active_in_hierarchy_;
  active_ = active;
  world_->note_hierarchy_changed();
  // The whole subtree reads its new state before the first on_enable or on_disable runs.
  refresh_active_in_hierarchy();
  // Under an inactive parent the effective state stays false, so no hook runs until an ancestor is
  // shown.
  if (was != active_in_hierarchy_) set_active_in_hierarchy_recursive(active_in_hierarchy_);
}

void GameObject::set_active_in_hierarchy_recursive(bool now_active) {
  // Visit the subtree that actually changes: children that are inactive themselves stay as they were.
  if (now_active) {
    world_->on_object_activated(*this);
  } else {
    for (auto& c : components_)
      if (c->enable_called_) {
        // Cleared before the call, so a hook that deactivates the object again does not get a
        // second on_disable. An exception is logged and the rest of the subtree still gets its
        // turn.
        c->enable_called_ = false;
        try {
          c->on_disable();
        } catch (const std::exception& e) {
          log::error("on_disable of " + std::string(c->type_name()) + " on " + path() + " failed: " + e.what());
        }
      }
    world_->stop_routines_on(*this);
  }
  // Indexed, with the size read again each turn, because a hook may add children and reallocate
  // the list.
  for (std::size_t i = 0; i < children_.size(); ++i) {
    auto* child = children_[i];
    if (child->active_) child->set_active_in_hierarchy_recursive(now_active);
  }
}

void GameObject::set_parent(GameObject* parent) {
  if (parent == parent_ || parent == this) return;
  for (auto* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  const bool was = active_in_hierarchy_;
  world_->note_hierarchy_changed();
  // The old parent_ tells which list holds this object, so it is unlinked before the pointer
  // changes. It then goes last among its new siblings. The transform is not converted: the same
  // local values now count from the new parent.
  if (parent_) {
    std::erase(parent_->children_, this);
  } else if (auto* scene = world_->find_scene(scene_id_)) {
    std::erase(scene->roots, this);
  }
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
    scene_id_ = parent_->scene_id_;
  } else if (auto* scene = world_->find_scene(scene_id_)) {
    scene->roots.push_back(this);
  }
  refresh_active_in_hierarchy();
  if (was != active_in_hierarchy_) set_active_in_hierarchy_recursive(active_in_hierarchy_);
}

void GameObject::set_hidden(bool hidden) {
  if (hidden_ == hidden) return;
  hidden_ = hidden;
  world_->note_hierarchy_changed();
}

void GameObject::set_sibling_index(std::size_t index) {
  std::vector<GameObject*>* siblings = nullptr;
  if (parent_)
    siblings = &parent_->children_;
  else if (auto* scene = world_->find_scene(scene_id_))
    siblings = &scene->roots;
  if (!siblings) return;
  world_->note_hierarchy_changed();  // sibling order is draw order, and the topmost hit is the last drawn
  // Removed before the index is clamped, so the index counts positions among the others. With
  // three siblings, moving the first to index 2 (or 9) leaves two in the list, gives 2 and puts it
  // last.
  std::erase(*siblings, this);
  index = std::min(index, siblings->size());
  siblings->insert(siblings->begin() + static_cast<std::ptrdiff_t>(index), this);
}

GameObject* GameObject::find_child(std::string_view relative_path) const {
  // Takes one name per turn: "a/b" finds "a", then looks for "b" in it. An empty path returns this
  // object. Only the first live match at each level is followed, so a second "a" is not tried when
  // the first has no "b".
  const GameObject* current = this;
  while (!relative_path.empty() && current) {
    const auto slash = relative_path.find('/');
    const auto part = relative_path.substr(0, slash);
    const GameObject* next = nullptr;
    for (auto* child : current->children_)
      if (!child->is_destroyed() && child->name_ == part) {
        next = child;
        break;
      }
    current = next;
    relative_path = slash == std::string_view::npos ? std::string_view{} : relative_path.substr(slash + 1);
  }
  return const_cast<GameObject*>(current);
}

Vec3 GameObject::world_scale() const {
  Vec3 s = transform_.scale;
  for (auto* p = parent_; p; p = p->parent_) s = s * p->transform_.scale;
  return s;
}

Vec3 GameObject::world_position() const {
  if (!parent_) return transform_.position;
  // The parent's scale stretches the local offset; the object's own scale does not move it. With
  // the parent at x 10 and scale 2, a local x of 3 lands at 16.
  return parent_->world_position() + transform_.position * parent_->world_scale();
}

void GameObject::set_world_position(Vec3 position) {
  if (!parent_) {
    set_position(position);
    return;
  }
  const Vec3 ps = parent_->world_scale();
  const Vec3 local = position - parent_->world_position();
  set_position({ps.x != 0 ? local.x / ps.x : 0, ps.y != 0 ? local.y / ps.y : 0, ps.z != 0 ? local.z / ps.z : 0});
}

void GameObject::note_transform_changed() {
  // Only an object on the hit test's current list, or above one, moves a rect the test keeps.
  if (hit_test_mark_ == world_->hit_test_marking()) world_->note_candidates_moved({hit_test_first_, hit_test_end_});
}

void GameObject::set_position(Vec3 position) {
  const bool changed = transform_.position != position;
  transform_.position = position;
  if (changed) note_transform_changed();
}

void GameObject::set_scale(Vec3 scale) {
  const bool changed = transform_.scale != scale;
  transform_.scale = scale;
  if (changed) note_transform_changed();
}

void GameObject::set_size(Vec2 size) {
  const bool changed = transform_.size != size;
  transform_.size = size;
  if (changed) note_transform_changed();
}

void GameObject::set_has_rect(bool has_rect) {
  const bool changed = transform_.has_rect != has_rect;
  transform_.has_rect = has_rect;
  if (changed) note_transform_changed();
}

void GameObject::set_rect(Vec2 centre, Vec2 size) {
  Transform t = transform_;
  t.has_rect = true;
  t.position = {centre.x, centre.y, t.position.z};
  t.size = size;
  set_transform(t);
}

void GameObject::set_transform(const Transform& transform) {
  const bool changed = transform_.position != transform.position || transform_.scale != transform.scale ||
                       transform_.has_rect != transform.has_rect || transform_.size != transform.size;
  transform_ = transform;
  if (changed) note_transform_changed();
}

namespace {
Rect centred_rect(Vec3 position, Vec3 scale, Vec2 size) {
  const float w = size.x * scale.x, h = size.y * scale.y;
  return {position.x - w / 2, position.y - h / 2, w, h};
}
}  // namespace

Rect GameObject::world_rect() const { return centred_rect(world_position(), world_scale(), transform_.size); }

void GameObject::resolve_in_pass(unsigned long long pass) const {
  // Each ancestor is worked out at most once per pass number, which siblings then share. A
  // transform changed after that is not seen until a different number is passed.
  if (pass_ == pass) return;
  if (parent_) {
    parent_->resolve_in_pass(pass);
    pass_position_ = parent_->pass_position_ + transform_.position * parent_->pass_scale_;
  } else {
    pass_position_ = transform_.position;
  }
  // world_scale folds the scales from the object up to its root, and floats do not reassociate
  // exactly, so in general the fold is done in full. An unscaled object (most of the interface)
  // starts the fold with a factor of exactly one, which leaves its parent's fold unchanged.
  if (transform_.scale == Vec3::one())
    pass_scale_ = parent_ ? parent_->pass_scale_ : transform_.scale;
  else
    pass_scale_ = world_scale();
  pass_ = pass;
}

Rect GameObject::world_rect_in_pass(unsigned long long pass) const {
  resolve_in_pass(pass);
  return centred_rect(pass_position_, pass_scale_, transform_.size);
}

Component& GameObject::attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.object_ = this;
  c.on_active_object_ = active_in_hierarchy_;
  c.raycast_target_ = dynamic_cast<RaycastTarget*>(&c);
  c.pointer_roles_ = pointer_roles_of(c);
  c.class_hooks_ = &FrameBatch::for_class(typeid(c));
  components_.push_back(std::move(component));
  world_->register_component(c);
  return c;
}

void GameObject::destroy() {
  if (is_destroyed()) return;
  mark_destroyed();
  for (auto& c : components_) {
    c->mark_destroyed();
    world_->refresh_readiness(*c);
    world_->routines_->stop_all_of(*c);
  }
  for (auto* child : children_) child->destroy();
  world_->request_destroy(*this);
}

}  // namespace engine
