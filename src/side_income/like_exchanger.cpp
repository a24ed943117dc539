/*
 * Moves the whole like balance into dollars on a button press and keeps two preview texts in step
 * with that balance. The start method wires the button to Exchange and fills the texts once. While
 * the component is enabled, a subscription to like transactions refreshes them, so Exchange itself
 * touches no text.
 */
#include "side_income/like_exchanger.hpp"

#include "core/game_manager.hpp"
#include "core/number_wrapper.hpp"
#include "ui/audio_manager.hpp"

namespace game {

namespace {
Currency* Likes() {
  auto* currencies = GameManager::Instance().currencyManager.get();
  return currencies ? currencies->GetCurrency(CurrencyType::Like) : nullptr;
}
Currency* Dollars() {
  auto* currencies = GameManager::Instance().currencyManager.get();
  return currencies ? currencies->GetCurrency(CurrencyType::Dollar) : nullptr;
}
}  // namespace

float LikeExchanger::likesAmount() const {
  auto* likes = Likes();
  return likes ? likes->amount : 0.0f;
}

void LikeExchanger::start() {
  if (auto* button = exchangeButton.get()) button->onClick.add([this] { Exchange(); });
  UpdateTextStats();
}

void LikeExchanger::on_enable() {
  likeListener_ = CurrencyManager::OnLikeTransaction.subscribe([this](float) { UpdateTextStats(); });
}

void LikeExchanger::on_disable() { likeListener_.disconnect(); }

void LikeExchanger::Exchange() {
  if (auto* audio = GameManager::Instance().audioManager.get()) audio->EarnSoundPlay();
  auto* likes = Likes();
  auto* dollars = Dollars();
  // Both currencies must be found before either changes, or one side of the trade would go through
  // alone.
  if (!likes || !dollars) return;
  const float v = likes->amount;
  // With 250 likes, 250 dollars are earned here and the same 250 likes are spent next.
  dollars->EarnCurrency(v);
  likes->SpendCurrency(likes->amount);
}

void LikeExchanger::UpdateTextStats() {
  if (!dollarText || !likeText) return;
  // At one dollar a like, what the press pays and what it takes are the same number.
  const std::string shown = NumberWrapperExtension::ToHumanFriendly(likesAmount());
  dollarText->text = shown;
  likeText->text = shown;
}

}  // namespace game
