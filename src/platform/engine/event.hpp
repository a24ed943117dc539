#pragma once
// A widget's list of listeners (a click, a value change), called in the order they were added.
// A listener lives as long as the widget it was added to; a notification whose listeners come
// and go while the game runs is a Signal, whose connections end themselves.

#include <cstddef>
#include <functional>
#include <vector>

namespace engine {

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  void add(Listener listener) { listeners_.push_back(std::move(listener)); }
  std::size_t size() const { return listeners_.size(); }

  // Listeners added during the call are not called by it.
  void invoke(Args... args) {
    const std::size_t count = listeners_.size();
    for (std::size_t i = 0; i < count; ++i) {
      auto listener = listeners_[i];  // a copy: a listener may add another, moving the list
      listener(args...);
    }
  }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace engine
