#pragma once
// The item catalogue: five categories of room items and one progression table that all items
// share. An item's level (bought over all maps) and its look level on the current map live
// only in the save; everything else here is authored and never changes while the game runs.
// Row L of the table gives the price of an item's next level and what an item at level L
// earns, whatever its category.

#include <memory>
#include <string>
#include <vector>

#include "core/enum_table.hpp"
#include "platform/content/asset.hpp"
#include "platform/content/fields.hpp"
#include "platform/engine/signal.hpp"

namespace game {

class Currency;

// The five item categories; their names and the catalogue's field of each are listed once, in
// kUpgradeTypeTable below.
enum class UpgradeType { skills = 0, style = 1, equipments = 2, property = 3, dog = 4 };

struct SharedUpgrade {
  float normalIncome = 0;
  float tapIncome = 0;
  float upgradePrice = 0;
  int level = 0;  // the row factor on both incomes

  float NormalIncome() const { return normalIncome + normalIncome * static_cast<float>(level); }
  float TapIncome() const { return tapIncome + tapIncome * static_cast<float>(level); }

  static void reflect(engine::Fields<SharedUpgrade>& f) {
    f.add("normalIncome", &SharedUpgrade::normalIncome)
        .non_negative()
        .add("tapIncome", &SharedUpgrade::tapIncome)
        .non_negative()
        .add("upgradePrice", &SharedUpgrade::upgradePrice)
        .non_negative()
        .add("level", &SharedUpgrade::level)
        .non_negative();
  }
};

struct SharedUpgrades {
  std::vector<SharedUpgrade> sharedUpgrades;
  static void reflect(engine::Fields<SharedUpgrades>& f) { f.add("sharedUpgrades", &SharedUpgrades::sharedUpgrades); }
};

// One look of an item: in this 2D room a mesh names the sprite the item is drawn with and the
// materials tint it.
struct UpgradeLevel {
  engine::SpriteRef mesh;
  std::vector<engine::MaterialRef> materials;  // in the renderer's slot order; "" is an empty slot
  std::vector<engine::MaterialRef> matNames;   // authored beside the materials; the game reads only those

  static void reflect(engine::Fields<UpgradeLevel>& f) {
    f.add("mesh", &UpgradeLevel::mesh)
        .add("materials", &UpgradeLevel::materials)
        .add("matNames", &UpgradeLevel::matNames)
        .optional();
  }
};

class ItemUpgrade {
 public:
  // A level paid for with dollars (after it is stored, before its analytics completes).
  static inline engine::Signal<ItemUpgrade> OnLevelBought;
  // Any level gained, bought or given, with the map it was gained on and the item's look after it.
  static inline engine::Signal<ItemUpgrade, int, int> OnLevelGained;

  std::string itemName;
  engine::SpriteRef itemImage;
  std::vector<UpgradeLevel> upgradeLevels;

  // The highest stored level and look level. No play comes near it (the last map's cap is far
  // below); it keeps a damaged save's huge number from overflowing the display level, the next
  // purchase and the sums over a category. A stored level outside 0..kHighestLevel reads as
  // the nearest of the two.
  static constexpr int kHighestLevel = 999'999;

  // Levels bought, over all maps. Reaching level 3 on the car or the house is the moment the
  // player is asked, once, for a review.
  int currentLevel() const;
  void set_currentLevel(int value) const;
  int currentLevelDisplay() const { return currentLevel() + 1; }
  // The look level on the current map.
  int level() const;
  void set_level(int value) const;

