#pragma once
// The maps: homes in other cities, one scene each. The map number sets the items' level cap
// (levels per map × map number) and the save keys of their looks. This is the map data and the
// manager's cap; the map panel that pages through the maps and unlocks the next one builds on it.

#include <memory>
#include <string>
#include <vector>

#include "core/generic_singleton.hpp"
#include "platform/content/asset.hpp"
#include "platform/content/fields.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/graphic.hpp"
#include "platform/widgets/slider.hpp"
#include "upgrades/upgrade_manager.hpp"

namespace game {

struct Map {
  float priceToUnlock = 0;
  engine::SpriteRef mapSpriteUnlocked;
  engine::SpriteRef mapSpriteLocked;
  std::string mapName;
  engine::SpriteRef mesh;
  std::vector<engine::MaterialRef> materials;
  static void reflect(engine::Fields<Map>& f) {
    f.add("priceToUnlock", &Map::priceToUnlock)
        .non_negative()
        .add("mapSpriteUnlocked", &Map::mapSpriteUnlocked)
        .add("mapSpriteLocked", &Map::mapSpriteLocked)
        .add("mapName", &Map::mapName)
        .add("mesh", &Map::mesh)
        .add("materials", &Map::materials);
  }
};

class MapData : public engine::Asset {
 public:
  std::vector<Map> maps;
  int minRemainUpgradeLevels = 10;
  int maxLevelInEachMap = 15;

  int currentMap() const;
  void set_currentMap(int value) const;
  int maxLevel() const { return currentMap() * maxLevelInEachMap; }
  // The cap of any map number, for checks and tools.
  int MaxLevelOfMap(int mapNumber) const { return mapNumber * maxLevelInEachMap; }

  static void reflect(engine::Fields<MapData>& f) {
    f.add("maps", &MapData::maps)
        .add("minRemainUpgradeLevels", &MapData::minRemainUpgradeLevels)
        .non_negative()
        .add("maxLevelInEachMap", &MapData::maxLevelInEachMap)
        .at_least(1);
  }
};

// Runs the map panel: pages through the maps, shows for each whether it lies behind, is the
// current one, the next one or further on, and unlocks the next map once every counted item
// stands at the cap and the player holds its price (which is not spent).
class MapManager : public GenericSingleton<MapManager> {
 public:
  std::shared_ptr<const MapData> mapData;
  engine::Ref<engine::GameObject> mapPanel;
  engine::Ref<engine::Image> mapImage;
  engine::Ref<engine::Text> mapName;
  engine::Ref<engine::Text> mapUnlockPriceText;
  engine::Ref<engine::Slider> mapSlider;
  engine::Ref<engine::Button> rightButton;
  engine::Ref<engine::Button> leftButton;
  engine::Ref<engine::Button> openPanelButton;
  engine::Ref<engine::Button> closePanelButton;
  engine::Ref<engine::Button> unlockMapButton;
  int currentMapIndex = 0;
  MapProgressData map;

  // The level cap every part of the game uses. Without map data the default of 15 a map holds.
  int maxLevel() const;
  int minRemainUpgradeLevels() const;
  const MapData& Data() const;

  void OpenPanel();
  void ClosePanel();
  void SetupNextMap();
  void SetupPreviousMap();
  void SetUpMapPanel();
  void UnlockMap();

  static void reflect(engine::Fields<MapManager>& f) {
    reflect_singleton(f);
    f.add("mapData", &MapManager::mapData)
        .add("mapPanel", &MapManager::mapPanel)
        .add("mapImage", &MapManager::mapImage)
        .add("mapName", &MapManager::mapName)
        .add("mapUnlockPriceText", &MapManager::mapUnlockPriceText)
        .add("mapSlider", &MapManager::mapSlider)
        .add("rightButton", &MapManager::rightButton)
        .add("leftButton", &MapManager::leftButton)
        .add("openPanelButton", &MapManager::openPanelButton)
        .add("closePanelButton", &MapManager::closePanelButton)
        .add("unlockMapButton", &MapManager::unlockMapButton);
  }

 protected:
  void start() override;

 private:
  engine::Routine LoadNextMap();
  bool unlocking_ = false;  // from the unlock until the new map's load has been asked for
};

}  // namespace game
