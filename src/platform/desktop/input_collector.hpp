#pragma once
// Turns the window's input events into the engine's per-frame InputState. The left mouse
// button and the first finger down are the one pointer the game knows; further fingers are
// ignored until the first lifts.
//
// Nothing the player does is lost or reordered, however many events one frame gathers. The
// engine reads a frame's input in a fixed order (the press, the release, the typed text, the
// keys), so a frame takes events from the queue only while they fit that order: a quick tap
// (press and release) still clicks within one frame, but a second tap, text typed after a
// Backspace, a key pressed twice or a click after typing waits for the next frame.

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

  std::size_t pending() const { return queue_.size(); }

 private:
  enum class Kind { down, up, move, text, key };
  struct Event {
    Kind kind;
    Vec2 position{};
    std::string text;
    Key key = Key::escape;
  };
  void push_pointer(Kind kind, Vec2 position) { queue_.push_back({kind, position, {}, Key::escape}); }

  std::deque<Event> queue_;
  bool held_ = false;         // as the game last saw it
  bool source_held_ = false;  // as the device is now
  Vec2 position_{};
  std::optional<std::int64_t> finger_;
  std::set<Key> keys_held_;
};

}  // namespace engine::desktop
