#include "core/game_manager.hpp"

#include "boosters/boosters.hpp"
#include "income/income_manager.hpp"
#include "monetisation/in_app_purchasing.hpp"
#include "monetisation/shop_panel.hpp"
#include "progress/subscriber_goals.hpp"
#include "statistics/tasks.hpp"
#include "services/leaderboard.hpp"
#include "side_income/donations.hpp"
#include "side_income/patrons.hpp"
#include "ui/audio_manager.hpp"
#include "ui/cutscenes.hpp"
#include "ui/notifier.hpp"
#include "game/tutorial_manager.hpp"
#include "game/ui_manager.hpp"
#include "upgrades/upgrade_data.hpp"
#include "upgrades/upgrade_manager.hpp"

namespace game {

void GameManager::reflect(engine::Fields<GameManager>& f) {
  reflect_singleton(f);
  f.add("currencyManager", &GameManager::currencyManager)
      .add("uiManager", &GameManager::uiManager)
      .add("upgradeData", &GameManager::upgradeData)
      .add("upgradeManager", &GameManager::upgradeManager)
      .add("incomeManager", &GameManager::incomeManager)
      .add("subscriberManager", &GameManager::subscriberManager)
      .add("audioManager", &GameManager::audioManager)
      .add("maleCharacter", &GameManager::maleCharacter)
      .add("femaleCharacter", &GameManager::femaleCharacter)
      .add("fXManager", &GameManager::fXManager)
      .add("genderType", &GameManager::genderType)
      .add("boosterManager", &GameManager::boosterManager)
      .add("superBoosterManager", &GameManager::superBoosterManager)
      .add("donationData", &GameManager::donationData)
      .optional()
      .add("tutorialManager", &GameManager::tutorialManager)
      .optional()
      .add("cutsceneManager", &GameManager::cutsceneManager)
      .optional()
      .add("inAppPurchasing", &GameManager::inAppPurchasing)
      .optional()
      .add("shopPanel", &GameManager::shopPanel)
      .optional()
      .add("notifier", &GameManager::notifier)
      .optional()
      .add("taskManager", &GameManager::taskManager)
      .optional();
}

void GenderButton::start() {
  if (auto* button = genderButton.get()) button->onClick.add([this] { ChooseGender(); });
}

void GenderButton::ChooseGender() {
  auto& registry = GameManager::Instance();
  registry.genderType = genderType;
  registry.ChooseGender();
  if (genderPanel) genderPanel->set_active(false);
  if (auto* hud = registry.uiManager.get()) hud->GenderChosen();
}

}  // namespace game
