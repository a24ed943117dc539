// The HUD's row of running boosts on the real first map: a badge per running boost with its
// time left, shown the frame its boost starts and gone the frame it ends, packed from the left.

#include <gtest/gtest.h>

#include <string>

#include "game/boost_icons.hpp"
#include "upgrades/map_fixture.hpp"

namespace {

using namespace maptest;
using game::TimedBoost;

const char* const kRow = "Canvas/Hud/Boosts";

struct Badge {
  bool shown;
  float x;  // from the row's first place
  std::string time;
};

Badge BadgeOf(test::SceneHarness& h, const std::string& name) {
  auto& badge = h.object(std::string(kRow) + "/" + name);
  return {badge.active_self(), badge.transform().position.x, h.text(std::string(kRow) + "/" + name + "/Time")};
}

void ExpectShown(test::SceneHarness& h, const std::string& name, float x, const std::string& time) {
  SCOPED_TRACE(name);
  const Badge b = BadgeOf(h, name);
  EXPECT_TRUE(b.shown);
  EXPECT_FLOAT_EQ(b.x, x);
  EXPECT_EQ(b.time, time);
}

TEST(BoostBadges, ShowWithTheirBoostCountDownItsTimeAndKeepTheirOrder) {
  test::SceneHarness h;
  h.set_step(0.25f);  // exact in binary: the clock lands on the quarter seconds
  LoadMap(h);
  auto& income = Income();
  const float place = h.component<game::BoostIcons>(kRow).spacing;  // from one badge to the next
  for (const char* name : {"UnlimitedTank", "AutoTap", "Pizza", "Coffee", "Fire"})
    EXPECT_FALSE(BadgeOf(h, name).shown) << name;

  income.ActivatePizza();
  h.step();  // 0.25 s into it
  ExpectShown(h, "Pizza", 0, "3:00");
  h.run_for(1.5f);
  ExpectShown(h, "Pizza", 0, "2:59");

  income.ActivateFireBooster();
  h.step();
  ExpectShown(h, "Fire", place, "1:00");

  income.ActivateUnlimitedTank(true, 120);
  h.step();
  ExpectShown(h, "UnlimitedTank", 0, "2:10");
  ExpectShown(h, "Pizza", place, "2:58");
  ExpectShown(h, "Fire", 2 * place, "1:00");
  EXPECT_FALSE(BadgeOf(h, "AutoTap").shown);
  EXPECT_FALSE(BadgeOf(h, "Coffee").shown);

  income.ActivatePizza();  // three more minutes
  h.step();
  ExpectShown(h, "Pizza", place, "5:58");

  ASSERT_TRUE(h.run_until([&] { return !income.IsBoostRunning(TimedBoost::fire); }, 70));
  EXPECT_FALSE(BadgeOf(h, "Fire").shown) << "gone in the frame its boost ended";
  ExpectShown(h, "UnlimitedTank", 0, "1:11");

  ASSERT_TRUE(h.run_until([&] { return !income.IsBoostRunning(TimedBoost::unlimitedTank); }, 80));
  EXPECT_FALSE(BadgeOf(h, "UnlimitedTank").shown);
  ExpectShown(h, "Pizza", 0, "3:48");  // moved up to the first place

  ASSERT_TRUE(h.run_until([&] { return !income.IsBoostRunning(TimedBoost::pizza); }, 300));
  for (const char* name : {"UnlimitedTank", "AutoTap", "Pizza", "Coffee", "Fire"})
    EXPECT_FALSE(BadgeOf(h, name).shown) << name;
}

TEST(BoostBadges, AFingerOnABadgeStillTapsTheRoom) {
  test::SceneHarness h;
  LoadMap(h);
  Income().ActivateCoffee();
  h.step();
  h.press(h.object(std::string(kRow) + "/Coffee").world_rect().center());
  h.run_for(0.5f);
  EXPECT_TRUE(Income().isTapping) << "the badges do not catch the pointer";
  h.release();
  h.step();
}

}  // namespace
