#include "core/currency.hpp"

#include "core/currency_manager.hpp"
#include "core/number_format.hpp"
#include "core/number_wrapper.hpp"
#include "platform/engine/world.hpp"
#include "platform/services/log.hpp"
#include "platform/store/save_store.hpp"

namespace game {

const char* CurrencyName(CurrencyType type) {
  switch (type) {
    case CurrencyType::Like: return "Like";
    case CurrencyType::Dollar: return "Dollar";
    case CurrencyType::Subscriber: return "Subscriber";
    case CurrencyType::Gold: return "Gold";
  }
  return "";
}

std::string Currency::DisplayAmount() const { return NumberWrapperExtension::ToHumanFriendly(amount); }

void Currency::SetCurrencyAmount(float newAmount) {
  amount = newAmount;
  changedSinceStored = true;
  CurrencyManager::TransactionOf(currencyType).emit(amount);
}

void Currency::EarnCurrency(float amountToAdd) {
  allEarnedAmount += amountToAdd;
  SetCurrencyAmount(amount + amountToAdd);
}

void Currency::SpendCurrency(float amountToSpend) { SetCurrencyAmount(amount - amountToSpend); }

void Currency::LoadCurrency() {
  isLoaded = true;
  const float value = engine::World::current().save_store().get_float(key(), amount);
  engine::log::info("Load" + format_general(value) + key());
  SetCurrencyAmount(value);
}

void Currency::LoadCurrency(const CurrencySaveData* data) {
  if (data) SetCurrencyAmount(data->amount);
}

void Currency::SaveCurrency() {
  // A save before the first load must not overwrite the stored balance with the authored one.
  if (!isLoaded) LoadCurrency();
  engine::World::current().save_store().set_float(key(), amount);
  changedSinceStored = false;
  engine::log::info("SAVE" + format_general(amount) + key());
}

}  // namespace game
