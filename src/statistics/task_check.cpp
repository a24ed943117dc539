// The task catalogue's own rules. A task's name is also the save key of its claimed flag, so
// two tasks of one name would be claimed together and an empty name would be no key at all. The
// names and descriptions the panel shows come from the language tables, and a missing one would
// show the player the bare term, in whichever shipped language lacks it.

#include <map>
#include <set>
#include <string>

#include "core/game_checks.hpp"
#include "platform/content/assets.hpp"
#include "platform/services/localizer.hpp"
#include "statistics/tasks.hpp"
#include "core/texts.hpp"

namespace game {

void CheckTaskCatalogue(engine::AssetDatabase& assets, engine::SceneFiles&, std::vector<std::string>& errors) {
  for (const auto& data : assets.all_of_type<TaskData>()) {
    const std::string file = assets.file_of(data->asset_path()).string() + ": tasksContainer.taskItems";
    std::map<std::string, std::size_t> named;
    const auto& tasks = data->tasksContainer.taskItems;
    for (std::size_t i = 0; i < tasks.size(); ++i) {
      const auto& task = tasks[i];
      const std::string at = file + "[" + std::to_string(i) + "]";
      if (task.taskName.empty())
        errors.push_back(at + ".taskName: a task needs a name, its claimed flag is kept under it");
      if (auto [it, fresh] = named.emplace(task.taskName, i); !fresh && !task.taskName.empty())
        errors.push_back(at + ".taskName: \"" + task.taskName + "\" is also the name of task " +
                         std::to_string(it->second) + ": claiming one would claim both");
      if (task.taskDescription.empty()) errors.push_back(at + ".taskDescription: a task needs a description");
    }
  }
}

void CheckTaskTexts(engine::AssetDatabase& assets, engine::SceneFiles&, std::vector<std::string>& errors) {
  for (const auto& table : engine::Localizer::table_files(assets.content_root() / "i18n")) {
    std::set<std::string> terms;
    try {
      for (const auto& [term, _] : engine::Localizer::read_table(table).terms) terms.insert(term);
    } catch (const std::exception&) {
      continue;  // the language check names the fault
    }
    for (const auto& data : assets.all_of_type<TaskData>()) {
      const std::string file = assets.file_of(data->asset_path()).string() + ": tasksContainer.taskItems";
      const auto& tasks = data->tasksContainer.taskItems;
      for (std::size_t i = 0; i < tasks.size(); ++i) {
        const auto& task = tasks[i];
        const std::string at = file + "[" + std::to_string(i) + "]";
        if (const std::string term = TermOf("task", task.taskName); !terms.count(term))
          errors.push_back(at + ".taskName: no text for \"" + term + "\" in " + table.filename().string());
        if (!task.taskDescription.empty() && !terms.count(task.taskDescription))
          errors.push_back(at + ".taskDescription: no text for \"" + task.taskDescription + "\" in " +
                           table.filename().string());
      }
    }
  }
}

}  // namespace game
