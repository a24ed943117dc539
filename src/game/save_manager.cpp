#include "game/save_manager.hpp"

#include "core/global_variables.hpp"
#include "core/save_keys.hpp"
#include "platform/services/log.hpp"

namespace game {

void SaveManager::Save() {
  saveData = SaveData{};
  subscriberSave = SubscriberSave{};
  auto& registry = GameManager::Instance();
  if (auto* currencies = registry.currencyManager.get()) {
    saveData.dollarAmount = currencies->GetCurrency(CurrencyType::Dollar)->amount;
    saveData.likeAmount = currencies->GetCurrency(CurrencyType::Like)->amount;
  }
  saveData.genderType = registry.genderType;
  save_keys::SaveRecord.set(world().save_store(), engine::record_to_json(saveData));
}

void SaveManager::Load() {
  auto& store = world().save_store();
  auto text = save_keys::SaveRecord.get(store);
  if (!text) return;
  try {
    saveData = engine::record_from_json<SaveData>(*text, "the stored \"" + save_keys::SaveRecord.name() + "\" record");
  } catch (const std::exception& e) {
    // A damaged record changes nothing; the balances keep what they have.
    engine::log::error(std::string("SaveManager.Load: ") + e.what());
    return;
  }
  auto& registry = GameManager::Instance();
  if (auto* currencies = registry.currencyManager.get()) {
    currencies->GetCurrency(CurrencyType::Dollar)->SetCurrencyAmount(saveData.dollarAmount);
    currencies->GetCurrency(CurrencyType::Like)->SetCurrencyAmount(saveData.likeAmount);
  }
  registry.genderType = saveData.genderType;
}

}  // namespace game
