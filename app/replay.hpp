#pragma once
// Playing a recorded session again without a window (recording.hpp): the recording's input on
// its frames, its steps and waits, and its clock and web answers, then the run's summary as the
// headless runner prints it with the hash of the final save state.

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "game_runtime.hpp"
#include "recording.hpp"

namespace app {

// Gives the game what the recorded session was given. Built before the runtime, since the boot
// scene may already ask the clock; a replay that asks for more, or something else, than the
// session did has left the recorded path, and `divergence()` says where.
class ReplaySources {
 public:
  explicit ReplaySources(const Recording& recording);
  ~ReplaySources();
  ReplaySources(const ReplaySources&) = delete;
  ReplaySources& operator=(const ReplaySources&) = delete;

  // The web service to provide (only when the session had the web clock on).
  std::shared_ptr<engine::WebRequests> web_requests();
  const std::string& divergence() const;
  // The frame being replayed, for the web replies that belong to it.
  void set_frame(long long frame);

  struct State;

 private:
  std::shared_ptr<State> state_;
};

// Plays the recording on the runtime (built with the recording's seed, web clock and ads, and
// with `sources` installed). Returns the exit code.
int run_replay(GameRuntime& runtime, const Recording& recording, ReplaySources& sources, std::ostream& out);

// A stable hash of the save and the settings: their keys and typed values, not their files.
std::string state_hash(GameRuntime& runtime);

}  // namespace app
