// The upgrade manager on the first map: the income sums come from the room objects' cached
// rows (so a purchase pays from the next refresh on), the map progress counts, and the
// look-change rule.

#include <gtest/gtest.h>

#include "platform/store/save_store.hpp"
#include "upgrades/map_fixture.hpp"

namespace {

using namespace maptest;
using game::UpgradeType;

TEST(UpgradeManager, ANewGameEarnsRowZeroFromEveryRoomObject) {
  test::SceneHarness h;
  LoadMap(h);
  const auto& row0 = Catalogue().sharedUpgrades.sharedUpgrades.at(0);
  // Plain auto copies the holder, so these sums stay fixed even though later calls refill the same
  // object.
  const auto holder = Upgrades().GetIncomeHolder();
  EXPECT_FLOAT_EQ(holder.normal, 10 * row0.NormalIncome());
  EXPECT_FLOAT_EQ(holder.tap, 10 * row0.TapIncome());
  EXPECT_EQ(&Upgrades().GetIncomeHolder(), &Upgrades().currentIncomeHolder) << "one holder, refilled";
}

TEST(UpgradeManager, APurchaseEarnsOnlyOnceThePanelHasClosed) {
  test::SceneHarness h;
  LoadMap(h);
  const auto& rows = Catalogue().sharedUpgrades.sharedUpgrades;
  // Only the float is kept, since a reference into the shared holder would follow the refill and
  // make the comparisons below meaningless.
  const float before = Upgrades().GetIncomeHolder().normal;
  Upgrades().OnUpgrade(UpgradeType::style, 1);
  EXPECT_EQ(Item(UpgradeType::style, 1).currentLevel(), 1);
  EXPECT_FLOAT_EQ(Upgrades().GetIncomeHolder().normal, before);
  // Closing the panel refreshes the cached rows. Only the bought item's object moves from row 0 to
  // row 1, so the total changes by the difference of those two rows while the other nine keep
  // paying row 0.
  Upgrades().OnUpgradePanelClose();
  EXPECT_FLOAT_EQ(Upgrades().GetIncomeHolder().normal, before - rows[0].NormalIncome() + rows[1].NormalIncome());
  EXPECT_FLOAT_EQ(h.component<game::ItemObjects>("Room/Hairstyle").sharedUpgrade.tapIncome, rows[1].tapIncome);
}

TEST(UpgradeManager, EmptyObjectArraysEarnNothing) {
  test::SceneHarness h;
  LoadMap(h);
  auto& manager = Upgrades();
  manager.propertyItems.clear();
  manager.styleItems.clear();
  manager.skilsItems.clear();
  manager.equipmentItems.clear();
  manager.dogItems.clear();
  // With no objects to add up, the refill must still start from zero rather than keep earlier
  // sums.
  EXPECT_FLOAT_EQ(manager.GetIncomeHolder().normal, 0);
  EXPECT_FLOAT_EQ(manager.GetIncomeHolder().tap, 0);
}

// Two property, one dog, three skills, two style and two equipment items under a cap of 15.
TEST(UpgradeManager, MapProgressCountsTheLevelsLeftAndOnlyTheFirstSkill) {
  test::SceneHarness h;
  LoadMap(h);
  auto& manager = Upgrades();
  auto with = manager.CalculateUpgradePercent(true);
  auto without = manager.CalculateUpgradePercent(false);
  // Each item at level 0 has 14 levels left (15 - 1 - 0). Eight items count, as two of the three
  // skills are left out: 8 * 14 = 112. Without the two property items it is 6 * 14 = 84. The
  // maximum takes all ten items, 10 * 15 = 150.
  EXPECT_EQ(with.currentPercentage, 112);
  EXPECT_EQ(with.maxPercentage, 150);
  EXPECT_EQ(without.currentPercentage, 84);
  EXPECT_EQ(without.maxPercentage, 150) << "the property maximum counts either way";
  EXPECT_FALSE(manager.CanUnlockNextMap());

  // Levels are written straight to the save under the item names, and the next calculation picks
  // them up without a refresh. Level 14 leaves nothing under the cap of 15.
  for (const char* name : {"House", "Car", "Dog", "Dance", "Outfit", "Hairstyle", "Camera", "Microphone"})
    h.save().set_int(name, 14);
  EXPECT_EQ(manager.CalculateUpgradePercent(true).currentPercentage, 0) << "the other skills hold nothing back";
  EXPECT_TRUE(manager.CanUnlockNextMap());
  // One missing property level blocks the unlock even though the remainder without property is 0.
  h.save().set_int("House", 13);
  EXPECT_EQ(manager.CalculateUpgradePercent(false).currentPercentage, 0);
  EXPECT_FALSE(manager.CanUnlockNextMap()) << "the property must be complete";
  h.save().set_int("House", 14);
  h.save().set_int("Dog", 4);  // ten levels left: still within minRemainUpgradeLevels
  EXPECT_TRUE(manager.CanUnlockNextMap());
  // Dog at 3 leaves 14 - 3 = 11 levels, one more than the unlock tolerates.
  h.save().set_int("Dog", 3);
  EXPECT_FALSE(manager.CanUnlockNextMap());
}

TEST(UpgradeManager, TheLookChangeRule) {
  test::SceneHarness h;
  LoadMap(h);
  const auto& m = Upgrades();
  // The charge is the level modulo 4, so it drops to 0 at 4 and 8, where the look changes. Level 0
  // also has charge 0 but is no change.
  const int charge[] = {0, 1, 2, 3, 0, 1, 2, 3, 0};
  for (int level = 0; level <= 8; ++level) {
    EXPECT_EQ(m.ReachedChangeSkin(level), level != 0 && level % 4 == 0) << level;
    EXPECT_EQ(m.SliderCharge(level), charge[level]) << level;
  }
}

TEST(UpgradeManager, APurchaseOfAnUnknownCategoryOrItemChangesNothing) {
  test::SceneHarness h;
  LoadMap(h);
  Upgrades().OnUpgrade(static_cast<UpgradeType>(9), 0);
  // The map has a single dog item, so index 1 is just past the end and -1 just before the start.
  Upgrades().OnUpgrade(UpgradeType::dog, 1);
  Upgrades().OnUpgrade(UpgradeType::dog, -1);
  EXPECT_EQ(Item(UpgradeType::dog, 0).currentLevel(), 0);
  EXPECT_EQ(Upgrades().CalculateUpgradePercent(true).currentPercentage, 112);
}

}  // namespace
