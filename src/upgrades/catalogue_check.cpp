// The catalogue must carry every level the maps let a player reach: a progression row for each
// stored level up to the last map's cap, and a look for each look level an item can reach on a
// map. These are checked before the game starts (and by --check-content), on the assets each
// map scene actually refers to.

#include <set>

#include "core/game_checks.hpp"
#include "core/game_manager.hpp"
#include "upgrades/upgrade_data.hpp"
#include "platform/content/assets.hpp"
#include "platform/content/scene_files.hpp"
#include "platform/engine/awake_hold.hpp"
#include "platform/engine/world.hpp"
#include "upgrades/map_manager.hpp"
#include "upgrades/upgrade_manager.hpp"

namespace game {
namespace {

// Turns an asset's path into the file named in the messages: under the assets folder, the path
// "items/main" becomes "items/main.json".
std::string FileOf(engine::AssetDatabase& assets, const engine::Asset& asset) {
  return (assets.assets_folder() / (asset.asset_path() + ".json")).string();
}

// Collects the faults of one map scene. Each check appends to the caller's list through the
// reference, so faults from several scenes add up in one run. CheckData judges the asset numbers
// alone, while CheckWiring and CheckAnimation judge the objects placed in the scene against them.
struct Catalogue {
  std::vector<std::string>& errors;
  engine::AssetDatabase& assets;
  std::string scene;  // the scene file
  // The scene's description, to name the file that wrote an object (the shared layout or the map).
  engine::JsonDocument resolved;

  // Only records the problem and returns, so a check that can't go on after a fault has to return
  // or continue by itself.
  void Fail(const std::string& where, const std::string& problem) { errors.push_back(where + ": " + problem); }
  // "file: object path: Component.field" of a wiring fault.
  std::string At(const engine::GameObject& object, const std::string& component, const std::string& field = "") {
    // The description knows which file wrote a given field; when it has no answer, the scene file
    // is named instead.
    const std::string file = engine::SceneFiles::authored_in(resolved.view(), object.path(), component, field);
    std::string out = (file.empty() ? scene : file) + ": " + object.path();
    if (!component.empty()) out += ": " + component + (field.empty() ? "" : "." + field);
    return out;
  }

  // Checks what depends only on the two assets and the look step, so the caller can skip it for a
  // scene that brings the same three again.
  void CheckData(const UpgradeData& data, const MapData& maps, int reachChangeSkin) {
    const std::string file = FileOf(assets, data);
    const int mapCount = static_cast<int>(maps.maps.size());
    // Stored levels count from 0, so a cap of 100 means levels 0 to 99 and needs 100 rows; with 99
    // rows the message names level 99 as out of reach.
    const int lastCap = maps.MaxLevelOfMap(mapCount);
    const auto rows = static_cast<int>(data.sharedUpgrades.sharedUpgrades.size());
    if (rows < lastCap)
      Fail(file + ": sharedUpgrades.sharedUpgrades", std::to_string(rows) + " rows, but " + std::to_string(mapCount) +
                                                         " maps of " + std::to_string(maps.maxLevelInEachMap) +
                                                         " levels reach stored level " + std::to_string(lastCap - 1) +
                                                         " (" + std::to_string(lastCap) + " rows needed)");

    // Declared outside the category loop because item names must be unique across the whole
    // catalogue, not just inside one category.
    std::set<std::string> names;
    for (const auto& category : kUpgradeTypeTable) {
      const UpgradeType type = category.value;
      const UpgradeContainer& container = data.*category.container;
      const std::string where = file + ": " + category.field;
      if (container.upgradeType != type)
        Fail(where + ".upgradeType", std::string("is not \"") + UpgradeTypeName(type) + "\"");
      // Only the skills are required to have an item; an empty list in another category passes.
      if (type == UpgradeType::skills && container.ItemUpgradeList.empty())
        Fail(where + ".ItemUpgradeList", "the skills need at least one item: the map progress counts the first");
      for (std::size_t i = 0; i < container.ItemUpgradeList.size(); ++i) {
        const ItemUpgrade& item = container.ItemUpgradeList[i];
        const std::string at = where + ".ItemUpgradeList[" + std::to_string(i) + "]";
        if (item.itemName.empty()) Fail(at + ".itemName", "is empty");
        if (!names.insert(item.itemName).second)
          Fail(at + ".itemName", "\"" + item.itemName + "\" is used twice: both items would share one stored level");
        // A step below 1 can't be divided by. CheckWiring reports it, so the look check is just
        // skipped here.
        if (reachChangeSkin < 1) continue;
        for (int map = 1; map <= mapCount; ++map) {
          // Integer division gives the highest look level, and since looks start at 0 one more
          // look than that is needed. With a cap of 50 and a step of 20, reach is 2, so the item
          // needs 3 looks and a list of 2 fails.
          const int reach = maps.MaxLevelOfMap(map) / reachChangeSkin;
          if (static_cast<int>(item.upgradeLevels.size()) <= reach) {
            Fail(at + ".upgradeLevels", std::to_string(item.upgradeLevels.size()) + " looks, but on map " +
                                            std::to_string(map) + " \"" + item.itemName + "\" can reach look level " +
                                            std::to_string(reach) + " (" + std::to_string(reach + 1) +
                                            " looks needed)");
            // The first map that asks too much is enough: one error per item instead of one for
            // each further map.
            break;
          }
        }
      }
    }
  }

