#include "platform/engine/world.hpp"

#include <algorithm>
#include <stdexcept>
#include <type_traits>

#include "platform/content/assets.hpp"
#include "platform/content/registry.hpp"
#include "platform/engine/key_focus.hpp"
#include "platform/engine/pointer_events.hpp"
#include "platform/engine/routine_runner.hpp"
#include "platform/engine/scene_manager.hpp"
#include "platform/engine/scheduler.hpp"
#include "platform/engine/tween.hpp"
#include "platform/services/log.hpp"
#include "platform/store/save_store.hpp"
#include "platform/store/settings_store.hpp"

namespace engine {
namespace {
// Set by the constructor and put back by the destructor if this world is still current. Worlds
// that overlap therefore have to end in the reverse order of their creation.
World* g_current = nullptr;
}  // namespace

namespace detail {
// Game time stands still while paused and follows the time scale; the real time below does
// neither. Both throw std::logic_error, through World::current(), when no world exists.
double current_game_time() { return World::current().time().time; }
double current_real_time() { return World::current().time().real_time; }
}  // namespace detail

// Used for frame-end hooks and commit hooks alike. The raw owner pointer may be followed only
// after owner_life is found unexpired, since the component can be freed while its hook is still
// queued.
struct World::FrameEndHook {
  const Component* owner;
  std::weak_ptr<const void> owner_life;
  std::function<void()> hook;
};

World::World()
    : routines_(std::make_unique<RoutineRunner>(time_)),
      scheduler_(std::make_unique<Scheduler>(time_)),
      scenes_((register_engine_components(), std::make_unique<SceneManager>(*this))),
      tweens_(std::make_unique<TweenRunner>()),
      pointer_events_(std::make_unique<PointerEvents>()),
      key_focus_(std::make_unique<KeyFocus>()) {
  previous_current_ = g_current;
  g_current = this;
  // Objects kept across loads live in a scene of their own that is never unloaded.
  kept_scene_id_ = create_scene("KeptAcrossLoads", -1).id;
  active_scene_id_ = create_scene("Untitled", -1).id;
}

World::~World() {
  // Every component gets its on_disable and on_destroy, so that listeners it added to static
  // notifications are removed before the world goes.
  for (auto& object : objects_)
    if (!object->is_destroyed()) object->destroy();
  // Runs while this world is still current, so on_disable and on_destroy code can go on using
  // World::current().
  flush_destroys();
  if (g_current == this) g_current = previous_current_;
}

World& World::current() {
  if (!g_current) throw std::logic_error("no engine world is running");
  return *g_current;
}
bool World::has_current() { return g_current != nullptr; }

// --- the frame --------------------------------------------------------------------------------

void World::step(float real_step, const InputState& input, const std::function<void()>& draw) {
  begin_frame(real_step);
  // 1. input
  sample_input(input);
  // 2. starts  3. updates
  run_due_starts();
  run_updates();
  // 4. routines (after the services have handed over what arrived), scheduled calls, tweens
  run_service_pumps();
  resume_routines();
  run_scheduled_calls();
  advance_tweens();
  // 5. late update, drawing
  run_late_updates();
  // An empty std::function throws when called, hence the test; a step without drawing is valid.
  if (draw) draw();
  // 6. end-of-frame waits
  resume_end_of_frame_routines();
  // 7. destroys, scene activation, frame-end hooks, commit
  flush_destroys();
  activate_loaded_scene();
  run_frame_end_hooks();
  // Comes after the destroys and frame-end hooks so that what they write to the stores is part of
  // this frame's commit.
  commit_stores();
  finish_frame();
}

// Advances both clocks. The step is capped before it is scaled: with a maximum of 0.1 and a scale
// of 2, a real step of 0.5 gives a delta_time of 0.2, while real_time gains the full 0.5. When
// paused, delta_time is 0 but frames and real time still count. A negative step is taken as 0, so
// real time cannot run backwards here.
void World::begin_frame(float real_step) {
  if (real_step < 0) real_step = 0;
  in_frame_ = true;
  ++time_.frame_count;
  time_.unscaled_delta_time = real_step;
  time_.real_time += real_step;
  time_.delta_time = paused_ ? 0.0f : std::min(real_step, time_.maximum_delta_time) * time_.time_scale;
  time_.time += time_.delta_time;
}

void World::sample_input(const InputState& input) {
  input_ = input;
  scenes_->tick();
  key_focus_->process(*this, input_);
  pointer_events_->process(*this, input_);
}

void World::report_failure(const Component* component, const char* hook_name, const std::exception& error) {
  const std::string where = component ? std::string(component->type_name()) + " on " + component->game_object().path()
                                      : std::string("a removed component");
  log::error(std::string(hook_name) + " of " + where + " failed: " + error.what());
}

// Catches std::exception and types derived from it; anything else thrown passes through to the
// caller. The component is used again for the log text after the hook has failed.
template <class Hook>
void World::call_safely(Component& component, const char* hook_name, Hook&& hook) {
  try {
    hook();
  } catch (const std::exception& e) {
    report_failure(&component, hook_name, e);
  }
}

void World::dispatch(int list, const char* hook_name) {
  // One try for the whole pass rather than one per call: a failure is reported for the
  // component at the failing index and the pass resumes after it, in the same run. Components
  // added meanwhile wait for the next frame (they have not started yet).
  auto& components = frame_lists_[list];
  const auto& runs = runs_[list];
  const std::size_t count = components.size();
  std::size_t at = 0, run = 0;
  while (at < count) {
    try {
      for (; at < count; ++run) runs[run].batch(components, frame_ready_[list], std::min(runs[run].end, count), at);
    } catch (const std::exception& e) {
      report_failure(components[at], hook_name, e);  // nullptr if the hook had its component removed
      ++at;
      if (at >= runs[run].end) ++run;
    }
  }
}

void World::run_due_starts() {
  // Components on hidden objects or disabled wait here for as long as they stay so; the list is
  // only read again once something could have made one of them due.
  if (!starts_may_be_due_) return;
  starts_may_be_due_ = false;
  // Index loop: a start may add components, which start in this pass when they can.
  auto& unstarted = frame_lists_[kUnstarted];
  for (std::size_t i = 0; i < unstarted.size(); ++i) {
    Component* c = unstarted[i];
    if (!c || c->started_ || !c->awoken_ || !c->is_active_and_enabled()) continue;
    c->started_ = true;
    refresh_readiness(*c);
    call_safely(*c, "start", [c] { c->start(); });
  }
  compact(kUnstarted);
}

void World::run_updates() { dispatch(kUpdaters, "update"); }

void World::resume_routines() { routines_->resume_due(); }

void World::run_scheduled_calls() { scheduler_->run_due(); }

// Tweens get the scaled game step, so they stand still while the world is paused.
void World::advance_tweens() { tweens_->advance(time_.delta_time); }

void World::run_late_updates() { dispatch(kLateUpdaters, "late_update"); }

void World::resume_end_of_frame_routines() { routines_->resume_end_of_frame(); }

// The second flush carries out destroys requested during activation, so those objects are gone
// before the frame-end hooks run.
void World::activate_loaded_scene() {
  scenes_->activate_ready();
  flush_destroys();
}

// Hooks stay registered and run again every frame until their owner's life token expires. The
// count is taken first, so a hook added by another hook waits for the next frame.
void World::run_frame_end_hooks() {
  const std::size_t hooks = frame_end_hooks_.size();
  for (std::size_t i = 0; i < hooks; ++i) {
    auto& h = frame_end_hooks_[i];
    if (!h.owner_life.expired() && !h.owner->is_destroyed()) {
      // Called through a copy: the hook may register another one, and the growing vector would
      // then move the function away while it runs.
      auto fn = h.hook;
      fn();
    }
  }
  std::erase_if(frame_end_hooks_, [](const FrameEndHook& h) { return h.owner_life.expired(); });
}

void World::finish_frame() {
  // Removed components left holes in the frame's lists; close them while nothing iterates them.
  if (list_holes_) {
    for (int list = 0; list < kFrameListCount; ++list) compact(static_cast<FrameList>(list));
    list_holes_ = false;
  }
  in_frame_ = false;
}

// --- application messages ---------------------------------------------------------------------

namespace {
// Gathers the targets first and calls them afterwards, because a handler may change the hierarchy
// being walked. The Ref gives null for a target that went away in between. Disabled components on
// active objects are included; those on inactive objects are not.
template <class F>
void for_each_awake_component(World& world, F&& f) {
  std::vector<Ref<Component>> targets;
  world.visit_active([&](GameObject& object) {
    for (auto& c : object.components())
      if (!c->is_destroyed()) targets.emplace_back(c.get());
    return true;
  });
  for (auto& t : targets)
    if (auto* c = t.get()) f(*c);
}
}  // namespace

void World::set_paused(bool paused) {
  // Repeating the current state sends no message and flushes nothing. set_focused has no such test
  // and notifies on every call.
  if (paused_ == paused) return;
  paused_ = paused;
  for_each_awake_component(
      *this, [&](Component& c) { call_safely(c, "on_application_pause", [&] { c.on_application_pause(paused); }); });
  // Flushed after the handlers, so that progress they save on being paused is written too.
  flush_stores();
}

void World::set_focused(bool focused) {
  for_each_awake_component(
      *this, [&](Component& c) { call_safely(c, "on_application_focus", [&] { c.on_application_focus(focused); }); });
  flush_stores();
}

void World::quit() {
  if (quit_requested_) return;
  quit_requested_ = true;
  for_each_awake_component(
      *this, [&](Component& c) { call_safely(c, "on_application_quit", [&] { c.on_application_quit(); }); });
  flush_stores();
}

// --- objects and scenes -----------------------------------------------------------------------

GameObject& World::create_object(std::string name, GameObject* parent) {
  // A child takes its parent's scene, whichever scene is active; only a root falls back to the
  // active one.
  const int scene = parent ? parent->scene_id() : active_scene_id_;
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name), scene));
  GameObject& object = *objects_.back();
  note_hierarchy_changed();
  if (parent) {
    object.parent_ = parent;
    parent->children_.push_back(&object);
    object.refresh_active_in_hierarchy();
  } else if (auto* s = find_scene(scene)) {
    s->roots.push_back(&object);
  }
  return object;
}

