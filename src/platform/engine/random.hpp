#pragma once
// The game's one source of chance. Every random choice the game makes (where a patron drifts
// to, the sparks of a particle burst, a floating text's phase) draws from the world's Random,
// seeded once when the run starts, so that a run is pinned by its seed: a recorded session
// replays with the very same choices. Nothing in game code keeps a generator of its own.
//
// The generator is our own (SplitMix64), not a standard library one, so that the same seed
// draws the same numbers on every platform and library version.

#include <cstdint>
#include <limits>

namespace engine {

class Random {
 public:
  using result_type = std::uint64_t;
  static constexpr result_type min() { return 0; }
  static constexpr result_type max() { return std::numeric_limits<result_type>::max(); }

  explicit Random(std::uint64_t seed = 0) { reseed(seed); }
  void reseed(std::uint64_t seed) {
    seed_ = seed;
    state_ = seed;
  }
  std::uint64_t seed() const { return seed_; }

  result_type operator()() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  // A number from 0 up to (not including) 1, from the top 24 bits: every value is a float exactly.
  float unit() { return static_cast<float>((*this)() >> 40) / static_cast<float>(1u << 24); }
  // A number from `lo` to `hi`, both included (a drift may reach the far edge of its box).
  float between(float lo, float hi) {
    if (!(lo < hi)) return lo;
    const float t = static_cast<float>((*this)() >> 40) / static_cast<float>((1u << 24) - 1);
    const float value = lo + (hi - lo) * t;
    return value > hi ? hi : value;
  }

 private:
  std::uint64_t seed_ = 0;
  std::uint64_t state_ = 0;
};

// A seed nobody can guess, for a run that is not being replayed.
std::uint64_t fresh_seed();

}  // namespace engine
