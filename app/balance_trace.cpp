#include "balance_trace.hpp"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "core/currency_manager.hpp"
#include "core/game_manager.hpp"
#include "platform/engine/world.hpp"
#include "side_income/piggy_bank.hpp"
#include "upgrades/map_manager.hpp"
#include "upgrades/upgrade_data.hpp"
#include "upgrades/upgrade_manager.hpp"

namespace app {
namespace {

game::CurrencyManager* currencies() {
  auto* registry = game::GameManager::Existing();
  return registry ? registry->currencyManager.get() : nullptr;
}

float balance(game::CurrencyManager& manager, game::CurrencyType type) {
  const game::Currency* currency = manager.GetCurrency(type);
  return currency ? currency->amount : 0.0f;
}

bool loaded(game::CurrencyManager& manager) {
  for (auto type : {game::CurrencyType::Dollar, game::CurrencyType::Gold}) {
    const game::Currency* currency = manager.GetCurrency(type);
    if (!currency || !currency->isLoaded) return false;
  }
  return true;
}

}  // namespace

BalanceTrace::BalanceTrace(const std::filesystem::path& file, double every_seconds)
    : file_(file), out_(file), every_(every_seconds) {
  if (!out_) throw std::runtime_error(file.string() + ": cannot be written");
  out_ << "seconds,map,like,dollar,subscriber,gold,cheapest_level,levels_done,next_map_price,"
          "dollars_earned,dollars_spent,gold_earned,gold_spent,piggy_bank,gold_from_piggy_bank\n";
  out_.precision(9);
}

bool BalanceTrace::finish(std::string& why) {
  out_.flush();
  if (out_) return true;
  why = "cannot write the trace " + file_.string() + ": the disk is full or the file refuses writes";
  return false;
}

void BalanceTrace::after_frame(double clock) {
  // Each map scene has a currency manager of its own, which shows the authored balances until
  // it has loaded the stored ones: the totals follow a manager from its load on, and a new
  // one takes up where the last left off.
  auto* manager = currencies();
  if (manager && loaded(*manager)) {
    const float dollars = balance(*manager, game::CurrencyType::Dollar);
    const float gold = balance(*manager, game::CurrencyType::Gold);
    if (manager != followed_) {
      followed_ = manager;
      seen_balances_ = false;
    }
    if (seen_balances_) {
      dollars_earned_ += std::max(0.0f, dollars - dollars_);
      dollars_spent_ += std::max(0.0f, dollars_ - dollars);
      gold_earned_ += std::max(0.0f, gold - gold_);
      gold_spent_ += std::max(0.0f, gold_ - gold);
    }
    // The bank only ever shrinks when it is emptied into the gold.
    if (const auto* bank = game::PiggyBank::Existing()) {
      const float content = bank->Amount();
      if (seen_balances_) gold_from_piggy_bank_ += std::max(0.0f, piggy_bank_ - content);
      piggy_bank_ = content;
    }
    dollars_ = dollars;
    gold_ = gold;
    seen_balances_ = true;
  } else {
    seen_balances_ = false;
  }
  if (clock + 1e-9 < next_sample_) return;
  next_sample_ += every_;
  write_sample(clock);
}

void BalanceTrace::write_sample(double clock) {
  auto* registry = game::GameManager::Existing();
  auto* manager = currencies();
  auto* maps = game::MapManager::Existing();
  const game::UpgradeData* catalogue = registry ? registry->upgradeData.get() : nullptr;
  if (!manager || !loaded(*manager) || !maps || !catalogue || !registry->upgradeManager) return;  // loading a scene

  const game::MapData& map_data = maps->Data();
  // The scene that plays, not the stored map number: an unlock stores the next one a moment
  // before its scene loads.
  const int map_number = engine::World::current().active_scene().build_index;
  const int cap = maps->maxLevel();
  // The cheapest level a buy button could sell now; -1 when every item stands at the cap.
  float cheapest = std::numeric_limits<float>::infinity();
  for (const auto& entry : game::kUpgradeTypeTable)
    for (const auto& item : (catalogue->*entry.container).ItemUpgradeList)
      if (item.currentLevelDisplay() < cap) cheapest = std::min(cheapest, item.UpgradePrice());
  const bool done = registry->upgradeManager->CanUnlockNextMap();
  const auto next = static_cast<std::size_t>(map_number);
  const float next_price = next < map_data.maps.size() ? map_data.maps[next].priceToUnlock : -1.0f;

  using T = game::CurrencyType;
  out_ << clock << ',' << map_number << ',' << balance(*manager, T::Like) << ',' << balance(*manager, T::Dollar) << ','
       << balance(*manager, T::Subscriber) << ',' << balance(*manager, T::Gold) << ','
       << (cheapest == std::numeric_limits<float>::infinity() ? -1.0f : cheapest) << ',' << (done ? 1 : 0) << ','
       << next_price << ',' << dollars_earned_ << ',' << dollars_spent_ << ',' << gold_earned_ << ',' << gold_spent_
       << ',' << piggy_bank_ << ',' << gold_from_piggy_bank_ << '\n';
}

}  // namespace app
