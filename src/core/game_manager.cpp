#include "core/game_manager.hpp"

namespace game {

void GameManager::start() {
  auto* currencies = currencyManager.get();
  if (!currencies) return;
  // Loaded, and so announced, in this order: subscribers, dollars, gold, likes.
  for (CurrencyType type : {CurrencyType::Subscriber, CurrencyType::Dollar, CurrencyType::Gold, CurrencyType::Like})
    currencies->GetCurrency(type)->LoadCurrency();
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

HudDoor* GameManager::hud() const { return doorOpeners.hud ? doorOpeners.hud(*this) : nullptr; }

GuideDoor* GameManager::guide() const { return doorOpeners.guide ? doorOpeners.guide(*this) : nullptr; }

}  // namespace game
