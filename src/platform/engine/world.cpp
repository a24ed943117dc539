#include "platform/engine/world.hpp"

#include <algorithm>
#include <stdexcept>

#include "platform/content/assets.hpp"
#include "platform/content/registry.hpp"
#include "platform/engine/pointer_events.hpp"
#include "platform/engine/scene_manager.hpp"
#include "platform/engine/tween.hpp"
#include "platform/services/log.hpp"
#include "platform/store/save_store.hpp"
#include "platform/store/settings_store.hpp"

namespace engine {
namespace {
World* g_current = nullptr;
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

namespace detail {
double current_game_time() { return World::current().time().time; }
double current_real_time() { return World::current().time().real_time; }
}  // namespace detail

struct World::RoutineEntry {
  RoutineId id = 0;
  Routine::Handle handle;
  Component* owner = nullptr;
  std::weak_ptr<const void> owner_life;
  unsigned long long last_resume = 0;  // frame * 8 + phase of the last resume
  bool cancelled = false;
  bool running = false;
  bool finished = false;
};

struct World::ScheduledCall {
  Component* owner = nullptr;
  std::weak_ptr<const void> owner_life;
  std::string name;
  double due = 0;
  float interval = -1;
  std::function<void()> fn;
  bool cancelled = false;
};

struct World::FrameEndHook {
  const Component* owner;
  std::weak_ptr<const void> owner_life;
  std::function<void()> hook;
};

World::World()
    : scenes_((register_engine_components(), std::make_unique<SceneManager>(*this))),
      tweens_(std::make_unique<TweenRunner>()),
      pointer_events_(std::make_unique<PointerEvents>()) {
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
  flush_destroys();
  for (auto& entry : routines_)
    if (entry->handle) entry->handle.destroy();
  routines_.clear();
  if (g_current == this) g_current = previous_current_;
}

World& World::current() {
  if (!g_current) throw std::logic_error("no engine world is running");
  return *g_current;
}
bool World::has_current() { return g_current != nullptr; }

// --- the frame --------------------------------------------------------------------------------

void World::step(float real_step, const InputState& input, const std::function<void()>& draw) {
  if (real_step < 0) real_step = 0;
  in_frame_ = true;
  ++time_.frame_count;
  time_.unscaled_delta_time = real_step;
  time_.real_time += real_step;
  time_.delta_time = paused_ ? 0.0f : std::min(real_step, time_.maximum_delta_time) * time_.time_scale;
  time_.time += time_.delta_time;

  // 1. input
  input_ = input;
  scenes_->tick();
  pointer_events_->process(*this, input_);
  // 2. starts  3. updates
  run_due_starts();
  run_updates(false);
  // 4. routines, scheduled calls, tweens
  resume_routines(false);
  run_scheduled_calls();
  tweens_->advance(time_.delta_time);
  // 5. late update, drawing
  run_updates(true);
  if (draw) draw();
  // 6. end-of-frame waits
  resume_routines(true);
  // 7. destroys, scene activation, frame-end hooks, commit
  flush_destroys();
  scenes_->activate_ready();
  flush_destroys();
  const std::size_t hooks = frame_end_hooks_.size();
  for (std::size_t i = 0; i < hooks; ++i) {
    auto& h = frame_end_hooks_[i];
    if (!h.owner_life.expired() && !h.owner->is_destroyed()) {
      auto fn = h.hook;
      fn();
    }
  }
  std::erase_if(frame_end_hooks_, [](const FrameEndHook& h) { return h.owner_life.expired(); });
  commit_stores();
  // Removed components left holes in the update list; close them while nothing iterates it.
  std::erase(components_, nullptr);
  in_frame_ = false;
}

void World::call_safely(Component& component, const char* hook, const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    log::error(std::string(hook) + " of " + std::string(component.type_name()) + " on " +
               component.game_object().path() + " failed: " + e.what());
  }
}

void World::run_due_starts() {
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (!c || c->started_ || !c->awoken_ || !c->is_active_and_enabled()) continue;
    c->started_ = true;
    call_safely(*c, "start", [c] { c->start(); });
  }
}

void World::run_updates(bool late) {
  const std::size_t count = components_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (!c || !c->started_ || !c->is_active_and_enabled()) continue;
    if (late) call_safely(*c, "late_update", [c] { c->late_update(); });
    else call_safely(*c, "update", [c] { c->update(); });
  }
}

