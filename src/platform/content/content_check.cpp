#include "platform/content/content_check.hpp"

#include <algorithm>
#include <map>

#include "platform/content/assets.hpp"
#include "platform/content/registry.hpp"
#include "platform/content/scene_files.hpp"
#include "platform/engine/awake_hold.hpp"
#include "platform/engine/world.hpp"
#include "platform/services/localizer.hpp"

namespace engine {
namespace {
std::map<std::string, ContentCheck>& checks() {
  static std::map<std::string, ContentCheck> list;
  return list;
}
}  // namespace

bool add_content_check(std::string name, ContentCheck check) {
  checks()[std::move(name)] = std::move(check);
  return true;
}

std::vector<std::string> check_content(const std::filesystem::path& content_root) {
  std::vector<std::string> errors;
  register_engine_components();
  if (!std::filesystem::is_directory(content_root)) {
    errors.push_back(content_root.string() + ": not a content folder");
    return errors;
  }
  AssetDatabase assets(content_root);
  for (const auto& path : assets.all_paths()) {
    try {
      assets.load(path, typeid(Asset));
    } catch (const std::exception& e) {
      errors.push_back(e.what());
    }
  }
  std::unique_ptr<SceneFiles> scenes;
  try {
    scenes = std::make_unique<SceneFiles>(content_root, assets);
  } catch (const std::exception& e) {
    errors.push_back(e.what());
    return errors;
  }
  for (int i = 0; i < scenes->scene_count(); ++i) {
    // A scratch world: objects are built and their references resolved, but nothing wakes.
    World scratch;
    scratch.set_assets(&assets);
    try {
      auto prepared = scenes->prepare(i);
      Scene& scene = scratch.create_scene(scenes->scene_name(i), i);
      AwakeHold::for_whole_life(scratch);
      scenes->instantiate(scratch, scene, prepared.get());
    } catch (const std::exception& e) {
      errors.push_back(e.what());
    }
  }
  // Every shipped language has every term the fallback language has, and every localized
  // text of every scene names a term that exists.
  try {
    Localizer localizer(content_root / "i18n");
    const auto reference = localizer.terms("en");
    for (int i = 0; i < scenes->scene_count(); ++i) {
      Json scene;
      try {
        scene = scenes->resolved(i);
      } catch (const std::exception&) {
        continue;  // already reported above
      }
      std::function<void(const Json&, const std::string&)> walk = [&](const Json& object, const std::string& parent) {
        const std::string path = parent.empty() ? object.value("name", "") : parent + "/" + object.value("name", "");
        for (auto& component : object.value("components", Json::array()))
          if (component.value("type", "") == "LocalizedText" &&
              !std::binary_search(reference.begin(), reference.end(), component.value("term", "")))
            errors.push_back(scenes->scene_file(i).string() + ": " + path + ": LocalizedText.term: no text for \"" +
                             component.value("term", "") + "\" in en.json");
        for (auto& child : object.value("children", Json::array())) walk(child, path);
      };
      for (auto& object : scene["objects"]) walk(object, "");
    }
    for (auto& language : localizer.languages()) {
      const auto terms = localizer.terms(language.code);
      for (auto& term : reference)
        if (!std::binary_search(terms.begin(), terms.end(), term))
          errors.push_back((content_root / "i18n" / (language.code + ".json")).string() + ": terms: no text for \"" + term +
                           "\"");
    }
  } catch (const std::exception& e) {
    errors.push_back(e.what());
  }
  for (auto& [name, check] : checks()) {
    try {
      check(assets, *scenes, errors);
    } catch (const std::exception& e) {
      errors.push_back(name + ": " + e.what());
    }
  }
  return errors;
}

}  // namespace engine