// Scene id 0 matches no scene and the object joins no roots list, so visit() and find_by_path() do
// not reach it and unload_scene() leaves it alone.
GameObject& World::create_hidden_object(std::string name) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name), 0));
  GameObject& object = *objects_.back();
  object.hidden_ = true;
  return object;
}

// Moves the whole tree, even when called with a child: it climbs to the root, then gives every
// descendant the kept scene's id. A root that is already kept returns early, which prevents a
// second entry in the roots list.
void World::keep_across_loads(GameObject& object) {
  GameObject* root = &object;
  while (root->parent_) root = root->parent_;
  if (root->scene_id_ == kept_scene_id_ || root->hidden_) return;
  note_hierarchy_changed();  // the kept scene is walked last
  if (auto* s = find_scene(root->scene_id_)) std::erase(s->roots, root);
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    auto* o = stack.back();
    stack.pop_back();
    o->scene_id_ = kept_scene_id_;
    o->keep_across_loads_ = true;
    for (auto* c : o->children_) stack.push_back(c);
  }
  find_scene(kept_scene_id_)->roots.push_back(root);
}

Scene& World::create_scene(std::string name, int build_index) {
  auto scene = std::make_unique<Scene>();
  scene->id = next_scene_id_++;
  scene->name = std::move(name);
  scene->build_index = build_index;
  scenes_list_.push_back(std::move(scene));
  note_hierarchy_changed();
  return *scenes_list_.back();
}

