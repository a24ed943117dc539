#pragma once
// For the engine's scene builders and content checks, which build objects outside a frame and
// must fill every authored field before the first awake runs. Game code never needs this: its
// objects wake as they are created or first shown.

#include <utility>

#include "platform/engine/world.hpp"

namespace engine {

// While a hold lives, components added to the world's objects do not wake. Releasing the last
// hold wakes the objects that were held back (those still alive and shown), in the order they
// were first held, before any of their starts.
class AwakeHold {
 public:
  explicit AwakeHold(World& world) : world_(&world) { world.hold_awake(true); }
  ~AwakeHold() { release(); }
  AwakeHold(const AwakeHold&) = delete;
  AwakeHold& operator=(const AwakeHold&) = delete;

  void release() {
    if (world_) std::exchange(world_, nullptr)->hold_awake(false);
  }

  // A scratch world that builds scenes only to check them: nothing in it ever wakes, so its
  // objects go with it without an awake, an on_enable or an on_destroy having run.
  static void for_whole_life(World& world) { world.hold_awake(true); }

 private:
  World* world_;
};

}  // namespace engine
