#pragma once
// Base of every behaviour attached to a scene object. Override the lifecycle hooks you need:
//   awake        once, when the object is first active in the hierarchy (scene load or first show)
//   on_enable    after awake and after every later activation; on_disable at every deactivation
//   start        once, before the component's first update
//   update, late_update            every frame while enabled on an active object
//   on_destroy   when the object is removed at the end of the frame it was destroyed in
//   on_application_pause / _focus / _quit
// Routines and scheduled calls started here belong to this component.

#include <cassert>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/engine/game_object.hpp"
#include "platform/engine/ref.hpp"
#include "platform/engine/routine.hpp"

namespace engine {

using RoutineId = unsigned long long;
class RaycastTarget;
class Component;

// How the frame calls update and late_update on a run of components of one class (consecutive in
// creation order): each Batch calls the hook of list[at, end) that take frame hooks, with `at`
// on the component being called (so that one that throws is named) and past it after. A class
// whose hook the engine can name (a public update, say) gets a loop that calls it directly,
// where the compiler can inline it; any other class, a loop of virtual calls. Found by the
// component's exact class when it is attached: see FrameBatch::of.
//
// Whether a listed component takes frame hooks (takes_frame_hooks) is kept beside the list, in
// `ready`, and brought up to date wherever one of its inputs changes (World::refresh_readiness):
// the pass reads one byte of a packed array rather than a cache line of every component that
// sits out the frame. A debug build checks the two agree at every call.
enum class FrameReady : std::uint8_t { no, yes };  // not a char type: stores through others do not alias it
struct ClassFrameHooks {
  using Batch = void (*)(const std::vector<Component*>& list, const std::vector<FrameReady>& ready, std::size_t end,
                         std::size_t& at);
  Batch update;
  Batch late_update;
};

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
  friend class PointerEvents;
  friend class FrameBatch;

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
  // Which of the pointer's interfaces (pointer_events.hpp) this component's class has, found once
  // when it is attached, so that the walks of the pointer and the back key cast only those.
  std::uint8_t pointer_roles_ = 0;
  GameObject* object_ = nullptr;
  unsigned routines_owned_ = 0;  // unfinished routines started here
  static constexpr std::size_t kNotListed = static_cast<std::size_t>(-1);
  std::size_t frame_slots_[3] = {kNotListed, kNotListed, kNotListed};  // see World::FrameList
  // This component as a raycast target (null when it is not one), found once when it is
  // attached: the hit test's walk over the interface reads it for every component it meets.
  RaycastTarget* raycast_target_ = nullptr;
  // The batches of this component's exact class, set when it is attached.
  const ClassFrameHooks* class_hooks_ = nullptr;
};

// The frame's batches by exact class. of<T>() makes T's and files them under typeid(T), where
// GameObject::attach finds them for every component of that class, however it was made
// (add_component<T>, the registry's factory); an unfiled class gets the virtual calls.
class FrameBatch {
 public:
  template <class T>
  static const ClassFrameHooks& of() {
    static const ClassFrameHooks& hooks = file(typeid(T), {&run_update<T>, &run_late_update<T>});
    return hooks;
  }
  static const ClassFrameHooks& for_class(const std::type_info& type);

 private:
  static const ClassFrameHooks& file(const std::type_info& type, ClassFrameHooks hooks);
  static void run_update_virtual(const std::vector<Component*>& list, const std::vector<FrameReady>& ready,
                                 std::size_t end, std::size_t& at);
  static void run_late_update_virtual(const std::vector<Component*>& list, const std::vector<FrameReady>& ready,
                                      std::size_t end, std::size_t& at);

  // The next component of list[at, end) to call, or null at the end. The lists are indexed
  // afresh for every component: a hook may add components, which moves the lists (those wait
  // for the next frame: `end` was fixed before the pass began).
  static Component* next_ready(const std::vector<Component*>& list, const std::vector<FrameReady>& ready,
                               std::size_t end, std::size_t& at) {
    for (; at < end; ++at) {
      assert(list[at] ? (ready[at] == FrameReady::yes) == list[at]->takes_frame_hooks() : ready[at] == FrameReady::no);
      if (ready[at] == FrameReady::yes) return list[at];
    }
    return nullptr;
  }

  template <class T>
  static void run_update(const std::vector<Component*>& list, const std::vector<FrameReady>& ready, std::size_t end,
                         std::size_t& at) {
    for (; at < end; ++at) {
      Component* c = next_ready(list, ready, end, at);
      if (!c) return;
      // Exactly a T (the batch was found by the component's exact class), so the qualified call
      // is the one the vtable would make.
      if constexpr (requires(T & t) { t.T::update(); })
        static_cast<T*>(c)->T::update();
      else
        c->update();
    }
  }
  template <class T>
  static void run_late_update(const std::vector<Component*>& list, const std::vector<FrameReady>& ready,
                              std::size_t end, std::size_t& at) {
    for (; at < end; ++at) {
      Component* c = next_ready(list, ready, end, at);
      if (!c) return;
      if constexpr (requires(T & t) { t.T::late_update(); })
        static_cast<T*>(c)->T::late_update();
      else
        c->late_update();
    }
  }
};

template <class T>
void GameObject::file_frame_batches() {
  FrameBatch::of<T>();
}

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
