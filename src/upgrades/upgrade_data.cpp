#include "upgrades/upgrade_data.hpp"

#include <algorithm>

#include "core/game_manager.hpp"
#include "core/save_keys.hpp"
#include "gameplay_upgrades/gameplay_upgrades.hpp"
#include "platform/engine/world.hpp"
#include "services/analytics_helper.hpp"
#include "services/iar_manager.hpp"
#include "upgrades/map_manager.hpp"
#include "upgrades/save_keys.hpp"
#include "upgrades/upgrade_manager.hpp"

namespace game {

namespace {
engine::SaveStore& Save() { return engine::World::current().save_store(); }
// The limit applies on reading only; the setters store what they are given. Callers can therefore
// add 1 to a level read here without overflow.
int StoredLevel(const engine::SaveKey<int>& key) { return std::clamp(key.get(Save()), 0, ItemUpgrade::kHighestLevel); }
}  // namespace

int CurrentMapNumber() { return save_keys::LastUnlockedScene.get(Save()); }

// --- ItemUpgrade ----------------------------------------------------------------------------------

int ItemUpgrade::currentLevel() const { return StoredLevel(save_keys::ItemLevel(itemName)); }

void ItemUpgrade::set_currentLevel(int value) const {
  save_keys::ItemLevel(itemName).set(Save(), value);
  // The flag is stored before the request goes out, so the question is not repeated whatever comes
  // of it.
  if (value == 3 && (itemName == "Car" || itemName == "House") && !save_keys::ReviewAsked.get(Save())) {
    save_keys::ReviewAsked.set(Save(), true);
    IARManager::Instance().AskForReview();
  }
}

// The key includes the map number, so an item starts each new map at look 0 while its bought level
// carries over.
int ItemUpgrade::level() const { return StoredLevel(save_keys::ItemLook(itemName, CurrentMapNumber())); }
void ItemUpgrade::set_level(int value) const { save_keys::ItemLook(itemName, CurrentMapNumber()).set(Save(), value); }

const SharedUpgrade& ItemUpgrade::SharedUpgrade() const {
  // The type needs its full name because inside this class SharedUpgrade means the method.
  static const ::game::SharedUpgrade none{};
  const auto* data = GameManager::Instance().upgradeData.get();
  return data ? data->Row(currentLevel()) : none;
}

int ItemUpgrade::currentLevelSlider() const { return game::SliderCharge(currentLevelDisplay()); }

// With a cap of 30 and a stored level of 10, the display level is 11 and 19 levels remain. Nothing
// stops the result at zero, so an item above the cap gives a negative number.
int ItemUpgrade::remainingUpgrades() const { return MapManager::Instance().maxLevel() - currentLevelDisplay(); }

Currency* ItemUpgrade::dollar() const {
  auto* currencies = GameManager::Instance().currencyManager.get();
  return currencies ? currencies->GetCurrency(CurrencyType::Dollar) : nullptr;
}

float ItemUpgrade::UpgradePrice() const {
  // The "cheaper items" gameplay upgrade takes its share off every item price, wherever the
  // price is shown, tested or charged.
  const float price = SharedUpgrade().upgradePrice;
  // cheaperItems has to return the amount to take off, not a factor or the reduced price.
  return price - GamepPlayUpgradesManager::Instance().cheaperItems(price);
}

bool ItemUpgrade::CanPurchase(int maxLevel) const {
  const Currency* dollars = dollar();
  // With a cap of 15, stored level 13 shows as 14 and can still be bought; stored level 14 shows
  // as 15 and cannot.
  return dollars && dollars->HasAmount(UpgradePrice()) && currentLevelDisplay() < maxLevel;
}

bool ItemUpgrade::Buy() const {
  Currency* dollars = dollar();
  if (!dollars || !CanPurchase(MapManager::Instance().maxLevel())) return false;
  auto& analytics = AnalyticsHelper::Instance();
  analytics.LogEventStart(itemName, currentLevel());
  dollars->SpendCurrency(UpgradePrice());
  Upgrade();
  OnLevelBought.emit();
  analytics.LogEventComplete(itemName, currentLevel());
  return true;
}

void ItemUpgrade::Upgrade() const {
  const int before = currentLevel();
  if (before < kHighestLevel) {
    set_currentLevel(before + 1);
    if (game::ReachedChangeSkin(currentLevelDisplay())) set_level(std::min(level() + 1, kHighestLevel));
  }
  OnLevelGained.emit(CurrentMapNumber(), level());
}

// The name argument is ignored; the saved look level alone picks the entry, and callers must
// handle null.
const UpgradeLevel* ItemUpgrade::GetUpgradeLevel(const std::string&) const {
  const int look = level();
  if (look < 0 || static_cast<std::size_t>(look) >= upgradeLevels.size()) return nullptr;
  return &upgradeLevels[static_cast<std::size_t>(look)];
}

// --- UpgradeContainer -----------------------------------------------------------------------------

int UpgradeContainer::maxUpgrades() const { return Count() * MapManager::Instance().maxLevel(); }

int UpgradeContainer::remainingUpgrades() const {
  int sum = 0;
  for (const auto& item : ItemUpgradeList) sum += item.remainingUpgrades();
  return sum;
}

int UpgradeContainer::AvailableUpgrades() const {
  const int cap = MapManager::Instance().maxLevel();
  int n = 0;
  // Each item is tested against the full balance on its own: with 100 dollars, two items at 80
  // count as 2 though only one can be bought.
  for (const auto& item : ItemUpgradeList) n += item.CanPurchase(cap) ? 1 : 0;
  return n;
}

// --- UpgradeData ----------------------------------------------------------------------------------

const UpgradeContainer* UpgradeData::Container(UpgradeType type) const {
  const UpgradeTypeEntry* entry = FindEntry(kUpgradeTypeTable, type);
  return entry ? &(this->*entry->container) : nullptr;
}

void UpgradeData::reflect(engine::Fields<UpgradeData>& f) {
  for (const auto& entry : kUpgradeTypeTable) f.add(entry.field, entry.container);
  f.add("sharedUpgrades", &UpgradeData::sharedUpgrades);
}

const SharedUpgrade& UpgradeData::Row(int level) const {
  static const SharedUpgrade none{};
  const auto& rows = sharedUpgrades.sharedUpgrades;
  // This test comes first because front() and back() are undefined on an empty vector.
  if (rows.empty()) return none;
  if (level < 0) return rows.front();
  // With 20 rows, level 25 gets row 19.
  if (static_cast<std::size_t>(level) >= rows.size()) return rows.back();
  return rows[static_cast<std::size_t>(level)];
}

}  // namespace game
