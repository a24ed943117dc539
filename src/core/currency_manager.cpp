/*
 * Hands out currencies and their signals by type, and decides when balances reach the save. A hook
 * at the end of each frame writes the loaded balances that changed, while pause, focus and quit
 * events write all four, changed or not. Both ways clear the changed mark, so the hook skips what
 * SaveCurrencies has just stored.
 */
#include "core/currency_manager.hpp"

#include "core/save_keys.hpp"
#include "platform/engine/world.hpp"

namespace game {

CurrencyManager::Transaction& CurrencyManager::TransactionOf(CurrencyType type) {
  switch (type) {
    case CurrencyType::Like:
      return OnLikeTransaction;
    case CurrencyType::Dollar:
      return OnDollarTransaction;
    case CurrencyType::Subscriber:
      return OnSubscriberTransaction;
    case CurrencyType::Gold:
      return OnGoldTransaction;
  }
  // A value outside the enum gets the like signal, since a reference cannot be null; GetCurrency
  // returns null for such a value.
  return OnLikeTransaction;
}

Currency* CurrencyManager::GetCurrency(CurrencyType type) {
  switch (type) {
    case CurrencyType::Like:
      return &currencyData.likes;
    case CurrencyType::Dollar:
      return &currencyData.dollars;
    case CurrencyType::Subscriber:
      return &currencyData.subscriber;
    case CurrencyType::Gold:
      return &currencyData.gold;
  }
  return nullptr;
}

std::vector<Currency*> CurrencyManager::Currencies() {
  return {&currencyData.subscriber, &currencyData.dollars, &currencyData.likes, &currencyData.gold};
}

// Setting each balance to itself changes no number but emits its signal, and it marks the balance
// as changed, so loaded ones are stored again at the frame's end.
void CurrencyManager::SetupValues() {
  for (Currency* c : {&currencyData.dollars, &currencyData.likes, &currencyData.subscriber, &currencyData.gold})
    c->SetCurrencyAmount(c->amount);
}

void CurrencyManager::SaveCurrencies() {
  for (Currency* c : {&currencyData.dollars, &currencyData.likes, &currencyData.gold, &currencyData.subscriber})
    c->SaveCurrency();
}

void CurrencyManager::awake() {
  world().add_frame_end_hook(*this, [this] { StoreChangedBalances(); });
}

void CurrencyManager::StoreChangedBalances() {
  // Runs just before the frame's commit. Balances not yet loaded are left alone: storing the
  // authored start would overwrite the player's stored balance.
  auto& store = world().save_store();
  // A balance that changed several times in a frame is written once, with its last value.
  for (Currency* c : Currencies())
    if (c->isLoaded && c->changedSinceStored) {
      save_keys::CurrencyBalance(c->currencyType).set(store, c->amount);
      c->changedSinceStored = false;
    }
}

void CurrencyManager::update() {
  // On phones the Home, back (Escape) and Menu keys may be the last thing the game sees.
  const auto& input = world().input();
  if (world().is_mobile_platform() &&
      (input.key_held(engine::Key::home) || input.key_held(engine::Key::escape) || input.key_held(engine::Key::menu)))
    SaveCurrencies();
}

// The argument is ignored, so balances are saved on leaving the game and on coming back.
void CurrencyManager::on_application_pause(bool) { SaveCurrencies(); }
void CurrencyManager::on_application_focus(bool) { SaveCurrencies(); }
void CurrencyManager::on_application_quit() { SaveCurrencies(); }

}  // namespace game
