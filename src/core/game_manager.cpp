/*
 * Loads the stored balances when the registry starts and swaps the two characters. A click runs
 * GenderButton::ChooseGender, which stores its genderType in the registry before the registry's
 * own ChooseGender reads it. The panel is then hidden and the HUD told.
 */
#include "core/game_manager.hpp"

namespace game {

void GameManager::start() {
  auto* currencies = currencyManager.get();
  if (!currencies) return;
  auto& data = currencies->currencyData;
  for (Currency* c : {&data.subscriber, &data.dollars, &data.gold, &data.likes}) c->LoadCurrency();
}

void GameManager::ChooseGender() {
  switch (genderType) {
    case Gender::male:
      ActiveMaleCharacter();
      break;
    case Gender::female:
      ActiveFemaleCharacter();
      break;
  }
}

void GameManager::ActiveMaleCharacter() {
  // Without the character to show, the other stays as it is, so a missing reference does not hide
  // both.
  if (!maleCharacter) return;
  maleCharacter->set_active(true);
  if (femaleCharacter) femaleCharacter->set_active(false);
}

void GameManager::ActiveFemaleCharacter() {
  if (!femaleCharacter) return;
  femaleCharacter->set_active(true);
  if (maleCharacter) maleCharacter->set_active(false);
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
