#include "statistics/stats_holder.hpp"

#include <algorithm>
#include <climits>

#include <vector>

#include "ads/mediation_ad_system.hpp"
#include "boosters/boosters.hpp"
#include "core/game_manager.hpp"
#include "platform/store/save_store.hpp"
#include "progress/save_keys.hpp"
#include "side_income/donations.hpp"
#include "upgrades/upgrade_data.hpp"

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

float Balance(CurrencyType type) {
  auto* currencies = GameManager::Instance().currencyManager.get();
  const Currency* currency = currencies ? currencies->GetCurrency(type) : nullptr;
  return currency ? currency->Amount() : 0.0f;
}

}  // namespace

void StatsHolder::SetCounter(const engine::SaveKey<int>& counter, int value) {
  Write(counter, value);
  OnStatChanged.emit();
}

void StatsHolder::CountOne(const engine::SaveKey<int>& counter) {
  Raise(counter);
  OnStatChanged.emit();
}

int StatsHolder::AllUpgrades() const { return Read(save_keys::AllUpgrades); }
int StatsHolder::AllGotDonation() const { return Read(save_keys::AllGotDonation); }
int StatsHolder::AllUsedBooster() const { return Read(save_keys::AllUsedBooster); }
int StatsHolder::AllGotBooster() const { return Read(save_keys::AllGotBooster); }
int StatsHolder::AllWatchedAd() const { return Read(save_keys::AllWatchedAd); }

void StatsHolder::SetAllUpgrades(int value) { SetCounter(save_keys::AllUpgrades, value); }
void StatsHolder::SetAllGotDonation(int value) { SetCounter(save_keys::AllGotDonation, value); }
void StatsHolder::SetAllUsedBooster(int value) { SetCounter(save_keys::AllUsedBooster, value); }
void StatsHolder::SetAllGotBooster(int value) { SetCounter(save_keys::AllGotBooster, value); }
void StatsHolder::SetAllWatchedAd(int value) { SetCounter(save_keys::AllWatchedAd, value); }

float StatsHolder::AllEarnedDollar() const { return Balance(CurrencyType::Dollar); }
float StatsHolder::AllEarnedSubscriber() const { return Balance(CurrencyType::Subscriber); }
float StatsHolder::AllEarnedLike() const { return Balance(CurrencyType::Like); }
int StatsHolder::PlayTimeSeconds() const { return Read(save_keys::PlayTime); }

void StatsHolder::update() {
  if (IsDuplicate() || world().paused()) return;
  uncountedPlay_ += std::min(world().time().unscaled_delta_time, kLongestPlayedFrame);
  if (uncountedPlay_ < 1.0f) return;
  const int whole = static_cast<int>(uncountedPlay_);
  uncountedPlay_ -= static_cast<float>(whole);
  Write(save_keys::PlayTime, std::min(Read(save_keys::PlayTime), INT_MAX - whole) + whole);
}

void StatsHolder::OnUpgradePurchased() { CountOne(save_keys::AllUpgrades); }
void StatsHolder::OnGotDonation() { CountOne(save_keys::AllGotDonation); }
void StatsHolder::OnUsedBooster() { CountOne(save_keys::AllUsedBooster); }
void StatsHolder::OnGotBooster() { CountOne(save_keys::AllGotBooster); }
void StatsHolder::OnWatchedAd() { CountOne(save_keys::AllWatchedAd); }

void StatsHolder::FollowGameEvents() {
  static std::vector<engine::Connection> connections;
  if (!connections.empty()) return;
  connections.push_back(ItemUpgrade::OnLevelBought.subscribe([] { Instance().OnUpgradePurchased(); }));
  connections.push_back(BoostersDataHolder::OnBoosterBought.subscribe([](int) { Instance().OnGotBooster(); }));
  connections.push_back(BoosterManager::OnBoosterUsed.subscribe([](int) { Instance().OnUsedBooster(); }));
  connections.push_back(MediationAdSystem::OnAdvertWatched.subscribe([] { Instance().OnWatchedAd(); }));
  connections.push_back(DonationPanel::OnDonationAccepted.subscribe([](float) { Instance().OnGotDonation(); }));
}

}  // namespace game
