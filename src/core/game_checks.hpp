#pragma once
// The game's own rules over the content, beyond what each field declares: catalogue limits and
// tables that must cover each other. --check-content and the start of the game run them (see
// register_types.cpp); each reports a fault as "file: object path: field: problem".

#include <functional>
#include <string>
#include <vector>

namespace engine {
class AssetDatabase;
class JsonView;
class SceneFiles;
}  // namespace engine

namespace game {

// Walks a scene file's object list (and every object's children), calling `visit` with each
// component's JSON and the path of the object that carries it ("Canvas/Hud/Gold").
void ForEachSceneComponent(engine::JsonView objects, const std::string& parent,
                           const std::function<void(engine::JsonView component, const std::string& path)>& visit);

// Every sprite, sound and material a field names ships (ui/art_check.cpp).
void CheckArt(engine::AssetDatabase& assets, engine::SceneFiles& scenes, std::vector<std::string>& errors);
// The catalogue covers every level and look the maps let a player reach, and each map scene
// wires a room object to every item (upgrades/catalogue_check.cpp).
void CheckItemCatalogue(engine::AssetDatabase& assets, engine::SceneFiles& scenes, std::vector<std::string>& errors);
// Subscriber goals rise (progress/subscriber_goals.cpp).
void CheckSubscriberGoals(engine::AssetDatabase& assets, engine::SceneFiles& scenes, std::vector<std::string>& errors);
// Every task has a name of its own and a description (statistics/task_check.cpp).
void CheckTaskCatalogue(engine::AssetDatabase& assets, engine::SceneFiles& scenes, std::vector<std::string>& errors);
// Every task's name and description have texts in the language tables (statistics/task_check.cpp).
void CheckTaskTexts(engine::AssetDatabase& assets, engine::SceneFiles& scenes, std::vector<std::string>& errors);
// Each gameplay upgrade has levels and sits in its own category's list
// (gameplay_upgrades/gameplay_upgrades.cpp).
void CheckGameplayUpgrades(engine::AssetDatabase& assets, engine::SceneFiles& scenes, std::vector<std::string>& errors);

// Every booster description and every booster and gameplay upgrade name has a text in the
// language tables (boosters/booster_check.cpp).
void CheckBoosterTexts(engine::AssetDatabase& assets, engine::SceneFiles& scenes, std::vector<std::string>& errors);

// Each donation bubble's index names a donation of the registry's list (side_income/donation_check.cpp).
void CheckDonations(engine::AssetDatabase& assets, engine::SceneFiles& scenes, std::vector<std::string>& errors);

}  // namespace game
