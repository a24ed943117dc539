#pragma once
// Routines: C++20 coroutines that run across frames on a component. A routine body runs until
// its first wait when it is started, then resumes in step 4 of the frame once its wait is over:
//
//   engine::Routine Blink() {
//     while (true) { toggle(); co_await engine::wait_seconds(0.5f); }
//   }
//   start_routine(Blink());
//
// Waits: game-time seconds (paused with the game), real-time seconds, the next frame, the end of
// the frame, a predicate, an asynchronous operation. A routine ends with its object.

#include "platform/engine/coroutine.hpp"
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class AsyncOperation;

// What a suspended routine waits for. The predicate and the operation belong to the awaiter,
// which lives in the routine's frame until the routine resumes, so recording a wait copies
// nothing and allocates nothing.
struct Wait {
  enum class Kind { none, game_seconds, real_seconds, next_frame, end_of_frame, predicate, operation };
  Kind kind = Kind::none;
  double due = 0;                                    // game or real time to reach
  const std::function<bool()>* predicate = nullptr;  // for Kind::predicate
  AsyncOperation* operation = nullptr;               // for Kind::operation
};

class Routine {
 public:
  struct promise_type {
    Wait wait;
    std::exception_ptr error;
    Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  Handle release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

// The awaitables. Each records in the routine's promise what it waits for.
namespace detail {
double current_game_time();
double current_real_time();

struct WaitAwaiter {
  Wait::Kind kind;
  double due = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const noexcept {
    handle.promise().wait = Wait{kind, due, nullptr, nullptr};
  }
  void await_resume() const noexcept {}
};

struct PredicateAwaiter {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const noexcept {
    handle.promise().wait = Wait{Wait::Kind::predicate, 0, &predicate, nullptr};
  }
  void await_resume() const noexcept {}
};

struct OperationAwaiter {
  std::shared_ptr<AsyncOperation> operation;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const noexcept {
    handle.promise().wait = Wait{Wait::Kind::operation, 0, nullptr, operation.get()};
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes in the first frame whose game time has advanced `seconds` past now (never the same frame).
inline detail::WaitAwaiter wait_seconds(float seconds) {
  return {Wait::Kind::game_seconds, detail::current_game_time() + seconds};
}
// The same against real time, which goes on while the game time is scaled or paused.
inline detail::WaitAwaiter wait_real_seconds(float seconds) {
  return {Wait::Kind::real_seconds, detail::current_real_time() + seconds};
}
inline detail::WaitAwaiter next_frame() { return {Wait::Kind::next_frame}; }
// Resumes after this frame's late update (and drawing), before its destroys and commit.
inline detail::WaitAwaiter end_of_frame() { return {Wait::Kind::end_of_frame}; }
// Tested every frame in step 4, from the next frame on.
inline detail::PredicateAwaiter wait_until(std::function<bool()> predicate) { return {std::move(predicate)}; }
inline detail::OperationAwaiter wait_for(std::shared_ptr<AsyncOperation> operation) { return {std::move(operation)}; }

}  // namespace engine
