// Patrons on the first map: the bubble's cycle in game time, its drift inside its rectangle, the
// gift of three seconds of passive income (and the "bigger gifts" share) and the figure.

#include <gtest/gtest.h>

#include <string>

#include "core/number_format.hpp"
#include "core/number_wrapper.hpp"
#include "gameplay_upgrades/gameplay_upgrades.hpp"
#include "side_income/patrons.hpp"
#include "upgrades/map_fixture.hpp"

namespace {

using namespace maptest;

const std::string kPatron = "Canvas/Patrons/Patron";
const std::string kFigure = "Canvas/Patrons/IncomeFigure";

game::PatronManager& Patrons() { return *Registry().patronManager.get(); }

void RunTo(test::SceneHarness& h, double seconds) {
  h.run_until([&] { return h.world().time().time >= seconds; }, static_cast<float>(seconds) + 5);
}

// Away for timeToSpawn, then live for timeToCollect: it drifts inside its rectangle while its
// bar empties, and untapped it leaves at 0.1 without paying; the next one comes a whole cycle
// after the first.
TEST(Patrons, AnUntappedPatronDriftsInItsRectangleAndLeavesUnpaid) {
  test::SceneHarness h;
  LoadMap(h);
  const auto& data = Patrons().patronData;
  ASSERT_GT(data.timeToSpawn, 0);
  ASSERT_GT(data.timeToCollect, 1);
  auto& bubble = h.object(kPatron);
  auto& bar = h.component<engine::Slider>(kPatron + "/Countdown");
  const engine::Vec3 a = Patrons().bound1->world_position(), b = Patrons().bound2->world_position();
  h.set_step(0.25f);
  RunTo(h, data.timeToSpawn - 0.5);
  EXPECT_FALSE(bubble.active_in_hierarchy());
  h.set_step(1.0f / 30);
  RunTo(h, data.timeToSpawn + 0.1);
  ASSERT_TRUE(bubble.active_in_hierarchy());
  EXPECT_FLOAT_EQ(bar.max_value(), data.timeToCollect);
  EXPECT_GT(bar.value(), data.timeToCollect - 0.2f);

  const float dollars = Dollars().amount;
  const double end = data.timeToSpawn + data.timeToCollect;
  int moved = 0;
  engine::Vec3 last = bubble.world_position();
  while (bubble.active_in_hierarchy() && h.world().time().time < end) {
    h.step();
    const engine::Vec3 at = bubble.world_position();
    EXPECT_TRUE(at.x >= std::min(a.x, b.x) - 0.01f && at.x <= std::max(a.x, b.x) + 0.01f &&
                at.y >= std::min(a.y, b.y) - 0.01f && at.y <= std::max(a.y, b.y) + 0.01f)
        << "at (" << at.x << ", " << at.y << ")";
    moved += at.x != last.x || at.y != last.y;
    last = at;
  }
  EXPECT_GT(moved, 100) << "it drifts";
  EXPECT_FALSE(bubble.active_in_hierarchy());
  EXPECT_LE(bar.value(), 0.1f);
  EXPECT_GT(h.world().time().time, end - 0.3) << "the bar ran its length";
  EXPECT_FLOAT_EQ(Dollars().amount - dollars, 0) << "passive income pays likes, the patron nothing";

  h.set_step(0.25f);
  RunTo(h, end + data.timeToSpawn - 0.5);
  EXPECT_FALSE(bubble.active_in_hierarchy());
  RunTo(h, end + data.timeToSpawn + 0.5);
  EXPECT_TRUE(bubble.active_in_hierarchy()) << "the next patron";
}

// A tap pays three seconds of passive income as the bubble showed up, plus the "bigger gifts"
// share of it, and the figure shows the gift where the bubble was.
TEST(Patrons, ATapPaysThreeSecondsOfPassiveIncomeAndTheFigureShowsIt) {
  struct Case {
    const char* name;
    int biggerGiftsLevel;
  };
  for (const Case c : {Case{"no upgrade", 0}, Case{"bigger gifts", 4}}) {
    SCOPED_TRACE(c.name);
    test::SceneHarness h;
    LoadMap(h);
    for (int i = 0; i < 6; ++i) Upgrades().OnUpgrade(game::UpgradeType::skills, 0);  // a passive rate worth paying
    game::GamepPlayUpgradesManager::Instance().Data().biggerGifts.SetCurrentLevel(c.biggerGiftsLevel);
    const float rate = Income().earningPerSecondNormal();
    ASSERT_GT(rate, 0);
    const float bonus = game::GamepPlayUpgradesManager::Instance().biggerGifts(rate * 3);
    EXPECT_EQ(bonus > 0, c.biggerGiftsLevel > 0);
    const float gift = rate * 3 + bonus;

    h.set_step(0.25f);
    RunTo(h, Patrons().patronData.timeToSpawn + 1);
    h.set_step(1.0f / 60);
    auto& bubble = h.object(kPatron);
    ASSERT_TRUE(bubble.active_in_hierarchy());
    EXPECT_FLOAT_EQ(h.component<game::PatronUIItem>(kPatron).amount, gift);
    const float dollars = Dollars().amount;
    h.click(kPatron);
    const engine::Vec3 where = bubble.world_position();
    EXPECT_FALSE(bubble.active_in_hierarchy());
    EXPECT_FLOAT_EQ(Dollars().amount - dollars, gift);
    auto& figure = h.object(kFigure);
    ASSERT_TRUE(figure.active_in_hierarchy());
    EXPECT_EQ(h.text(kFigure), "$" + game::NumberWrapperExtension::ToHumanFriendly(game::round_half_even(gift)));
    EXPECT_NEAR(figure.world_position().x, where.x, 1);
    h.run_for(1);
    EXPECT_LT(figure.world_position().y, where.y - 50) << "the figure rises";
  }
}

// The figure shows whole dollars, halves to the even neighbour; the payment keeps its fraction.
TEST(Patrons, TheFigureRoundsHalvesToTheEvenDollar) {
  test::SceneHarness h;
  LoadMap(h);
  auto& figure = h.component<game::PatronIncomeDisplayer>(kFigure);
  const struct {
    float amount;
    const char* shown;
  } cases[] = {{2.5f, "$2"}, {3.5f, "$4"}, {149.6f, "$150"}};
  for (const auto& c : cases) {
    figure.Setup(c.amount);
    EXPECT_EQ(h.text(kFigure), c.shown) << c.amount;
  }
}

// Bounds that coincide leave one point to drift to.
TEST(Patrons, WhenTheBoundsCoincideEveryLegGoesToThatPoint) {
  test::SceneHarness h;
  LoadMap(h);
  Patrons().bound2 = Patrons().bound1;
  const engine::Vec3 point = Patrons().bound1->world_position();
  for (int i = 0; i < 5; ++i) {
    const engine::Vec2 to = Patrons().GetRandomPos();
    EXPECT_FLOAT_EQ(to.x, point.x);
    EXPECT_FLOAT_EQ(to.y, point.y);
  }
}

}  // namespace
