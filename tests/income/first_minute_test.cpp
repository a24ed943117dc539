// A new player's first minute through the real boot: five seconds of holding a finger on the
// room, then a minute of waiting. The likes show the tap rate for the seconds held and the
// passive rate after, subscribers come in, and the goal bar stands at the subscriber count.

#include <gtest/gtest.h>

#include "upgrades/map_fixture.hpp"

namespace {

using namespace maptest;

TEST(FirstMinute, HoldFiveSecondsThenWaitAMinute) {
  test::SceneHarness h;
  h.boot();
  Announcements likes(game::CurrencyManager::OnLikeTransaction);
  h.run_for(1.5f);
  h.press(kRoom);
  h.run_for(5);
  h.release();
  h.run_for(60);

  const auto steps = likes.steps(0);
  int tapped = 0, passive = 0;
  for (float s : steps) {
    if (s == Income().earningPerSecondTap())
      ++tapped;
    else if (s == Income().earningPerSecondNormal())
      ++passive;
    else
      ADD_FAILURE() << "a step of " << s;
  }
  EXPECT_EQ(tapped, 5) << "one tap step for each second held";
  EXPECT_GE(passive, 60);
  EXPECT_FLOAT_EQ(Likes().amount, 20.0f * tapped + 5.0f * passive);
  EXPECT_GT(Subscribers().amount, 0);
  EXPECT_FLOAT_EQ(h.component<engine::Slider>("Canvas/Hud/SubscriberGoal").value(), Subscribers().amount);
}

}  // namespace
