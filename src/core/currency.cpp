#include "core/currency.hpp"

#include "core/currency_manager.hpp"
#include "core/number_format.hpp"
#include "core/number_wrapper.hpp"
#include "core/save_keys.hpp"
#include "platform/engine/world.hpp"
#include "platform/services/log.hpp"

namespace game {

std::string Currency::key() const { return save_keys::CurrencyBalance(currencyType).name(); }

std::string Currency::DisplayAmount() const { return NumberWrapperExtension::ToHumanFriendly(amount); }

// The new amount is in place before the signal goes out, so a listener that reads the balance sees
// it. Nothing here stops a negative result; callers test HasAmount first.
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
  // A balance never stored starts at its authored amount.
  const float value = save_keys::CurrencyBalance(currencyType).get_or(engine::World::current().save_store(), amount);
  engine::log::debug("Load" + format_general(value) + key());
  SetCurrencyAmount(value);
}

void Currency::SaveCurrency() {
  // A save before the first load must not overwrite the stored balance with the authored one.
  if (!isLoaded) LoadCurrency();
  save_keys::CurrencyBalance(currencyType).set(engine::World::current().save_store(), amount);
  changedSinceStored = false;
  engine::log::debug("SAVE" + format_general(amount) + key());
}

}  // namespace game
