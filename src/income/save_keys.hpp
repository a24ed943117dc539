#pragma once
// The save keys of the income loop.

#include <vector>

#include "platform/store/keys.hpp"

namespace game::save_keys {

// VIP status: an unlimited tap tank.
inline const engine::SaveKey<bool> HasVip{"hasVip", false};

inline std::vector<engine::KeyInfo> IncomeKeys() { return {HasVip.info()}; }

}  // namespace game::save_keys