// --- application messages ---------------------------------------------------------------------

namespace {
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
  if (paused_ == paused) return;
  paused_ = paused;
  for_each_awake_component(*this, [&](Component& c) { call_safely(c, "on_application_pause", [&] { c.on_application_pause(paused); }); });
  flush_stores();
}

void World::set_focused(bool focused) {
  for_each_awake_component(*this, [&](Component& c) { call_safely(c, "on_application_focus", [&] { c.on_application_focus(focused); }); });
  flush_stores();
}

void World::quit() {
  if (quit_requested_) return;
  quit_requested_ = true;
  for_each_awake_component(*this, [&](Component& c) { call_safely(c, "on_application_quit", [&] { c.on_application_quit(); }); });
  flush_stores();
}

// --- objects and scenes -----------------------------------------------------------------------

GameObject& World::create_object(std::string name, GameObject* parent) {
  const int scene = parent ? parent->scene_id() : active_scene_id_;
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name), scene));
  GameObject& object = *objects_.back();
  if (parent) {
    object.parent_ = parent;
    parent->children_.push_back(&object);
  } else if (auto* s = find_scene(scene)) {
    s->roots.push_back(&object);
  }
  return object;
}

GameObject& World::create_hidden_object(std::string name) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name), 0));
  GameObject& object = *objects_.back();
  object.hidden_ = true;
  return object;
}

void World::keep_across_loads(GameObject& object) {
  GameObject* root = &object;
  while (root->parent_) root = root->parent_;
  if (root->scene_id_ == kept_scene_id_ || root->hidden_) return;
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
  return *scenes_list_.back();
}

Scene* World::find_scene(int id) {
  for (auto& s : scenes_list_)
    if (s->id == id) return s.get();
  return nullptr;
}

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
  for (auto* root : std::vector<GameObject*>(scene->roots)) root->destroy();
  flush_destroys();
  std::erase_if(scenes_list_, [id](const std::unique_ptr<Scene>& s) { return s->id == id; });
  if (active_scene_id_ == id) active_scene_id_ = create_scene("Untitled", -1).id;
}

void World::visit_object(GameObject& object, bool include_inactive, const std::function<bool(GameObject&)>& visitor,
                         bool& go_on) {
  if (!go_on || object.is_destroyed()) return;
  if (!include_inactive && !object.active_self()) return;
  if (!visitor(object)) {
    go_on = false;
    return;
  }
  for (std::size_t i = 0; i < object.children_.size() && go_on; ++i)
    visit_object(*object.children_[i], include_inactive, visitor, go_on);
}

void World::visit(bool include_inactive, const std::function<bool(GameObject&)>& visitor) {
  bool go_on = true;
  auto visit_scene = [&](Scene& scene) {
    for (std::size_t i = 0; i < scene.roots.size() && go_on; ++i)
      visit_object(*scene.roots[i], include_inactive, visitor, go_on);
  };
  for (auto& s : scenes_list_)
    if (s->id != kept_scene_id_) visit_scene(*s);
  if (go_on) visit_scene(*find_scene(kept_scene_id_));
}

GameObject* World::find_object(std::string_view name) {
  GameObject* found = nullptr;
  visit_active([&](GameObject& o) {
    if (o.name() == name) found = &o;
    return found == nullptr;
  });
  return found;
}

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

void World::hold_awake(bool hold) {
  awake_hold_ += hold ? 1 : -1;
  if (awake_hold_ > 0) return;
  awake_hold_ = 0;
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
}

void World::flush_stores() {
  if (save_) save_->flush();
  if (settings_) settings_->flush();
}

AssetDatabase& World::assets() const {
  if (!assets_) throw std::logic_error("no asset database attached to the world");
  return *assets_;
}

void World::add_frame_end_hook(const Component& owner, std::function<void()> hook) {
  frame_end_hooks_.push_back({&owner, owner.life_token(), std::move(hook)});
}

// --- lifecycle --------------------------------------------------------------------------------

