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

#include "core/game_checks.hpp"
#include "platform/content/assets.hpp"
#include "platform/content/content_error.hpp"
#include "platform/content/content_file.hpp"
#include "platform/content/json_file.hpp"
#include "platform/content/registry.hpp"
#include "platform/content/scene_files.hpp"
#include "platform/engine/game_object.hpp"
#include "platform/engine/awake_hold.hpp"
#include "platform/engine/world.hpp"

namespace game {
namespace {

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
      std::shared_ptr<engine::SceneFiles::ScratchBuild> build;
      try {
        build = scenes.scratch_build(i);
      } catch (const std::exception&) {
        continue;  // the scene check names the fault
      }
      const engine::Scene& scene = *build->scene;
      const std::string file = scenes.scene_file(i).string();
      const engine::JsonView objects = build->resolved.view().member("objects");
      for (std::size_t k = 0; k < scene.roots.size() && k < objects.size(); ++k)
        CheckObject(*scene.roots[k], objects[k], file);
    }
  }

 private:
  // The scene's objects were built from its description in order, so the description beside
  // each component says which file authored it (a map scene or the layout it extends).
  void CheckObject(const engine::GameObject& object, engine::JsonView desc, const std::string& scene_file) {
    const engine::JsonView components = desc.member("components");
    const auto& attached = object.components();
    for (std::size_t k = 0; k < attached.size(); ++k) {
      const engine::Component& component = *attached[k];
      const auto* type = engine::ComponentRegistry::instance().find(typeid(component));
      if (!type) continue;
      std::string file = scene_file;
      if (k < components.size() && components[k].member("__file").is_string())
        file = components[k].member("__file").as_string();
      Walk(&component, *type->fields, file + ": " + object.path() + ": ", type->name);
    }
    const engine::JsonView children = desc.member("children");
    const auto& built = object.children();
    for (std::size_t k = 0; k < built.size() && k < children.size(); ++k)
      CheckObject(*built[k], children[k], scene_file);
  }

  void Walk(const void* target, const std::vector<engine::FieldInfo>& fields, const std::string& where,
            const std::string& type_name) {
    engine::ContentRefWalk walk([&](engine::ContentRefKind kind, const std::string& name, const std::string& field) {
      const std::string place = where + field;
      switch (kind) {
        case engine::ContentRefKind::sprite:
          if (!Ships(root_ / "sprites" / (name + ".svg"), engine::ContentFileKind::picture))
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
  bool HasSound(const std::string& name) {
    const std::string file = name.rfind("audio/", 0) == 0 ? name.substr(6) : name;
    for (const char* extension : {".wav", ".ogg"})
      if (fs::exists(root_ / "audio" / (file + extension)))
        return Ships(root_ / "audio" / (file + extension), engine::ContentFileKind::sound);
    return false;
  }

  // Whether a file the content names is there to be read. One that is there but cannot be
  // used (a link out of the content folder, a device, a file past its size limit) is a fault of
  // its own, named once (a linked folder once for all its files), and counts as there.
  bool Ships(const fs::path& file, engine::ContentFileKind kind) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(file, ec))) return false;
    try {
      engine::require_inside_content(root_, file);
      engine::check_content_file(file, kind);
    } catch (const engine::ContentError& e) {
      Report(e.what());
    }
    return true;
  }

  fs::path MaterialsFile() const { return root_ / "materials.json"; }

  // The material names of content/materials.json; null (and one fault) when it cannot be read.
  const std::set<std::string>* Materials() {
    if (!materials_loaded_) {
      materials_loaded_ = true;
      try {
        engine::require_inside_content(root_, MaterialsFile());
        const engine::JsonDocument doc = engine::read_json_document(MaterialsFile());
        const engine::JsonView table = doc.view().member("materials");
        if (!table.is_object())
          throw engine::ContentError(MaterialsFile().string() +
                                     ": expected { \"materials\": { \"Name\": \"#rrggbb\", ... } }");
        materials_.emplace();
        table.for_each_member([this](const std::string& name, engine::JsonView) { materials_->insert(name); });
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

}  // namespace

void CheckArt(engine::AssetDatabase& assets, engine::SceneFiles& scenes, std::vector<std::string>& errors) {
  ArtCheck check(assets, errors);
  check.CheckAssets();
  check.CheckScenes(scenes);
}

}  // namespace game
