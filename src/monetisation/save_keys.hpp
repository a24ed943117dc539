#pragma once
// The keys of the shop: the start-up offer counter, and one flag per store transaction that
// the game has credited, so that a transaction the store delivers again (after a restart, or
// twice in one run) is never credited twice.

#include <string>
#include <vector>

#include "platform/store/keys.hpp"

namespace game::save_keys {

// How many starts after the tutorial have offered VIP or no-ads; odd offers no-ads, even VIP.
// Stored under its first name, "VIP", which saves in the field carry.
// A million starts is beyond any player; the count stops there instead of overflowing.
inline const engine::SaveKey<int> StartupOffersShown{"VIP", 0, {0, 1'000'000}};
// True once the transaction's product has been credited to the player.
inline const engine::SaveKeyFamily<bool, std::string> CreditedPurchase{
    "CreditedPurchase <transaction>", false, [](std::string transaction) { return "CreditedPurchase " + transaction; }};

inline std::vector<engine::KeyInfo> MonetisationKeys() { return {StartupOffersShown.info(), CreditedPurchase.info()}; }

}  // namespace game::save_keys