void World::register_component(Component& component) {
  component.order_ = next_component_order_++;
  components_.push_back(&component);
  GameObject& object = component.game_object();
  if (awake_hold_ > 0) {
    if (std::find(pending_awake_.begin(), pending_awake_.end(), &object) == pending_awake_.end())
      pending_awake_.push_back(&object);
    return;
  }
  if (object.active_in_hierarchy() && !object.is_destroyed()) {
    Component* c = &component;
    c->awoken_ = true;
    call_safely(*c, "awake", [c] { c->awake(); });
    if (c->enabled_ && !c->is_destroyed() && c->game_object().active_in_hierarchy() && !c->enable_called_) {
      c->enable_called_ = true;
      call_safely(*c, "on_enable", [c] { c->on_enable(); });
    }
  }
}

void World::awake_and_enable(GameObject& object) {
  // Index loop: an awake may add components to its own object.
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component* c = object.components_[i].get();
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
  if (awake_hold_ > 0) {
    if (std::find(pending_awake_.begin(), pending_awake_.end(), &object) == pending_awake_.end())
      pending_awake_.push_back(&object);
    return;
  }
  awake_and_enable(object);
}

void World::request_destroy(GameObject&) { destroys_pending_ = true; }
void World::request_destroy(Component&) { destroys_pending_ = true; }

void World::remove_object(GameObject& object) {
  for (auto* child : std::vector<GameObject*>(object.children_)) remove_object(*child);
  cancel_routines_of_object(object);
  for (auto& c : object.components_) {
    if (c->enable_called_) {
      c->enable_called_ = false;
      call_safely(*c, "on_disable", [&] { c->on_disable(); });
    }
    if (c->awoken_) call_safely(*c, "on_destroy", [&] { c->on_destroy(); });
  }
  for (auto& entry : routines_)
    if (!entry->running && !entry->finished && !entry->owner_life.expired() && &entry->owner->game_object() == &object) {
      entry->handle.destroy();
      entry->handle = {};
      entry->finished = true;
    }
  if (object.parent_) std::erase(object.parent_->children_, &object);
  else if (auto* s = find_scene(object.scene_id_)) std::erase(s->roots, &object);
  object.parent_ = nullptr;
  for (auto& c : object.components_) std::replace(components_.begin(), components_.end(), c.get(), static_cast<Component*>(nullptr));
  std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& o) { return o.get() == &object; });
}

