#include "game/save_format.hpp"

#include "ads/save_keys.hpp"
#include "boosters/save_keys.hpp"
#include "core/save_keys.hpp"
#include "gameplay_upgrades/save_keys.hpp"
#include "income/save_keys.hpp"
#include "monetisation/save_keys.hpp"
#include "offline/save_keys.hpp"
#include "progress/save_keys.hpp"
#include "saves/save_keys.hpp"
#include "services/save_keys.hpp"
#include "side_income/save_keys.hpp"
#include "ui/save_keys.hpp"
#include "upgrades/save_keys.hpp"

namespace game {

std::vector<engine::KeyInfo> SaveFormat() {
  std::vector<engine::KeyInfo> all;
  for (auto keys :
       {save_keys::CoreKeys(), save_keys::IncomeKeys(), save_keys::OfflineKeys(), save_keys::ProgressKeys(),
        save_keys::ServiceKeys(), save_keys::UiKeys(), save_keys::UpgradeKeys(), save_keys::GameplayUpgradeKeys(),
        save_keys::BoosterKeys(), save_keys::AdKeys(), save_keys::SideIncomeKeys(), save_keys::TutorialKeys()})
    all.insert(all.end(), keys.begin(), keys.end());
  const auto monetisation = save_keys::MonetisationKeys();
  all.insert(all.end(), monetisation.begin(), monetisation.end());
  const auto saves = save_keys::SavesKeys();
  all.insert(all.end(), saves.begin(), saves.end());
  return all;
}

}  // namespace game
