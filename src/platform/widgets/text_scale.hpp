#pragma once
// How much larger than authored the player wants the interface's texts: the settings' text size.
// The world holds one factor for all its texts, as a service the front ends' text layout reads;
// a world without one draws every text as authored. A single-line text starts that much larger
// and still shrinks to fit its box (never below its authored minimum), so a large text never
// spills out of a button that was made for the normal one.

namespace engine {

class World;

class TextScale {
 public:
  static constexpr float kNormal = 1;
  static constexpr float kLarge = 1.25f;

  static float of(World& world);
  static void set(World& world, float factor);

  float factor = kNormal;
};

}  // namespace engine
