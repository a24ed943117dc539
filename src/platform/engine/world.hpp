#pragma once
// The World runs everything: the loaded scenes and their objects, the frame, time, input, the
// routines, scheduled calls and tweens, and the stores' per-frame commit. One world is current
// at a time (the game's static lookups go through it); tests make one per test.
//
// The frame, in order:
//   1. sample input; interface pointer events (presses and clicks)
//   2. due start calls
//   3. update of every enabled component on active objects, in creation order
//   4. routines resume in start order; due scheduled calls; tweens advance
//   5. late_update; the front end draws
//   6. end-of-frame waits resume
//   7. pending destroys; a finished scene load activates; frame-end hooks; the stores commit
// Each step is a private function of its own (see step()); routines, scheduled calls and tweens
// are run by RoutineRunner, Scheduler and TweenRunner, which the world owns.

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/component.hpp"
#include "platform/engine/game_object.hpp"
#include "platform/engine/input.hpp"
#include "platform/engine/random.hpp"
#include "platform/engine/routine.hpp"
#include "platform/engine/time.hpp"
#include "platform/services/service_registry.hpp"

namespace engine {

class SaveStore;
class SettingsStore;
class SceneManager;
class TweenRunner;
class PointerEvents;
class KeyFocus;
class AssetDatabase;
class RoutineRunner;
class Scheduler;

using RoutineId = unsigned long long;

struct Scene {
  int id = 0;
  std::string name;
  int build_index = -1;
  std::vector<GameObject*> roots;
  bool loaded = true;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& current();
  static bool has_current();

  // --- the frame ---------------------------------------------------------------------------
  // Runs one frame of `real_step` seconds. `draw` is called after late_update.
  void step(float real_step, const InputState& input = {}, const std::function<void()>& draw = {});
  // Real time passing without frames (the application is paused or minimised).
  void advance_real_time(double seconds) { time_.real_time += seconds; }
  const Time& time() const { return time_; }
  void set_time_scale(float scale) { time_.time_scale = scale; }
  void set_maximum_delta_time(float seconds) { time_.maximum_delta_time = seconds; }
  const InputState& input() const { return input_; }
  // The game's one random source (see random.hpp); the run seeds it once at start.
  Random& random() { return random_; }
  // 1-based frame number during a frame; 0 before the first.
  unsigned long long frame() const { return time_.frame_count; }

  // --- application messages ----------------------------------------------------------------
  // Each message, then the stores flush (a commit that may wait briefly for a locked file).
  void set_paused(bool paused);  // on_application_pause
  bool paused() const { return paused_; }
  void set_focused(bool focused);  // on_application_focus
  void quit();                     // on_application_quit
  bool quit_requested() const { return quit_requested_; }
  // Mobile builds send system keys (home, back, menu) to the game; the desktop does not.
  bool is_mobile_platform() const { return mobile_platform_; }
  void set_mobile_platform(bool mobile) { mobile_platform_ = mobile; }

  // --- objects and scenes --------------------------------------------------------------------
  GameObject& create_object(std::string name, GameObject* parent = nullptr);
  // A hidden, never-saved object outside every scene; it survives scene loads.
  GameObject& create_hidden_object(std::string name);
  void keep_across_loads(GameObject& object);

  Scene& create_scene(std::string name, int build_index);
  Scene* find_scene(int id);
  Scene& active_scene();
  void set_active_scene(int id);
  std::vector<Scene*> loaded_scenes();
  // Destroys every object of the scene (at once: on_disable, on_destroy) and drops it.
  void unload_scene(int id);

