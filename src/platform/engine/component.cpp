#include "platform/engine/component.hpp"

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <typeindex>

#include "platform/content/registry.hpp"
#include "platform/engine/routine_runner.hpp"
#include "platform/engine/scheduler.hpp"
#include "platform/engine/world.hpp"

namespace engine {

World& Component::world() const { return object_->world(); }

std::string_view Component::type_name() const { return ComponentRegistry::instance().name_of(*this); }

void Component::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (object_) {
    World& w = world();
    w.refresh_readiness(*this);
    w.note_hierarchy_changed();
    if (enabled) w.note_start_may_be_due();
  }
  if (!object_ || is_destroyed() || !object_->active_in_hierarchy() || !awoken_) return;
  if (enabled && !enable_called_) {
    enable_called_ = true;
    on_enable();
  } else if (!enabled && enable_called_) {
    enable_called_ = false;
    on_disable();
  }
}

bool Component::overrides([[maybe_unused]] void (Component::*hook)()) const {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  // Itanium C++ ABI (GCC and Clang on x86): a pointer to a virtual member function holds one plus
  // the byte offset of the function's slot in the vtable. The component's own vtable (the one of
  // its Component part, with multiple inheritance too) has the base's entry in that slot unless
  // its class replaces the hook.
  struct MemberPointer {
    std::uintptr_t ptr;
    std::ptrdiff_t adjust;
  };
  static_assert(sizeof(hook) == sizeof(MemberPointer));
  MemberPointer member;
  std::memcpy(&member, &hook, sizeof member);
  if ((member.ptr & 1) == 0) return true;  // not a virtual function: nothing to compare
  const std::size_t slot = (member.ptr - 1) / sizeof(void*);
  auto entry = [slot](const Component& c) {
    const void* const* vtable = nullptr;
    std::memcpy(&vtable, static_cast<const void*>(&c), sizeof vtable);
    return vtable[slot];
  };
  static const Component plain;
  return entry(*this) != entry(plain);
#else
  return true;  // other ABIs: visit every component, which is always right
#endif
}

namespace {
struct FiledBatches {
  std::mutex mutex;  // scratch builds of the content check may run beside the frame
  std::map<std::type_index, std::unique_ptr<ClassFrameHooks>> by_class;
};
FiledBatches& filed_batches() {
  static FiledBatches filed;
  return filed;
}
}  // namespace

const ClassFrameHooks& FrameBatch::file(const std::type_info& type, ClassFrameHooks hooks) {
  auto& filed = filed_batches();
  std::lock_guard lock(filed.mutex);
  auto& entry = filed.by_class[std::type_index(type)];
  if (!entry) entry = std::make_unique<ClassFrameHooks>(hooks);
  return *entry;
}

const ClassFrameHooks& FrameBatch::for_class(const std::type_info& type) {
  static const ClassFrameHooks virtual_calls{&run_update_virtual, &run_late_update_virtual};
  auto& filed = filed_batches();
  std::lock_guard lock(filed.mutex);
  auto it = filed.by_class.find(std::type_index(type));
  return it == filed.by_class.end() ? virtual_calls : *it->second;
}

void FrameBatch::run_update_virtual(const std::vector<Component*>& list, const std::vector<FrameReady>& ready,
                                    std::size_t end, std::size_t& at) {
  for (; at < end; ++at) {
    Component* c = next_ready(list, ready, end, at);
    if (!c) return;
    c->update();
  }
}

void FrameBatch::run_late_update_virtual(const std::vector<Component*>& list, const std::vector<FrameReady>& ready,
                                         std::size_t end, std::size_t& at) {
  for (; at < end; ++at) {
    Component* c = next_ready(list, ready, end, at);
    if (!c) return;
    c->late_update();
  }
}

RoutineId Component::start_routine(Routine routine) { return world().start_routine(*this, std::move(routine)); }
void Component::stop_routine(RoutineId id) { world().routines_->stop(id); }
void Component::stop_all_routines() { world().routines_->stop_all_of(*this); }

void Component::invoke(std::string name, float delay, std::function<void()> fn) {
  world().scheduler_->add(*this, std::move(name), delay, -1, std::move(fn));
}
void Component::invoke_repeating(std::string name, float delay, float interval, std::function<void()> fn) {
  world().scheduler_->add(*this, std::move(name), delay, interval, std::move(fn));
}
void Component::cancel_invoke(std::string_view name) { world().scheduler_->cancel(*this, name); }
void Component::cancel_all_invokes() { world().scheduler_->cancel_all_of(*this); }
bool Component::is_invoking(std::string_view name) const { return world().scheduler_->is_scheduled(*this, name); }

void Component::destroy() {
  if (is_destroyed()) return;
  mark_destroyed();
  world().refresh_readiness(*this);
  world().routines_->stop_all_of(*this);
  world().request_destroy(*this);
}

}  // namespace engine
