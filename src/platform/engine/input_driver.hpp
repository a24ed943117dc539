#pragma once
// Synthetic input for headless runs and tests: presses, releases and clicks turned into the
// per-frame InputState a real pointer would give. A click presses on the object's centre in
// one frame and releases there in the next, through the same raycast the player's finger goes
// through, so a covered or hidden button cannot be clicked.

#include <deque>
#include <set>
#include <string>

#include "platform/engine/input.hpp"

namespace engine {

class GameObject;
class World;

class InputDriver {
 public:
  void press(Vec2 point);
  void release();
  void move(Vec2 point);
  void key(Key key);
  // A key held from the next frame on, until let go (pressed in that first frame too).
  void hold(Key key);
  void let_go(Key key);
  // An empty string when the click was queued; otherwise why it cannot happen.
  std::string click(World& world, const GameObject& target);
  // The press and the release in a single frame, as a quick tap on a slow frame comes.
  std::string quick_click(World& world, const GameObject& target);

  bool held() const { return held_; }
  Vec2 position() const { return position_; }

  // The input of the next frame; one-frame events are used up.
  InputState next_frame();

 private:
  struct Pending {
    bool down = false;
    bool up = false;
    Vec2 point{};
  };
  std::deque<Pending> queue_;  // one entry a frame
  std::set<Key> keys_;
  std::set<Key> held_keys_;
  bool held_ = false;
  Vec2 position_{};
};

// Where a click on the object lands, and whether it would reach it.
Vec2 click_point(const GameObject& object);
std::string why_not_clickable(World& world, const GameObject& object);

}  // namespace engine
