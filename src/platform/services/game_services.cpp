#include "platform/services/switch_list.hpp"
#include "platform/services/game_services.hpp"

#include <sqlite3.h>

#include <cstdlib>
#include <ctime>
#include <stdexcept>

#include "platform/engine/world.hpp"
#include "platform/services/localizer.hpp"
#include "platform/services/log.hpp"
#include "platform/store/wal_checkpointer.hpp"
#include "platform/widgets/modal_overlay.hpp"

namespace engine {
namespace {

// The board shows this many of the best scores.
constexpr int kShownScores = 5;

std::string text(World& world, const std::string& term, const char* english) {
  // A missing localizer or an unknown term falls back to the English text.
  auto* localizer = world.services().find<Localizer>();
  return localizer && localizer->has_term(term) ? localizer->get(term) : std::string(english);
}

std::string local_profile_name() {
  // The first variable that is set and not empty gives the name; with neither, the player is
  // called "Player".
  for (const char* variable : {"USER", "LOGNAME"})
    if (const char* name = std::getenv(variable); name && *name) return name;
  return "Player";
}

// 1234567 → "1,234,567": a score is a whole number, shown in full.
std::string grouped(std::int64_t value) {
  const bool negative = value < 0;
  std::string digits = std::to_string(value);
  // The sign is taken off the text, not the number, so the lowest 64-bit value, which has no
  // positive counterpart, works too. It also keeps the sign out of the digit count: -1234 gives
  // "-1,234".
  if (negative) digits.erase(0, 1);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits still to come are a multiple of three: in 1234567 before
    // index 1 (six left) and index 4 (three left). The test for i > 0 keeps "123" from starting
    // with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return negative ? "-" + out : out;
}

std::string local_date(std::int64_t seconds) {
  const std::time_t when = static_cast<std::time_t>(seconds);
  std::tm parts{};
  // The stored time is in seconds since the epoch; it becomes local time only for display.
  localtime_r(&when, &parts);
  char line[32];
  std::strftime(line, sizeof line, "%Y-%m-%d %H:%M", &parts);
  return line;
}

// Switches can turn failures on but not off. `out` is changed word by word, so after a fault it
// already holds the switches before the bad one.
bool read_switches(std::string_view text, LocalServiceFailures& out, std::string* error) {
  while (const auto next = next_switch(text)) {
    const std::string_view word = *next;
    if (word == "sign-in-fails") {
      out.games.sign_in_fails = true;
    } else if (word == "report-fails") {
      out.games.report_fails = true;
    } else if (word == "review-request-fails") {
      out.review.request_fails = true;
    } else if (word == "review-launch-fails") {
      out.review.launch_fails = true;
    } else {
      if (error)
        *error = "unknown game services switch \"" + std::string(word) +
                 "\" (sign-in-fails, report-fails, review-request-fails, review-launch-fails)";
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<LocalServiceFailures> parse_local_service_failures(std::string_view text, LocalServiceFailures base,
                                                                 std::string* error) {
  // `base` is this function's own copy, so a half-applied list is dropped and the caller sees all
  // of the switches or none.
  if (!read_switches(text, base, error)) return std::nullopt;
  return base;
}

// The leaderboard file: one row per board and score, with the time the score was first
// reported. Reporting the same score again keeps the first date, so opening the board over and
// over does not fill it with copies. A report is one append to the write-ahead log, which
// survives the game being killed; the log is synced and copied back on a thread of its own, so
// a report never waits for the disk.
class LocalGameServices::Database {
 public:
  explicit Database(const std::filesystem::path& file) : where_(file.string()) {
    if (sqlite3_open_v2(where_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
      const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      db_ = nullptr;
      throw std::runtime_error(why);
    }
    sqlite3_busy_timeout(db_, 200);
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=NORMAL");
    exec(
        "CREATE TABLE IF NOT EXISTS scores (board TEXT NOT NULL, score INTEGER NOT NULL, reached_at INTEGER NOT NULL, "
        "PRIMARY KEY (board, score))");
    checkpointer_ = std::make_unique<store_detail::WalCheckpointer>(file, "game services: the leaderboard " + where_);
    checkpointer_->watch(db_);
  }
  ~Database() {
    checkpointer_.reset();
    sqlite3_close(db_);
  }
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  void add(const std::string& board, std::int64_t score, std::int64_t when) {
    // Takes turns with the log's copy-back, whose short write would meet this one's lock.
    const auto turn = checkpointer_->take_turn(std::chrono::milliseconds(200));
    Statement insert(*this, "INSERT OR IGNORE INTO scores (board, score, reached_at) VALUES (?, ?, ?)");
    sqlite3_bind_text(insert.get(), 1, board.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(insert.get(), 2, score);
    sqlite3_bind_int64(insert.get(), 3, when);
    if (sqlite3_step(insert.get()) != SQLITE_DONE) fail("cannot record a score");
  }

  std::vector<LeaderboardScore> best(const std::string& board, int limit) {
    Statement query(*this,
                    "SELECT score, reached_at FROM scores WHERE board = ? ORDER BY score DESC, reached_at LIMIT ?");
    sqlite3_bind_text(query.get(), 1, board.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(query.get(), 2, limit);
    std::vector<LeaderboardScore> out;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(query.get())) == SQLITE_ROW)
      out.push_back({sqlite3_column_int64(query.get(), 0), sqlite3_column_int64(query.get(), 1)});
    // The loop ends on anything that is not a row. Only SQLITE_DONE means the list is complete;
    // otherwise the rows read so far are thrown away with the exception.
    if (rc != SQLITE_DONE) fail("cannot read the scores");
    return out;
  }

 private:
  // Ties a prepared statement to a scope, so it is finalised when a step throws as well.
  // sqlite3_close() refuses to close a connection that still has open statements.
  class Statement {
   public:
    Statement(Database& db, const char* sql) {
      if (sqlite3_prepare_v2(db.db_, sql, -1, &stmt_, nullptr) != SQLITE_OK) db.fail("cannot prepare a query");
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }

   private:
    sqlite3_stmt* stmt_ = nullptr;
  };

  void exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
      // Copied before the free below, as SQLite allocated the message and its own sqlite3_free()
      // must release it.
      const std::string why = message ? message : sqlite3_errmsg(db_);
      sqlite3_free(message);
      throw std::runtime_error(why);
    }
  }
  // sqlite3_errmsg() describes the latest call on the connection, so this has to be called
  // straight after the one that failed.
  [[noreturn]] void fail(const char* what) { throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db_)); }

  std::string where_;
  sqlite3* db_ = nullptr;
  std::unique_ptr<store_detail::WalCheckpointer> checkpointer_;
};

LocalGameServices::LocalGameServices(World& world, std::filesystem::path database, LocalGameServicesOptions options)
    : world_(world), database_file_(std::move(database)), options_(options), player_(local_profile_name()) {
  // Opened with the services, before play: opening starts the write-ahead log, which syncs.
  static_cast<void>(LocalGameServices::database());
}

// Defined after Database, so that the owning pointer deletes a complete type.
LocalGameServices::~LocalGameServices() = default;

void LocalGameServices::activate() {
  if (activated_) return;
  activated_ = true;
  log::info("game services: the local game services are active (profile \"" + player_ + "\")");
}

void LocalGameServices::authenticate(Callback callback) {
  ++sign_in_attempts_;
  // Signing in before activate() fails, but still counts as an attempt and still answers the
  // callback.
  const bool success = activated_ && !options_.sign_in_fails;
  if (debug_log_)
    log::info(success ? "game services: \"" + player_ + "\" signed in" : std::string("game services: sign-in failed"));
  // A failure after an earlier success does not sign the player out. The change holds at once, so
  // a score reported right after this call, before the callback has run, is accepted.
  authenticated_ = authenticated_ || success;
  later([callback = std::move(callback), success] {
    if (callback) callback(success);
  });
}

void LocalGameServices::report_score(std::int64_t score, const std::string& leaderboard, Callback callback) {
  ++reports_;
  // Starts as the result of the sign-in and switch tests; a database that cannot be opened or
  // written turns it to false below.
  bool success = authenticated_ && !options_.report_fails;
  if (success) {
    if (Database* db = database()) {
      try {
        db->add(leaderboard, score, static_cast<std::int64_t>(std::time(nullptr)));
      } catch (const std::exception& e) {
        log::warning("game services: the leaderboard " + database_file_.string() + ": " + e.what());
        success = false;
      }
    } else {
      success = false;
    }
  }
  if (debug_log_)
    log::info("game services: score " + std::to_string(score) + " for " + leaderboard +
              (success ? " recorded" : " not recorded"));
  later([callback = std::move(callback), success] {
    if (callback) callback(success);
  });
}

// Needs no sign-in. The caller cannot tell a board without scores from one that could not be read,
// as both give an empty list.
std::vector<LeaderboardScore> LocalGameServices::scores(const std::string& leaderboard, int limit) {
  Database* db = database();
  if (!db) return {};
  try {
    return db->best(leaderboard, limit);
  } catch (const std::exception& e) {
    log::warning("game services: the leaderboard " + database_file_.string() + ": " + e.what());
    return {};
  }
}

std::string LocalGameServices::board_text(const std::string& leaderboard) {
  std::string lines;
  if (!authenticated_)
    lines = text(world_, "leaderboard.signed_out", "Not signed in: new scores are not recorded.") + "\n";
  if (!database()) return lines + text(world_, "leaderboard.unavailable", "The leaderboard is not available.");
  const auto best = scores(leaderboard, kShownScores);
  if (best.empty()) return lines + text(world_, "leaderboard.empty", "No scores yet.");
  for (std::size_t i = 0; i < best.size(); ++i) {
    if (i > 0) lines += '\n';
    const std::string score = score_format_ ? score_format_(best[i].score) : grouped(best[i].score);
    lines += std::to_string(i + 1) + ".  " + score + "    " + local_date(best[i].reached_at);
  }
  return lines;
}

void LocalGameServices::show_leaderboard(const std::string& leaderboard) {
  ++boards_shown_;
  ModalSpec spec;
  spec.title = text(world_, "leaderboard.title", "Leaderboard");
  spec.body = board_text(leaderboard);
  ModalOverlay::show(world_, std::move(spec));
}

LocalGameServices::Database* LocalGameServices::database() {
  // A failed open is remembered, so it is tried and logged once per object and later calls get
  // null straight away.
  if (!database_ && !database_failed_) {
    try {
      database_ = std::make_unique<Database>(database_file_);
    } catch (const std::exception& e) {
      database_failed_ = true;
      log::warning("game services: cannot open the leaderboard " + database_file_.string() + ": " + e.what());
    }
  }
  return database_.get();
}

void LocalGameServices::later(std::function<void()> answer) {
  waiting_.push_back(std::move(answer));
  // The pump is registered with the first answer and then stays, so a second registration is never
  // made.
  if (pump_added_) return;
  pump_added_ = true;
  // Held weakly, so the world's pump does not keep the services alive. This needs a shared_ptr to
  // own the object already.
  std::weak_ptr<LocalGameServices> weak = weak_from_this();
  world_.add_service_pump(weak, [weak] {
    // The lock holds the object until the pass ends, even if a callback releases its last other
    // owner.
    auto self = weak.lock();
    if (!self) return;
    // Answers given now may lead to more calls: those are answered on the next frame.
    auto due = std::move(self->waiting_);
    // Moving from a vector leaves its content unspecified, so it is cleared before callbacks can
    // queue new answers.
    self->waiting_.clear();
    for (auto& answer : due) answer();
  });
}

}  // namespace engine