Scene* World::find_scene(int id) {
  for (auto& s : scenes_list_)
    if (s->id == id) return s.get();
  return nullptr;
}

// Dereferenced without a test because active_scene_id_ must name a listed scene. The constructor,
// set_active_scene and unload_scene keep it so.
Scene& World::active_scene() { return *find_scene(active_scene_id_); }

void World::set_active_scene(int id) {
  if (find_scene(id) && id != kept_scene_id_) active_scene_id_ = id;
}

std::vector<Scene*> World::loaded_scenes() {
  std::vector<Scene*> out;
  for (auto& s : scenes_list_)
    if (s->id != kept_scene_id_) out.push_back(s.get());
  return out;
}

void World::unload_scene(int id) {
  if (id == kept_scene_id_) return;
  Scene* scene = find_scene(id);
  if (!scene) return;
  // Iterates over a copy, so the loop does not depend on the scene's own list staying unchanged.
  for (auto* root : std::vector<GameObject*>(scene->roots)) root->destroy();
  // Has to come before the scene is dropped: remove_object looks the scene up to take each root
  // out of its list.
  flush_destroys();
  std::erase_if(scenes_list_, [id](const std::unique_ptr<Scene>& s) { return s->id == id; });
  note_hierarchy_changed();
  if (active_scene_id_ == id) active_scene_id_ = create_scene("Untitled", -1).id;
}

