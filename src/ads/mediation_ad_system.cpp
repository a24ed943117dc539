#include "ads/mediation_ad_system.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ads/ad_responses.hpp"
#include "platform/engine/world.hpp"
#include "platform/services/log.hpp"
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

engine::AdMediationService* MediationAdSystem::startedSdk() const { return initializeRequested_ ? sdk() : nullptr; }

void MediationAdSystem::Initialize(bool) {
  auto* ads = sdk();
  if (!ads) {
    engine::log::info("ads: there is no advertisement SDK; adverts stay off");
    return;
  }
  initializeRequested_ = true;
  // A player to whom a consent dialog applies has not consented by having answered ours.
  ads->set_initialized_handler([ads](const engine::AdSdkConfiguration& configuration) {
    if (configuration.consentDialogState == engine::ConsentDialogState::applies) ads->set_has_user_consent(false);
  });
  ads->set_sdk_key(sdkKey);
  ads->initialize();
  invoke("LoadAds", 0, [this] { LoadAds(); });
}

void MediationAdSystem::LoadAds() {
  auto* ads = startedSdk();
  if (!ads) return;
  using engine::AdErrorCode;
  using engine::AdRequest;
  // Registered again on a second start of the SDK, never twice at once.
  auto& i = ads->interstitial_events();
  interstitialHandlers_.clear();
  interstitialHandlers_.push_back(i.loaded.subscribe([this](const std::string& u) { OnInterstitialLoadedEvent(u); }));
  interstitialHandlers_.push_back(
      i.load_failed.subscribe([this](const std::string& u, AdErrorCode e) { OnInterstitialFailedEvent(u, e); }));
  interstitialHandlers_.push_back(i.display_failed.subscribe(
      [this](const std::string& u, AdRequest r, AdErrorCode e) { InterstitialFailedToDisplayEvent(u, r, e); }));
  interstitialHandlers_.push_back(
      i.hidden.subscribe([this](const std::string& u, AdRequest r) { OnInterstitialDismissedEvent(u, r); }));
  interstitialHandlers_.push_back(
      i.revenue_paid.subscribe([this](const std::string& u, AdRequest r) { OnInterstitialRevenuePaidEvent(u, r); }));
  interstitialHandlers_.push_back(
      i.displayed.subscribe([this](const std::string& u, AdRequest r) { OnAdDisplayedEvent(u, r); }));
  LoadInterstitial();

  auto& r = ads->rewarded_events();
  rewardedHandlers_.clear();
  rewardedHandlers_.push_back(r.loaded.subscribe([this](const std::string& u) { OnRewardedAdLoadedEvent(u); }));
  rewardedHandlers_.push_back(
      r.load_failed.subscribe([this](const std::string& u, AdErrorCode e) { OnRewardedAdFailedEvent(u, e); }));
  rewardedHandlers_.push_back(r.display_failed.subscribe(
      [this](const std::string& u, AdRequest q, AdErrorCode e) { OnRewardedAdFailedToDisplayEvent(u, q, e); }));
  rewardedHandlers_.push_back(
      r.displayed.subscribe([this](const std::string& u, AdRequest q) { OnRewardedAdDisplayedEvent(u, q); }));
  rewardedHandlers_.push_back(
      r.clicked.subscribe([this](const std::string& u, AdRequest q) { OnRewardedAdClickedEvent(u, q); }));
  rewardedHandlers_.push_back(
      r.hidden.subscribe([this](const std::string& u, AdRequest q) { OnRewardedAdDismissedEvent(u, q); }));
  rewardedHandlers_.push_back(r.reward_received.subscribe(
      [this](const std::string& u, AdRequest q) { OnRewardedAdReceivedRewardEvent(u, q); }));
  rewardedHandlers_.push_back(
      r.revenue_paid.subscribe([this](const std::string& u, AdRequest q) { OnRewardedAdRevenuePaidEvent(u, q); }));
  LoadRewardedAd();
}

void MediationAdSystem::LoadInterstitial() {
  if (auto* ads = startedSdk()) ads->load_interstitial(InterstitialAdUnitId);
}

void MediationAdSystem::LoadRewardedAd() {
  if (auto* ads = startedSdk()) ads->load_rewarded(RewardedAdUnitId);
}

bool MediationAdSystem::IsRewardedAdReady() const {
  auto* ads = startedSdk();
  return ads && ads->is_rewarded_ready(RewardedAdUnitId);
}

bool MediationAdSystem::IsInterstitialReady() const {
  auto* ads = startedSdk();
  return ads && ads->is_interstitial_ready(InterstitialAdUnitId);
}

void MediationAdSystem::ShowInterstitial(InterstitialCallback callback) {
  auto* ads = startedSdk();
  if (!ads || !ads->is_initialized()) {
    // An SDK that has not started up may never answer a show: the request completes with
    // nothing shown, and the next one is asked for in its own time.
    engine::log::info("Interstitial not shown: the advertisement SDK has not started");
    if (callback) AnswerNextFrame(std::move(callback));
    return;
  }
  engine::AdRequest show = 0;
  if (IsInterstitialReady()) {
    show = ads->show_interstitial(InterstitialAdUnitId);
    AnalyticsHelper::Instance().LogAdEventInterstitial("InterstitialShown", InterstitialAdUnitId);
    LoadInterstitial();
  } else {
    // Whatever the SDK makes of it, its answer to this show completes the request.
    LoadInterstitial();
    show = ads->show_interstitial(InterstitialAdUnitId);
  }
  interstitialRequests_.push_back({show, std::move(callback)});
}

