#include "gameplay_upgrades/gameplay_upgrades.hpp"

#include <algorithm>

#include "core/game_checks.hpp"
#include "gameplay_upgrades/save_keys.hpp"
#include "platform/content/assets.hpp"
#include "platform/engine/world.hpp"

namespace game {

// --- GamePlayUpgrade ------------------------------------------------------------------------------

int GamePlayUpgrade::CurrentLevel() const {
  // The clamp affects the reading only: a stored -3 stays in the save until the next purchase,
  // which counts from 0 and stores 1.
  return std::clamp(levelKey.get(engine::World::current().save_store()), 0, kHighestLevel);
}

// Const because the level lives in the save store and not in the object; two copies of an upgrade
// with the same key therefore share one level.
void GamePlayUpgrade::SetCurrentLevel(int value) const { levelKey.set(engine::World::current().save_store(), value); }

void GamePlayUpgrade::SetKeyName(const std::string& name) { levelKey = save_keys::GameplayUpgradeLevel(name); }

const UpgradeStats& GamePlayUpgrade::CurrentStats() const {
  // Static because the function returns a reference, which would dangle if it named a local.
  static const UpgradeStats none{};
  if (upgradeStats.empty()) return none;
  const int level = CurrentLevel();
  if (level < 0) return upgradeStats.front();
  // With 5 rows the valid indexes are 0 to 4, so a stored level of 7 gives row 4.
  if (static_cast<std::size_t>(level) >= upgradeStats.size()) return upgradeStats.back();
  return upgradeStats[static_cast<std::size_t>(level)];
}

// --- GamePlayUpgradeData --------------------------------------------------------------------------

const std::vector<GamePlayUpgradeData::Entry>& GamePlayUpgradeData::Table() {
// Turns one line of the list into an Entry: #field makes the content name from the member's own
// name, and the member pointer lets loops reach that upgrade in any GamePlayUpgradeData.
#define IC_GAMEPLAY_UPGRADE_ENTRY(field, key, category, maxMultiplier) \
  {#field, key, UpgradeCategorty::category, &GamePlayUpgradeData::field, maxMultiplier},
  static const std::vector<Entry> table = {IC_GAMEPLAY_UPGRADES(IC_GAMEPLAY_UPGRADE_ENTRY)};
#undef IC_GAMEPLAY_UPGRADE_ENTRY
  return table;
}

void GamePlayUpgradeData::reflect(engine::Fields<GamePlayUpgradeData>& f) {
  for (const auto& e : Table()) {
    auto field = f.add(e.field, e.member);
    if (e.maxMultiplier == kUnbounded) continue;
    // The limit is copied into the lambda, since the check may run after this loop has ended. For
    // cheaperItems it is 1, so a multiplier of 1.2 falls outside the range.
    field.check([max = static_cast<double>(e.maxMultiplier)](const GamePlayUpgrade& upgrade, engine::LoadContext& c) {
      for (std::size_t i = 0; i < upgrade.upgradeStats.size(); ++i) {
        // The three scopes must be named variables that live through the check: together they give
        // the path to the value, such as upgradeStats, [2], multiplier.
        engine::FieldScope row(c, "upgradeStats");
        engine::FieldScope index(c, "[" + std::to_string(i) + "]");
        engine::FieldScope multiplier(c, "multiplier");
        engine::check_number_range(upgrade.upgradeStats[i].multiplier, {0, max}, c, true);
      }
    });
  }
}

GamePlayUpgradeData::GamePlayUpgradeData(const GamePlayUpgradeData& other) : engine::Asset(other) {
  // Only the upgrades are copied. The lists hold pointers to members, so copied ones would point
  // into the other object.
  for (const auto& e : Table()) this->*e.member = other.*e.member;
}

void GamePlayUpgradeData::SetKeys() {
  // The key is both the save name and the source of the displayed name's term; changing one in the
  // table would cut players off from their stored level.
  for (const auto& e : Table()) (this->*e.member).SetKeyName(e.key);
}

namespace {
std::vector<GamePlayUpgrade*>& Build(GamePlayUpgradeData& data, std::vector<GamePlayUpgrade*>& list,
                                     UpgradeCategorty category) {
  // The list is a member that is refilled on each call, so a reference from an earlier call sees
  // the new contents and its iterators must not be kept. The pointers in it stay good as long as
  // the data object lives.
  list.clear();
  for (const auto& e : GamePlayUpgradeData::Table())
    if (e.category == category) list.push_back(&(data.*e.member));
  return list;
}
}  // namespace

std::vector<GamePlayUpgrade*>& GamePlayUpgradeData::GetBeginnerGamePlayUpgrades() {
  return Build(*this, beginnerGamePlayUpgrades, UpgradeCategorty::Beginner);
}
std::vector<GamePlayUpgrade*>& GamePlayUpgradeData::GetIntermediateGamePlayUpgrades() {
  return Build(*this, intermediatGamePlayUpgrades, UpgradeCategorty::Intermediate);
}
std::vector<GamePlayUpgrade*>& GamePlayUpgradeData::GetAdvancedGamePlayUpgrades() {
  return Build(*this, advancedGamePlayUpgrades, UpgradeCategorty::Advanced);
}
std::vector<GamePlayUpgrade*>& GamePlayUpgradeData::GetExpertGamePlayUpgrades() {
  return Build(*this, expertGamePlayUpgrades, UpgradeCategorty::Expert);
}

std::vector<GamePlayUpgrade*>& GamePlayUpgradeData::GetAllUpgradeLists() {
  allGamePlayUpgrades.clear();
  // The categories are joined in rising order, Beginner first and Expert last; the panel matches
  // its rows to this order.
  for (auto* list : {&GetBeginnerGamePlayUpgrades(), &GetIntermediateGamePlayUpgrades(), &GetAdvancedGamePlayUpgrades(),
                     &GetExpertGamePlayUpgrades()})
    allGamePlayUpgrades.insert(allGamePlayUpgrades.end(), list->begin(), list->end());
  return allGamePlayUpgrades;
}

// --- GamepPlayUpgradesManager ---------------------------------------------------------------------

GamePlayUpgradeData& GamepPlayUpgradesManager::Data() {
  // Made on first use, keys included: a caller that runs before this manager's start (another
  // object's start, earlier in the frame) must read the same stored levels as everyone else.
  if (!data_) {
    // The authored asset is const and shared, so the keys are set on a copy of its own.
    data_ = gamePlayUpgradeData ? std::make_unique<GamePlayUpgradeData>(*gamePlayUpgradeData)
                                : std::make_unique<GamePlayUpgradeData>();
    data_->SetKeys();
  }
  return *data_;
}

// Data may have been made already by an earlier caller; setting the same keys again changes
// nothing.
void GamepPlayUpgradesManager::start() { Data().SetKeys(); }

float GamepPlayUpgradesManager::Bonus(GamePlayUpgrade GamePlayUpgradeData::*upgrade, float startingAmount) {
  // The result is the bonus alone, not the improved total: 200 with a multiplier of 0.25 gives 50.
  return startingAmount * (Data().*upgrade).CurrentMultiplierValue();
}

}  // namespace game

// --- content check --------------------------------------------------------------------------------

namespace game {
namespace {

const char* CategoryName(UpgradeCategorty category) {
  const char* name = NameIn(kUpgradeCategories, category);
  // An empty name means the value is not in the category table; the error text then shows "?".
  return *name ? name : "?";
}

}  // namespace

// Every upgrade needs a level table, and its category must be the one of the list that holds
// it: the panel picks its description by both.
void CheckGameplayUpgrades(engine::AssetDatabase& assets, engine::SceneFiles&, std::vector<std::string>& errors) {
  for (const auto& data : assets.all_of_type<GamePlayUpgradeData>()) {
    const std::string file = assets.file_of(data->asset_path()).string();
    for (const auto& e : GamePlayUpgradeData::Table()) {
      const GamePlayUpgrade& upgrade = (*data).*e.member;
      const std::string at = file + ": " + e.field;
      if (upgrade.upgradeStats.empty()) errors.push_back(at + ".upgradeStats: needs at least one level");
      if (upgrade.upgradeCategorty != e.category)
        errors.push_back(at + ".upgradeCategorty: is " + CategoryName(upgrade.upgradeCategorty) +
                         ", but the upgrade is in the " + CategoryName(e.category) + " list");
      // Written as a negated >= so that a NaN price is reported too; price < 0 would let it
      // through.
      for (std::size_t i = 0; i < upgrade.upgradeStats.size(); ++i)
        if (!(upgrade.upgradeStats[i].price >= 0))
          errors.push_back(at + ".upgradeStats[" + std::to_string(i) + "].price: must not be negative");
    }
  }
}

float WithAdRevenueBonus(float advertised) {
  return advertised + GamepPlayUpgradesManager::Instance().higherAdRevenue(advertised);
}

}  // namespace game