GameObject* World::find_object(std::string_view name) {
  GameObject* found = nullptr;
  visit_active([&](GameObject& o) {
    if (o.name() == name) found = &o;
    return found == nullptr;
  });
  return found;
}

// "Canvas/Panel/Button" splits into the root name "Canvas" and the rest "Panel/Button"; without a
// slash the whole path is the root name. If a matching root lacks the rest, later roots of the
// same name are tried as well.
GameObject* World::find_by_path(std::string_view path) {
  const auto slash = path.find('/');
  const auto root_name = path.substr(0, slash);
  const auto rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  GameObject* found = nullptr;
  auto search = [&](Scene& scene) {
    for (auto* root : scene.roots) {
      if (found) return;
      if (root->is_destroyed() || root->name() != root_name) continue;
      found = rest.empty() ? root : root->find_child(rest);
    }
  };
  for (auto& s : scenes_list_)
    if (s->id != kept_scene_id_) search(*s);
  if (!found) search(*find_scene(kept_scene_id_));
  return found;
}

// Holds nest: after two holds, the first release leaves the count at 1 and returns, and the second
// wakes the queued objects. Surplus releases are clamped to 0.
void World::hold_awake(bool hold) {
  awake_hold_ += hold ? 1 : -1;
  if (awake_hold_ > 0) return;
  awake_hold_ = 0;
  // Emptied before anything is woken, so an awake that takes a new hold queues into a fresh list.
  // The Refs below cover objects that an earlier awake causes to be removed.
  auto pending = std::move(pending_awake_);
  pending_awake_.clear();
  std::vector<Ref<GameObject>> refs(pending.begin(), pending.end());
  for (auto& ref : refs)
    if (auto* o = ref.get(); o && o->active_in_hierarchy()) awake_and_enable(*o);
}

// --- services ---------------------------------------------------------------------------------

void World::attach_stores(SaveStore* save, SettingsStore* settings) {
  save_ = save;
  settings_ = settings;
}

SaveStore& World::save_store() const {
  if (!save_) throw std::logic_error("no save store attached to the world");
  return *save_;
}

SettingsStore& World::settings_store() const {
  if (!settings_) throw std::logic_error("no settings store attached to the world");
  return *settings_;
}

void World::commit_stores() {
  if (save_) save_->commit();
  if (settings_) settings_->commit();
  run_commit_hooks();
}

void World::flush_stores() {
  if (save_) save_->flush();
  if (settings_) settings_->flush();
  run_commit_hooks();
}

void World::cancel_scheduled_calls(std::string_view name) { scheduler_->cancel_named(name); }

void World::after_stores_commit(const Component& owner, std::function<void()> hook) {
  commit_hooks_.push_back({&owner, owner.life_token(), std::move(hook)});
}

void World::run_commit_hooks() {
  if (commit_hooks_.empty()) return;
  // One store with queued writes is enough to hold back all the hooks, as they do not record which
  // store they depend on.
  if ((save_ && save_->has_pending()) || (settings_ && settings_->has_pending())) return;
  // A hook may write again and ask for another: that one waits for the next commit.
  auto due = std::move(commit_hooks_);
  commit_hooks_.clear();
  for (auto& h : due) {
    if (h.owner_life.expired() || h.owner->is_destroyed()) continue;
    try {
      h.hook();
    } catch (const std::exception& e) {
      report_failure(h.owner, "after_stores_commit", e);
    }
  }
}

AssetDatabase& World::assets() const {
  if (!assets_) throw std::logic_error("no asset database attached to the world");
  return *assets_;
}

void World::add_service_pump(std::weak_ptr<void> owner, std::function<void()> pump) {
  service_pumps_.push_back({std::move(owner), std::move(pump)});
}

void World::run_service_pumps() {
  std::erase_if(service_pumps_, [](const ServicePump& p) { return p.owner.expired(); });
  for (std::size_t i = 0; i < service_pumps_.size(); ++i) {
    // The locked pointer keeps the service alive until its pump returns. The pump is copied for
    // the same reason as a frame-end hook, but here one added by a pump still runs in this pass.
    auto owner = service_pumps_[i].owner.lock();
    if (owner) {
      auto pump = service_pumps_[i].pump;
      pump();
    }
  }
}

