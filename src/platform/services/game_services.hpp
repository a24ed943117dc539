#pragma once
// The platform's game services: the player signs in, and the game reports scores to a
// leaderboard and asks the platform to show that board. Answers (sign-in, a score report) come
// back through callbacks on the main thread, on a later frame, never from inside the call.
//
// LocalGameServices is our own. The player signs in to a local profile (named after the
// computer's user), scores go into a SQLite database of their own in the save folder
// (leaderboard.db), and the board is a dialog on the modal overlay: the player's reported
// scores with the date each was first reached, best first. Its failures (sign-in fails, score
// reports fail) can be switched on, from tests through set_options and from the command line
// through --game-services, whose parser also switches the local review service's failures.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/review.hpp"

namespace engine {

class World;

class GameServices {
 public:
  using Callback = std::function<void(bool success)>;
  virtual ~GameServices() = default;

  virtual void set_debug_log(bool enabled) = 0;
  // Makes these services the platform's social platform; the other calls need it.
  virtual void activate() = 0;
  virtual void authenticate(Callback callback) = 0;
  virtual bool is_authenticated() const = 0;
  virtual void report_score(std::int64_t score, const std::string& leaderboard, Callback callback) = 0;
  // Shows the board, whether or not the player is signed in (signed out, it says so).
  virtual void show_leaderboard(const std::string& leaderboard) = 0;
  // How the board writes a score, so that it reads as every other amount the game shows. A
  // board that is drawn by the platform's own service has its own format and ignores it.
  using ScoreFormat = std::function<std::string(std::int64_t score)>;
  virtual void set_score_format(ScoreFormat format) { (void)format; }
};

struct LocalGameServicesOptions {
  bool sign_in_fails = false;
  bool report_fails = false;
};

// Everything --game-services switches: the game services' failures and the review service's.
struct LocalServiceFailures {
  LocalGameServicesOptions games;
  LocalReviewOptions review;
};

// Reads a comma-separated list of switches over `base`:
//   sign-in-fails, report-fails, review-request-fails, review-launch-fails
// An empty text changes nothing. On a fault returns nothing and says why in *error.
std::optional<LocalServiceFailures> parse_local_service_failures(std::string_view text, LocalServiceFailures base,
                                                                 std::string* error);

struct LeaderboardScore {
  std::int64_t score = 0;
  std::int64_t reached_at = 0;  // seconds since 1970 (UTC) when the score was first reported
};

class LocalGameServices final : public GameServices, public std::enable_shared_from_this<LocalGameServices> {
 public:
  // The database is opened on first use; one that cannot be opened makes every report fail
  // (logged) and the board say it is unavailable, but never stops the game.
  LocalGameServices(World& world, std::filesystem::path database, LocalGameServicesOptions options = {});
  ~LocalGameServices() override;

  void set_debug_log(bool enabled) override { debug_log_ = enabled; }
  void activate() override;
  void authenticate(Callback callback) override;
  bool is_authenticated() const override { return authenticated_; }
  void report_score(std::int64_t score, const std::string& leaderboard, Callback callback) override;
  void show_leaderboard(const std::string& leaderboard) override;
  // Until one is set, a score is written in full with its thousands grouped ("1,234,567").
  void set_score_format(ScoreFormat format) override { score_format_ = std::move(format); }

  void set_options(LocalGameServicesOptions options) { options_ = options; }
  const LocalGameServicesOptions& options() const { return options_; }
  // The local profile's name.
  const std::string& player() const { return player_; }
  bool activated() const { return activated_; }
  int sign_in_attempts() const { return sign_in_attempts_; }
  int reports() const { return reports_; }
  int boards_shown() const { return boards_shown_; }
  // The board's scores, best first (of equal scores, the one reached first), at most `limit`.
  std::vector<LeaderboardScore> scores(const std::string& leaderboard, int limit = 10);
  // The dialog's lines for a board, as they are shown.
  std::string board_text(const std::string& leaderboard);

 private:
  class Database;
  void later(std::function<void()> answer);
  Database* database();

  World& world_;
  std::filesystem::path database_file_;
  LocalGameServicesOptions options_;
  std::string player_;
  bool debug_log_ = false;
  bool activated_ = false;
  bool authenticated_ = false;
  bool pump_added_ = false;
  int sign_in_attempts_ = 0;
  int reports_ = 0;
  int boards_shown_ = 0;
  std::unique_ptr<Database> database_;
  bool database_failed_ = false;
  std::vector<std::function<void()>> waiting_;
  ScoreFormat score_format_;
};

}  // namespace engine
