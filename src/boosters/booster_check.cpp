// The names and descriptions the gold's two panels show come from the language tables: a
// booster's description is a term, and the name of each booster and gameplay upgrade is a term
// made from its key name. A missing one would show the player the bare term, so
// --check-content names the file, object and field instead.

#include <functional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "boosters/boosters.hpp"
#include "gameplay_upgrades/gameplay_upgrades.hpp"
#include "platform/content/assets.hpp"
#include "platform/content/content_check.hpp"
#include "platform/content/scene_files.hpp"
#include "platform/services/localizer.hpp"
#include "ui/texts.hpp"

namespace game {
namespace {

using Json = nlohmann::json;

void ForEachComponent(const Json& objects, const std::string& parent,
                      const std::function<void(const Json& component, const std::string& path)>& visit) {
  if (!objects.is_array()) return;
  for (const Json& object : objects) {
    if (!object.is_object()) continue;
    const std::string path = parent.empty() ? object.value("name", "") : parent + "/" + object.value("name", "");
    if (auto components = object.find("components"); components != object.end() && components->is_array())
      for (const Json& component : *components)
        if (component.is_object()) visit(component, path);
    if (auto children = object.find("children"); children != object.end()) ForEachComponent(*children, path, visit);
  }
}

std::string Trimmed(const std::string& name) {
  const auto first = name.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : name.substr(first, name.find_last_not_of(' ') - first + 1);
}

const bool booster_texts_checked = engine::add_content_check(
    "booster texts", [](engine::AssetDatabase& assets, engine::SceneFiles& scenes, std::vector<std::string>& errors) {
      const auto english = assets.content_root() / "i18n" / "en.json";
      std::set<std::string> terms;
      try {
        for (const auto& [term, _] : engine::Localizer::read_table(english).terms) terms.insert(term);
      } catch (const std::exception&) {
        return;  // the language check names the fault
      }
      const std::string in = "\" in " + english.filename().string();
      for (const auto& kind : BoostersDataHolder::Kinds())
        if (!terms.count(TermOf("booster", kind.keyName)))
          errors.push_back(english.string() + ": terms: no name for the booster \"" + kind.keyName + "\" (\"" +
                           TermOf("booster", kind.keyName) + "\")");
      for (const auto& upgrade : GamePlayUpgradeData::Table())
        if (!terms.count(TermOf("gameplay", Trimmed(upgrade.key))))
          errors.push_back(english.string() + ": terms: no name for the gameplay upgrade \"" + upgrade.key + "\" (\"" +
                           TermOf("gameplay", Trimmed(upgrade.key)) + "\")");
      for (int i = 0; i < scenes.scene_count(); ++i) {
        Json scene;
        try {
          scene = scenes.resolved(i);
        } catch (const std::exception&) {
          continue;  // the scene check names the fault
        }
        const std::string file = scenes.scene_file(i).string();
        ForEachComponent(scene["objects"], "", [&](const Json& component, const std::string& path) {
          if (component.value("type", "") != "BoosterManager") return;
          const Json holder = component.value("boosterDataHolder", Json::object());
          for (const auto& kind : BoostersDataHolder::Kinds()) {
            const Json booster = holder.value(kind.field, Json::object());
            const auto description = booster.find("description");
            if (description == booster.end() || !description->is_string() ||
                terms.count(description->get<std::string>()))
              continue;  // a missing or mistyped field is the scene check's
            errors.push_back(engine::SceneFiles::authored_in(component, "boosterDataHolder", file) + ": " + path +
                             ": BoosterManager.boosterDataHolder." + kind.field + ".description: no text for \"" +
                             description->get<std::string>() + in);
          }
        });
      }
    });

}  // namespace
}  // namespace game
