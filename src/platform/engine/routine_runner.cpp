/*
 * Keeps every routine of a world in one list of entries and moves each from wait to wait. Starting
 * runs a body to its first wait; after that the two passes of a frame walk the list and resume the
 * entries whose wait is over. The stop functions only set a mark that a later pass acts on, while
 * the end functions cut the tie to the owner at once. Finished entries are erased only after a
 * pass's loop, so indices hold while bodies run. The owner's routines_owned_ counts its unfinished
 * entries and lets a search be skipped when it is zero.
 */
#include "platform/engine/routine_runner.hpp"

#include <algorithm>
#include <string>

#include "platform/engine/async_operation.hpp"
#include "platform/engine/component.hpp"
#include "platform/services/log.hpp"

namespace engine {
namespace {
constexpr double kTimeEpsilon = 1e-6;
// Resume stamps are frame * 8 + phase, so they compare in time order: step 4 of frame 10 is 84,
// step 6 is 86, and frame 11 begins at 88.
constexpr unsigned long long kPhasesPerFrame = 8;
constexpr unsigned long long kDuePhase = 4;
constexpr unsigned long long kEndOfFramePhase = 6;
}  // namespace

// Destroys the coroutine frames directly instead of calling finish, so no owner is touched here.
RoutineRunner::~RoutineRunner() {
  for (auto& entry : entries_)
    if (entry.handle) entry.handle.destroy();
}

RoutineId RoutineRunner::start(Component& owner, Routine routine, bool during_frame) {
  // The handle is now ours alone: each path below must either destroy it or store it in an entry.
  auto handle = routine.release();
  if (!handle) return 0;
  if (!owner.game_object().active_in_hierarchy() || owner.is_destroyed()) {
    log::warning("A routine could not start: " + owner.game_object().path() + " is inactive");
    handle.destroy();
    return 0;
  }
  const RoutineId id = next_id_++;
  ++owner.routines_owned_;
  // In frame 10 the stamp is 84 or 80. Both reach the frame's start, 80, so step 4 of that frame
  // passes the entry over, while step 6 (86) may still resume it.
  entries_.push_back(Entry{handle, &owner, id, time_.frame_count * kPhasesPerFrame + (during_frame ? kDuePhase : 0)});
  // The entry is in the list before the body runs. A body that never waits is already finished
  // when its id is returned.
  resume_entry(entries_.size() - 1);
  return id;
}

// Lowers the owner's count only while the owner is set; end() clears it after lowering the count
// itself, so no entry is counted down twice.
void RoutineRunner::finish(Entry& entry) {
  if (entry.owner) --entry.owner->routines_owned_;
  entry.owner = nullptr;
  if (entry.handle) entry.handle.destroy();
  entry.handle = {};
  entry.finished = true;
  any_finished_ = true;
}

void RoutineRunner::resume_entry(std::size_t index) {
  // The handle is copied and the entry looked up again after the resume, because a body that
  // starts routines can make the vector reallocate.
  Routine::Handle handle = entries_[index].handle;
  entries_[index].running = true;
  // A wait the body does not replace (an awaitable of its own) reads as "no wait".
  handle.promise().wait = Wait{};
  handle.resume();
  Entry& entry = entries_[index];
  entry.running = false;
  // The promise stored the exception, so resume() returned normally; it is rethrown here to read
  // its message.
  if (auto error = handle.promise().error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& ex) {
      const std::string where = entry.owner ? entry.owner->game_object().path() : std::string("a removed object");
      log::error("A routine on " + where + " failed: " + ex.what());
    }
    entry.cancelled = true;
  }
  // Catches a body that ran to its end as well as one that was stopped or ended while it ran.
  if (handle.done() || entry.cancelled) finish(entry);
}

void RoutineRunner::stop(RoutineId id) {
  for (auto& e : entries_)
    if (e.id == id) e.cancelled = true;
}

void RoutineRunner::stop_all_of(const Component& owner) {
  if (owner.routines_owned_ == 0) return;
  for (auto& e : entries_)
    if (e.owner == &owner) e.cancelled = true;
}

void RoutineRunner::stop_all_on(const GameObject& object) {
  if (!owns_routines(object)) return;
  for (auto& e : entries_)
    if (!e.finished && e.owner && &e.owner->game_object() == &object) e.cancelled = true;
}

// Needs an entry whose owner is still set. A running coroutine cannot be destroyed from within its
// own body, so it is only marked, and resume_entry finishes it once control returns.
void RoutineRunner::end(Entry& e) {
  e.cancelled = true;
  if (!e.running) {
    finish(e);
    return;
  }
  // Running: it ends when it next waits, with no owner to report to.
  --e.owner->routines_owned_;
  e.owner = nullptr;
}

void RoutineRunner::end_all_of(const Component& owner) {
  if (owner.routines_owned_ == 0) return;
  for (auto& e : entries_)
    if (e.owner == &owner) end(e);
}

// Reads each owner's object, so it must run while the removed objects still exist.
void RoutineRunner::end_all_on_removed_objects() {
  for (auto& e : entries_)
    if (e.owner && e.owner->game_object().removed_) end(e);
}

bool RoutineRunner::owns_routines(const GameObject& object) {
  for (auto& c : object.components())
    if (c->routines_owned_ > 0) return true;
  return false;
}

std::size_t RoutineRunner::running_count() const {
  std::size_t n = 0;
  for (auto& e : entries_) n += !e.finished && !e.cancelled;
  return n;
}

void RoutineRunner::resume_due() { resume(false); }
void RoutineRunner::resume_end_of_frame() { resume(true); }

inline bool RoutineRunner::ready(const Wait& wait, bool end_of_frame) const {
  switch (wait.kind) {
    case Wait::Kind::end_of_frame:
      return end_of_frame;
    case Wait::Kind::none:
    case Wait::Kind::next_frame:
      return !end_of_frame;
    case Wait::Kind::game_seconds:
      return !end_of_frame && time_.time + kTimeEpsilon >= wait.due;
    case Wait::Kind::real_seconds:
      return !end_of_frame && time_.real_time + kTimeEpsilon >= wait.due;
    case Wait::Kind::predicate:
      return !end_of_frame && (!wait.predicate || !*wait.predicate || (*wait.predicate)());
    case Wait::Kind::operation:
      return !end_of_frame && (!wait.operation || wait.operation->is_done());
  }
  return false;
}

void RoutineRunner::resume(bool end_of_frame) {
  const unsigned long long frame_start = time_.frame_count * kPhasesPerFrame;
  const unsigned long long phase = frame_start + (end_of_frame ? kEndOfFramePhase : kDuePhase);
  // Index loop: routines started by a resumed body join the end of this pass.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (e.finished || e.running) continue;
    // Destroying a component stops its routines, so this needs no look at the owner.
    if (e.cancelled || !e.owner) {
      finish(e);
      continue;
    }
    // Not twice in one phase, and never in the phase (or the frame, for step 4) it started in.
    if (e.last_resume >= (end_of_frame ? phase : frame_start)) continue;
    if (!ready(e.handle.promise().wait, end_of_frame)) continue;
    // Stamped before the resume, since e may dangle once the body has run.
    e.last_resume = phase;
    resume_entry(i);
  }
  if (any_finished_) {
    std::erase_if(entries_, [](const Entry& e) { return e.finished; });
    any_finished_ = false;
  }
}

}  // namespace engine
