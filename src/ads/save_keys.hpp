#pragma once
// The keys of the ad service and the privacy gate. The privacy answer lives in the save; whether
// the player is under 16 and whether forced adverts are switched off live in the settings.

#include <string>
#include <vector>

#include "platform/store/keys.hpp"

namespace game::save_keys {

// Non-zero once the player owns no-ads (bought, or with VIP): no forced interstitials, ever.
inline const engine::SettingsKey<int> noAds{"noAds", 0};
// True until the player has answered the privacy panel.
inline const engine::SaveKey<bool> isWaitingForPrivacy{"isWaitingForPrivacy", true};
// The consent the player gave on the privacy panel.
inline const engine::SaveKey<bool> SetHasUserConsent{"SetHasUserConsent", false};
// "true" for a player under 16 (age-restricted adverts), "false" otherwise; absent until answered.
inline const engine::SettingsKey<std::string> is16Down{"is16Down", ""};

inline std::vector<engine::KeyInfo> AdKeys() {
  return {noAds.info(), isWaitingForPrivacy.info(), SetHasUserConsent.info(), is16Down.info()};
}

}  // namespace game::save_keys
