// The game's random source: a seed pins every draw, and the draws the game makes stay in range.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine/random.hpp"
#include "platform/engine/world.hpp"

namespace {

std::vector<std::uint64_t> draws(engine::Random& random, int count) {
  std::vector<std::uint64_t> out;
  for (int i = 0; i < count; ++i) out.push_back(random());
  return out;
}

TEST(Random, TheSeedPinsEveryDraw) {
  engine::Random a(42), b(42), c(43);
  const auto first = draws(a, 100);
  EXPECT_EQ(first, draws(b, 100));
  EXPECT_NE(first, draws(c, 100));
  // Seeded again, the run starts over; the seed is kept for the recording.
  a.reseed(42);
  EXPECT_EQ(a.seed(), 42u);
  EXPECT_EQ(draws(a, 100), first);
  // The numbers are the generator's own, not a library's: fixed for a seed on every platform.
  engine::Random zero(0);
  EXPECT_EQ(zero(), 0xE220A8397B1DCDAFull);
}

TEST(Random, DrawsStayInTheirRanges) {
  engine::Random random(7);
  bool reached_low_half = false, reached_high_half = false;
  for (int i = 0; i < 10000; ++i) {
    const float u = random.unit();
    ASSERT_GE(u, 0.0f);
    ASSERT_LT(u, 1.0f);
    const float x = random.between(-3.0f, 5.0f);
    ASSERT_GE(x, -3.0f);
    ASSERT_LE(x, 5.0f);
    (x < 1.0f ? reached_low_half : reached_high_half) = true;
  }
  EXPECT_TRUE(reached_low_half && reached_high_half);
  // A box with no width (or turned around) gives its first edge.
  EXPECT_EQ(random.between(2.0f, 2.0f), 2.0f);
  EXPECT_EQ(random.between(4.0f, 1.0f), 4.0f);
}

TEST(Random, TheWorldHasOneSourceForTheGame) {
  engine::World world;
  world.random().reseed(9);
  engine::Random same(9);
  EXPECT_EQ(world.random()(), same());
}

}  // namespace
