#include "platform/engine/component.hpp"

#include "platform/content/registry.hpp"
#include "platform/engine/world.hpp"

namespace engine {

World& Component::world() const { return object_->world(); }

std::string_view Component::type_name() const { return ComponentRegistry::instance().name_of(*this); }

void Component::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!object_ || is_destroyed() || !object_->active_in_hierarchy() || !awoken_) return;
  if (enabled && !enable_called_) {
    enable_called_ = true;
    on_enable();
  } else if (!enabled && enable_called_) {
    enable_called_ = false;
    on_disable();
  }
}

bool Component::is_active_and_enabled() const {
  return enabled_ && !is_destroyed() && object_ && object_->active_in_hierarchy();
}

RoutineId Component::start_routine(Routine routine) { return world().start_routine(*this, std::move(routine)); }
void Component::stop_routine(RoutineId id) { world().stop_routine(id); }
void Component::stop_all_routines() { world().stop_routines_of(*this); }

void Component::invoke(std::string name, float delay, std::function<void()> fn) {
  world().schedule(*this, std::move(name), delay, -1, std::move(fn));
}
void Component::invoke_repeating(std::string name, float delay, float interval, std::function<void()> fn) {
  world().schedule(*this, std::move(name), delay, interval, std::move(fn));
}
void Component::cancel_invoke(std::string_view name) { world().cancel_scheduled(*this, name, false); }
void Component::cancel_all_invokes() { world().cancel_scheduled(*this, {}, true); }
bool Component::is_invoking(std::string_view name) const { return world().is_scheduled(*this, name); }

void Component::destroy() {
  if (is_destroyed()) return;
  mark_destroyed();
  world().request_destroy(*this);
}

}  // namespace engine
