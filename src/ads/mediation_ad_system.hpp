#pragma once
// The game's wrapper over the advertisement SDK. It holds the SDK key and the two ad unit ids,
// listens to every event of both units, keeps one advert of each kind loaded (a failed load is
// retried after 2, 4, 8, 16, 32, then 64 seconds, each unit counting its own failures), and
// hands a result to whoever asked on the frame after the SDK reported it.
//
// A requester's callback is owned here from the request until it is delivered; a new request
// replaces it without calling it. Results are flags that the per-frame step delivers, so a
// requester is never called from inside an SDK event. A request clears any result still waiting
// from before it: an old failure must not answer an advert the player is about to watch.

#include <functional>
#include <string>
#include <vector>

#include "platform/content/fields.hpp"
#include "platform/engine/component.hpp"
#include "platform/engine/signal.hpp"
#include "platform/services/ads.hpp"

namespace game {

class MediationAdSystem : public engine::Component {
 public:
  using RewardedCallback = std::function<void(bool success, std::string message)>;
  using InterstitialCallback = std::function<void()>;

  RewardedCallback onRewardedCompleted;
  InterstitialCallback onInterstitialCompleted;
  std::string sdkKey;
  std::string InterstitialAdUnitId;
  std::string RewardedAdUnitId;
  bool callInterstitialCallback = false;
  bool callRewardedCallback = false;
  bool rewardedSucess = false;
  int interstitialRetryAttempt = 0;
  int rewardedRetryAttempt = 0;

  // Seconds before a unit's load is retried after its attempt-th failure in a row.
  static float RetryDelay(int attempt);

  // Starts the SDK (the flag changes nothing) and, on a later frame, loads both units.
  void Initialize(bool testMode);
  void LoadAds();
  void LoadInterstitial();
  void LoadRewardedAd();

  void ShowInterstitial(InterstitialCallback callback);
  // Without a rewarded advert ready, callback(false, "") is called before this returns.
  void ShowRewarded(RewardedCallback callback, const std::string& rewardedName);
  bool IsRewardedAdReady() const;
  bool IsInterstitialReady() const;

  // The SDK's events.
  void OnInterstitialLoadedEvent(const std::string& unit);
  void OnInterstitialFailedEvent(const std::string& unit, engine::AdErrorCode error);
  void InterstitialFailedToDisplayEvent(const std::string& unit, engine::AdErrorCode error);
  void OnAdDisplayedEvent(const std::string& unit);
  void OnInterstitialDismissedEvent(const std::string& unit);
  void OnInterstitialRevenuePaidEvent(const std::string& unit);
  void OnRewardedAdLoadedEvent(const std::string& unit);
  void OnRewardedAdFailedEvent(const std::string& unit, engine::AdErrorCode error);
  void OnRewardedAdFailedToDisplayEvent(const std::string& unit, engine::AdErrorCode error);
  void OnRewardedAdDisplayedEvent(const std::string& unit);
  void OnRewardedAdClickedEvent(const std::string& unit);
  void OnRewardedAdDismissedEvent(const std::string& unit);
  void OnRewardedAdReceivedRewardEvent(const std::string& unit);
  void OnRewardedAdRevenuePaidEvent(const std::string& unit);

  static void reflect(engine::Fields<MediationAdSystem>& f) {
    f.add("sdkKey", &MediationAdSystem::sdkKey)
        .add("InterstitialAdUnitId", &MediationAdSystem::InterstitialAdUnitId)
        .add("RewardedAdUnitId", &MediationAdSystem::RewardedAdUnitId);
  }

 protected:
  void update() override;

 private:
  engine::AdMediationService* sdk() const;
  std::vector<engine::Connection> interstitialHandlers_;
  std::vector<engine::Connection> rewardedHandlers_;
};

}  // namespace game
