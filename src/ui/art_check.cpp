// Every sprite and sound the content names must ship: a missing file would show as a magenta
// placeholder or stay silent, so --check-content names the file and field instead.

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/content/assets.hpp"
#include "platform/content/content_check.hpp"
#include "platform/content/json_file.hpp"
#include "platform/content/scene_files.hpp"

namespace game {
namespace {

using Json = nlohmann::json;

// The authored fields that name a sprite (under content/sprites, as .svg) or a sound clip
// (under content/audio, as .wav or .ogg).
const std::set<std::string> kSpriteFields = {"sprite", "mesh", "sharedMesh", "itemImage", "upgradeTypeIcon",
                                             "mapSpriteUnlocked", "mapSpriteLocked", "upgradeItemSprite"};
const std::set<std::string> kClipFields = {"clip", "buttonsAudio", "earningAudio", "likeAudio", "backGroundAudio",
                                           "subsceriberAudio", "pig"};

bool HasFile(const std::filesystem::path& base, std::initializer_list<const char*> extensions) {
  for (const char* extension : extensions)
    if (std::filesystem::is_regular_file(base.string() + extension)) return true;
  return false;
}

void Scan(const Json& value, const std::string& where, const std::filesystem::path& root, std::vector<std::string>& errors) {
  if (value.is_object()) {
    for (auto it = value.begin(); it != value.end(); ++it) {
      const std::string place = where + "." + it.key();
      if (it.value().is_string() && !it.value().get<std::string>().empty()) {
        const std::string name = it.value().get<std::string>();
        if (kSpriteFields.count(it.key()) && !HasFile(root / "sprites" / name, {".svg"}))
          errors.push_back(place + ": no sprite \"" + name + "\" in " + (root / "sprites").string());
        if (kClipFields.count(it.key()) && !HasFile(root / name, {".wav", ".ogg"}))
          errors.push_back(place + ": no sound \"" + name + "\" in " + root.string());
      }
      Scan(it.value(), place, root, errors);
    }
  } else if (value.is_array()) {
    for (std::size_t i = 0; i < value.size(); ++i) Scan(value[i], where + "[" + std::to_string(i) + "]", root, errors);
  }
}

void CheckArt(engine::AssetDatabase& assets, engine::SceneFiles& scenes, std::vector<std::string>& errors) {
  const auto root = assets.content_root();
  std::set<std::string> seen;  // the shared layout's faults once, not once per map
  std::vector<std::string> found;
  for (const auto& path : assets.all_paths())
    Scan(engine::read_json_file(assets.assets_folder() / (path + ".json")), (assets.assets_folder() / (path + ".json")).string(), root, found);
  for (int i = 0; i < scenes.scene_count(); ++i) {
    Json scene;
    try {
      scene = scenes.resolved(i);
    } catch (const std::exception&) {
      continue;  // reported by the scene check
    }
    std::function<void(const Json&, const std::string&)> walk = [&](const Json& object, const std::string& parent) {
      const std::string path = parent.empty() ? object.value("name", "") : parent + "/" + object.value("name", "");
      for (auto& component : object.value("components", Json::array()))
        Scan(component, component.value("__file", scenes.scene_file(i).string()) + ": " + path + ": " + component.value("type", ""),
             root, found);
      for (auto& child : object.value("children", Json::array())) walk(child, path);
    };
    for (auto& object : scene["objects"]) walk(object, "");
  }
  for (auto& e : found)
    if (seen.insert(e).second) errors.push_back(e);
}

[[maybe_unused]] const bool registered = engine::add_content_check("art", CheckArt);

}  // namespace
}  // namespace game
