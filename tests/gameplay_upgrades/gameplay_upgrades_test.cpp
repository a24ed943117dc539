// The sixteen gameplay upgrades: their save keys (two begin with a blank), their lists, their
// levels and the bonus rule, on the shipped tables.

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "core/number_format.hpp"
#include "gameplay_upgrades/gameplay_upgrades.hpp"
#include "platform/store/save_store.hpp"
#include "upgrades/map_fixture.hpp"

namespace {

using game::GamePlayUpgradeData;
using game::GamepPlayUpgradesManager;
using maptest::LoadMap;

// Checks the upgrade rules beneath the panel: which save key holds a level, how the level picks a
// table row, and how that row's figure becomes a bonus. The key table, the switch in Bonus and the
// manager's list share one order, so a position means the same upgrade in all three. Tests that
// need a level write it to the save store before loading the map, then read it back through the
// manager. Most expected values come from the loaded tables themselves.
GamePlayUpgradeData& Data() { return GamepPlayUpgradesManager::Instance().Data(); }

// The second string is the exact save key, odd spellings and leading blanks included; altering one
// would leave the stored level unread. The first string only names the case in failure messages.
const std::pair<const char*, const char*> kKeys[] = {
    {"moneyEarnSpeed", " money Earn Speed"},
    {"tapIncomeMultiplier", "tap Income Multiplier"},
    {"biggerGifts", "bigger Gifts"},
    {"biggerDonation", "bigger Donation"},
    {"fireBoostLonger", "fire Boost Longer"},
    {"rewardHigherForSubscribers", " Higher Rewards For Subscribers"},
    {"higherAdRevenue", "higher Ad Revenue"},
    {"fasterEnergeyRestore", "faster Energey Restore"},
    {"higherEnergyCapsule", "higher Energy Capsule"},
    {"fasterSubsGained", "faster SubsGained"},
    {"higherTaskRewards", "higher Task Rewards"},
    {"higherEarningForFireBoost", "higher Earning For FireBoost"},
    {"higherIncome", "higher Income"},
    {"tapIncomeBigger", "tap Income Bigger"},
    {"cheaperItems", "cheaper Items"},
    {"moreSpaceInPiggyBank", "more Space In Piggy Bank"},
};

// The bonus functions in the table's order.
float Bonus(std::size_t position, float startingAmount) {
  // Looked up on each call, because each test loads its own map; one must be loaded before this
  // runs.
  auto& m = GamepPlayUpgradesManager::Instance();
  switch (position) {
    case 0:
      return m.moneyEarnSpeed(startingAmount);
    case 1:
      return m.tapIncomeMultiplier(startingAmount);
    case 2:
      return m.biggerGifts(startingAmount);
    case 3:
      return m.biggerDonation(startingAmount);
    case 4:
      return m.fireBoostLonger(startingAmount);
    case 5:
      return m.rewardHigherForSubscribers(startingAmount);
    case 6:
      return m.higherAdRevenue(startingAmount);
    case 7:
      return m.fasterEnergeyRestore(startingAmount);
    case 8:
      return m.higherEnergyCapsule(startingAmount);
    case 9:
      return m.fasterSubsGained(startingAmount);
    case 10:
      return m.higherTaskRewards(startingAmount);
    case 11:
      return m.higherEarningForFireBoost(startingAmount);
    case 12:
      return m.higherIncome(startingAmount);
    case 13:
      return m.tapIncomeBigger(startingAmount);
    case 14:
      return m.cheaperItems(startingAmount);
    case 15:
      return m.moreSpaceInPiggyBank(startingAmount);
  }
  // Reached only by a position outside 0 to 15. The tests expect zero or a positive bonus, so -1
  // cannot pass for a result.
  return -1;
}

TEST(GameplayUpgrades, EachLevelIsStoredUnderItsExactKey) {
  test::SceneHarness h;
  // Each key gets a different level, 1 to 16, so two upgrades that swapped or shared a key would
  // be noticed.
  int level = 1;
  for (auto [field, key] : kKeys) h.save().set_int(key, level++);
  h.save().set_int("money Earn Speed", 9);  // the key without its blank is another key
  LoadMap(h);
  auto& all = Data().GetAllUpgradeLists();
  ASSERT_EQ(all.size(), 16u);
  for (std::size_t i = 0; i < all.size(); ++i) {
    SCOPED_TRACE(kKeys[i].first);
    EXPECT_EQ(all[i]->KeyName(), kKeys[i].second);
    // The level reads back as stored even where it exceeds the table's rows; only the choice of a
    // row is held to the table.
    EXPECT_EQ(all[i]->CurrentLevel(), static_cast<int>(i) + 1);
  }
  // Raises level 1 to 2 under the key with the blank, while the 9 under the similar key must stay
  // untouched.
  all[0]->UpgradeDone();
  EXPECT_EQ(h.save().get_int(" money Earn Speed", 0), 2);
  EXPECT_EQ(h.save().get_int("money Earn Speed", 0), 9);
}

TEST(GameplayUpgrades, TheListsFollowTheTable) {
  test::SceneHarness h;
  LoadMap(h);
  auto& data = Data();
  auto& all = data.GetAllUpgradeLists();
  // Addresses are compared, so the list must hold the data's own members. Positions 3 and 4 lie on
  // either side of the first border between categories.
  EXPECT_EQ(all[3], &data.biggerDonation);
  EXPECT_EQ(all[4], &data.fireBoostLonger);
  EXPECT_EQ(all[15], &data.moreSpaceInPiggyBank);
  const std::vector<game::GamePlayUpgrade*> expert = {&data.higherIncome, &data.tapIncomeBigger, &data.cheaperItems,
                                                      &data.moreSpaceInPiggyBank};
  EXPECT_EQ(data.GetExpertGamePlayUpgrades(), expert);
  EXPECT_EQ(data.GetBeginnerGamePlayUpgrades().size(), 4u);
  EXPECT_EQ(data.GetIntermediateGamePlayUpgrades()[1], &data.rewardHigherForSubscribers);
  EXPECT_EQ(data.GetAdvancedGamePlayUpgrades()[0], &data.higherEnergyCapsule);
  // Integer division gives the category: positions 0 to 3 give 0, position 4 gives 1 and position
  // 15 gives 3.
  for (std::size_t i = 0; i < all.size(); ++i)
    EXPECT_EQ(static_cast<int>(all[i]->upgradeCategorty), static_cast<int>(i / 4)) << kKeys[i].first;
}

TEST(GameplayUpgrades, ANewGamePlaysTheBaseValues) {
  test::SceneHarness h;
  LoadMap(h);
  for (std::size_t i = 0; i < 16; ++i) {
    SCOPED_TRACE(kKeys[i].first);
    const auto& upgrade = *Data().GetAllUpgradeLists()[i];
    EXPECT_EQ(upgrade.CurrentLevel(), 0);
    EXPECT_EQ(upgrade.CurrentLevelVisual(), 1);
    // at() throws on an empty table, which fails the test instead of reading out of range.
    EXPECT_FLOAT_EQ(upgrade.CurrentPrice(), upgrade.upgradeStats.at(0).price);
    EXPECT_EQ(upgrade.currentDescriptionHelper(), upgrade.upgradeStats.at(0).descriptionHelper);
    EXPECT_FLOAT_EQ(upgrade.CurrentMultiplierValue(), 0);
    // The functions return only the extra amount, not the new total, so 100 at level 0 gives 0.
    EXPECT_FLOAT_EQ(Bonus(i, 100), 0);
  }
}

// The bonus is the quantity times the level's effect figure, and the figure is what the
// description quotes: "5%" for 0.05, "x1.25" for 0.25 (the tank that holds 1.25 times as much).
TEST(GameplayUpgrades, EachBonusIsTheQuantityTimesItsLevelsFigureAsDescribed) {
  test::SceneHarness h;
  for (auto [field, key] : kKeys) h.save().set_int(key, 3);
  LoadMap(h);
  for (std::size_t i = 0; i < 16; ++i) {
    SCOPED_TRACE(kKeys[i].first);
    const auto& upgrade = *Data().GetAllUpgradeLists()[i];
    // Level 3 uses the fourth row, so the table needs at least four before it can be indexed.
    ASSERT_GT(upgrade.upgradeStats.size(), 3u);
    const float figure = upgrade.upgradeStats[3].multiplier;
    // A figure of zero would let the next check pass without showing that the level counts. With
    // 0.05, a quantity of 200 gives 10.
    EXPECT_GT(figure, 0);
    EXPECT_FLOAT_EQ(Bonus(i, 200), 200 * figure);
    for (const auto& row : upgrade.upgradeStats) {
      const std::string& text = row.descriptionHelper;
      ASSERT_FALSE(text.empty());
      // strtof stops at the percent sign, so "5%" reads as 5 and becomes 0.05. For "x1.25" the x
      // is skipped and 1 taken off, since the text quotes the whole and the table only the extra
      // 0.25.
      const float quoted =
          text.front() == 'x' ? std::strtof(text.c_str() + 1, nullptr) - 1 : std::strtof(text.c_str(), nullptr) / 100;
      // The subtraction and the division round in float, so the two are compared within a small
      // tolerance.
      EXPECT_NEAR(quoted, row.multiplier, 1e-5f) << text;
    }
  }
}

// Gold is worth spending from the first minute: the purse a new game starts with buys the first
// level of any upgrade, and a first level of an income upgrade changes the whole-number income
// figure the player reads on the first map, passive and while holding a finger on the room.
TEST(GameplayUpgrades, ANewPlayersGoldBuysAnyFirstLevelAndAnIncomeOneShowsOnTheFirstMap) {
  struct Figures {
    float passive, tap;
  };
  // Each call has its own harness, so no level carries over between cases; a null key gives the
  // figures without upgrades.
  auto shown = [](const char* key) {
    test::SceneHarness h;
    if (key) h.save().set_int(key, 1);
    LoadMap(h);
    auto& income = maptest::Income();
    // Read before the press, because the same call returns the tapping rate once a finger is held.
    const float passive = game::round_half_even(income.currentIncome());
    h.press(maptest::kRoom);
    // The held finger takes effect when a frame runs; the check below confirms it before the tap
    // figure is read.
    h.step();
    EXPECT_TRUE(income.isTapping);
    return Figures{passive, game::round_half_even(income.currentIncome())};
  };
  {
    // The block ends this harness before the calls below build their own.
    test::SceneHarness h;
    LoadMap(h);
    const float gold = maptest::Money(game::CurrencyType::Gold).amount;
    for (std::size_t i = 0; i < 16; ++i) {
      const float price = Data().GetAllUpgradeLists()[i]->CurrentPrice();
      EXPECT_GT(price, 0) << kKeys[i].first;
      EXPECT_LE(price, gold) << kKeys[i].first;
    }
  }
  const Figures base = shown(nullptr);
  // The two tap upgrades are checked on the tap figure alone; the income upgrade must raise both.
  const struct {
    const char* key;
    bool passive_shows;
  } cases[] = {{"tap Income Multiplier", false}, {"tap Income Bigger", false}, {"higher Income", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const Figures first = shown(c.key);
    // The figures are already rounded, so a rise from 10.2 to 10.4 would show as 10 both times and
    // fail here.
    EXPECT_GT(first.tap, base.tap);
    if (c.passive_shows) {
      EXPECT_GT(first.passive, base.passive);
    }
  }
}

TEST(GameplayUpgrades, ALevelPastTheTableKeepsTheLastRowAndAMissingTableGivesNoBonus) {
  test::SceneHarness h;
  // Far beyond the table, so the lookup has to fall back to the last row.
  h.save().set_int("higher Income", 99);
  LoadMap(h);
  EXPECT_FLOAT_EQ(Data().higherIncome.CurrentMultiplierValue(), Data().higherIncome.upgradeStats.back().multiplier);

  // A bare world holds a manager that no map has given a table. It is used through its own
  // reference, since the harness's map has a manager as well.
  engine::World bare;
  auto& object = bare.create_object("Upgrades");
  auto& manager = object.add_component<GamepPlayUpgradesManager>();
  // With no row to read, the price falls back to 0.
  EXPECT_FLOAT_EQ(manager.Data().higherIncome.CurrentPrice(), 0);
  EXPECT_TRUE(manager.Data().higherIncome.upgradeStats.empty());
}

TEST(GameplayUpgrades, AStoredLevelOutsideItsRangeReadsAsTheNearestBound) {
  const int highest = game::GamePlayUpgrade::kHighestLevel;
  // The extremes of int: the largest reads as the highest level, the smallest as 0.
  const std::pair<int, int> cases[] = {{INT_MAX, highest}, {INT_MIN, 0}};
  for (auto [stored, read] : cases) {
    SCOPED_TRACE(stored);
    test::SceneHarness h;
    h.save().set_int("higher Income", stored);
    LoadMap(h);
    const auto& upgrade = Data().higherIncome;
    EXPECT_EQ(upgrade.CurrentLevel(), read);
    // Because the level is bounded first, adding one for display does not overflow even when
    // INT_MAX is stored.
    EXPECT_EQ(upgrade.CurrentLevelVisual(), read + 1);
    upgrade.UpgradeDone();
    // The upgrade counts on from the bounded level: a stored INT_MIN reads 0 and becomes 1, while
    // the highest level stays where it is.
    EXPECT_EQ(upgrade.CurrentLevel(), std::min(read + 1, highest));
  }
}

}  // namespace
