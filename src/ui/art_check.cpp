// Every sprite, sound and material the content names must ship: a missing picture would show
// as a magenta placeholder, a missing sound would stay silent and an unknown material would
// leave its item untinted, so --check-content names the file and field instead. The check
// walks the loaded values of every data asset and every component of every scene, and finds
// the names by the type of the field that holds them: a field that names a picture is a
// SpriteRef wherever it is declared, so no field can slip past a list kept by hand.

#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/content/assets.hpp"
#include "platform/content/content_check.hpp"
#include "platform/content/content_error.hpp"
#include "platform/content/json_file.hpp"
#include "platform/content/registry.hpp"
#include "platform/content/scene_files.hpp"
#include "platform/engine/game_object.hpp"
#include "platform/engine/world.hpp"

namespace game {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

class ArtCheck {
 public:
  ArtCheck(engine::AssetDatabase& assets, std::vector<std::string>& errors)
      : root_(assets.content_root()), assets_(assets), errors_(errors) {}

  void CheckAssets() {
    for (const auto& path : assets_.all_paths()) {
      std::shared_ptr<const engine::Asset> asset;
      try {
        asset = assets_.load(path, typeid(engine::Asset));
      } catch (const std::exception&) {
        continue;  // the asset check names the fault
      }
      const engine::Asset& loaded = *asset;
      const auto* type = engine::AssetRegistry::instance().find(typeid(loaded));
      if (!type) continue;
      Walk(asset.get(), *type->fields, (assets_.assets_folder() / (path + ".json")).string() + ": ", "");
    }
  }

  void CheckScenes(engine::SceneFiles& scenes) {
    for (int i = 0; i < scenes.scene_count(); ++i) {
      Json desc;
      engine::World scratch;
      scratch.set_assets(&assets_);
      engine::Scene& scene = scratch.create_scene(scenes.scene_name(i), i);
      scratch.hold_awake(true);
      try {
        desc = scenes.resolved(i);
        auto prepared = scenes.prepare(i);
        scenes.instantiate(scratch, scene, prepared.get());
      } catch (const std::exception&) {
        continue;  // the scene check names the fault
      }
      const std::string file = scenes.scene_file(i).string();
      const auto& objects = desc["objects"];
      for (std::size_t k = 0; k < scene.roots.size() && k < objects.size(); ++k)
        CheckObject(*scene.roots[k], objects[k], file);
    }
  }

 private:
  // The scene's objects were built from its description in order, so the description beside
  // each component says which file authored it (a map scene or the layout it extends).
  void CheckObject(const engine::GameObject& object, const Json& desc, const std::string& scene_file) {
    const Json components = desc.value("components", Json::array());
    const auto& attached = object.components();
    for (std::size_t k = 0; k < attached.size(); ++k) {
      const engine::Component& component = *attached[k];
      const auto* type = engine::ComponentRegistry::instance().find(typeid(component));
      if (!type) continue;
      std::string file = scene_file;
      if (k < components.size() && components[k].is_object() && components[k].contains("__file") &&
          components[k]["__file"].is_string())
        file = components[k]["__file"].get<std::string>();
      Walk(&component, *type->fields, file + ": " + object.path() + ": ", type->name);
    }
    const Json children = desc.value("children", Json::array());
    const auto& built = object.children();
    for (std::size_t k = 0; k < built.size() && k < children.size(); ++k) CheckObject(*built[k], children[k], scene_file);
  }

  void Walk(const void* target, const std::vector<engine::FieldInfo>& fields, const std::string& where,
            const std::string& type_name) {
    engine::ContentRefWalk walk([&](engine::ContentRefKind kind, const std::string& name, const std::string& field) {
      const std::string place = where + field;
      switch (kind) {
        case engine::ContentRefKind::sprite:
          if (!fs::is_regular_file(root_ / "sprites" / (name + ".svg")))
            Report(place + ": no sprite \"" + name + "\" in " + (root_ / "sprites").string());
          break;
        case engine::ContentRefKind::sound:
          if (!HasSound(name)) Report(place + ": no sound \"" + name + "\" in " + (root_ / "audio").string());
          break;
        case engine::ContentRefKind::material:
          // Without a readable table that one fault is named, not every material.
          if (const auto* table = Materials(); table && !table->count(name))
            Report(place + ": no material \"" + name + "\" in " + MaterialsFile().string());
          break;
      }
    });
    if (!type_name.empty()) walk.push(type_name);
    engine::walk_content_refs(target, fields, walk);
  }

  // Clips are written "audio/name" and play from content/audio as .wav or .ogg, as the
  // desktop's player finds them.
  bool HasSound(const std::string& name) const {
    const std::string file = name.rfind("audio/", 0) == 0 ? name.substr(6) : name;
    for (const char* extension : {".wav", ".ogg"})
      if (fs::is_regular_file(root_ / "audio" / (file + extension))) return true;
    return false;
  }

  fs::path MaterialsFile() const { return root_ / "materials.json"; }

  // The material names of content/materials.json; null (and one fault) when it cannot be read.
  const std::set<std::string>* Materials() {
    if (!materials_loaded_) {
      materials_loaded_ = true;
      try {
        const Json doc = engine::read_json_file(MaterialsFile());
        if (!doc.is_object() || !doc.contains("materials") || !doc["materials"].is_object())
          throw engine::ContentError(MaterialsFile().string() + ": expected { \"materials\": { \"Name\": \"#rrggbb\", ... } }");
        materials_.emplace();
        for (auto it = doc["materials"].begin(); it != doc["materials"].end(); ++it) materials_->insert(it.key());
      } catch (const std::exception& e) {
        Report(e.what());
      }
    }
    return materials_ ? &*materials_ : nullptr;
  }

  // The shared layout's faults once, not once per map.
  void Report(const std::string& error) {
    if (seen_.insert(error).second) errors_.push_back(error);
  }

  fs::path root_;
  engine::AssetDatabase& assets_;
  std::vector<std::string>& errors_;
  std::set<std::string> seen_;
  std::optional<std::set<std::string>> materials_;
  bool materials_loaded_ = false;
};

void CheckArt(engine::AssetDatabase& assets, engine::SceneFiles& scenes, std::vector<std::string>& errors) {
  ArtCheck check(assets, errors);
  check.CheckAssets();
  check.CheckScenes(scenes);
}

[[maybe_unused]] const bool registered = engine::add_content_check("art", CheckArt, engine::CheckWhen::full_check_only);

}  // namespace
}  // namespace game
