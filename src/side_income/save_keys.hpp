#pragma once
// The keys of the piggy bank: whether it has been bought, the gold in it and all the gold that
// ever dropped in.

#include <vector>

#include "platform/store/keys.hpp"

namespace game::save_keys {

// True once the player has bought the bank; from then on it can be emptied into gold.
inline const engine::SaveKey<bool> PiggyBankUnlocked{"PiggyBankUnlocked", false};
// The gold in the bank. It grows whether or not the bank is unlocked, without a limit.
inline const engine::SaveKey<float> PiggyBankAmount{"PiggyBankAmount", 0.0f};
// Every piece of gold that ever dropped in; emptying the bank leaves it as it is.
inline const engine::SaveKey<float> PiggyBankAllEarnedAmount{"PiggyBankAllEarnedAmount", 0.0f};

inline std::vector<engine::KeyInfo> SideIncomeKeys() {
  return {PiggyBankUnlocked.info(), PiggyBankAmount.info(), PiggyBankAllEarnedAmount.info()};
}

}  // namespace game::save_keys
