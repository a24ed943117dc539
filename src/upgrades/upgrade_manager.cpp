#include "upgrades/upgrade_manager.hpp"

#include "core/game_manager.hpp"
#include "upgrades/upgrade_data.hpp"
#include "upgrades/map_manager.hpp"
#include "upgrades/upgrade_panel.hpp"

namespace game {

namespace {
// Falls back to 4 when there is no registry or no manager in it, so the level arithmetic works
// without either.
int ChangeSkinEvery() {
  auto* registry = GameManager::Existing();
  auto* manager = registry ? registry->upgradeManager.get() : nullptr;
  return manager ? manager->reachChangeSkin : 4;
}
}  // namespace

bool ReachedChangeSkin(int displayLevel) {
  const int every = ChangeSkinEvery();
  // Level 0 is excluded because 0 % every is 0 and would count as a look change. The test every >
  // 0 must precede the modulo, since dividing by zero is undefined.
  return displayLevel != 0 && every > 0 && displayLevel % every == 0;
}

int SliderCharge(int displayLevel) {
  const int every = ChangeSkinEvery();
  // With an interval of 4, display level 7 gives 3 and level 8 starts again at 0.
  return every > 0 ? displayLevel % every : 0;
}

const UpgradeData* UpgradeManager::upgradeData() const { return GameManager::Instance().upgradeData.get(); }

// Property, style, equipments, skills, dog: the order the looks refresh and the incomes add up.
template <class Fn>
void UpgradeManager::Walk(Fn&& fn) const {
  const UpgradeData* data = upgradeData();
  // Float addition depends on order, so rearranging these rows can alter the last digits of the
  // income sums.
  const std::pair<const std::vector<engine::Ref<ItemObjects>>*, UpgradeType> arrays[] = {
      {&propertyItems, UpgradeType::property},
      {&styleItems, UpgradeType::style},
      {&equipmentItems, UpgradeType::equipments},
      {&skilsItems, UpgradeType::skills},
      {&dogItems, UpgradeType::dog}};
  for (const auto& [objects, type] : arrays) {
    // Without a catalogue the objects are still visited, with a null container, so the callback
    // has to check it before use.
    const UpgradeContainer* container = data ? data->Container(type) : nullptr;
    for (const auto& ref : *objects)
      if (auto* object = ref.get()) fn(*object, container);
  }
}

void UpgradeManager::UpdateVisuals() {
  Walk([](ItemObjects& object, const UpgradeContainer* container) {
    if (container) object.UpdateVisuals(*container);
  });
}

// Uses this manager's own interval, while the free function of the same name looks the manager up
// through the registry.
bool UpgradeManager::ReachedChangeSkin(int level) const {
  return level != 0 && reachChangeSkin > 0 && level % reachChangeSkin == 0;
}

int UpgradeManager::SliderCharge(int level) const { return reachChangeSkin > 0 ? level % reachChangeSkin : 0; }

// The sums run over objects, not items, so two objects showing one item both count. A row with
// normalIncome 2 and level 3 adds 2 + 2 * 3 = 8. The returned reference is to a member that the
// next call overwrites.
const CurrentIncomeHolder& UpgradeManager::GetIncomeHolder() {
  // Two walks, each summing in single precision in the walk's order.
  float normal = 0;
  Walk([&normal](ItemObjects& object, const UpgradeContainer*) { normal += object.sharedUpgrade.NormalIncome(); });
  currentIncomeHolder.normal = normal;
  float tap = 0;
  Walk([&tap](ItemObjects& object, const UpgradeContainer*) { tap += object.sharedUpgrade.TapIncome(); });
  currentIncomeHolder.tap = tap;
  return currentIncomeHolder;
}

// Raises the level without asking a price or testing the map's cap; Buy on the item does both. An
// unknown category or an index outside the list changes nothing.
void UpgradeManager::OnUpgrade(UpgradeType type, int index) {
  const UpgradeData* data = upgradeData();
  const UpgradeContainer* container = data ? data->Container(type) : nullptr;
  if (!container || index < 0 || index >= container->Count()) return;
  container->ItemUpgradeList[static_cast<std::size_t>(index)].Upgrade();
}

void UpgradeManager::reflect(engine::Fields<UpgradeManager>& f) {
  f.add("reachChangeSkin", &UpgradeManager::reachChangeSkin)
      .at_least(1)
      .add("upgradePanel", &UpgradeManager::upgradePanel)
      .add("propertyItems", &UpgradeManager::propertyItems)
      .add("styleItems", &UpgradeManager::styleItems)
      .add("skilsItems", &UpgradeManager::skilsItems)
      .add("equipmentItems", &UpgradeManager::equipmentItems)
      .add("dogItems", &UpgradeManager::dogItems);
}

void UpgradeManager::OpenPanel(UpgradeType type) {
  const UpgradeData* data = upgradeData();
  const UpgradeContainer* container = data ? data->Container(type) : nullptr;
  if (!container || !upgradePanel) return;
  upgradePanel->OpenPanel(*container);
}

// Both results are numbers of levels, not percentages. currentPercentage is what is still missing
// and falls as items level up: with a cap of 30, a style item at stored level 10 adds 19 to it and
// 30 to maxPercentage.
MapProgressData UpgradeManager::CalculateUpgradePercent(bool considerProperty) const {
  MapProgressData progress;
  const UpgradeData* data = upgradeData();
  if (!data) return progress;
  // Only the first skill holds the map back; the other skills are extras.
  const int firstSkill =
      data->skillUpgrade.ItemUpgradeList.empty() ? 0 : data->skillUpgrade.ItemUpgradeList.front().remainingUpgrades();
  progress.currentPercentage = (considerProperty ? data->propertyUpgrade.remainingUpgrades() : 0) +
                               data->dogUpgrade.remainingUpgrades() + firstSkill +
                               data->styleUpgrade.remainingUpgrades() + data->equipmentsUpgrade.remainingUpgrades();
  progress.maxPercentage = data->propertyUpgrade.maxUpgrades() + data->dogUpgrade.maxUpgrades() +
                           data->skillUpgrade.maxUpgrades() + data->styleUpgrade.maxUpgrades() +
                           data->equipmentsUpgrade.maxUpgrades();
  return progress;
}

bool UpgradeManager::CanUnlockNextMap() const {
  const UpgradeData* data = upgradeData();
  if (!data) return false;
  // Property is left out of this count because it has a stricter rule below: it must have nothing
  // remaining, while the other counted items may together lack up to minRemainUpgradeLevels. With
  // that at 10, a total of 10 missing passes and 11 does not.
  const MapProgressData p = CalculateUpgradePercent(false);
  return MapManager::Instance().minRemainUpgradeLevels() >= p.currentPercentage &&
         data->propertyUpgrade.remainingUpgrades() == 0;
}

}  // namespace game