void World::flush_destroys() {
  for (int round = 0; destroys_pending_ && round < 64; ++round) {
    destroys_pending_ = false;
    // Whole objects: take the topmost destroyed ones; their subtrees go with them.
    std::vector<GameObject*> doomed;
    for (auto& o : objects_)
      if (o->is_destroyed() && (!o->parent_ || !o->parent_->is_destroyed())) doomed.push_back(o.get());
    for (auto* o : doomed) remove_object(*o);
    // Single components on living objects.
    for (auto& o : objects_) {
      auto& list = o->components_;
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
        stop_routines_of(*c);
        for (auto& entry : routines_)
          if (entry->owner == c && entry->handle && !entry->running) {
            entry->handle.destroy();
            entry->handle = {};
            entry->finished = true;
          }
        std::replace(components_.begin(), components_.end(), c, static_cast<Component*>(nullptr));
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
  }
}

// --- routines ---------------------------------------------------------------------------------

RoutineId World::start_routine(Component& owner, Routine routine) {
  auto handle = routine.release();
  if (!handle) return 0;
  if (!owner.game_object().active_in_hierarchy() || owner.is_destroyed()) {
    log::warning("A routine could not start: " + owner.game_object().path() + " is inactive");
    handle.destroy();
    return 0;
  }
  auto entry = std::make_unique<RoutineEntry>();
  entry->id = next_routine_id_++;
  entry->handle = handle;
  entry->owner = &owner;
  entry->owner_life = owner.life_token();
  // A routine started during a frame resumes for the first time in a later phase or frame.
  entry->last_resume = time_.frame_count * 8 + (in_frame_ ? 4 : 0);
  RoutineEntry* raw = entry.get();
  routines_.push_back(std::move(entry));
  resume_entry(*raw);
  return raw->id;
}

void World::resume_entry(RoutineEntry& e) {
  e.running = true;
  e.handle.resume();
  e.running = false;
  if (e.handle.promise().error) {
    try {
      std::rethrow_exception(e.handle.promise().error);
    } catch (const std::exception& ex) {
      const std::string where = e.owner_life.expired() ? std::string("a removed object") : e.owner->game_object().path();
      log::error("A routine on " + where + " failed: " + ex.what());
    }
    e.cancelled = true;
  }
  if (e.handle.done() || e.cancelled) {
    e.handle.destroy();
    e.handle = {};
    e.finished = true;
  }
}

void World::stop_routine(RoutineId id) {
  for (auto& e : routines_)
    if (e->id == id) e->cancelled = true;
}

void World::stop_routines_of(const Component& owner) {
  for (auto& e : routines_)
    if (e->owner == &owner) e->cancelled = true;
}

void World::cancel_routines_of_object(const GameObject& object) {
  for (auto& e : routines_)
    if (!e->finished && !e->owner_life.expired() && &e->owner->game_object() == &object) e->cancelled = true;
}

std::size_t World::running_routine_count() const {
  std::size_t n = 0;
  for (auto& e : routines_) n += !e->finished && !e->cancelled;
  return n;
}

void World::resume_routines(bool end_of_frame) {
  const unsigned long long phase = time_.frame_count * 8 + (end_of_frame ? 6 : 4);
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    RoutineEntry* e = routines_[i].get();
    if (e->finished || e->running) continue;
    if (e->cancelled || e->owner_life.expired() || e->owner->is_destroyed()) {
      e->handle.destroy();
      e->handle = {};
      e->finished = true;
      continue;
    }
    // Not twice in one phase, and never in the phase (or the frame, for step 4) it started in.
    if (end_of_frame ? e->last_resume >= phase : e->last_resume >= time_.frame_count * 8) continue;
    auto& wait = e->handle.promise().wait;
    bool ready = false;
    switch (wait.kind) {
      case Wait::Kind::end_of_frame: ready = end_of_frame; break;
      case Wait::Kind::none:
      case Wait::Kind::next_frame: ready = !end_of_frame; break;
      case Wait::Kind::game_seconds: ready = !end_of_frame && time_.time + kTimeEpsilon >= wait.due; break;
      case Wait::Kind::real_seconds: ready = !end_of_frame && time_.real_time + kTimeEpsilon >= wait.due; break;
      case Wait::Kind::predicate: ready = !end_of_frame && (!wait.predicate || wait.predicate()); break;
      case Wait::Kind::operation: ready = !end_of_frame && (!wait.operation || wait.operation->is_done()); break;
    }
    if (!ready) continue;
    e->last_resume = phase;
    wait = Wait{};
    resume_entry(*e);
  }
  std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& e) { return e->finished; });
}

// --- scheduled calls --------------------------------------------------------------------------

void World::schedule(Component& owner, std::string name, float delay, float interval, std::function<void()> fn) {
  auto call = std::make_unique<ScheduledCall>();
  call->owner = &owner;
  call->owner_life = owner.life_token();
  call->name = std::move(name);
  call->due = time_.time + std::max(delay, 0.0f);
  call->interval = interval;
  call->fn = std::move(fn);
  scheduled_.push_back(std::move(call));
}

void World::cancel_scheduled(const Component& owner, std::string_view name, bool all) {
  for (auto& c : scheduled_)
    if (c->owner == &owner && (all || c->name == name)) c->cancelled = true;
}

bool World::is_scheduled(const Component& owner, std::string_view name) const {
  for (auto& c : scheduled_)
    if (c->owner == &owner && !c->cancelled && !c->owner_life.expired() && c->name == name) return true;
  return false;
}

void World::run_scheduled_calls() {
  const std::size_t count = scheduled_.size();  // calls scheduled now wait for a later frame
  for (std::size_t i = 0; i < count; ++i) {
    ScheduledCall* c = scheduled_[i].get();
    if (c->cancelled) continue;
    if (c->owner_life.expired() || c->owner->is_destroyed()) {
      c->cancelled = true;
      continue;
    }
    if (time_.time + kTimeEpsilon < c->due) continue;
    if (c->interval > 0) c->due += c->interval;
    else c->cancelled = true;
    auto fn = c->fn;
    call_safely(*c->owner, "scheduled call", fn);
  }
  std::erase_if(scheduled_, [](const std::unique_ptr<ScheduledCall>& c) { return c->cancelled; });
}

}  // namespace engine
