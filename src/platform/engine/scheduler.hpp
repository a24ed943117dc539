#pragma once
// The scheduled calls of one world (Component::invoke, invoke_repeating): each runs after its
// delay in game time, in step 4 of the frame after the routines, and again every interval if it
// repeats. They survive their object's deactivation and end with their component.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/time.hpp"

namespace engine {

class Component;

class Scheduler {
 public:
  explicit Scheduler(const Time& time) : time_(time) {}

  // interval <= 0: once.
  void add(Component& owner, std::string name, float delay, float interval, std::function<void()> fn);
  void cancel(const Component& owner, std::string_view name);
  void cancel_all_of(const Component& owner);
  // Every call of that name, whoever scheduled it.
  void cancel_named(std::string_view name);
  bool is_scheduled(const Component& owner, std::string_view name) const;

  // Runs the calls that are due; calls scheduled meanwhile wait for a later frame.
  void run_due();

 private:
  struct Call {
    Component* owner = nullptr;
    std::weak_ptr<const void> owner_life;
    std::string name;
    double due = 0;
    float interval = -1;
    std::function<void()> fn;
    bool cancelled = false;
  };

  const Time& time_;
  std::vector<std::unique_ptr<Call>> calls_;
};

}  // namespace engine
