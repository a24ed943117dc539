#pragma once
// An operation that completes over several frames (a scene load, a web request): its progress
// runs from 0 to 1 and it is done once finished. Routines can wait for one.

#include <functional>

namespace engine {

class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  float progress() const { return progress_; }
  bool is_done() const { return done_; }

  // Called once, on the main thread, in the frame the operation completes.
  void on_completed(std::function<void()> callback) { completed_ = std::move(callback); }

 protected:
  void set_progress(float progress) { progress_ = progress; }
  void finish() {
    progress_ = 1;
    done_ = true;
    if (completed_) {
      auto callback = std::move(completed_);
      completed_ = {};
      callback();
    }
  }

 private:
  float progress_ = 0;
  bool done_ = false;
  std::function<void()> completed_;
};

}  // namespace engine
