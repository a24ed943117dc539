#pragma once
// Base of every behaviour attached to a scene object. Override the lifecycle hooks you need:
//   awake        once, when the object is first active in the hierarchy (scene load or first show)
//   on_enable    after awake and after every later activation; on_disable at every deactivation
//   start        once, before the component's first update
//   update, late_update            every frame while enabled on an active object
//   on_destroy   when the object is removed at the end of the frame it was destroyed in
//   on_application_pause / _focus / _quit
// Routines and scheduled calls started here belong to this component.

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/game_object.hpp"
#include "platform/engine/ref.hpp"
#include "platform/engine/routine.hpp"

namespace engine {

using RoutineId = unsigned long long;

class Component : public Lifetime {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& game_object() const { return *object_; }
  World& world() const;
  // The registered type name, as in scene files.
  virtual std::string_view type_name() const;

  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  // Enabled, on an object active in the hierarchy, and not destroyed.
  bool is_active_and_enabled() const {
    return enabled_ && !is_destroyed() && object_ && object_->active_in_hierarchy();
  }

  // Runs the body to its first wait and returns. The routine ends with the object (on
  // deactivation, at its next wait) or when stopped.
  RoutineId start_routine(Routine routine);
  void stop_routine(RoutineId id);
  void stop_all_routines();

  // Calls fn after `delay` seconds of game time, unless this component is destroyed first.
  // Scheduled calls survive deactivation.
  void invoke(std::string name, float delay, std::function<void()> fn);
  void invoke_repeating(std::string name, float delay, float interval, std::function<void()> fn);
  void cancel_invoke(std::string_view name);
  void cancel_all_invokes();
  bool is_invoking(std::string_view name) const;

  // Destroys just this component at the end of the frame.
  void destroy();

  template <class T>
  T* get_component() const {
    return object_->get_component<T>();
  }

 protected:
  virtual void awake() {}
  virtual void on_enable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void late_update() {}
  virtual void on_disable() {}
  virtual void on_destroy() {}
  // Application messages: the world delivers them to components of active objects.
  virtual void on_application_pause(bool /*paused*/) {}
  virtual void on_application_focus(bool /*focused*/) {}
  virtual void on_application_quit() {}

 private:
  friend class World;
  friend class GameObject;
  friend class RoutineRunner;

  // Whether this component's class replaces the given (empty) hook of this base class: the frame
  // only visits the components that have an update or late_update of their own.
  bool overrides(void (Component::*hook)()) const;
  // The per-frame test for update and late_update: started, enabled, active, not destroyed.
  bool takes_frame_hooks() const { return started_ && enabled_ && !is_destroyed() && on_active_object_; }

  // The flags first: they share the cache line of the vtable pointer (and the base's destroyed
  // mark), which the frame's test and call read anyway.
  // The object's active_in_hierarchy, copied here so that the frame's test reads one place.
  bool on_active_object_ = false;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enable_called_ = false;  // on_enable ran without a matching on_disable
  GameObject* object_ = nullptr;
  unsigned routines_owned_ = 0;  // unfinished routines started here
  static constexpr std::size_t kNotListed = static_cast<std::size_t>(-1);
  std::size_t frame_slots_[3] = {kNotListed, kNotListed, kNotListed};  // see World::FrameList
};

template <class T>
T* GameObject::get_component() const {
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->is_destroyed()) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::get_components() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->is_destroyed()) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::get_component_in_children(bool include_inactive) const {
  if (!include_inactive && !active_in_hierarchy()) return nullptr;
  if (auto* t = get_component<T>()) return t;
  for (auto* child : children_)
    if (auto* t = child->template get_component_in_children<T>(include_inactive)) return t;
  return nullptr;
}

}  // namespace engine
