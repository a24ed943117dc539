#pragma once
// The bridge to the platform's leaderboard. A few seconds after the map starts it signs the
// player in and reports the current dollar amount as the player's score; the leaderboard
// button reports it again and opens the board, signed in or not.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/content/fields.hpp"
#include "platform/engine/component.hpp"
#include "platform/widgets/button.hpp"

namespace game {

// The score a dollar amount reports: the nearest whole number, halves to the even neighbour,
// held to the range of a 64-bit score. An amount that is not a number (or infinite) has no
// score.
std::optional<std::int64_t> ScoreOfDollars(float dollars);

class Leaderboard : public engine::Component {
 public:
  // Seconds of game time from the start to the sign-in.
  static constexpr float kLogInDelay = 5;

  std::string leaderboard;  // the board's identifier on the platform
  engine::Ref<engine::Button> leaderboardButton;

  void LogIn();
  void OnShowLeaderBoard();
  void OnAddScoreToLeaderBorad();

  static void reflect(engine::Fields<Leaderboard>& f) {
    f.add("leaderboard", &Leaderboard::leaderboard)
        .add("leaderboardButton", &Leaderboard::leaderboardButton)
        .optional();
  }

 protected:
  void start() override;
};

}  // namespace game
