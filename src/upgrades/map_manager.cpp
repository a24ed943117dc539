#include "upgrades/map_manager.hpp"

#include "platform/content/registry.hpp"
#include "platform/engine/world.hpp"
#include "platform/store/save_store.hpp"

namespace game {

IC_REGISTER_ASSET(MapData);
IC_REGISTER_COMPONENT(MapManager);

int MapData::currentMap() const { return engine::World::current().save_store().get_int(mapDataKey, 1); }
void MapData::set_currentMap(int value) const { engine::World::current().save_store().set_int(mapDataKey, value); }

const MapData& MapManager::Data() const {
  static const MapData defaults;
  return mapData ? *mapData : defaults;
}

int MapManager::maxLevel() const { return Data().maxLevel(); }
int MapManager::minRemainUpgradeLevels() const { return Data().minRemainUpgradeLevels; }

}  // namespace game
