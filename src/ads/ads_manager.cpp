#include "ads/ads_manager.hpp"

#include "ads/save_keys.hpp"
#include "platform/services/log.hpp"

namespace game {

void AdsManager::start() {
  auto& settings = world().settings_store();
  auto& save = world().save_store();
  bypassForceAds = save_keys::noAds.get(settings) != 0;
  isWaitingForPrivacy = save_keys::isWaitingForPrivacy.get(save);
  SetHasUserConsent = save_keys::SetHasUserConsent.get(save);
  // Until the privacy panel is answered the SDK is not touched; the panel starts it.
  if (isWaitingForPrivacy) return;
  auto* sdk = world().services().find<engine::AdMediationService>();
  if (sdk) sdk->set_has_user_consent(SetHasUserConsent);
  if (!save_keys::is16Down.stored(settings)) return;
  if (sdk) sdk->set_age_restricted_user(save_keys::is16Down.get(settings) == "true");
  InitializeAds();
}

void AdsManager::update() {
  if (bypassForceAds || isWaitingForPrivacy) return;
  // The rewarded advert the player asked for comes first; the forced one waits until it is gone.
  if (const auto* wrapper = mediationAdSystem.get(); wrapper && wrapper->IsRewardedInProgress()) return;
  if (!isShowingAd && interstitialShowTimeHolder >= interstitialShowTimer) {
    ShowInterstitial([self = engine::Ref<AdsManager>(this)] {
      if (auto* manager = self.get()) manager->OnComplete();
    });
    return;
  }
  interstitialShowTimeHolder += world().time().delta_time;
}

void AdsManager::ShowRewarded(std::function<void(bool success, std::string message)> callback,
                              const std::string& rewardedName) {
  if (auto* wrapper = mediationAdSystem.get()) wrapper->ShowRewarded(std::move(callback), rewardedName);
}

void AdsManager::ShowInterstitial(std::function<void()> onComplete) {
  // Set before either path, because the bypass path calls onComplete inside this call and
  // OnComplete must find the flag already set to clear it.
  isShowingAd = true;
  if (bypassForceAds) {
    if (onComplete) onComplete();
    return;
  }
  if (auto* wrapper = mediationAdSystem.get()) wrapper->ShowInterstitial(std::move(onComplete));
}

bool AdsManager::IsRewardedReady() const {
  const auto* wrapper = mediationAdSystem.get();
  return wrapper && wrapper->IsRewardedAdReady();
}

void AdsManager::BypassForceAds() {
  bypassForceAds = true;
  save_keys::noAds.set(world().settings_store(), 1);
}

void AdsManager::InitializeAds() {
  const auto* sdk = world().services().find<engine::AdMediationService>();
  const bool restricted = sdk && sdk->is_age_restricted_user();
  engine::log::info(std::string("consent: ") + (restricted ? "True" : "False"));
  engine::log::info("InitializeAds");
  if (auto* wrapper = mediationAdSystem.get()) wrapper->Initialize(false);
}

void AdsManager::OnPrivacyAnswered(bool consent) {
  isWaitingForPrivacy = false;
  SetHasUserConsent = consent;
  interstitialShowTimeHolder = 0;
  InitializeAds();
}

void AdsManager::OnComplete() {
  isShowingAd = false;
  interstitialShowTimeHolder = 0;
}

}  // namespace game
