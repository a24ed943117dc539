// The names and descriptions the gold's two panels show come from the language tables: a
// booster's row names the terms of its name and description, and the name of each gameplay
// upgrade is a term made from its key name. A missing one would show the player the bare term, so
// --check-content names the file, object and field instead.

#include <functional>
#include <set>
#include <string>

#include "boosters/boosters.hpp"
#include "core/game_checks.hpp"
#include "gameplay_upgrades/gameplay_upgrades.hpp"
#include "platform/content/assets.hpp"
#include "platform/content/json_value.hpp"
#include "platform/content/scene_files.hpp"
#include "platform/services/localizer.hpp"
#include "core/texts.hpp"

namespace game {
namespace {

std::string Trimmed(const std::string& name) {
  const auto first = name.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : name.substr(first, name.find_last_not_of(' ') - first + 1);
}

}  // namespace

void CheckBoosterTexts(engine::AssetDatabase& assets, engine::SceneFiles& scenes, std::vector<std::string>& errors) {
  const auto english = assets.content_root() / "i18n" / "en.json";
  std::set<std::string> terms;
  try {
    for (const auto& [term, _] : engine::Localizer::read_table(english).terms) terms.insert(term);
  } catch (const std::exception&) {
    return;  // the language check names the fault
  }
  for (const auto& upgrade : GamePlayUpgradeData::Table())
    if (const std::string term = TermOf("gameplay", Trimmed(upgrade.key)); !terms.count(term))
      errors.push_back(english.string() + ": terms: no name for the gameplay upgrade \"" + upgrade.key + "\" (\"" +
                       term + "\")");
  for (int i = 0; i < scenes.scene_count(); ++i) {
    engine::JsonDocument scene;
    try {
      scene = scenes.resolved(i);
    } catch (const std::exception&) {
      continue;  // the scene check names the fault
    }
    const std::string file = scenes.scene_file(i).string();
    ForEachSceneComponent(scene.view().member("objects"), "", [&](engine::JsonView component, const std::string& path) {
      const engine::JsonView type = component.member("type");
      if (!type.is_string() || type.as_string() != "BoosterManager") return;
      const engine::JsonView holder = component.member("boosterDataHolder");
      for (const auto& kind : BoostersDataHolder::Kinds()) {
        const std::string where = engine::SceneFiles::authored_in(component, "boosterDataHolder", file) + ": " + path +
                                  ": BoosterManager.boosterDataHolder." + kind.field;
        // A missing or mistyped field is the scene check's.
        const engine::JsonView name = holder.member(kind.field).member("name");
        if (name.is_string() && !terms.count(name.as_string()))
          errors.push_back(english.string() + ": terms: no name for the booster \"" + kind.keyName + "\" (\"" +
                           name.as_string() + "\", named at " + where + ".name)");
        const engine::JsonView description = holder.member(kind.field).member("description");
        if (!description.is_string() || terms.count(description.as_string())) continue;
        errors.push_back(where + ".description: no text for \"" + description.as_string() + "\" in " +
                         english.filename().string());
      }
    });
  }
}

}  // namespace game