  // First component of type T among the active objects of all loaded scenes, hierarchy order.
  template <class T>
  T* find_first() {
    T* found = nullptr;
    visit_active([&](GameObject& object) {
      if (!found) found = object.get_component<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> find_all(bool include_inactive = false) {
    std::vector<T*> out;
    visit(include_inactive, [&](GameObject& object) {
      for (auto* c : object.get_components<T>()) out.push_back(c);
      return true;
    });
    return out;
  }
  // An active object by name, first in hierarchy order.
  GameObject* find_object(std::string_view name);
  // An object by its path from a scene root ("Canvas/Panel/Button"), active or not.
  GameObject* find_by_path(std::string_view path);

  // Runs `visitor(object)` in hierarchy order (scenes in load order, roots, depth first);
  // returning false stops. Hidden and destroyed objects are skipped. A template, so that the
  // walks made every frame (lookups, the hit test's candidates) call their visitor directly.
  template <class Visitor>
  void visit(bool include_inactive, Visitor&& visitor);
  template <class Visitor>
  void visit_active(Visitor&& visitor) {
    visit(false, visitor);
  }

  SceneManager& scenes() { return *scenes_; }
  TweenRunner& tweens() { return *tweens_; }
  PointerEvents& pointer_events() { return *pointer_events_; }
  KeyFocus& key_focus() { return *key_focus_; }

  // --- platform services the world commits or hands out ---------------------------------------
  void attach_stores(SaveStore* save, SettingsStore* settings);
  SaveStore& save_store() const;
  SettingsStore& settings_store() const;
  bool has_stores() const { return save_ != nullptr; }
  void commit_stores();  // a frame's commit: never waits
  void flush_stores();   // pause, quit, shutdown: may wait a moment for another program's lock

  // Analytics, ads, store, review…: see service_registry.hpp.
  ServiceRegistry& services() { return services_; }
  // A service whose work finishes off the main thread (web requests) hands its results over
  // through a pump: called every frame just before routines resume, while `owner` lives.
  void add_service_pump(std::weak_ptr<void> owner, std::function<void()> pump);

  void set_assets(AssetDatabase* assets) { assets_ = assets; }
  AssetDatabase& assets() const;

  // Called in step 7, after destroys and before the commit, while the owner lives.
  void add_frame_end_hook(const Component& owner, std::function<void()> hook);
  // Called once, right after the first commit (a frame's or a flush) that leaves nothing queued
  // in either store: by then every write made before this call is in the files and survives
  // the game being killed. A commit that does not land keeps it waiting. Dropped when its
  // owner is destroyed first. For what may only be told to the outside once the save holds
  // it, such as confirming a purchase to the store that sold it.
  void after_stores_commit(const Component& owner, std::function<void()> hook);

  // Cancels every scheduled call of that name, whichever component made it: for tests and tools
  // that keep a timed feature (a pop-up at start) out of the way of what they drive.
  void cancel_scheduled_calls(std::string_view name);

  // Routines that have neither finished nor been stopped.
  std::size_t running_routine_count() const;

  // A number no earlier pass over the objects' world rects used (GameObject::world_rect_in_pass).
  unsigned long long begin_transform_pass() { return ++transform_passes_; }

 private:
  // Objects and components drive their own lifecycle through these; game code goes through
  // GameObject (set_active, set_parent, attach, destroy) and Component (start_routine, invoke…).
  friend class Component;
  friend class GameObject;
  friend class AwakeHold;  // awake_hold.hpp: for scene builders and content checks
  friend class PointerEvents;

  struct FrameEndHook;

  RoutineId start_routine(Component& owner, Routine routine);
  void stop_routines_on(const GameObject& object);
  void register_component(Component& component);
  void request_destroy(GameObject& object);
  void request_destroy(Component& component);
  void on_object_activated(GameObject& object);
  // While held, components added to objects are not awoken until the last release.
  void hold_awake(bool hold);
  // Counts the changes to what a walk over the active objects finds: objects and components
  // added, removed, shown, hidden, enabled, disabled or moved in the hierarchy. The pointer's
  // raycast keeps its list of candidates until this moves.
  void note_hierarchy_changed() { ++hierarchy_version_; }
  unsigned long long hierarchy_version() const { return hierarchy_version_; }
  // The hit test keeps its candidates' world rects until one of them, or an ancestor of one,
  // changes its transform. Each new list of candidates marks those objects with a new number
  // (begin_hit_test_marking) and the span of the list their subtree holds; a marked object's
  // transform setter notes that span as moved (note_candidates_moved), and the next test works
  // out the rects of those candidates again. Many spans in one frame are kept as their union.
  struct CandidateSpan {
    std::size_t first, end;
  };
  unsigned long long begin_hit_test_marking() {
    moved_candidates_.clear();
    return ++hit_test_marking_;
  }
  unsigned long long hit_test_marking() const { return hit_test_marking_; }
  void note_candidates_moved(CandidateSpan span) {
    if (moved_candidates_.size() < 16) {
      moved_candidates_.push_back(span);
      return;
    }
    for (const CandidateSpan& other : moved_candidates_) {
      span.first = std::min(span.first, other.first);
      span.end = std::max(span.end, other.end);
    }
    moved_candidates_.assign(1, span);
  }
  // The spans moved since the last call, which forgets them.
  std::vector<CandidateSpan> take_moved_candidates() { return std::exchange(moved_candidates_, {}); }
  void note_start_may_be_due() { starts_may_be_due_ = true; }
  // Brings what the frame's lists keep of the component's takes_frame_hooks up to date: called
  // wherever it may have changed (started, enabled or disabled, its object shown or hidden,
  // destroyed).
  void refresh_readiness(const Component& component) {
    const FrameReady ready = component.takes_frame_hooks() ? FrameReady::yes : FrameReady::no;
    for (int list = kUpdaters; list < kFrameListCount; ++list)
      if (const std::size_t slot = component.frame_slots_[list]; slot != Component::kNotListed)
        frame_ready_[list][slot] = ready;
  }

  // The phases of a frame, in order.
  void begin_frame(float real_step);
  void sample_input(const InputState& input);
  void run_due_starts();
  void run_updates();
  void resume_routines();
  void run_scheduled_calls();
  void advance_tweens();
  void run_late_updates();
  void resume_end_of_frame_routines();
  void flush_destroys();
  void activate_loaded_scene();
  void run_frame_end_hooks();
  void finish_frame();

  // Calls the hook of `list` (kUpdaters: update, kLateUpdaters: late_update) on every component
  // of it that takes frame hooks, in creation order, run by run through each run's class batch.
  // A hook that throws is logged with its component and the loop goes on with the next one.
  void dispatch(int list, const char* hook_name);
  void remove_object(GameObject& object);
  // Takes the removed objects among `doomed` (and any removed root) out of their parents' and
  // scenes' lists.
  void detach_removed(const std::vector<GameObject*>& doomed);
  // The frame's lists, each in creation order. A removed component leaves a nullptr hole (a
  // phase may be iterating the list); holes close at the end of the frame. Each component
  // knows its slot in every list, so that removing one costs no search.
  enum FrameList { kUnstarted, kUpdaters, kLateUpdaters, kFrameListCount };
  void enlist(Component& component, FrameList list);
  void unlist(Component& component);
  void compact(FrameList list);
  // The updaters and late updaters as runs of consecutive components of one class (a hole
  // stays in the run it was in): each run ends before `end` and is called through `batch`.
  struct Run {
    std::size_t end;
    ClassFrameHooks::Batch batch;
  };
  static ClassFrameHooks::Batch batch_of(const Component& component, FrameList list);
  // Adds the component that ends at `end` (the last of the list) to the list's last run, or
  // starts a run when its class differs.
  void add_to_runs(FrameList list, ClassFrameHooks::Batch batch, std::size_t end);
  void awake_and_enable(GameObject& object);
  // False once the visitor has asked to stop.
  template <class Visitor>
  static bool visit_object(GameObject& object, bool include_inactive, Visitor& visitor);
  template <class Hook>
  static void call_safely(Component& component, const char* hook_name, Hook&& hook);
  static void report_failure(const Component* component, const char* hook_name, const std::exception& error);

  Time time_;
  InputState input_;
  Random random_;
  bool paused_ = false;
  bool quit_requested_ = false;
  bool mobile_platform_ = false;
  int awake_hold_ = 0;
  bool in_frame_ = false;
  unsigned long long hierarchy_version_ = 1;
  unsigned long long transform_passes_ = 0;
  unsigned long long hit_test_marking_ = 0;
  std::vector<CandidateSpan> moved_candidates_;
  // Set whenever a component may have become able to start: added, woken, enabled, or its
  // object shown.
  bool starts_may_be_due_ = false;

  std::vector<std::unique_ptr<GameObject>> objects_;
  // kUnstarted: every component until its start has run; kUpdaters, kLateUpdaters: the
  // components whose class has an update or late_update of its own.
  std::vector<Component*> frame_lists_[kFrameListCount];
  std::vector<Run> runs_[kFrameListCount];  // kUnstarted has none
  // Beside kUpdaters and kLateUpdaters: whether each component takes frame hooks now.
  std::vector<FrameReady> frame_ready_[kFrameListCount];
  bool list_holes_ = false;
  std::vector<std::unique_ptr<Scene>> scenes_list_;
  int next_scene_id_ = 1;
  int active_scene_id_ = 0;
  int kept_scene_id_ = 0;  // objects kept across loads live here
  std::vector<GameObject*> pending_awake_;
  bool destroys_pending_ = false;

  // Only the engine's classes see these two (they are built in world.cpp).
  std::unique_ptr<RoutineRunner> routines_;
  std::unique_ptr<Scheduler> scheduler_;
  std::vector<FrameEndHook> frame_end_hooks_;
  std::vector<FrameEndHook> commit_hooks_;
  void run_commit_hooks();
  struct ServicePump {
    std::weak_ptr<void> owner;
    std::function<void()> pump;
  };
  std::vector<ServicePump> service_pumps_;
  void run_service_pumps();

  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<TweenRunner> tweens_;
  std::unique_ptr<PointerEvents> pointer_events_;
  std::unique_ptr<KeyFocus> key_focus_;
  SaveStore* save_ = nullptr;
  SettingsStore* settings_ = nullptr;
  AssetDatabase* assets_ = nullptr;
  ServiceRegistry services_;
  World* previous_current_ = nullptr;
};

template <class Visitor>
bool World::visit_object(GameObject& object, bool include_inactive, Visitor& visitor) {
  if (object.is_destroyed()) return true;
  if (!include_inactive && !object.active_self()) return true;
  if (!visitor(object)) return false;
  // Index loop: a visitor may add children.
  for (std::size_t i = 0; i < object.children_.size(); ++i)
    if (!visit_object(*object.children_[i], include_inactive, visitor)) return false;
  return true;
}

template <class Visitor>
void World::visit(bool include_inactive, Visitor&& visitor) {
  auto visit_scene = [&](Scene& scene) {
    for (std::size_t i = 0; i < scene.roots.size(); ++i)
      if (!visit_object(*scene.roots[i], include_inactive, visitor)) return false;
    return true;
  };
  for (std::size_t i = 0; i < scenes_list_.size(); ++i)
    if (scenes_list_[i]->id != kept_scene_id_ && !visit_scene(*scenes_list_[i])) return;
  visit_scene(*find_scene(kept_scene_id_));
}

}  // namespace engine
