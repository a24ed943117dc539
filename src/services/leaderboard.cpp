#include "services/leaderboard.hpp"

#include <cmath>
#include <limits>

#include "core/game_manager.hpp"
#include "core/number_format.hpp"
#include "core/number_wrapper.hpp"
#include "platform/engine/world.hpp"
#include "platform/services/game_services.hpp"
#include "platform/services/log.hpp"

namespace game {

std::optional<std::int64_t> ScoreOfDollars(float dollars) {
  if (!std::isfinite(dollars)) return std::nullopt;
  // 2^63 is the first double past the largest score; every float that large or larger (or as
  // far below zero) is held at the end of the range rather than converted, which would be
  // undefined.
  constexpr double kLimit = 9223372036854775808.0;
  const double value = dollars;
  if (value >= kLimit) return std::numeric_limits<std::int64_t>::max();
  if (value <= -kLimit) return std::numeric_limits<std::int64_t>::min();
  // From 2^52 on, a float is a whole number already.
  if (std::fabs(value) >= 4503599627370496.0) return static_cast<std::int64_t>(value);
  return round_half_even_to_integer(value);
}

void Leaderboard::start() {
  GameManager::Instance().leaderboard = this;
  if (auto* services = world().services().find<engine::GameServices>()) {
    services->set_debug_log(true);
    services->activate();
    // Scores are dollars: the board writes them as the HUD does, in the player's notation.
    services->set_score_format(
        [](std::int64_t score) { return "$" + NumberWrapperExtension::ToHumanFriendly(static_cast<float>(score)); });
  }
  if (leaderboardButton) leaderboardButton->onClick.add([this] { OnShowLeaderBoard(); });
  invoke("LogIn", kLogInDelay, [this] { LogIn(); });
}

void Leaderboard::LogIn() {
  auto* services = world().services().find<engine::GameServices>();
  if (!services) return;
  // The answer may come after this map is gone: it reaches the board only while it lives.
  services->authenticate([self = engine::Ref<Leaderboard>(this)](bool success) {
    if (!success) {
      engine::log::info("Login failed");
      return;
    }
    if (auto* board = self.get()) board->OnAddScoreToLeaderBorad();
    engine::log::info("Login Sucess");
  });
}

void Leaderboard::OnAddScoreToLeaderBorad() {
  auto* services = world().services().find<engine::GameServices>();
  if (!services || !services->is_authenticated()) return;
  auto* currencies = GameManager::Instance().currencyManager.get();
  if (!currencies) return;
  const float dollars = currencies->GetCurrency(CurrencyType::Dollar)->Amount();
  const auto score = ScoreOfDollars(dollars);
  if (!score) {
    engine::log::warning("leaderboard: the dollar amount " + std::to_string(dollars) +
                         " is not a score; none reported");
    return;
  }
  services->report_score(*score, leaderboard, [](bool success) {
    engine::log::info(success ? "Update Score Success" : "Update Score Fail");
  });
}

void Leaderboard::OnShowLeaderBoard() {
  OnAddScoreToLeaderBorad();
  if (auto* services = world().services().find<engine::GameServices>()) services->show_leaderboard(leaderboard);
}

}  // namespace game
