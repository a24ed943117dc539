#include "upgrades/upgrade_data.hpp"

#include <algorithm>

#include "core/game_manager.hpp"
#include "gameplay_upgrades/gameplay_upgrades.hpp"
#include "platform/engine/world.hpp"
#include "platform/store/save_store.hpp"
#include "services/iar_manager.hpp"
#include "upgrades/map_manager.hpp"
#include "upgrades/upgrade_manager.hpp"

namespace game {

namespace {
engine::SaveStore& Save() { return engine::World::current().save_store(); }
int StoredLevel(const std::string& key) { return std::clamp(Save().get_int(key, 0), 0, ItemUpgrade::kHighestLevel); }
}  // namespace

const char* UpgradeTypeName(UpgradeType type) {
  switch (type) {
    case UpgradeType::skills: return "skills";
    case UpgradeType::style: return "style";
    case UpgradeType::equipments: return "equipments";
    case UpgradeType::property: return "property";
    case UpgradeType::dog: return "dog";
  }
  return "";
}

int CurrentMapNumber() { return Save().get_int(MapData::mapDataKey, 1); }

// --- UpgradeLevel ---------------------------------------------------------------------------------

std::vector<engine::MaterialRef> UpgradeLevel::GetNames() {
  matNames.clear();
  for (const auto& m : materials)
    if (!m.empty()) matNames.push_back(m);
  return matNames;
}

void UpgradeLevel::RemoveNull() { std::erase_if(materials, [](const engine::MaterialRef& m) { return m.empty(); }); }

// --- ItemUpgrade ----------------------------------------------------------------------------------

int ItemUpgrade::currentLevel() const { return StoredLevel(itemName); }

void ItemUpgrade::set_currentLevel(int value) const {
  Save().set_int(itemName, value);
  if (value == 3 && (itemName == "Car" || itemName == "House") && !Save().get_bool("Review", false)) {
    Save().set_bool("Review", true);
    IARManager::Instance().AskForReview();
  }
}

std::string ItemUpgrade::LookKey() const { return itemName + "Look" + std::to_string(CurrentMapNumber()); }
int ItemUpgrade::level() const { return StoredLevel(LookKey()); }
void ItemUpgrade::set_level(int value) const { Save().set_int(LookKey(), value); }

const SharedUpgrade& ItemUpgrade::SharedUpgrade() const {
  static const ::game::SharedUpgrade none{};
  const auto* data = GameManager::Instance().upgradeData.get();
  return data ? data->Row(currentLevel()) : none;
}

int ItemUpgrade::currentLevelSlider() const { return game::SliderCharge(currentLevelDisplay()); }

int ItemUpgrade::remainingUpgrades() const { return MapManager::Instance().maxLevel() - currentLevelDisplay(); }

Currency* ItemUpgrade::dollar() const {
  auto* currencies = GameManager::Instance().currencyManager.get();
  return currencies ? currencies->GetCurrency(CurrencyType::Dollar) : nullptr;
}

float ItemUpgrade::UpgradePrice() const {
  // The "cheaper items" gameplay upgrade takes its share off every item price, wherever the
  // price is shown, tested or charged.
  const float price = SharedUpgrade().upgradePrice;
  return price - GamepPlayUpgradesManager::Instance().cheaperItems(price);
}

bool ItemUpgrade::CanPurchase(int maxLevel) const {
  const Currency* dollars = dollar();
  return dollars && dollars->HasAmount(UpgradePrice()) && currentLevelDisplay() < maxLevel;
}

void ItemUpgrade::Upgrade() const {
  const int before = currentLevel();
  if (before < kHighestLevel) {
    set_currentLevel(before + 1);
    if (game::ReachedChangeSkin(currentLevelDisplay())) set_level(std::min(level() + 1, kHighestLevel));
  }
  // The piggy bank's share of a purchase, map number + look level + 1 gold, joins it when the
  // piggy bank is in the game.
}

const UpgradeLevel* ItemUpgrade::GetUpgradeLevel(const std::string&) const {
  const int look = level();
  if (look < 0 || static_cast<std::size_t>(look) >= upgradeLevels.size()) return nullptr;
  return &upgradeLevels[static_cast<std::size_t>(look)];
}

void ItemUpgrade::GetNames() {
  for (auto& look : upgradeLevels) look.GetNames();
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
  for (const auto& item : ItemUpgradeList) n += item.CanPurchase(cap) ? 1 : 0;
  return n;
}

// --- UpgradeData ----------------------------------------------------------------------------------

const UpgradeContainer* UpgradeData::Container(UpgradeType type) const {
  switch (type) {
    case UpgradeType::skills: return &skillUpgrade;
    case UpgradeType::style: return &styleUpgrade;
    case UpgradeType::equipments: return &equipmentsUpgrade;
    case UpgradeType::property: return &propertyUpgrade;
    case UpgradeType::dog: return &dogUpgrade;
  }
  return nullptr;
}

const SharedUpgrade& UpgradeData::Row(int level) const {
  static const SharedUpgrade none{};
  const auto& rows = sharedUpgrades.sharedUpgrades;
  if (rows.empty()) return none;
  if (level < 0) return rows.front();
  if (static_cast<std::size_t>(level) >= rows.size()) return rows.back();
  return rows[static_cast<std::size_t>(level)];
}

}  // namespace game
