// Each donation bubble opens the donation of its buttonIndex in the list the registry names: an
// index past the list's end would open a panel that shows no picture and pays nothing, so
// --check-content names the file, object and field instead.

#include <functional>
#include <set>
#include <string>

#include "core/game_checks.hpp"
#include "platform/content/assets.hpp"
#include "platform/content/json_value.hpp"
#include "platform/content/scene_files.hpp"
#include "side_income/donations.hpp"

namespace game {
namespace {

bool IsA(engine::JsonView component, const char* type) {
  const engine::JsonView t = component.member("type");
  return t.is_string() && t.as_string() == type;
}

}  // namespace

void CheckDonations(engine::AssetDatabase& assets, engine::SceneFiles& scenes, std::vector<std::string>& errors) {
  std::set<std::string> reported;  // the maps share one layout: each fault once
  for (int i = 0; i < scenes.scene_count(); ++i) {
    engine::JsonDocument scene;
    try {
      scene = scenes.resolved(i);
    } catch (const std::exception&) {
      continue;  // the scene check names the fault
    }
    const engine::JsonView objects = scene.view().member("objects");
    std::string dataPath;
    ForEachSceneComponent(objects, "", [&](engine::JsonView component, const std::string&) {
      const engine::JsonView data = component.member("donationData");
      if (IsA(component, "GameManager") && data.is_string()) dataPath = data.as_string();
    });
    std::shared_ptr<const DonationData> data;
    try {
      if (!dataPath.empty()) data = assets.try_load<DonationData>(dataPath);
    } catch (const std::exception&) {
      continue;  // the asset check names the fault
    }
    const std::size_t count = data ? data->dollarDonation.donationItems.size() : 0;
    const std::string file = scenes.scene_file(i).string();
    ForEachSceneComponent(objects, "", [&](engine::JsonView component, const std::string& path) {
      if (!IsA(component, "DonationButton")) return;
      const engine::JsonView index = component.member("buttonIndex");
      if (!index.is_number() || index.as_double() < static_cast<double>(count)) return;  // the field's own check
      std::string error = engine::SceneFiles::authored_in(component, "buttonIndex", file) + ": " + path +
                          ": DonationButton.buttonIndex: there is no donation " +
                          std::to_string(static_cast<long long>(index.as_double())) +
                          (data ? " in " + dataPath + " (it has " + std::to_string(count) + ")"
                                : " (the registry names no donation list)");
      if (reported.insert(error).second) errors.push_back(std::move(error));
    });
  }
}

}  // namespace game
