#pragma once
// The save keys of the game's core: the map the boot loads, the balances and the small record.

#include <limits>
#include <string>
#include <vector>

#include "core/currency_type.hpp"
#include "platform/store/keys.hpp"

namespace game::save_keys {

// The build index of the last unlocked map scene; the map number the caps and looks use.
inline const engine::SaveKey<int> LastUnlockedScene{"LastUnlockedScene", 1};
// A currency's balance, e.g. "DollarKey". A balance never stored reads as the authored start.
// Never below nothing: a save file bringing a debt is refused.
inline const engine::SaveKeyFamily<float, CurrencyType> CurrencyBalance{
    "<currency>Key", 0.0f, [](CurrencyType type) { return std::string(CurrencyName(type)) + "Key"; },
    engine::KeyRange{0, std::numeric_limits<float>::max()}};
// Dollars, likes and the host's gender as one record.
inline const engine::SaveRecordKey SaveRecord{"SaveKey"};

inline std::vector<engine::KeyInfo> CoreKeys() {
  return {LastUnlockedScene.info(), CurrencyBalance.info(), SaveRecord.info()};
}

}  // namespace game::save_keys
