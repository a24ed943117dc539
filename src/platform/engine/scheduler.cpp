/*
 * Holds delayed and repeating callbacks in one list and runs those whose game time has come.
 * Cancelling only marks a call; run_due erases marked calls after its loop, so a callback may
 * cancel or add calls while the list is being walked.
 */
#include "platform/engine/scheduler.hpp"

#include <algorithm>

#include "platform/engine/component.hpp"
#include "platform/services/log.hpp"

namespace engine {
namespace {
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

void Scheduler::add(Component& owner, std::string name, float delay, float interval, std::function<void()> fn) {
  auto call = std::make_unique<Call>();
  call->owner = &owner;
  call->owner_life = owner.life_token();
  call->name = std::move(name);
  // A negative delay counts as zero, which makes the call due at the next run_due.
  call->due = time_.time + std::max(delay, 0.0f);
  call->interval = interval;
  call->fn = std::move(fn);
  calls_.push_back(std::move(call));
}

void Scheduler::cancel(const Component& owner, std::string_view name) {
  for (auto& c : calls_)
    if (c->owner == &owner && c->name == name) c->cancelled = true;
}

void Scheduler::cancel_named(std::string_view name) {
  for (auto& c : calls_)
    if (c->name == name) c->cancelled = true;
}

void Scheduler::cancel_all_of(const Component& owner) {
  for (auto& c : calls_)
    if (c->owner == &owner) c->cancelled = true;
}

bool Scheduler::is_scheduled(const Component& owner, std::string_view name) const {
  // The life check keeps a dead owner's call from matching a new component at the same address.
  for (auto& c : calls_)
    if (c->owner == &owner && !c->cancelled && !c->owner_life.expired() && c->name == name) return true;
  return false;
}

void Scheduler::run_due() {
  // Fixed up front, so calls added by a callback are left for later. Calls are held by pointer, so
  // c stays valid when the vector grows.
  const std::size_t count = calls_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Call* c = calls_[i].get();
    if (c->cancelled) continue;
    // The token is tested first, because the owner pointer may be followed only while it lives.
    if (c->owner_life.expired() || c->owner->is_destroyed()) {
      c->cancelled = true;
      continue;
    }
    if (time_.time + kTimeEpsilon < c->due) continue;
    // Counted from the due time, not from now, so lateness does not add up: due at 2.0 with
    // interval 0.5 and run at 2.1, it is next due at 2.5. This is settled before the call, so a
    // cancel from inside it holds.
    if (c->interval > 0)
      c->due += c->interval;
    else
      c->cancelled = true;
    // A copy: the call may cancel itself or schedule others, which may move the list.
    auto fn = c->fn;
    try {
      fn();
    } catch (const std::exception& e) {
      // The owner may have been removed by the call itself.
      const std::string where = c->owner_life.expired()
                                    ? std::string("a removed object")
                                    : std::string(c->owner->type_name()) + " on " + c->owner->game_object().path();
      log::error("scheduled call of " + where + " failed: " + e.what());
    }
  }
  std::erase_if(calls_, [](const std::unique_ptr<Call>& c) { return c->cancelled; });
}

}  // namespace engine