void MediationAdSystem::ShowRewarded(RewardedCallback callback, const std::string& rewardedName) {
  if (IsRewardedAdReady()) {
    const engine::AdRequest show = startedSdk()->show_rewarded(RewardedAdUnitId);
    rewardedRequests_.push_back({show, std::move(callback)});
    AnalyticsHelper::Instance().LogAdEventRewarded(rewardedName, RewardedAdUnitId);
    LoadRewardedAd();
    return;
  }
  // Nothing to show: the answer is no, now, and a reload is tried a little later.
  if (initializeRequested_) invoke("LoadRewardedAd", 4, [this] { LoadRewardedAd(); });
  if (callback) callback(false, std::string{});
}

void MediationAdSystem::AnswerNextFrame(std::function<void()> deliver) {
  answers_.push_back({world().frame(), std::move(deliver)});
}

void MediationAdSystem::AnswerRewarded(engine::AdRequest show, bool success) {
  auto request = std::find_if(rewardedRequests_.begin(), rewardedRequests_.end(),
                              [show](const RewardedRequest& r) { return r.show == show; });
  if (request == rewardedRequests_.end() || !request->callback) return;  // not ours, or answered
  AnswerNextFrame([callback = std::exchange(request->callback, nullptr), success] {
    // Watched to its reward: the feature that asked is paid by this call.
    if (success) OnAdvertWatched.emit();
    callback(success, AdResponses::cantConnectAdService);
  });
}

void MediationAdSystem::FinishWithoutReward(engine::AdRequest show) {
  LoadRewardedAd();
  AnswerRewarded(show, false);
  std::erase_if(rewardedRequests_, [show](const RewardedRequest& r) { return r.show == show; });
}

void MediationAdSystem::CompleteInterstitial(engine::AdRequest show) {
  auto request = std::find_if(interstitialRequests_.begin(), interstitialRequests_.end(),
                              [show](const InterstitialRequest& r) { return r.show == show; });
  if (request == interstitialRequests_.end()) return;
  if (request->callback) AnswerNextFrame(std::move(request->callback));
  interstitialRequests_.erase(request);
}

void MediationAdSystem::update() {
  // Answers of earlier frames, in the order they came; one that makes a new request sees that
  // request's answers on a later frame.
  const unsigned long long frame = world().frame();
  std::vector<PendingAnswer> due;
  std::erase_if(answers_, [&](PendingAnswer& answer) {
    if (answer.frame >= frame) return false;
    due.push_back(std::move(answer));
    return true;
  });
  for (auto& answer : due) answer.deliver();
}

// --- interstitial events ---------------------------------------------------------------------

void MediationAdSystem::OnInterstitialLoadedEvent(const std::string&) { interstitialRetryAttempt = 0; }

// A failed load answers nobody: it was the next advert, not one a requester waits for.
void MediationAdSystem::OnInterstitialFailedEvent(const std::string&, engine::AdErrorCode error) {
  engine::log::info(std::string("Interstitial failed to load with error code: ") + engine::to_string(error));
  ++interstitialRetryAttempt;
  invoke("LoadInterstitial", RetryDelay(interstitialRetryAttempt), [this] { LoadInterstitial(); });
}

void MediationAdSystem::InterstitialFailedToDisplayEvent(const std::string&, engine::AdRequest show,
                                                         engine::AdErrorCode error) {
  engine::log::info(std::string("Interstitial failed to display with error code: ") + engine::to_string(error));
  LoadInterstitial();
  CompleteInterstitial(show);
}

void MediationAdSystem::OnAdDisplayedEvent(const std::string&, engine::AdRequest) {}

void MediationAdSystem::OnInterstitialDismissedEvent(const std::string&, engine::AdRequest show) {
  engine::log::info("Interstitial Closed");
  CompleteInterstitial(show);
  LoadInterstitial();
}

void MediationAdSystem::OnInterstitialRevenuePaidEvent(const std::string&, engine::AdRequest) {
  engine::log::info("Interstitial revenue paid");
}

// --- rewarded events -------------------------------------------------------------------------

void MediationAdSystem::OnRewardedAdLoadedEvent(const std::string&) { rewardedRetryAttempt = 0; }

// A failed load answers nobody: while an advert is on screen it is the next one that failed.
void MediationAdSystem::OnRewardedAdFailedEvent(const std::string&, engine::AdErrorCode error) {
  engine::log::info(std::string("Rewarded ad failed to load with error code: ") + engine::to_string(error));
  ++rewardedRetryAttempt;
  invoke("LoadRewardedAd", RetryDelay(rewardedRetryAttempt), [this] { LoadRewardedAd(); });
}

void MediationAdSystem::OnRewardedAdFailedToDisplayEvent(const std::string&, engine::AdRequest show,
                                                         engine::AdErrorCode error) {
  engine::log::info(std::string("Rewarded ad failed to display with error code: ") + engine::to_string(error));
  FinishWithoutReward(show);
}

void MediationAdSystem::OnRewardedAdDisplayedEvent(const std::string&, engine::AdRequest) {
  engine::log::info("Rewarded ad displayed");
  LoadRewardedAd();
}

void MediationAdSystem::OnRewardedAdClickedEvent(const std::string&, engine::AdRequest) {
  engine::log::info("Rewarded ad clicked");
}

// Closed before its reward, the advert pays nothing: its requester hears no.
void MediationAdSystem::OnRewardedAdDismissedEvent(const std::string&, engine::AdRequest show) {
  engine::log::info("Rewarded ad dismissed");
  FinishWithoutReward(show);
}

void MediationAdSystem::OnRewardedAdReceivedRewardEvent(const std::string&, engine::AdRequest show) {
  AnswerRewarded(show, true);
}

void MediationAdSystem::OnRewardedAdRevenuePaidEvent(const std::string&, engine::AdRequest) {
  engine::log::info("Rewarded ad revenue paid");
}

}  // namespace game
