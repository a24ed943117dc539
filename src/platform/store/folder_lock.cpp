#include "platform/store/folder_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

}  // namespace

std::unique_ptr<SaveFolderLock> SaveFolderLock::acquire(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) throw StoreError("cannot use the save folder " + quoted(folder) + ": " + ec.message());
  const fs::path file = folder / kFileName;
  // Opened without truncating: the lock file of a folder in use is not changed by a byte.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    const int why = errno;
    throw StoreError("cannot lock the save folder " + quoted(folder) + ": " + quoted(file) + ": " + std::strerror(why));
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int why = errno;
    ::close(fd);
    if (why == EWOULDBLOCK)
      throw SaveFolderInUse("the save folder " + quoted(folder) +
                            " is in use by another Idle Channel; close that game first (nothing was changed)");
    throw StoreError("cannot lock the save folder " + quoted(folder) + ": " + std::strerror(why));
  }
  return std::unique_ptr<SaveFolderLock>(new SaveFolderLock(folder, fd));
}

SaveFolderLock::~SaveFolderLock() { ::close(fd_); }

}  // namespace engine
