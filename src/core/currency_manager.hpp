#pragma once
// Owns the four currencies, hands them out by type and holds one static notification per
// currency, raised by the currency on every balance change and open to anyone to subscribe.
// Balances are stored on pause, focus change and quit (and, on phones, while a system key is
// held), and also at the end of every frame in which one changed, so a purchase and the
// dollars that paid for it always reach the save together.

#include <vector>

#include "core/currency.hpp"
#include "platform/engine/component.hpp"
#include "platform/engine/signal.hpp"

namespace game {

class CurrencyManager : public engine::Component {
 public:
  CurrencyData currencyData;

  using Transaction = engine::Signal<Currency, float>;
  static inline Transaction OnSubscriberTransaction;
  static inline Transaction OnDollarTransaction;
  static inline Transaction OnLikeTransaction;
  static inline Transaction OnGoldTransaction;
  static Transaction& TransactionOf(CurrencyType type);

  Currency* GetCurrency(CurrencyType type);
  // The four, in CurrencyType's order.
  std::vector<Currency*> Currencies();
  // Announces every balance again: dollars, likes, subscribers, gold.
  void SetupValues();
  void SaveCurrencies();

  void on_application_pause(bool paused) override;
  void on_application_focus(bool focused) override;
  void on_application_quit() override;

  static void reflect(engine::Fields<CurrencyManager>& f) { f.add("currencyData", &CurrencyManager::currencyData); }

 protected:
  void awake() override;
  void update() override;

 private:
  void StoreChangedBalances();
};

}  // namespace game