  // Works in two passes: first each wired object must point at an existing item, then each
  // catalogue item must have been pointed at by some object.
  void CheckWiring(const UpgradeManager& manager, const UpgradeData& data, const MapData& maps) {
    if (manager.reachChangeSkin < 1)
      Fail(At(manager.game_object(), "UpgradeManager", "reachChangeSkin"), "must be at least 1");
    // Pairs of category and item index that some object shows. An object with a bad index adds
    // nothing, so the item it was meant for is also reported below unless another object shows it.
    std::set<std::pair<int, int>> shown;
    const std::pair<const char*, std::pair<const std::vector<engine::Ref<ItemObjects>>*, UpgradeType>> arrays[] = {
        {"propertyItems", {&manager.propertyItems, UpgradeType::property}},
        {"styleItems", {&manager.styleItems, UpgradeType::style}},
        {"skilsItems", {&manager.skilsItems, UpgradeType::skills}},
        {"equipmentItems", {&manager.equipmentItems, UpgradeType::equipments}},
        {"dogItems", {&manager.dogItems, UpgradeType::dog}}};
    for (const auto& [field, entry] : arrays) {
      const auto& [objects, type] = entry;
      const UpgradeContainer& container = *data.Container(type);
      for (std::size_t i = 0; i < objects->size(); ++i) {
        const ItemObjects* object = (*objects)[i].get();
        const std::string at = At(manager.game_object(), "UpgradeManager", field) + "[" + std::to_string(i) + "]";
        if (!object) {
          Fail(at, "no item object");
          continue;
        }
        // A wrong type is reported but doesn't end the checks of this object: its index is still
        // tested against the category of the array it sits in.
        if (object->upgradeType != type)
          Fail(at, object->game_object().path() + " shows a " + UpgradeTypeName(object->upgradeType) + " item");
        // Has to come before the lookup further down, which uses the index on ItemUpgradeList
        // without a test of its own.
        if (object->index < 0 || object->index >= container.Count()) {
          Fail(at, object->game_object().path() + " shows item " + std::to_string(object->index) + ", but the " +
                       UpgradeTypeName(type) + " category has " + std::to_string(container.Count()));
          continue;
        }
        shown.insert({static_cast<int>(type), object->index});
        CheckAnimation(*object, container.ItemUpgradeList[static_cast<std::size_t>(object->index)], maps,
                       manager.reachChangeSkin);
      }
    }
    for (UpgradeType type : kUpgradeTypes) {
      const UpgradeContainer& container = *data.Container(type);
      for (int i = 0; i < container.Count(); ++i)
        if (!shown.count({static_cast<int>(type), i}))
          Fail(At(manager.game_object(), "UpgradeManager"),
               "no room object shows \"" + container.ItemUpgradeList[static_cast<std::size_t>(i)].itemName +
                   "\": it would earn nothing");
    }
  }

