// The main of the test programs that run game code: the game's types are registered once, as
// the game's own main does, before any test loads content.

#include <gtest/gtest.h>

#include "game/register_types.hpp"

int main(int argc, char** argv) {
  game::register_game_types();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
