#include "core/currency_manager.hpp"

#include <iterator>

#include "core/save_keys.hpp"
#include "platform/engine/world.hpp"

namespace game {

namespace {

// The index of a currency in the tables below, or -1 for a number that names none.
int IndexOf(CurrencyType type) {
  const int index = static_cast<int>(type);
  return index >= 0 && index < static_cast<int>(std::size(kCurrencyFields)) ? index : -1;
}

}  // namespace

CurrencyManager::Transaction& CurrencyManager::TransactionOf(CurrencyType type) {
  // The four notifications by CurrencyType, in the enum's order.
  static Transaction* const transactions[] = {&OnLikeTransaction, &OnDollarTransaction, &OnSubscriberTransaction,
                                              &OnGoldTransaction};
  static_assert(std::size(transactions) == std::size(kCurrencyTypes));
  const int index = IndexOf(type);
  return *transactions[index < 0 ? 0 : index];
}

Currency* CurrencyManager::GetCurrency(CurrencyType type) {
  const int index = IndexOf(type);
  return index < 0 ? nullptr : &(currencyData.*kCurrencyFields[index]);
}

std::vector<Currency*> CurrencyManager::Currencies() {
  std::vector<Currency*> all;
  for (auto field : kCurrencyFields) all.push_back(&(currencyData.*field));
  return all;
}

void CurrencyManager::SetupValues() {
  // Listeners hear the balances in this order (the HUD's), not the enum's.
  for (CurrencyType type : {CurrencyType::Dollar, CurrencyType::Like, CurrencyType::Subscriber, CurrencyType::Gold}) {
    Currency* c = GetCurrency(type);
    c->SetCurrencyAmount(c->amount);
  }
}

void CurrencyManager::SaveCurrencies() {
  for (Currency* c : Currencies()) c->SaveCurrency();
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
