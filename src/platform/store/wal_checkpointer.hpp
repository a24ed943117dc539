#pragma once
// Copies a store's write-ahead log back into its file, syncing both to the disk, on a thread of
// its own, so that the frame that fills the log never waits for the disk. A frame's commit only
// appends to the log; SQLite's own copying-back (which would run inside that commit) is off.
// Internal to the store folder.

#include <atomic>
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

  // Watches the frame's connection: once a commit leaves the log at kLogPages or more, the
  // background copy-back is asked for. Replaces SQLite's automatic checkpoint on it. Writes to
  // the file once (a write that changes nothing), to start the log before play.
  void watch(sqlite3* frame_connection);
  // Asks for a copy-back soon. Never waits for the disk.
  void request();
  // Copies back and syncs now, on the calling thread and `connection`, for pause and quit:
  // everything committed so far is then on the disk. Waits up to `wait` for a background copy-back
  // under way. False, logged, when it could not be done.
  bool sync_now(sqlite3* connection, std::chrono::milliseconds wait);
  // True while the background thread copies back. A frame's commit keeps its writes queued
  // for the next frame meanwhile: a log written to while it is copied back cannot be reused from
  // its start, and on a slow disk it would never stop growing.
  bool copying() const { return copying_now_; }

 private:
  void run();
  void checkpoint_in_background();

  std::filesystem::path file_;
  std::string name_;

  // Held by whichever thread is copying back: two copy-backs at once would only turn one away.
  std::timed_mutex copying_;
  std::atomic<bool> copying_now_{false};  // the background thread's copy-back, for the frame
  std::mutex mutex_;  // guards the four below
  std::condition_variable wake_;
  bool requested_ = false;
  bool stopping_ = false;
  std::thread thread_;

  // The background thread's own; only it touches these.
  sqlite3* connection_ = nullptr;
  bool failing_ = false;  // a failure streak is logged once
};

}  // namespace engine::store_detail
