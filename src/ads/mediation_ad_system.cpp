/*
 * Runs a load, show and answer cycle for each of the two ad units. Initialize configures and
 * starts the SDK, then LoadAds subscribes to its events and requests the first adverts. A show
 * request stores its callback and clears the old result flag; SDK events set the flags and ask for
 * further loads; update turns a set flag and a stored callback into one call. ShowRewarded can
 * also answer directly, when no advert is ready.
 */
#include "ads/mediation_ad_system.hpp"

#include <algorithm>
#include <cmath>

#include "ads/ad_responses.hpp"
#include "platform/engine/world.hpp"
#include "platform/services/log.hpp"
#include "progress/stats_holder.hpp"
#include "services/analytics_helper.hpp"

namespace game {

// Only the exponent is capped, not the caller's count: attempt 1 gives 2 seconds, attempt 3 gives
// 8, and attempt 9 is clamped to 6 and gives 64. Zero or less would give 1.
float MediationAdSystem::RetryDelay(int attempt) { return std::exp2(static_cast<float>(std::clamp(attempt, 0, 6))); }

// Looked up on each call and null when no such service is registered, so callers test it first,
// directly or through the readiness methods.
engine::AdMediationService* MediationAdSystem::sdk() const {
  return world().services().find<engine::AdMediationService>();
}

void MediationAdSystem::Initialize(bool) {
  auto* ads = sdk();
  if (!ads) {
    engine::log::info("ads: there is no advertisement SDK; adverts stay off");
    return;
  }
  // A player to whom a consent dialog applies has not consented by having answered ours.
  ads->set_initialized_handler([ads](const engine::AdSdkConfiguration& configuration) {
    if (configuration.consentDialogState == engine::ConsentDialogState::applies) ads->set_has_user_consent(false);
  });
  // The handler above and the key are in place before initialize, so the configuration finds its
  // handler however soon the SDK reports it.
  ads->set_sdk_key(sdkKey);
  ads->initialize();
  invoke("LoadAds", 0, [this] { LoadAds(); });
}

void MediationAdSystem::LoadAds() {
  auto* ads = sdk();
  if (!ads) return;
  // Registered again on a second start of the SDK, never twice at once.
  auto& i = ads->interstitial_events();
  interstitialHandlers_.clear();
  interstitialHandlers_.push_back(i.loaded.subscribe([this](const std::string& u) { OnInterstitialLoadedEvent(u); }));
  interstitialHandlers_.push_back(i.load_failed.subscribe(
      [this](const std::string& u, engine::AdErrorCode e) { OnInterstitialFailedEvent(u, e); }));
  interstitialHandlers_.push_back(i.display_failed.subscribe(
      [this](const std::string& u, engine::AdErrorCode e) { InterstitialFailedToDisplayEvent(u, e); }));
  interstitialHandlers_.push_back(
      i.hidden.subscribe([this](const std::string& u) { OnInterstitialDismissedEvent(u); }));
  interstitialHandlers_.push_back(
      i.revenue_paid.subscribe([this](const std::string& u) { OnInterstitialRevenuePaidEvent(u); }));
  interstitialHandlers_.push_back(i.displayed.subscribe([this](const std::string& u) { OnAdDisplayedEvent(u); }));
  // Requested only after the handlers are subscribed, so that a quick loaded or load_failed event
  // is not missed. The rewarded unit below keeps the same order.
  LoadInterstitial();

  auto& r = ads->rewarded_events();
  rewardedHandlers_.clear();
  rewardedHandlers_.push_back(r.loaded.subscribe([this](const std::string& u) { OnRewardedAdLoadedEvent(u); }));
  rewardedHandlers_.push_back(
      r.load_failed.subscribe([this](const std::string& u, engine::AdErrorCode e) { OnRewardedAdFailedEvent(u, e); }));
  rewardedHandlers_.push_back(r.display_failed.subscribe(
      [this](const std::string& u, engine::AdErrorCode e) { OnRewardedAdFailedToDisplayEvent(u, e); }));
  rewardedHandlers_.push_back(r.displayed.subscribe([this](const std::string& u) { OnRewardedAdDisplayedEvent(u); }));
  rewardedHandlers_.push_back(r.clicked.subscribe([this](const std::string& u) { OnRewardedAdClickedEvent(u); }));
  rewardedHandlers_.push_back(r.hidden.subscribe([this](const std::string& u) { OnRewardedAdDismissedEvent(u); }));
  rewardedHandlers_.push_back(
      r.reward_received.subscribe([this](const std::string& u) { OnRewardedAdReceivedRewardEvent(u); }));
  rewardedHandlers_.push_back(
      r.revenue_paid.subscribe([this](const std::string& u) { OnRewardedAdRevenuePaidEvent(u); }));
  LoadRewardedAd();
}

void MediationAdSystem::LoadInterstitial() {
  if (auto* ads = sdk()) ads->load_interstitial(InterstitialAdUnitId);
}

void MediationAdSystem::LoadRewardedAd() {
  if (auto* ads = sdk()) ads->load_rewarded(RewardedAdUnitId);
}

bool MediationAdSystem::IsRewardedAdReady() const {
  auto* ads = sdk();
  return ads && ads->is_rewarded_ready(RewardedAdUnitId);
}

bool MediationAdSystem::IsInterstitialReady() const {
  auto* ads = sdk();
  return ads && ads->is_interstitial_ready(InterstitialAdUnitId);
}

void MediationAdSystem::ShowInterstitial(InterstitialCallback callback) {
  onInterstitialCompleted = std::move(callback);
  callInterstitialCallback = false;
  auto* ads = sdk();
  if (!ads) return;
  if (IsInterstitialReady()) {
    ads->show_interstitial(InterstitialAdUnitId);
    AnalyticsHelper::Instance().LogAdEventInterstitial("InterstitialShown", InterstitialAdUnitId);
    // The advert just shown is used up, so the next one is requested at once instead of waiting
    // for the hidden event.
    LoadInterstitial();
  } else {
    // Whatever the SDK makes of it, its answer completes the request.
    LoadInterstitial();
    ads->show_interstitial(InterstitialAdUnitId);
  }
}

void MediationAdSystem::ShowRewarded(RewardedCallback callback, const std::string& rewardedName) {
  onRewardedCompleted = std::move(callback);
  callRewardedCallback = false;
  rewardedSucess = false;
  if (IsRewardedAdReady()) {
    // sdk() needs no null test here, because IsRewardedAdReady is true only when the service
    // exists.
    sdk()->show_rewarded(RewardedAdUnitId);
    AnalyticsHelper::Instance().LogAdEventRewarded(rewardedName, RewardedAdUnitId);
    LoadRewardedAd();
    return;
  }
  // The retry has a fixed delay of 4 seconds and leaves rewardedRetryAttempt alone; only failed
  // loads raise that count.
  invoke("LoadRewardedAd", 4, [this] { LoadRewardedAd(); });
  // The callback stays stored: a later result of the unit still reaches it.
  if (onRewardedCompleted) {
    // Called through a copy: the member stays set for a later result, and a ShowRewarded made
    // inside the callback can replace the member without destroying the function that is running.
    auto answer = onRewardedCompleted;
    answer(false, std::string{});
  }
}

void MediationAdSystem::update() {
  // Both a flag and a callback are needed. A load that fails while nobody is waiting leaves its
  // flag set, and the next request clears it before it could be delivered.
  if (callInterstitialCallback && onInterstitialCompleted) {
    callInterstitialCallback = false;
    // Taken out before the call, so that a request made by the callback keeps its own.
    auto callback = std::move(onInterstitialCompleted);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly to keep the
    // test above reliable on later frames.
    onInterstitialCompleted = nullptr;
    callback();
  }
  if (callRewardedCallback && onRewardedCompleted) {
    callRewardedCallback = false;
    auto callback = std::move(onRewardedCompleted);
    onRewardedCompleted = nullptr;
    // Watched to its reward: the feature that asked is paid by this call.
    if (rewardedSucess) StatsHolder::Instance().OnWatchedAd();
    // The result is passed by value, so a new ShowRewarded made by the callback can reset
    // rewardedSucess without changing this answer.
    callback(rewardedSucess, AdResponses::cantConnectAdService);
  }
}

// --- interstitial events ---------------------------------------------------------------------

void MediationAdSystem::OnInterstitialLoadedEvent(const std::string&) { interstitialRetryAttempt = 0; }

// A failed load also completes a waiting interstitial request, so the requester does not wait for
// the retries. The count rises before the delay is computed, so the first failure waits 2 seconds
// and the second 4; a successful load sets it back to 0.
void MediationAdSystem::OnInterstitialFailedEvent(const std::string&, engine::AdErrorCode error) {
  engine::log::info(std::string("Interstitial failed to load with error code: ") + engine::to_string(error));
  callInterstitialCallback = true;
  ++interstitialRetryAttempt;
  invoke("LoadInterstitial", RetryDelay(interstitialRetryAttempt), [this] { LoadInterstitial(); });
}

// The replacement is requested at once and the retry count is left alone, since the load itself
// had succeeded.
void MediationAdSystem::InterstitialFailedToDisplayEvent(const std::string&, engine::AdErrorCode error) {
  engine::log::info(std::string("Interstitial failed to display with error code: ") + engine::to_string(error));
  LoadInterstitial();
  callInterstitialCallback = true;
}

// Being displayed completes nothing: the request ends when the advert is hidden or fails.
void MediationAdSystem::OnAdDisplayedEvent(const std::string&) {}

void MediationAdSystem::OnInterstitialDismissedEvent(const std::string&) {
  engine::log::info("Interstitial Closed");
  callInterstitialCallback = true;
  LoadInterstitial();
}

void MediationAdSystem::OnInterstitialRevenuePaidEvent(const std::string&) {
  engine::log::info("Interstitial revenue paid");
}

// --- rewarded events -------------------------------------------------------------------------

void MediationAdSystem::OnRewardedAdLoadedEvent(const std::string&) { rewardedRetryAttempt = 0; }

// Answers a waiting request with failure and retries on the rewarded unit's own count, so trouble
// with interstitials does not lengthen this delay.
void MediationAdSystem::OnRewardedAdFailedEvent(const std::string&, engine::AdErrorCode error) {
  engine::log::info(std::string("Rewarded ad failed to load with error code: ") + engine::to_string(error));
  rewardedSucess = false;
  callRewardedCallback = true;
  ++rewardedRetryAttempt;
  invoke("LoadRewardedAd", RetryDelay(rewardedRetryAttempt), [this] { LoadRewardedAd(); });
}

void MediationAdSystem::OnRewardedAdFailedToDisplayEvent(const std::string&, engine::AdErrorCode error) {
  engine::log::info(std::string("Rewarded ad failed to display with error code: ") + engine::to_string(error));
  LoadRewardedAd();
  rewardedSucess = false;
  callRewardedCallback = true;
}

void MediationAdSystem::OnRewardedAdDisplayedEvent(const std::string&) {
  engine::log::info("Rewarded ad displayed");
  LoadRewardedAd();
}

void MediationAdSystem::OnRewardedAdClickedEvent(const std::string&) { engine::log::info("Rewarded ad clicked"); }

// Closing the advert sets no result; success comes only from the reward event.
void MediationAdSystem::OnRewardedAdDismissedEvent(const std::string&) {
  engine::log::info("Rewarded ad dismissed");
  LoadRewardedAd();
}

// callRewardedCallback says that an answer is due and rewardedSucess says which one; update
// delivers it and counts the watched advert.
void MediationAdSystem::OnRewardedAdReceivedRewardEvent(const std::string&) {
  rewardedSucess = true;
  callRewardedCallback = true;
}

void MediationAdSystem::OnRewardedAdRevenuePaidEvent(const std::string&) {
  engine::log::info("Rewarded ad revenue paid");
}

}  // namespace game
