#pragma once
// The sixteen permanent upgrades bought with gold. Each has a level table (effect figure, gold
// price of the next level, the value its description quotes) and a stored level under its own
// save key. Other parts of the game apply an upgrade through its bonus function: it takes the
// quantity being improved and returns the bonus to add to it, the quantity times the
// upgrade's current effect figure (row 0 has the figure 0, so a new game plays the base values).

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/enum_table.hpp"
#include "core/generic_singleton.hpp"
#include "platform/content/asset.hpp"
#include "platform/content/fields.hpp"
#include "platform/store/keys.hpp"

namespace game {

enum class UpgradeCategorty { Beginner = 0, Intermediate = 1, Advanced = 2, Expert = 3 };

struct UpgradeCategortyEntry {
  UpgradeCategorty value;
  const char* name;
};
inline constexpr UpgradeCategortyEntry kUpgradeCategories[] = {
    {UpgradeCategorty::Beginner, "Beginner"},
    {UpgradeCategorty::Intermediate, "Intermediate"},
    {UpgradeCategorty::Advanced, "Advanced"},
    {UpgradeCategorty::Expert, "Expert"},
};
static_assert(ListsEachValueInOrder(kUpgradeCategories));

// The sixteen upgrades in table order, four to a category: the field (the content's name, the
// member and its bonus function), the save key its level is stored under, the category, and
// the largest multiplier a level may have. Two keys begin with a blank; players' saves hold
// them that way. "Cheaper items" takes its multiplier's share off each item price, so above 1
// a purchase would pay the player.
#define IC_GAMEPLAY_UPGRADES(X)                                                              \
  X(moneyEarnSpeed, " money Earn Speed", Beginner, kUnbounded)                               \
  X(tapIncomeMultiplier, "tap Income Multiplier", Beginner, kUnbounded)                      \
  X(biggerGifts, "bigger Gifts", Beginner, kUnbounded)                                       \
  X(biggerDonation, "bigger Donation", Beginner, kUnbounded)                                 \
  X(fireBoostLonger, "fire Boost Longer", Intermediate, kUnbounded)                          \
  X(rewardHigherForSubscribers, " Higher Rewards For Subscribers", Intermediate, kUnbounded) \
  X(higherAdRevenue, "higher Ad Revenue", Intermediate, kUnbounded)                          \
  X(fasterEnergeyRestore, "faster Energey Restore", Intermediate, kUnbounded)                \
  X(higherEnergyCapsule, "higher Energy Capsule", Advanced, kUnbounded)                      \
  X(fasterSubsGained, "faster SubsGained", Advanced, kUnbounded)                             \
  X(higherTaskRewards, "higher Task Rewards", Advanced, kUnbounded)                          \
  X(higherEarningForFireBoost, "higher Earning For FireBoost", Advanced, kUnbounded)         \
  X(higherIncome, "higher Income", Expert, kUnbounded)                                       \
  X(tapIncomeBigger, "tap Income Bigger", Expert, kUnbounded)                                \
  X(cheaperItems, "cheaper Items", Expert, 1.0f)                                             \
  X(moreSpaceInPiggyBank, "more Space In Piggy Bank", Expert, kUnbounded)

struct UpgradeStats {
  float multiplier = 0;
  float price = 0;
  std::string descriptionHelper;
  static void reflect(engine::Fields<UpgradeStats>& f) {
    f.add("multiplier", &UpgradeStats::multiplier)
        .non_negative()
        .add("price", &UpgradeStats::price)
        .non_negative()
        .add("descriptionHelper", &UpgradeStats::descriptionHelper);
  }
};

class GamePlayUpgrade {
 public:
  std::vector<UpgradeStats> upgradeStats;
  UpgradeCategorty upgradeCategorty = UpgradeCategorty::Beginner;
  engine::SpriteRef upgradeItemSprite;
  // The key the level is stored under, given by SetKeys from the upgrade table; not authored.
  engine::SaveKey<int> levelKey{"", 0};

  // The highest stored level, far past any table: a damaged save's huge number reads as this,
  // so the shown level and the next purchase stay within the int range. A negative one reads as 0.
  static constexpr int kHighestLevel = 999'999;

