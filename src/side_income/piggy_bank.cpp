#include "side_income/piggy_bank.hpp"

#include "core/game_manager.hpp"
#include "core/number_wrapper.hpp"
#include "gameplay_upgrades/gameplay_upgrades.hpp"
#include "platform/engine/routine.hpp"
#include "platform/engine/tween.hpp"  // the eases
#include "platform/engine/world.hpp"
#include "side_income/save_keys.hpp"
#include "upgrades/upgrade_data.hpp"
#include "ui/audio_manager.hpp"

namespace game {

namespace {

constexpr float kDevelopmentDrop = 1000;
// The pop, in game seconds since the drop: the pig grows in, oinks, shrinks away and hides.
constexpr float kGrowSeconds = 0.3f;
// The oink comes once the pig has reached full size at 0.3 seconds.
constexpr float kOinkAt = 0.4f;
constexpr float kShrinkFrom = 0.8f;
constexpr float kHideAt = 1.2f;

// Looked up on each call, so the store is the one that belongs to the world current at that
// moment.
engine::SaveStore& Save() { return engine::World::current().save_store(); }

float PopScale(double since) {
  const auto eased = [](double part) {
    return engine::evaluate_ease(engine::Ease::out_quad, static_cast<float>(part));
  };
  if (since < kGrowSeconds) return eased(since / kGrowSeconds);
  if (since < kShrinkFrom) return 1;
  if (since < kShrinkFrom + kGrowSeconds) return 1 - eased((since - kShrinkFrom) / kGrowSeconds);
  return 0;
}

// One drop's pop, animated frame by frame on the one icon (the room's tweens are the items'
// own). Drops close together run their pops side by side, the latest drawn last.
engine::Routine Pop(engine::Ref<engine::Image> icon, engine::World* world) {
  const double dropped = world->time().time;
  bool oinked = false;
  while (true) {
    co_await engine::next_frame();
    const double since = world->time().time - dropped;
    if (!oinked && since >= kOinkAt) {
      oinked = true;
      if (auto* audio = GameManager::Instance().audioManager.get()) audio->PigSoundPlay();
    }
    auto* pig = icon.get();
    if (since >= kHideAt) {
      if (pig) pig->game_object().set_active(false);
      co_return;
    }
    const float scale = PopScale(since);
    if (pig) pig->game_object().set_scale({scale, scale, scale});
  }
}

}  // namespace

bool PiggyBank::Unlocked() const { return save_keys::PiggyBankUnlocked.get(Save()); }
float PiggyBank::Amount() const { return save_keys::PiggyBankAmount.get(Save()); }
float PiggyBank::allEarnedAmount() const { return save_keys::PiggyBankAllEarnedAmount.get(Save()); }

void PiggyBank::start() {
  if (auto* button = emptyBankButton.get()) button->onClick.add([this] { EmptyTheBank(); });
  if (auto* pig = piggyIcon.get()) pig->game_object().set_active(false);
  if (auto* button = unlockBankButton.get()) button->interactable = !Unlocked();
}

void PiggyBank::update() {
  if (!earn) return;
  earn = false;
  Earn(kDevelopmentDrop);
}

void PiggyBank::Earn(float amountToAdd) {
  // The bank has no limit to raise, so the "bigger piggy bank" upgrade makes every drop bigger.
  const float drop = amountToAdd + GamepPlayUpgradesManager::Instance().moreSpaceInPiggyBank(amountToAdd);
  if (auto* pig = piggyIcon.get()) {
    pig->game_object().set_active(true);
    pig->game_object().set_scale({0, 0, 0});
  }
  save_keys::PiggyBankAllEarnedAmount.set(Save(), allEarnedAmount() + drop);
  SetCurrencyAmount(Amount() + drop);
  start_routine(Pop(piggyIcon, &world()));
}

void PiggyBank::EmptyTheBank() {
  // An empty bank gives no sound and no transaction.
  if (Amount() <= 0) return;
  if (auto* audio = GameManager::Instance().audioManager.get()) audio->EarnSoundPlay();
  const float v = EmptyPiggyBank();
  auto* currencies = GameManager::Instance().currencyManager.get();
  if (auto* gold = currencies ? currencies->GetCurrency(CurrencyType::Gold) : nullptr) gold->EarnCurrency(v);
}

float PiggyBank::EmptyPiggyBank() {
  // Must be read before the reset, because Amount() reads the save and would return the new value
  // afterwards. The lifetime total is not touched.
  const float v = Amount();
  SetCurrencyAmount(v - v);
  return v;
}

void PiggyBank::SetCurrencyAmount(float amount) {
  // Saved before the signal and the redraw: ShowContent takes its number from the save, not from
  // this parameter.
  save_keys::PiggyBankAmount.set(Save(), amount);
  OnPiggyBankAmountChanged.emit(amount);
  ShowContent();
}

void PiggyBank::SetUp() {
  if (auto* button = emptyBankButton.get()) button->interactable = Unlocked();
  ShowContent();
}

void PiggyBank::Unlock() {
  PlayButtonSound();
  // Written before the buttons are updated, since Unlocked() below reads this key back and would
  // otherwise leave the empty button disabled.
  save_keys::PiggyBankUnlocked.set(Save(), true);
  if (auto* button = unlockBankButton.get()) button->interactable = false;
  if (auto* button = emptyBankButton.get()) button->interactable = Unlocked();
}

void PiggyBank::ShowContent() {
  if (auto* text = goldAmountText.get()) text->text = NumberWrapperExtension::ToHumanFriendly(Amount());
}

void PiggyBank::FollowGameEvents() {
  static engine::Connection levels;
  if (levels.connected()) return;
  // More gold on later maps and for later looks.
  levels = ItemUpgrade::OnLevelGained.subscribe(
      [](int map, int look) { Instance().Earn(static_cast<float>(map + look + 1)); });
}

}  // namespace game
