#pragma once
// The game's one way to adverts. Features that pay for watching one call ShowRewarded and grant
// their reward when the callback reports success. The manager also forces an interstitial on
// the player after every interstitialShowTimer seconds of play, unless no-ads is owned, and at
// start initialises the advertisement SDK once the player has answered the privacy panel.
//
// Until that answer the SDK is not touched at all and the forced timer does not count: it starts
// when the answer is stored (at start, for a player who answered in an earlier run), so the
// first forced interstitial comes interstitialShowTimer seconds after it, however long the
// first-run screens took. While a rewarded advert the player asked for is on its way or on
// screen, the forced timer waits, so the player gets the advert they asked for.

#include <functional>
#include <string>

#include "ads/mediation_ad_system.hpp"
#include "core/generic_singleton.hpp"

namespace game {

class AdsManager : public GenericSingleton<AdsManager> {
 public:
  float interstitialShowTimer = 120;
  // Game time since the privacy answer or the last forced interstitial completed; it keeps
  // counting while one is pending and restarts only when it completes.
  float interstitialShowTimeHolder = 0;
  engine::Ref<MediationAdSystem> mediationAdSystem;
  bool bypassForceAds = false;
  bool isWaitingForPrivacy = true;  // as stored at start, until the answer
  bool SetHasUserConsent = false;   // as stored at start
  bool isShowingAd = false;         // a forced interstitial was requested and has not completed

  // callback(success, message): success only once the advert has paid its reward; callers read
  // only the flag. Without a wrapper nothing happens and the callback is never called.
  void ShowRewarded(std::function<void(bool success, std::string message)> callback, const std::string& rewardedName);
  void ShowInterstitial(std::function<void()> onComplete);
  bool IsRewardedReady() const;
  // No forced interstitials from now on, also in later runs.
  void BypassForceAds();
  void InitializeAds();
  // The player answered the privacy panel (its answer is stored): the SDK starts, and so does the
  // forced timer.
  void OnPrivacyAnswered(bool consent);
  // A forced interstitial completed.
  void OnComplete();

  static void reflect(engine::Fields<AdsManager>& f) {
    reflect_singleton(f);
    f.add("interstitialShowTimer", &AdsManager::interstitialShowTimer)
        .non_negative()
        .optional()
        .add("mediationAdSystem", &AdsManager::mediationAdSystem)
        .optional();
  }

 protected:
  void start() override;
  void update() override;
};

}  // namespace game
