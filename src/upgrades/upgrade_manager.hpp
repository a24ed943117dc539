#pragma once
// Turns the catalogue into the game: raises an item's level, holds the room objects of
// each category, sums their incomes for the income engine, counts the levels left on this map
// for the HUD and the map panel, and refreshes the looks. A look change comes every
// reachChangeSkin display levels.

#include <memory>
#include <vector>

#include "platform/content/fields.hpp"
#include "platform/engine/component.hpp"
#include "upgrades/item_objects.hpp"
#include "upgrades/upgrade_data.hpp"

namespace game {

class UpgradePanel;

struct CurrentIncomeHolder {
  float tap = 0;
  float normal = 0;
};

// Counts of levels, despite the names: the levels still to buy, and all the levels the
// categories hold under the current cap.
struct MapProgressData {
  int currentPercentage = 0;
  int maxPercentage = 0;
};

class UpgradeManager : public engine::Component {
 public:
  int reachChangeSkin = 4;
  CurrentIncomeHolder currentIncomeHolder;
  engine::Ref<UpgradePanel> upgradePanel;
  std::vector<engine::Ref<ItemObjects>> propertyItems;
  std::vector<engine::Ref<ItemObjects>> styleItems;
  std::vector<engine::Ref<ItemObjects>> skilsItems;
  std::vector<engine::Ref<ItemObjects>> equipmentItems;
  std::vector<engine::Ref<ItemObjects>> dogItems;

  // The registry's catalogue; null when the scene has none.
  const UpgradeData* upgradeData() const;

  void UpdateVisuals();
  bool ReachedChangeSkin(int level) const;
  int SliderCharge(int level) const;
  const CurrentIncomeHolder& GetIncomeHolder();
  void OnUpgradePanelClose() { UpdateVisuals(); }
  // A level for the category's item at `index`, with no price asked (purchases go through
  // ItemUpgrade::Buy); an index or category outside the catalogue does nothing.
  void OnUpgrade(UpgradeType type, int index);
  // Shows the category's items in the panel; a value outside the five does nothing.
  void OpenPanel(UpgradeType type);
  MapProgressData CalculateUpgradePercent(bool considerProperty) const;
  bool CanUnlockNextMap() const;

  // Defined with the panel's type, which a reference to it needs whole.
  static void reflect(engine::Fields<UpgradeManager>& f);

 protected:
  void start() override { UpdateVisuals(); }

 private:
  template <class Fn>
  void Walk(Fn&& fn) const;
};

// The look-change rule of the scene's upgrade manager (every 4th display level without one).
bool ReachedChangeSkin(int displayLevel);
int SliderCharge(int displayLevel);

}  // namespace game