  // An item drawn by a dance controller needs a state for every look level it can reach.
  void CheckAnimation(const ItemObjects& object, const ItemUpgrade& item, const MapData& maps, int reachChangeSkin) {
    // A controller on the object itself comes first. Only an object named "Dance" without one must
    // have the animationController reference wired; other objects without a controller have no
    // states to check.
    const auto* controller = object.get_component<AnimationController>();
    if (!controller && object.game_object().name() == "Dance") {
      if (!object.animationController) {
        Fail(At(object.game_object(), "ItemObjects", "animationController"), "the dance needs an AnimationController");
        return;
      }
      controller = object.animationController.get();
    }
    if (!controller || reachChangeSkin < 1) return;
    const auto* animator = controller->get_component<engine::Animator>();
    const std::string where = At(controller->game_object(), "Animator", "controller");
    if (!animator || !animator->controller) {
      Fail(where, "the animation of \"" + item.itemName + "\" needs a state machine");
      return;
    }
    // Measured at the last map's cap, since the same controller has to serve the item on all the
    // maps. With a cap of 100 and a step of 25, looks 0 to 4 need the states "1" to "5", the same
    // one-based names that AnimationController::UpdateAnimation plays.
    const int reach = maps.MaxLevelOfMap(static_cast<int>(maps.maps.size())) / reachChangeSkin;
    for (int look = 0; look <= reach; ++look)
      if (!animator->controller->find(std::to_string(look + 1))) {
        Fail(where, "no state \"" + std::to_string(look + 1) + "\" for look level " + std::to_string(look) + " of \"" +
                        item.itemName + "\"");
        // Stops at the lowest missing state, so a controller with several gaps gives one error at
        // a time.
        return;
      }
  }
};

}  // namespace

void CheckItemCatalogue(engine::AssetDatabase& assets, engine::SceneFiles& scenes, std::vector<std::string>& errors) {
  std::set<std::string> checked;
  for (int i = 1; i < scenes.scene_count(); ++i) {
    std::shared_ptr<engine::SceneFiles::ScratchBuild> build;
    try {
      build = scenes.scratch_build(i);
    } catch (const std::exception&) {
      continue;  // the scene check names the fault
    }
    engine::World& scratch = *build->world;
    Catalogue check{errors, assets, scenes.scene_file(i).string(), build->resolved};
    // A component the scene has but whose asset is left out is the fault of the file that
    // wrote that field (the shared layout, once for all maps), not of each map.
    auto registries = scratch.find_all<GameManager>(true);
    if (registries.empty()) {
      check.Fail(check.scene, "a map scene needs a GameManager with its upgradeData");
      continue;
    }
    if (!registries.front()->upgradeData) {
      check.Fail(check.At(registries.front()->game_object(), "GameManager", "upgradeData"),
                 "a map scene needs the GameManager's upgradeData");
      continue;
    }
    const UpgradeData& data = *registries.front()->upgradeData;
    auto mapManagers = scratch.find_all<MapManager>(true);
    if (mapManagers.empty()) {
      check.Fail(check.scene, "a map scene needs a MapManager with its mapData");
      continue;
    }
    if (!mapManagers.front()->mapData) {
      check.Fail(check.At(mapManagers.front()->game_object(), "MapManager", "mapData"),
                 "a map scene needs the MapManager's mapData");
      continue;
    }
    const MapData& maps = *mapManagers.front()->mapData;
    if (maps.maps.empty()) check.Fail(FileOf(assets, maps) + ": maps", "there must be at least one map");
    if (maps.maxLevelInEachMap < 1) check.Fail(FileOf(assets, maps) + ": maxLevelInEachMap", "must be at least 1");
    auto managers = scratch.find_all<UpgradeManager>(true);
    if (managers.empty()) {
      check.Fail(check.scene, "a map scene needs an UpgradeManager");
      continue;
    }
    const std::string key =
        data.asset_path() + "|" + maps.asset_path() + "|" + std::to_string(managers.front()->reachChangeSkin);
    if (checked.insert(key).second) check.CheckData(data, maps, managers.front()->reachChangeSkin);
    check.CheckWiring(*managers.front(), data, maps);
  }
}

}  // namespace game