void World::add_frame_end_hook(const Component& owner, std::function<void()> hook) {
  frame_end_hooks_.push_back({&owner, owner.life_token(), std::move(hook)});
}

// --- lifecycle --------------------------------------------------------------------------------

void World::register_component(Component& component) {
  note_hierarchy_changed();
  starts_may_be_due_ = true;
  // Joining the lists does not depend on being active or awake; run_due_starts and dispatch test
  // that on each pass. Classes without their own update or late_update stay out of those lists and
  // cost nothing there.
  enlist(component, kUnstarted);
  if (component.overrides(&Component::update)) enlist(component, kUpdaters);
  if (component.overrides(&Component::late_update)) enlist(component, kLateUpdaters);
  GameObject& object = component.game_object();
  if (awake_hold_ > 0) {
    if (std::find(pending_awake_.begin(), pending_awake_.end(), &object) == pending_awake_.end())
      pending_awake_.push_back(&object);
    return;
  }
  if (object.active_in_hierarchy() && !object.is_destroyed()) {
    Component* c = &component;
    // Set before the call, so that an awake which hides and shows its own object does not get a
    // second awake from awake_and_enable.
    c->awoken_ = true;
    call_safely(*c, "awake", [c] { c->awake(); });
    // Everything is tested again because awake may have disabled or destroyed the component,
    // hidden the object, or already led to on_enable through a nested activation.
    if (c->enabled_ && !c->is_destroyed() && c->game_object().active_in_hierarchy() && !c->enable_called_) {
      c->enable_called_ = true;
      call_safely(*c, "on_enable", [c] { c->on_enable(); });
    }
  }
}

void World::awake_and_enable(GameObject& object) {
  starts_may_be_due_ = true;
  // Index loop: an awake may add components to its own object.
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component* c = object.components_[i].get();
    // Tested for each component, as a hook of an earlier one may have hidden the object. The
    // remaining components then wait for its next activation.
    if (c->is_destroyed() || !object.active_in_hierarchy()) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      call_safely(*c, "awake", [c] { c->awake(); });
    }
    if (c->enabled_ && !c->enable_called_ && !c->is_destroyed() && object.active_in_hierarchy()) {
      c->enable_called_ = true;
      call_safely(*c, "on_enable", [c] { c->on_enable(); });
    }
  }
}

void World::on_object_activated(GameObject& object) {
  starts_may_be_due_ = true;
  if (awake_hold_ > 0) {
    if (std::find(pending_awake_.begin(), pending_awake_.end(), &object) == pending_awake_.end())
      pending_awake_.push_back(&object);
    return;
  }
  awake_and_enable(object);
}

// Only records that there is work; the removal itself happens in flush_destroys, which returns at
// once while this flag is clear.
void World::request_destroy(GameObject&) {
  destroys_pending_ = true;
  note_hierarchy_changed();
}
void World::request_destroy(Component&) {
  destroys_pending_ = true;
  note_hierarchy_changed();
}

void World::enlist(Component& component, FrameList list) {
  static_assert(std::extent_v<decltype(Component::frame_slots_)> == kFrameListCount,
                "every component keeps one slot per frame list");
  component.frame_slots_[list] = frame_lists_[list].size();
  frame_lists_[list].push_back(&component);
  if (list == kUnstarted) return;
  frame_ready_[list].push_back(component.takes_frame_hooks() ? FrameReady::yes : FrameReady::no);
  add_to_runs(list, batch_of(component, list), frame_lists_[list].size());
}

ClassFrameHooks::Batch World::batch_of(const Component& component, FrameList list) {
  const ClassFrameHooks& hooks =
      component.class_hooks_ ? *component.class_hooks_ : FrameBatch::for_class(typeid(component));
  return list == kUpdaters ? hooks.update : hooks.late_update;
}

void World::add_to_runs(FrameList list, ClassFrameHooks::Batch batch, std::size_t end) {
  auto& runs = runs_[list];
  if (!runs.empty() && runs.back().batch == batch)
    runs.back().end = end;
  else
    runs.push_back({end, batch});
}

void World::unlist(Component& component) {
  for (int list = 0; list < kFrameListCount; ++list) {
    std::size_t& slot = component.frame_slots_[list];
    if (slot == Component::kNotListed) continue;
    frame_lists_[list][slot] = nullptr;
    if (list != kUnstarted) frame_ready_[list][slot] = FrameReady::no;
    slot = Component::kNotListed;
    list_holes_ = true;
  }
}