  // The progression row of the current level. A level past the end of the table (content that
  // was shortened under an old save) keeps the last row; an empty table gives a zero row.
  const ::game::SharedUpgrade& SharedUpgrade() const;
  // The price of the next level: the row's price less the "cheaper items" bonus.
  float UpgradePrice() const;
  int currentLevelSlider() const;
  int remainingUpgrades() const;
  Currency* dollar() const;
  bool CanPurchase(int maxLevel) const;
  // The purchase of the next level, the one way dollars become a level: when the dollars cover
  // the price and the item is below this map's cap, it is logged as started, the dollars are
  // spent (their notification still sees the old level), the item levels up and the purchase
  // is logged as complete. Otherwise nothing changes and it returns false.
  bool Buy() const;
  // The level, then the look level when the new display level is a look change, with no price
  // asked. At kHighestLevel the counters stay where they are.
  void Upgrade() const;
  // The current look; null when the catalogue has no entry for it.
  const UpgradeLevel* GetUpgradeLevel(const std::string& name) const;

  static void reflect(engine::Fields<ItemUpgrade>& f) {
    f.add("itemName", &ItemUpgrade::itemName)
        .add("itemImage", &ItemUpgrade::itemImage)
        .add("upgradeLevels", &ItemUpgrade::upgradeLevels);
  }
};

class UpgradeContainer {
 public:
  std::vector<ItemUpgrade> ItemUpgradeList;
  UpgradeType upgradeType = UpgradeType::skills;
  engine::SpriteRef upgradeTypeIcon;
  std::string typeName;

  int Count() const { return static_cast<int>(ItemUpgradeList.size()); }
  int maxUpgrades() const;
  int remainingUpgrades() const;
  int AvailableUpgrades() const;

  static void reflect(engine::Fields<UpgradeContainer>& f) {
    f.add("ItemUpgradeList", &UpgradeContainer::ItemUpgradeList)
        .add("upgradeType", &UpgradeContainer::upgradeType)
        .add("upgradeTypeIcon", &UpgradeContainer::upgradeTypeIcon)
        .add("typeName", &UpgradeContainer::typeName);
  }
};

class UpgradeData : public engine::Asset {
 public:
  UpgradeContainer skillUpgrade;
  UpgradeContainer styleUpgrade;
  UpgradeContainer equipmentsUpgrade;
  UpgradeContainer propertyUpgrade;
  UpgradeContainer dogUpgrade;
  SharedUpgrades sharedUpgrades;

  // The container of a category; null for a value outside the five.
  const UpgradeContainer* Container(UpgradeType type) const;
  // The table row for a stored level, with the same rule as ItemUpgrade::SharedUpgrade.
  const SharedUpgrade& Row(int currentLevel) const;

  static void reflect(engine::Fields<UpgradeData>& f);
};

// The five categories in the order of their numbers: the name the content and the texts use,
// and the catalogue's field that holds the category.
struct UpgradeTypeEntry {
  UpgradeType value;
  const char* name;
  const char* field;
  UpgradeContainer UpgradeData::*container;
};
inline constexpr UpgradeTypeEntry kUpgradeTypeTable[] = {
    {UpgradeType::skills, "skills", "skillUpgrade", &UpgradeData::skillUpgrade},
    {UpgradeType::style, "style", "styleUpgrade", &UpgradeData::styleUpgrade},
    {UpgradeType::equipments, "equipments", "equipmentsUpgrade", &UpgradeData::equipmentsUpgrade},
    {UpgradeType::property, "property", "propertyUpgrade", &UpgradeData::propertyUpgrade},
    {UpgradeType::dog, "dog", "dogUpgrade", &UpgradeData::dogUpgrade},
};
static_assert(ListsEachValueInOrder(kUpgradeTypeTable));
inline constexpr auto kUpgradeTypes = ValuesOf<kUpgradeTypeTable>;

// "" for a value outside the five.
constexpr const char* UpgradeTypeName(UpgradeType type) { return NameIn(kUpgradeTypeTable, type); }

// The map number: the stored "LastUnlockedScene", 1 on a new game.
int CurrentMapNumber();

}  // namespace game

template <>
struct engine::EnumNames<game::UpgradeType> : game::EnumNamesFrom<game::kUpgradeTypeTable> {};
