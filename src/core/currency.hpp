#pragma once
// The four currencies. A Currency holds its balance, changes it only through SetCurrencyAmount
// (which announces every change on its notification) and stores it under "<Name>Key".

#include <string>

#include <iterator>

#include "core/currency_type.hpp"
#include "platform/content/fields.hpp"

namespace game {

class Currency {
 public:
  CurrencyType currencyType = CurrencyType::Like;
  float amount = 0;           // authored: the starting balance
  float allEarnedAmount = 0;  // authored start of the earned total; not stored
  bool isLoaded = false;

  std::string currencyName() const { return CurrencyName(currencyType); }
  std::string key() const;
  float Amount() const { return amount; }
  // The balance, not the earned total: the lifetime statistics read it as it stands.
  float AllEarnedAmount() const { return amount; }
  std::string DisplayAmount() const;

  void SetCurrencyAmount(float newAmount);
  void EarnCurrency(float amountToAdd);
  void SpendCurrency(float amountToSpend);
  bool HasAmount(float price) const { return price <= amount; }
  void LoadCurrency();
  void SaveCurrency();

  // Set by every change; the currency manager stores changed balances at the frame's end.
  bool changedSinceStored = false;

  static void reflect(engine::Fields<Currency>& f) {
    f.add("currencyType", &Currency::currencyType)
        .add("amount", &Currency::amount)
        .non_negative()
        .add("allEarnedAmount", &Currency::allEarnedAmount)
        .non_negative();
  }
};

struct CurrencyData {
  Currency subscriber{CurrencyType::Subscriber};
  Currency dollars{CurrencyType::Dollar};
  Currency likes{CurrencyType::Like};
  Currency gold{CurrencyType::Gold};
  static void reflect(engine::Fields<CurrencyData>& f) {
    f.add("subscriber", &CurrencyData::subscriber)
        .add("dollars", &CurrencyData::dollars)
        .add("likes", &CurrencyData::likes)
        .add("gold", &CurrencyData::gold);
  }
};

// The four balances by CurrencyType, in the enum's order: the one list the manager walks.
inline constexpr Currency CurrencyData::*kCurrencyFields[] = {&CurrencyData::likes, &CurrencyData::dollars,
                                                              &CurrencyData::subscriber, &CurrencyData::gold};
static_assert(std::size(kCurrencyFields) == std::size(kCurrencyTypes));

// A price in one currency.
struct ActivationCost {
  std::string currencyName;
  CurrencyType currencyType = CurrencyType::Dollar;
  float currencyAmount = 0;
  static void reflect(engine::Fields<ActivationCost>& f) {
    f.add("currencyName", &ActivationCost::currencyName)
        .add("currencyType", &ActivationCost::currencyType)
        .add("currencyAmount", &ActivationCost::currencyAmount)
        .non_negative();
  }
};

}  // namespace game
