#pragma once
// A scene object: a name, an active flag, a place in the hierarchy (sibling order is draw order),
// a transform and a list of components. Objects belong to the World; create them through it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.hpp"
#include "platform/engine/ref.hpp"

namespace engine {

class Component;
class World;

// Position and scale relative to the parent. UI objects also have a size: their rect is centred
// on the position. The room and the interface share one 2D space (logical pixels, y down);
// z orders nothing and is kept only for the game's own use.
struct Transform {
  Vec3 position{0, 0, 0};
  Vec3 scale = Vec3::one();
  bool has_rect = false;
  Vec2 size{0, 0};
};

class GameObject final : public Lifetime {
 public:
  GameObject(World& world, std::string name, int scene_id);
  ~GameObject() override;

  World& world() const { return *world_; }
  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  // "Canvas/Panel/Button" from the scene root.
  std::string path() const;

  bool active_self() const { return active_; }
  // It and all its ancestors are active. Kept up to date by set_active and set_parent, because
  // the frame asks it of every component.
  bool active_in_hierarchy() const { return active_in_hierarchy_; }
  // Runs awake/on_enable or on_disable on every object whose active-in-hierarchy state changes.
  void set_active(bool active);

  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  // Keeps the local transform. nullptr makes it a root of its scene.
  void set_parent(GameObject* parent);
  void set_sibling_index(std::size_t index);
  GameObject* find_child(std::string_view relative_path) const;

  // The transform is read here and changed only through the setters below: the pointer's hit
  // test keeps the interface's world rects from one frame to the next, and a change that reached
  // the transform any other way (a reference kept and written later) would leave it stale.
  const Transform& transform() const { return transform_; }
  void set_position(Vec3 position);
  void set_scale(Vec3 scale);
  void set_size(Vec2 size);
  void set_has_rect(bool has_rect);
  // An interface rect: has_rect, and the centre offset (z kept) and size.
  void set_rect(Vec2 centre, Vec2 size);
  void set_transform(const Transform& transform);
  Vec3 world_position() const;
  Vec3 world_scale() const;
  void set_world_position(Vec3 position);
  // The rect as drawn: centred on the world position, size times the world scale.
  Rect world_rect() const;
  // The same rect, for a pass that reads the rects of many objects while nothing moves (the
  // pointer's raycast): each object's world position and scale are worked out once per pass and
  // reused by its descendants, with the very arithmetic of world_position and world_scale.
  // `pass` must be new for every such pass: take it from World::begin_transform_pass.
  Rect world_rect_in_pass(unsigned long long pass) const;

  template <class T, class... Args>
  T& add_component(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    file_frame_batches<T>();
    attach(std::move(component));
    return ref;
  }
  template <class T>
  T* get_component() const;
  template <class T>
  std::vector<T*> get_components() const;
  // Searches this object and its descendants, depth first; inactive ones too when asked.
  template <class T>
  T* get_component_in_children(bool include_inactive = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Adds an already-built component (the scene loader builds them from content).
  Component& attach(std::unique_ptr<Component> component);

  // Marks the object and its descendants destroyed at once; they are removed at frame end.
  void destroy();

  int scene_id() const { return scene_id_; }
  bool keep_across_loads() const { return keep_across_loads_; }
  // Hidden, never-saved objects (made on demand by single-instance lookups) are not found by
  // lookups and survive scene loads.
  bool hidden() const { return hidden_; }
  void set_hidden(bool hidden);

 private:
  friend class World;
  friend class RoutineRunner;
  friend class PointerEvents;
  // Files T's frame batches before a T is attached (defined in component.hpp).
  template <class T>
  static void file_frame_batches();
  // Recomputes the cached flag of this object and its descendants from their parents.
  void refresh_active_in_hierarchy();
  // The lifecycle calls of a subtree whose active-in-hierarchy state changed (flags already set).
  void set_active_in_hierarchy_recursive(bool now_active);
  // Fills pass_position_ and pass_scale_ for `pass`, its ancestors first.
  void resolve_in_pass(unsigned long long pass) const;
  // Every setter of the transform ends here.
  void note_transform_changed();

  World* world_;
  std::string name_;
  int scene_id_;
  bool active_ = true;
  bool active_in_hierarchy_ = true;
  bool hidden_ = false;
  bool keep_across_loads_ = false;
  bool removed_ = false;  // out of the hierarchy, waiting to be freed
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  Transform transform_;
  // World position and scale as of pass `pass_` (0: none yet), beside the transform that the
  // same pass reads.
  mutable unsigned long long pass_ = 0;
  mutable Vec3 pass_position_;
  mutable Vec3 pass_scale_;
  std::vector<std::unique_ptr<Component>> components_;
  // The hit test's list of candidates that this object is a candidate or an ancestor of one in
  // (World::hit_test_marking), and the span of that list its subtree holds: a change to its
  // transform moves the rects of those candidates.
  unsigned long long hit_test_mark_ = 0;
  std::size_t hit_test_first_ = 0, hit_test_end_ = 0;
};

}  // namespace engine

// The component templates need the whole Component class.
#include "platform/engine/component.hpp"
