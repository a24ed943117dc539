#pragma once
// A list of listeners called in the order they were added. Adding returns a token that removes
// the listener again; removal during a call is safe (the removed listener is skipped).

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;
  using Token = std::uint64_t;

  Token add(Listener listener) {
    listeners_.push_back({++last_token_, std::move(listener)});
    return last_token_;
  }
  void remove(Token token) {
    for (auto& entry : listeners_)
      if (entry.token == token) entry.token = 0;
    if (depth_ == 0) compact();
  }
  void clear() {
    for (auto& entry : listeners_) entry.token = 0;
    if (depth_ == 0) compact();
  }
  std::size_t size() const {
    std::size_t n = 0;
    for (auto& entry : listeners_) n += entry.token != 0;
    return n;
  }

  // Listeners added during the call are not called by it.
  void invoke(Args... args) {
    ++depth_;
    const std::size_t count = listeners_.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (listeners_[i].token == 0) continue;
      auto listener = listeners_[i].listener;  // a copy: the listener may remove itself
      listener(args...);
    }
    if (--depth_ == 0) compact();
  }

 private:
  struct Entry {
    Token token;
    Listener listener;
  };
  void compact() { std::erase_if(listeners_, [](const Entry& e) { return e.token == 0; }); }

  std::vector<Entry> listeners_;
  Token last_token_ = 0;
  int depth_ = 0;
};

}  // namespace engine
