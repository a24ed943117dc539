#pragma once
// Turns the window's input events into the engine's per-frame InputState. The left mouse
// button and the first finger down are the one pointer the game knows; further fingers are
// ignored until the first lifts. A press and its release that arrive within one frame both
// reach the game in that frame (a quick tap still clicks); a second press in the same frame
// waits for the next, so no tap is lost however fast the player is.

#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <string>

#include "platform/desktop/view.hpp"
#include "platform/engine/input.hpp"

union SDL_Event;

namespace engine::desktop {

class InputCollector {
 public:
  void handle(const SDL_Event& event, const View& view);
  // The window lost the keyboard and perhaps the mouse: nothing stays held.
  void release_all();
  InputState next_frame();

  bool pointer_held() const { return held_; }

 private:
  enum class Kind { down, up, move };
  struct PointerEvent {
    Kind kind;
    Vec2 position;
  };
  void push(Kind kind, Vec2 position) { pending_.push_back({kind, position}); }

  std::deque<PointerEvent> pending_;
  bool held_ = false;  // as the game last saw it
  bool source_held_ = false;  // as the device is now
  Vec2 position_{};
  std::optional<std::int64_t> finger_;
  std::set<Key> keys_down_;
  std::set<Key> keys_held_;
  std::string text_;
};

}  // namespace engine::desktop
