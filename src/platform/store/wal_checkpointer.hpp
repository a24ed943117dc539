#pragma once
// Copies a store's write-ahead log back into its file, syncing both to the disk, on a thread of
// its own, so that the frame that fills the log never waits for the disk. A frame's commit only
// appends to the log; SQLite's own copying-back (which would run inside that commit) is off.
// Internal to the store folder.

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace engine::store_detail {

class WalCheckpointer {
 public:
  // How long the log may grow (in pages of the file) before the frame asks for a copy-back.
  static constexpr int kLogPages = 1000;

  // `name` names the store in log lines. The thread starts at the first request.
  WalCheckpointer(std::filesystem::path file, std::string name);
  // Lets a copy-back under way finish, then stops.
  ~WalCheckpointer();
  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  // The store's commits and the copy-back take turns at the file. A commit that wrote while the
  // log is copied back would keep it from starting over (and on a slow disk it would never stop
  // growing), and the copy-back's own short write would meet the commit's lock. The frame asks
  // with no wait at all and keeps its writes queued for the next frame when it is not its turn;
  // the copy-back waits at most for one commit. Owns no lock when `wait` passed first.
  using Turn = std::unique_lock<std::mutex>;
  Turn take_turn(std::chrono::milliseconds wait);

  // Watches the store's connection (on the store's thread, holding the turn): once a commit
  // leaves the log at kLogPages or more, the background copy-back is asked for. Replaces
  // SQLite's automatic checkpoint on it. Writes to the file once (a write that changes nothing)
  // to start the log before play.
  void watch(sqlite3* store_connection);
  // Asks for a copy-back soon. Never waits for the disk.
  void request();
  // Copies back and syncs now, on the calling thread and `connection`, for pause and quit:
  // everything committed so far is then on the disk. Call holding the turn. False, logged,
  // when it could not be done.
  bool sync_now(sqlite3* connection);

 private:
  void run();
  void checkpoint_in_background();

  const std::filesystem::path file_;
  const std::string name_;

  std::mutex turn_;   // see take_turn()
  std::mutex mutex_;  // guards the three below
  std::condition_variable wake_;
  bool requested_ = false;
  bool stopping_ = false;
  std::thread thread_;
#ifdef __EMSCRIPTEN__
  long timeout_ = 0;  // in a browser page, where the copy-back is a timer on its event loop
#endif

  // The background thread's own; only it touches these.
  sqlite3* connection_ = nullptr;
  bool failing_ = false;  // a failure streak is logged once
};

}  // namespace engine::store_detail
