#include "upgrades/map_manager.hpp"

#include <algorithm>
#include <cstdlib>

#include "core/game_manager.hpp"
#include "upgrades/upgrade_manager.hpp"
#include "core/number_wrapper.hpp"
#include "core/save_keys.hpp"
#include "core/scene_controller.hpp"
#include "platform/engine/world.hpp"
#include "services/analytics_helper.hpp"
#include "ui/button_sound.hpp"
#include "core/texts.hpp"

namespace game {

int MapData::currentMap() const { return save_keys::LastUnlockedScene.get(engine::World::current().save_store()); }
void MapData::set_currentMap(int value) const {
  save_keys::LastUnlockedScene.set(engine::World::current().save_store(), value);
}

// Without map data the static defaults stand in; their map list is empty, so SetUpMapPanel returns
// early while the caps still work. Being static, they keep the returned reference valid.
const MapData& MapManager::Data() const {
  static const MapData defaults;
  return mapData ? *mapData : defaults;
}

int MapManager::maxLevel() const { return Data().maxLevel(); }
int MapManager::minRemainUpgradeLevels() const { return Data().minRemainUpgradeLevels; }

namespace {
void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (text) text->text = value;
}
// The maximum goes in before the value, so the value is set against the new range and not the one
// left by the map shown before.
void SetBar(const engine::Ref<engine::Slider>& slider, float value, float maximum) {
  if (!slider) return;
  slider->set_max_value(maximum);
  slider->set_value(value);
}
}  // namespace

// The handlers capture this, so the manager must live as long as the buttons can call them.
void MapManager::start() {
  if (rightButton) rightButton->onClick.add([this] { SetupNextMap(); });
  if (leftButton) leftButton->onClick.add([this] { SetupPreviousMap(); });
  if (openPanelButton) openPanelButton->onClick.add([this] { OpenPanel(); });
  if (closePanelButton) closePanelButton->onClick.add([this] { ClosePanel(); });
  if (unlockMapButton) unlockMapButton->onClick.add([this] { UnlockMap(); });
}

void MapManager::OpenPanel() {
  PlayButtonSound();
  if (mapPanel) mapPanel->set_active(true);
  // Reopening returns to the current map wherever paging stopped: map number 3 gives index 2.
  currentMapIndex = Data().currentMap() - 1;
  SetUpMapPanel();
}

void MapManager::ClosePanel() {
  PlayButtonSound();
  if (mapPanel) mapPanel->set_active(false);
}

void MapManager::SetupNextMap() {
  PlayButtonSound();
  // The step may leave the list here; SetUpMapPanel clamps the index before using it.
  ++currentMapIndex;
  SetUpMapPanel();
}

void MapManager::SetupPreviousMap() {
  PlayButtonSound();
  --currentMapIndex;
  SetUpMapPanel();
}

void MapManager::SetUpMapPanel() {
  const auto& maps = Data().maps;
  // With no maps, last would be -1, and std::clamp needs its lower bound to be no greater than its
  // upper one.
  if (maps.empty()) return;
  // Paging stays within the list; a stored map number past it must not read past the end.
  const int last = static_cast<int>(maps.size()) - 1;
  currentMapIndex = std::clamp(currentMapIndex, 0, last);
  const int i = currentMapIndex;
  // With c = 2, index 0 is a visited map, 1 the current one, 2 the next to unlock, and 3 onwards
  // must wait for the map before them.
  const int c = Data().currentMap();
  const Map& shown = maps[static_cast<std::size_t>(i)];
  engine::World& w = world();
  SetText(mapName, Tr(w, TermOf("city", shown.mapName)));
  if (mapImage) mapImage->sprite = i > c - 1 ? shown.mapSpriteLocked : shown.mapSpriteUnlocked;
  if (rightButton) rightButton->game_object().set_active(i != last);
  if (leftButton) leftButton->game_object().set_active(i != 0);
  auto setUnlockable = [this](bool on) {
    if (unlockMapButton) unlockMapButton->interactable = on;
  };
  if (i <= c - 2) {
    SetText(mapUnlockPriceText, Tr(w, "map.visited"));
    setUnlockable(false);
    SetBar(mapSlider, 1, 1);
  } else if (i == c - 1) {
    SetText(mapUnlockPriceText, Tr(w, "map.current"));
    setUnlockable(false);
    SetBar(mapSlider, 1, 1);
  } else if (i == c) {
    SetText(mapUnlockPriceText,
            Tr(w, "map.price", {{"price", NumberWrapperExtension::ToHumanFriendly(shown.priceToUnlock)}}));
    // The counts stay in the member because the branch for maps further on takes its bar maximum
    // from there.
    if (auto* upgrades = GameManager::Instance().upgradeManager.get()) map = upgrades->CalculateUpgradePercent(true);
    // currentPercentage holds levels still missing, so the bar shows the difference: 40 missing
    // out of 300 gives 260.
    const float bought = static_cast<float>(std::abs(map.currentPercentage - map.maxPercentage));
    SetBar(mapSlider, bought, static_cast<float>(map.maxPercentage));
    auto* currencies = GameManager::Instance().currencyManager.get();
    const bool full = mapSlider ? mapSlider->value() == mapSlider->max_value() : bought == map.maxPercentage;
    setUnlockable(full && currencies && currencies->GetCurrency(CurrencyType::Dollar)->HasAmount(shown.priceToUnlock));
  } else {
    // This names the map just before the one shown, not the current one. As i is above c here, i -
    // 1 is a valid index for any map number from 1 up.
    const std::string before = Tr(w, TermOf("city", maps[static_cast<std::size_t>(i - 1)].mapName));
    SetText(mapUnlockPriceText, Tr(w, "map.unlock_first", {{"city", before}}));
    setUnlockable(false);
    SetBar(mapSlider, 0, static_cast<float>(map.maxPercentage));
  }
}

// Neither price nor progress is tested here: SetUpMapPanel decides both through the button's
// interactable flag, so any other caller has to make those tests first.
void MapManager::UnlockMap() {
  // One unlock per map: a second press during the wait before the new map loads would count
  // the map twice, report it twice and load the scene twice.
  if (unlocking_) return;
  unlocking_ = true;
  if (unlockMapButton) unlockMapButton->interactable = false;
  PlayButtonSound();
  Data().set_currentMap(Data().currentMap() + 1);
  const int next = world().scenes().active_build_index() + 1;
  save_keys::LastUnlockedScene.set(world().save_store(), next);
  auto& analytics = AnalyticsHelper::Instance();
  analytics.LogEventStart("Map Unlocked", next);
  analytics.LogEventComplete("Map Unlocked", next);
  start_routine(LoadNextMap());
}

engine::Routine MapManager::LoadNextMap() {
  co_await engine::wait_seconds(1);
  SceneController::Instance().LoadScene();
  unlocking_ = false;
}

}  // namespace game
