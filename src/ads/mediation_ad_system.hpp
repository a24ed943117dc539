#pragma once
// The game's wrapper over the advertisement SDK. It holds the SDK key and the two ad unit ids,
// listens to every event of both units, keeps one advert of each kind loaded (a failed load is
// retried after 2, 4, 8, 16, 32, then 64 seconds, each unit counting its own failures), and
// hands a result to whoever asked on the frame after the SDK reported it.
//
// Every request keeps its own callback until it is answered, and is answered only by the events
// of the show it started: while an advert is on screen the next one is already loading, and that
// load's failure is nobody's answer. So a rewarded request is answered once, with success when
// its advert paid its reward, and with failure when its advert failed to show or was closed
// before the reward; an interstitial request completes when its advert is closed or failed to
// show. Requesters are never called from inside an SDK event.
//
// Nothing reaches the SDK before Initialize (which waits for the player's privacy answer): a
// rewarded request is then refused at once and an interstitial request completes on the next
// frame with nothing shown, as it does while the SDK is still starting up.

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
  // A rewarded advert watched to its reward, raised just before the feature that asked is paid.
  static inline engine::Signal<MediationAdSystem> OnAdvertWatched;

  using RewardedCallback = std::function<void(bool success, std::string message)>;
  using InterstitialCallback = std::function<void()>;

  std::string sdkKey;
  std::string InterstitialAdUnitId;
  std::string RewardedAdUnitId;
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
  // A rewarded advert the player asked for is on its way or on screen (until it is closed or
  // has failed to show, even once its reward is paid).
  bool IsRewardedInProgress() const { return !rewardedRequests_.empty(); }

  // The SDK's events.
  void OnInterstitialLoadedEvent(const std::string& unit);
  void OnInterstitialFailedEvent(const std::string& unit, engine::AdErrorCode error);
  void InterstitialFailedToDisplayEvent(const std::string& unit, engine::AdRequest show, engine::AdErrorCode error);
  void OnAdDisplayedEvent(const std::string& unit, engine::AdRequest show);
  void OnInterstitialDismissedEvent(const std::string& unit, engine::AdRequest show);
  void OnInterstitialRevenuePaidEvent(const std::string& unit, engine::AdRequest show);
  void OnRewardedAdLoadedEvent(const std::string& unit);
  void OnRewardedAdFailedEvent(const std::string& unit, engine::AdErrorCode error);
  void OnRewardedAdFailedToDisplayEvent(const std::string& unit, engine::AdRequest show, engine::AdErrorCode error);
  void OnRewardedAdDisplayedEvent(const std::string& unit, engine::AdRequest show);
  void OnRewardedAdClickedEvent(const std::string& unit, engine::AdRequest show);
  void OnRewardedAdDismissedEvent(const std::string& unit, engine::AdRequest show);
  void OnRewardedAdReceivedRewardEvent(const std::string& unit, engine::AdRequest show);
  void OnRewardedAdRevenuePaidEvent(const std::string& unit, engine::AdRequest show);

  static void reflect(engine::Fields<MediationAdSystem>& f) {
    f.add("sdkKey", &MediationAdSystem::sdkKey)
        .add("InterstitialAdUnitId", &MediationAdSystem::InterstitialAdUnitId)
        .add("RewardedAdUnitId", &MediationAdSystem::RewardedAdUnitId);
  }

 protected:
  void update() override;

 private:
  // A rewarded advert shown for a requester: answered at most once, tracked until it is gone.
  struct RewardedRequest {
    engine::AdRequest show = 0;
    RewardedCallback callback;  // empty once answered
  };
  struct InterstitialRequest {
    engine::AdRequest show = 0;
    InterstitialCallback callback;
  };
  // A result waiting for the frame after the one its event came in.
  struct PendingAnswer {
    unsigned long long frame = 0;
    std::function<void()> deliver;
  };

  engine::AdMediationService* sdk() const;
  // The SDK may be asked to load and show.
  engine::AdMediationService* startedSdk() const;
  void AnswerNextFrame(std::function<void()> deliver);
  void AnswerRewarded(engine::AdRequest show, bool success);
  // The show ended with no reward (not displayed, or closed early): its requester hears no,
  // the request is done with, and the next advert is loaded.
  void FinishWithoutReward(engine::AdRequest show);
  void CompleteInterstitial(engine::AdRequest show);

  bool initializeRequested_ = false;
  std::vector<RewardedRequest> rewardedRequests_;
  std::vector<InterstitialRequest> interstitialRequests_;
  std::vector<PendingAnswer> answers_;
  std::vector<engine::Connection> interstitialHandlers_;
  std::vector<engine::Connection> rewardedHandlers_;
};

}  // namespace game