void World::compact(FrameList list) {
  // Started components leave the unstarted list here too.
  auto& items = frame_lists_[list];
  std::size_t kept = 0;
  for (Component* c : items) {
    if (!c) continue;
    if (list == kUnstarted && c->started_) {
      c->frame_slots_[list] = Component::kNotListed;
      continue;
    }
    c->frame_slots_[list] = kept;
    items[kept++] = c;
  }
  items.resize(kept);
  if (list == kUnstarted) return;
  auto& ready = frame_ready_[list];
  ready.resize(kept);
  for (std::size_t i = 0; i < kept; ++i) ready[i] = items[i]->takes_frame_hooks() ? FrameReady::yes : FrameReady::no;
  runs_[list].clear();
  for (std::size_t i = 0; i < items.size(); ++i) add_to_runs(list, batch_of(*items[i], list), i + 1);
}

void World::remove_object(GameObject& object) {
  // Children first. They stay in their parent's list until the whole subtree is gone and the list
  // is cleared once: erasing each child from it as it goes made a teardown quadratic.
  for (auto* child : std::vector<GameObject*>(object.children_)) {
    remove_object(*child);
    child->parent_ = nullptr;
  }
  std::erase_if(object.children_, [](const GameObject* c) { return c->removed_; });
  for (auto& c : object.components_) {
    if (c->enable_called_) {
      c->enable_called_ = false;
      call_safely(*c, "on_disable", [&] { c->on_disable(); });
    }
    if (c->awoken_) call_safely(*c, "on_destroy", [&] { c->on_destroy(); });
  }
  for (auto& c : object.components_) unlist(*c);
  object.removed_ = true;  // freed by flush_destroys, all at once
  note_hierarchy_changed();
}

void World::detach_removed(const std::vector<GameObject*>& doomed) {
  // One pass over each list that lost members, however many it lost.
  if (doomed.empty()) return;
  std::vector<GameObject*> parents;
  for (auto* o : doomed)
    if (o->parent_) parents.push_back(o->parent_);
  std::sort(parents.begin(), parents.end());
  parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
  const auto removed = [](const GameObject* o) { return o->removed_; };
  for (auto* parent : parents)
    if (!parent->removed_) std::erase_if(parent->children_, removed);
  for (auto& scene : scenes_list_) std::erase_if(scene->roots, removed);
  for (auto* o : doomed) o->parent_ = nullptr;
}

void World::flush_destroys() {
  for (int round = 0; destroys_pending_ && round < 64; ++round) {
    destroys_pending_ = false;
    // Whole objects: take the topmost destroyed ones; their subtrees go with them.
    std::vector<GameObject*> doomed;
    for (auto& o : objects_)
      if (o->is_destroyed() && (!o->parent_ || !o->parent_->is_destroyed())) doomed.push_back(o.get());
    for (auto* o : doomed)
      if (!o->removed_) remove_object(*o);
    detach_removed(doomed);
    // Their routines end in one pass over the routines, while the owners still exist.
    if (!doomed.empty()) routines_->end_all_on_removed_objects();
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->removed_; });
    // Single components on living objects. Index loop: an on_destroy may create objects.
    for (std::size_t k = 0; k < objects_.size(); ++k) {
      auto& list = objects_[k]->components_;
      for (std::size_t i = 0; i < list.size();) {
        Component* c = list[i].get();
        if (!c->is_destroyed()) {
          ++i;
          continue;
        }
        if (c->enable_called_) {
          c->enable_called_ = false;
          call_safely(*c, "on_disable", [c] { c->on_disable(); });
        }
        if (c->awoken_) call_safely(*c, "on_destroy", [c] { c->on_destroy(); });
        routines_->end_all_of(*c);
        unlist(*c);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        note_hierarchy_changed();
      }
    }
  }
}

// --- routines ---------------------------------------------------------------------------------

RoutineId World::start_routine(Component& owner, Routine routine) {
  // in_frame_ is true from begin_frame to finish_frame, which lets the runner tell a routine
  // started during a frame from one started between frames.
  return routines_->start(owner, std::move(routine), in_frame_);
}

void World::stop_routines_on(const GameObject& object) { routines_->stop_all_on(object); }

std::size_t World::running_routine_count() const { return routines_->running_count(); }

}  // namespace engine