  // The stored level (0 on a new game).
  int CurrentLevel() const;
  void SetCurrentLevel(int value) const;
  int CurrentLevelVisual() const { return CurrentLevel() + 1; }
  // The row of the current level. A stored level past the table (an old save of a longer
  // table) keeps the last row's values; a table without rows gives the zero row.
  const UpgradeStats& CurrentStats() const;
  float CurrentPrice() const { return CurrentStats().price; }
  const std::string& currentDescriptionHelper() const { return CurrentStats().descriptionHelper; }
  float CurrentMultiplierValue() const { return CurrentStats().multiplier; }
  const std::string& KeyName() const { return levelKey.name(); }
  void SetKeyName(const std::string& name);
  void UpgradeDone() const { SetCurrentLevel(std::min(CurrentLevel() + 1, kHighestLevel)); }

  static void reflect(engine::Fields<GamePlayUpgrade>& f) {
    f.add("upgradeStats", &GamePlayUpgrade::upgradeStats)
        .add("upgradeCategorty", &GamePlayUpgrade::upgradeCategorty)
        .add("upgradeItemSprite", &GamePlayUpgrade::upgradeItemSprite);
  }
};

class GamePlayUpgradeData : public engine::Asset {
 public:
#define IC_GAMEPLAY_UPGRADE_MEMBER(field, key, category, maxMultiplier) GamePlayUpgrade field;
  IC_GAMEPLAY_UPGRADES(IC_GAMEPLAY_UPGRADE_MEMBER)
#undef IC_GAMEPLAY_UPGRADE_MEMBER

  std::vector<GamePlayUpgrade*> beginnerGamePlayUpgrades;
  std::vector<GamePlayUpgrade*> intermediatGamePlayUpgrades;
  std::vector<GamePlayUpgrade*> advancedGamePlayUpgrades;
  std::vector<GamePlayUpgrade*> expertGamePlayUpgrades;
  std::vector<GamePlayUpgrade*> allGamePlayUpgrades;

  GamePlayUpgradeData() = default;
  // A copy owns its upgrades; its lists are rebuilt on request, never copied.
  GamePlayUpgradeData(const GamePlayUpgradeData& other);
  GamePlayUpgradeData& operator=(const GamePlayUpgradeData&) = delete;

  void SetKeys();
  std::vector<GamePlayUpgrade*>& GetBeginnerGamePlayUpgrades();
  std::vector<GamePlayUpgrade*>& GetIntermediateGamePlayUpgrades();
  std::vector<GamePlayUpgrade*>& GetAdvancedGamePlayUpgrades();
  std::vector<GamePlayUpgrade*>& GetExpertGamePlayUpgrades();
  std::vector<GamePlayUpgrade*>& GetAllUpgradeLists();

  // The sixteen in table order, with the field name and save key of each (for checks and tools).
  struct Entry {
    const char* field;
    const char* key;
    UpgradeCategorty category;
    GamePlayUpgrade GamePlayUpgradeData::*member;
    float maxMultiplier;  // the largest multiplier a level may have
  };
  static constexpr float kUnbounded = std::numeric_limits<float>::infinity();
  static const std::vector<Entry>& Table();

  static void reflect(engine::Fields<GamePlayUpgradeData>& f);
};

class GamepPlayUpgradesManager : public GenericSingleton<GamepPlayUpgradesManager> {
 public:
  std::shared_ptr<const GamePlayUpgradeData> gamePlayUpgradeData;  // as authored

  // The live upgrades of this scene: a copy of the authored asset whose keys are set. Never
  // missing: without an authored asset every upgrade is an empty table and every bonus is 0.
  GamePlayUpgradeData& Data();

  // One bonus function per upgrade, named as its field: the quantity times the current figure.
#define IC_GAMEPLAY_UPGRADE_BONUS(field, key, category, maxMultiplier) \
  float field(float startingAmount) { return Bonus(&GamePlayUpgradeData::field, startingAmount); }
  IC_GAMEPLAY_UPGRADES(IC_GAMEPLAY_UPGRADE_BONUS)
#undef IC_GAMEPLAY_UPGRADE_BONUS

  static void reflect(engine::Fields<GamepPlayUpgradesManager>& f) {
    reflect_singleton(f);
    f.add("gamePlayUpgradeData", &GamepPlayUpgradesManager::gamePlayUpgradeData);
  }

 protected:
  void start() override;

 private:
  float Bonus(GamePlayUpgrade GamePlayUpgradeData::*upgrade, float startingAmount);
  std::unique_ptr<GamePlayUpgradeData> data_;
};

// What a rewarded advert pays: its base reward plus the "higher ad revenue" upgrade's share of
// it. Every advertised reward goes through here.
float WithAdRevenueBonus(float advertised);

}  // namespace game

template <>
struct engine::EnumNames<game::UpgradeCategorty> : game::EnumNamesFrom<game::kUpgradeCategories> {};
