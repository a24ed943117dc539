/*
 * Turns game events and frame time into integers in the current world's save, and answers reads
 * from there. The event handlers raise a stored counter and then emit OnStatChanged, so a listener
 * that reads the counter meets the raised value. The dollar, subscriber and like figures bypass
 * the save and come from the currency manager. Play time gathers in uncountedPlay_ and reaches the
 * save in whole seconds, without a signal.
 */
#include "progress/stats_holder.hpp"

#include <algorithm>
#include <climits>

#include "core/game_manager.hpp"
#include "platform/store/save_store.hpp"
#include "progress/save_keys.hpp"

namespace game {

namespace {

int Read(const engine::SaveKey<int>& key) {
  // A damaged save's negative count reads as none.
  return std::max(0, key.get(engine::World::current().save_store()));
}

void Write(const engine::SaveKey<int>& key, int value) { key.set(engine::World::current().save_store(), value); }

// One more, stopping at the int range: a counter never wraps to a negative number.
void Raise(const engine::SaveKey<int>& key) { Write(key, std::min(Read(key), INT_MAX - 1) + 1); }

// A frame far longer than a frame can be is the machine asleep with the game open, not play:
// it counts for no more than this.
constexpr float kLongestPlayedFrame = 1.0f;

// Looks the currency up again on each call. A missing manager or currency counts as 0, so callers
// need no null check.
float Balance(CurrencyType type) {
  auto* currencies = GameManager::Instance().currencyManager.get();
  const Currency* currency = currencies ? currencies->GetCurrency(type) : nullptr;
  return currency ? currency->Amount() : 0.0f;
}

}  // namespace

int StatsHolder::AllUpgrades() const { return Read(save_keys::AllUpgrades); }
int StatsHolder::AllGotDonation() const { return Read(save_keys::AllGotDonation); }
int StatsHolder::AllUsedBooster() const { return Read(save_keys::AllUsedBooster); }
int StatsHolder::AllGotBooster() const { return Read(save_keys::AllGotBooster); }
int StatsHolder::AllWatchedAd() const { return Read(save_keys::AllWatchedAd); }

// Stores the value as given, though a negative one reads back as 0 because Read clamps it.
void StatsHolder::SetAllUpgrades(int value) {
  Write(save_keys::AllUpgrades, value);
  OnStatChanged.emit();
}
void StatsHolder::SetAllGotDonation(int value) {
  Write(save_keys::AllGotDonation, value);
  OnStatChanged.emit();
}
void StatsHolder::SetAllUsedBooster(int value) {
  Write(save_keys::AllUsedBooster, value);
  OnStatChanged.emit();
}
void StatsHolder::SetAllGotBooster(int value) {
  Write(save_keys::AllGotBooster, value);
  OnStatChanged.emit();
}
void StatsHolder::SetAllWatchedAd(int value) {
  Write(save_keys::AllWatchedAd, value);
  OnStatChanged.emit();
}

float StatsHolder::AllEarnedDollar() const { return Balance(CurrencyType::Dollar); }
float StatsHolder::AllEarnedSubscriber() const { return Balance(CurrencyType::Subscriber); }
float StatsHolder::AllEarnedLike() const { return Balance(CurrencyType::Like); }
int StatsHolder::PlayTimeSeconds() const { return Read(save_keys::PlayTime); }

void StatsHolder::update() {
  // A duplicate instance must not count, or the same second would be added to the shared key
  // twice.
  if (IsDuplicate() || world().paused()) return;
  // With 0.7 held, a frame of 30 seconds adds only 1.0: of the 1.7, one second goes to the save
  // and 0.7 is carried on.
  uncountedPlay_ += std::min(world().time().unscaled_delta_time, kLongestPlayedFrame);
  if (uncountedPlay_ < 1.0f) return;
  const int whole = static_cast<int>(uncountedPlay_);
  uncountedPlay_ -= static_cast<float>(whole);
  // Room is made before adding, so the sum cannot overflow: with whole at 1, a stored INT_MAX is
  // lowered by one and ends at INT_MAX again.
  Write(save_keys::PlayTime, std::min(Read(save_keys::PlayTime), INT_MAX - whole) + whole);
}

// The signal goes out even when the counter already stands at INT_MAX and the raise changes
// nothing.
void StatsHolder::OnUpgradePurchased() {
  Raise(save_keys::AllUpgrades);
  OnStatChanged.emit();
}
void StatsHolder::OnGotDonation() {
  Raise(save_keys::AllGotDonation);
  OnStatChanged.emit();
}
void StatsHolder::OnUsedBooster() {
  Raise(save_keys::AllUsedBooster);
  OnStatChanged.emit();
}
void StatsHolder::OnGotBooster() {
  Raise(save_keys::AllGotBooster);
  OnStatChanged.emit();
}
void StatsHolder::OnWatchedAd() {
  Raise(save_keys::AllWatchedAd);
  OnStatChanged.emit();
}

}  // namespace game
