#include "platform/store/wal_checkpointer.hpp"

#include <sqlite3.h>

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten/eventloop.h>
#endif

#include "platform/services/log.hpp"

namespace engine::store_detail {
namespace {

// After a copy-back the thread rests this long before the next one: a log that another
// program keeps from being copied back would otherwise be synced over and over.
constexpr auto kRestBetweenCopies = std::chrono::milliseconds(250);

std::string sqlite_name(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

// Starts the log over after a complete copy-back, with a write that changes nothing: the layout
// version, set to what it is. Another write that got in first leaves it to a later copy-back.
void restart_log(sqlite3* connection) {
  if (sqlite3_exec(connection, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return;
  sqlite3_stmt* read = nullptr;
  int version = -1;
  if (sqlite3_prepare_v2(connection, "PRAGMA user_version", -1, &read, nullptr) == SQLITE_OK &&
      sqlite3_step(read) == SQLITE_ROW) {
    version = sqlite3_column_int(read, 0);
  }
  sqlite3_finalize(read);
  if (version >= 0) {
    const std::string rewrite = "PRAGMA user_version=" + std::to_string(version);
    if (sqlite3_exec(connection, rewrite.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_exec(connection, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
      return;
    }
  }
  sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace

WalCheckpointer::WalCheckpointer(std::filesystem::path file, std::string name)
    : file_(std::move(file)), name_(std::move(name)) {}

WalCheckpointer::~WalCheckpointer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
#ifdef __EMSCRIPTEN__
  if (timeout_) emscripten_clear_timeout(timeout_);
  sqlite3_close_v2(connection_);
#endif
}

WalCheckpointer::Turn WalCheckpointer::take_turn(std::chrono::milliseconds wait) {
  Turn turn(turn_, std::try_to_lock);
  // A frame's commit never waits: it need not read the clock either.
  if (turn.owns_lock() || wait <= std::chrono::milliseconds::zero()) return turn;
  // Only pause and quit wait, for the end of a copy-back: a look every millisecond is plenty.
  const auto until = std::chrono::steady_clock::now() + wait;
  while (!turn.owns_lock() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    static_cast<void>(turn.try_lock());
  }
  return turn;
}

void WalCheckpointer::watch(sqlite3* store_connection) {
  // A log that is new, or has been copied back completely, is started on the next write, which
  // syncs its header: let that be now, before play, rather than the first frame's.
  restart_log(store_connection);
  sqlite3_wal_hook(
      store_connection,
      [](void* self, sqlite3*, const char*, int pages) {
        if (pages >= kLogPages) static_cast<WalCheckpointer*>(self)->request();
        return SQLITE_OK;
      },
      this);
}

void WalCheckpointer::request() {
#ifdef __EMSCRIPTEN__
  // A page has no threads: the copy-back runs on the browser's event loop, between two frames,
  // and rests as the thread would before the next one.
  if (timeout_ || stopping_) return;
  timeout_ = emscripten_set_timeout(
      [](void* self) {
        auto* checkpointer = static_cast<WalCheckpointer*>(self);
        checkpointer->checkpoint_in_background();
        checkpointer->timeout_ =
            emscripten_set_timeout([](void* rested) { static_cast<WalCheckpointer*>(rested)->timeout_ = 0; },
                                   static_cast<double>(kRestBetweenCopies.count()), checkpointer);
      },
      0, this);
  return;
#endif
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    requested_ = true;
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  }
  wake_.notify_one();
}

void WalCheckpointer::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || requested_; });
    if (stopping_) break;
    requested_ = false;
    lock.unlock();
    checkpoint_in_background();
    lock.lock();
    wake_.wait_for(lock, kRestBetweenCopies, [this] { return stopping_; });
  }
  lock.unlock();
  sqlite3_close_v2(connection_);
}

void WalCheckpointer::checkpoint_in_background() {
  // The store's commit never waits for the turn, and holds it for one short write: no need to
  // give up here.
  std::lock_guard turn(turn_);
  int rc = SQLITE_OK;
  if (!connection_) {
    rc = sqlite3_open_v2(sqlite_name(file_).c_str(), &connection_, SQLITE_OPEN_READWRITE, nullptr);
    if (connection_) {
      sqlite3_extended_result_codes(connection_, 1);
      // The frame's connection owns the log: this one must not copy it back or remove it on
      // closing, which it would do if it happened to close last.
      sqlite3_db_config(connection_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
      // A connection learns that the file keeps a log only when it first reads it.
      if (rc == SQLITE_OK) {
        rc = sqlite3_exec(connection_, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
      }
    }
  }
  if (rc == SQLITE_OK) {
    // Passive: copies what the log holds and waits for no lock. Holding the turn, it is also
    // all the log will hold until it is done, so a complete copy lets the log start over.
    int in_log = 0;
    int copied = 0;
    rc = sqlite3_wal_checkpoint_v2(connection_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &in_log, &copied);
    // The log is reused from its start by the next write after a complete copy-back, and that
    // write syncs the log's new header. Made here, the sync is this thread's wait, not a frame's.
    if (rc == SQLITE_OK && in_log > 0 && copied == in_log) restart_log(connection_);
  }
  if (rc == SQLITE_OK) {
    if (failing_) log::info(name_ + ": the write-ahead log is copied back into the file again");
    failing_ = false;
    return;
  }
  // Another program copying back at the same time: its copy serves as well as ours.
  if ((rc & 0xff) == SQLITE_BUSY) return;
  // Nothing committed is lost: the frames stay in the log, which is read with the file. A fresh
  // connection next time, in case this one met the file while it refused writes.
  if (!failing_) {
    log::warning(name_ + ": cannot copy the write-ahead log back into the file: " +
                 (connection_ ? sqlite3_errmsg(connection_) : sqlite3_errstr(rc)) + " (SQLite code " +
                 std::to_string(rc) + "); tried again later");
  }
  failing_ = true;
  sqlite3_close_v2(connection_);
  connection_ = nullptr;
}

bool WalCheckpointer::sync_now(sqlite3* connection) {
  // The connection's own sync setting applies: with the frame's, the log is synced before it
  // is copied back and the file after.
  int in_log = 0;
  int copied = 0;
  const int rc = sqlite3_wal_checkpoint_v2(connection, nullptr, SQLITE_CHECKPOINT_PASSIVE, &in_log, &copied);
  if (rc == SQLITE_OK) {
    // Here too, so that the first frame after the pause does not sync the log's new header.
    if (in_log > 0 && copied == in_log) restart_log(connection);
    return true;
  }
  log::warning(name_ + ": cannot sync the last frames to the disk: " + sqlite3_errmsg(connection) + " (SQLite code " +
               std::to_string(rc) + "); they are kept unless the power fails");
  return false;
}

}  // namespace engine::store_detail
