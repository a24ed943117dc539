#pragma once
// Runs the routines of one world: starts them, resumes them in the order they were started once
// their wait is over (step 4 of the frame, or step 6 for end-of-frame waits) and ends them with
// their component or object. Game code reaches it through Component::start_routine.

#include <cstddef>
#include <vector>

#include "platform/engine/routine.hpp"
#include "platform/engine/time.hpp"

namespace engine {

class Component;
class GameObject;

using RoutineId = unsigned long long;

class RoutineRunner {
 public:
  explicit RoutineRunner(const Time& time) : time_(time) {}
  ~RoutineRunner();
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;

  // Runs the body to its first wait. `during_frame`: started inside a frame, the routine
  // resumes again in a later phase of that frame at the earliest.
  RoutineId start(Component& owner, Routine routine, bool during_frame);
  // Stopping takes effect at the routine's next wait. Components call stop_all_of when they
  // are destroyed.
  void stop(RoutineId id);
  void stop_all_of(const Component& owner);
  void stop_all_on(const GameObject& object);  // the object was deactivated
  // The owner (or every component of the objects the world is removing) goes: suspended
  // routines end now, one that is running ends when it next waits, and none of them touches
  // its owner again.
  void end_all_of(const Component& owner);
  void end_all_on_removed_objects();

  void resume_due();           // step 4
  void resume_end_of_frame();  // step 6
  std::size_t running_count() const;

 private:
  struct Entry {
    Routine::Handle handle;
    Component* owner;  // nullptr once the owner is removed
    RoutineId id;
    unsigned long long last_resume;  // frame * 8 + phase of the last resume
    bool cancelled = false;
    bool running = false;
    bool finished = false;
  };

  void resume(bool end_of_frame);
  bool ready(const Wait& wait, bool end_of_frame) const;
  // Resumes entries_[index] once; the body may start routines, so entries are not held across it.
  void resume_entry(std::size_t index);
  void finish(Entry& entry);
  void end(Entry& entry);
  static bool owns_routines(const GameObject& object);

  const Time& time_;
  std::vector<Entry> entries_;
  RoutineId next_id_ = 1;
  bool any_finished_ = false;
};

}  // namespace engine
