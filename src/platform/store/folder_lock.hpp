#pragma once
// One save folder, one game: an exclusive lock on a file in the save folder, taken before any
// store in it opens and held for as long as the process plays on it (or exports, imports or
// restores from it). A second game on the same folder would write its balances over the
// first's; it is turned away instead, before it has touched a file. The lock is the operating
// system's (flock), so a game that is killed lets go of it at once: there is no stale lock.
//
// While the lock is held no other game has the folder's stores open, so the stores may repair
// what only a dead process could have left (a stale -shm index, say).

#include <filesystem>
#include <memory>

#include "platform/store/store_error.hpp"

namespace engine {

// Another process holds the save folder's lock. The message names the folder.
class SaveFolderInUse : public StoreError {
 public:
  explicit SaveFolderInUse(const std::string& message) : StoreError(message) {}
};

class SaveFolderLock {
 public:
  // The name of the lock file in the save folder.
  static constexpr const char* kFileName = "idle-channel.lock";

  // Creates the folder if needed and takes its lock without waiting. Throws SaveFolderInUse,
  // having changed nothing, when another process holds it, and StoreError when the folder or
  // the lock file cannot be made.
  static std::unique_ptr<SaveFolderLock> acquire(const std::filesystem::path& folder);

  ~SaveFolderLock();
  SaveFolderLock(const SaveFolderLock&) = delete;
  SaveFolderLock& operator=(const SaveFolderLock&) = delete;

  const std::filesystem::path& folder() const { return folder_; }

 private:
  SaveFolderLock(std::filesystem::path folder, int fd) : folder_(std::move(folder)), fd_(fd) {}
  std::filesystem::path folder_;
  int fd_;
};

}  // namespace engine
