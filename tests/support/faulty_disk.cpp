/*
 * Puts a wrapper VFS in front of SQLite's default one, borrowing all its calls except xOpen. Each
 * opened file gets a method table that forwards to the real file, and some entries first consult
 * the process-wide atomics that the setters write. Write faults and sync delays therefore reach
 * files that are already open, while refused write access is decided when a file is opened. The
 * constructor and destructor swap the default VFS, so a connection has to open and close within
 * the disk's lifetime.
 */
#include "support/faulty_disk.hpp"

#include <sqlite3.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace test {
namespace {

// The SQLite result code to hand back instead of writing. Zero can mean "no fault" because
// SQLITE_OK is 0.
std::atomic<int> g_write_fault{0};
std::atomic<bool> g_refuse_write_access{false};
std::atomic<bool> g_refuse_wal_write_access{false};
std::atomic<long long> g_sync_delay_us{0};
std::atomic<int> g_syncs{0};
thread_local int t_syncs = 0;  // this thread's share of g_syncs
sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_faulty{};

// Our file, with the real file's own structure right behind it in the same block.
struct File {
  sqlite3_file base;
  // `this + 1` is the first byte after File. It is only valid because the constructor enlarges
  // szOsFile to hold both structures.
  sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

// The cast relies on `base` being File's first member, so the pointer SQLite holds is also the
// address of our File.
sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real(); }
const sqlite3_io_methods& methods(sqlite3_file* f) { return *real(f)->pMethods; }

int file_close(sqlite3_file* f) { return methods(f).xClose(real(f)); }
int file_read(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
  return methods(f).xRead(real(f), out, amount, offset);
}
int file_write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
  // One load serves both the test and the return, so another thread mending the disk in between
  // cannot turn this into a false success.
  if (const int fault = g_write_fault.load()) return fault;
  return methods(f).xWrite(real(f), data, amount, offset);
}
int file_truncate(sqlite3_file* f, sqlite3_int64 size) {
  if (const int fault = g_write_fault.load()) return fault;
  return methods(f).xTruncate(real(f), size);
}
int file_sync(sqlite3_file* f, int flags) {
  // The sleep happens on the syncing thread, before the sync is counted and forwarded. A sync that
  // the real file then fails is still counted.
  if (const long long delay = g_sync_delay_us.load()) {
    std::this_thread::sleep_for(std::chrono::microseconds(delay));
  }
  ++g_syncs;
  ++t_syncs;
  return methods(f).xSync(real(f), flags);
}
int file_size(sqlite3_file* f, sqlite3_int64* size) { return methods(f).xFileSize(real(f), size); }
int file_lock(sqlite3_file* f, int level) { return methods(f).xLock(real(f), level); }
int file_unlock(sqlite3_file* f, int level) { return methods(f).xUnlock(real(f), level); }
int file_reserved(sqlite3_file* f, int* out) { return methods(f).xCheckReservedLock(real(f), out); }
int file_control(sqlite3_file* f, int op, void* arg) { return methods(f).xFileControl(real(f), op, arg); }
int file_sector_size(sqlite3_file* f) { return methods(f).xSectorSize(real(f)); }
int file_device(sqlite3_file* f) { return methods(f).xDeviceCharacteristics(real(f)); }
int file_shm_map(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
  return methods(f).xShmMap(real(f), page, size, extend, out);
}
int file_shm_lock(sqlite3_file* f, int offset, int n, int flags) {
  return methods(f).xShmLock(real(f), offset, n, flags);
}
void file_shm_barrier(sqlite3_file* f) { methods(f).xShmBarrier(real(f)); }
int file_shm_unmap(sqlite3_file* f, int delete_flag) { return methods(f).xShmUnmap(real(f), delete_flag); }
// No memory-mapped reads: every page comes through file_read.
int file_fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
  *out = nullptr;
  return SQLITE_OK;
}
int file_unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

// Filled by position, so the order must follow sqlite3_io_methods. The leading 3 is the interface
// version, which tells SQLite that the shared-memory and fetch entries exist.
const sqlite3_io_methods kFileMethods = {
    3,
    file_close,
    file_read,
    file_write,
    file_truncate,
    file_sync,
    file_size,
    file_lock,
    file_unlock,
    file_reserved,
    file_control,
    file_sector_size,
    file_device,
    file_shm_map,
    file_shm_lock,
    file_shm_barrier,
    file_shm_unmap,
    file_fetch,
    file_unfetch,
};
int vfs_open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* out_flags) {
  File* ours = reinterpret_cast<File*>(file);
  // A null pMethods tells SQLite that there is nothing to close, so it is set before anything can
  // fail.
  ours->base.pMethods = nullptr;
  if ((g_refuse_write_access.load() && (flags & SQLITE_OPEN_MAIN_DB)) ||
      (g_refuse_wal_write_access.load() && (flags & SQLITE_OPEN_WAL))) {
    // CREATE has to go together with READWRITE, since a read-only open cannot create. The kind
    // bits, such as SQLITE_OPEN_WAL, stay for the real VFS to see.
    flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
  }
  const int rc = g_real->xOpen(g_real, name, ours->real(), flags, out_flags);
  if (rc == SQLITE_OK && ours->real()->pMethods) ours->base.pMethods = &kFileMethods;
  return rc;
}

}  // namespace

FaultyDisk::FaultyDisk() {
  // g_real doubles as the mark that a disk exists. A second disk would find g_faulty as the
  // default and vfs_open would end up calling itself without end.
  if (g_real) throw std::logic_error("one FaultyDisk at a time");
  sqlite3_initialize();
  g_real = sqlite3_vfs_find(nullptr);
  g_faulty = *g_real;  // the real one's other calls (paths, time, randomness) serve us as they are
  g_faulty.zName = "faulty-disk";
  // SQLite allocates this many bytes per file: with an 8-byte File and a real size of 120, that is
  // 128, and the real structure starts at byte 8.
  g_faulty.szOsFile = static_cast<int>(sizeof(File)) + g_real->szOsFile;
  g_faulty.xOpen = vfs_open;
  g_faulty.pNext = nullptr;
  sqlite3_vfs_register(&g_faulty, 1);
}

FaultyDisk::~FaultyDisk() {
  g_write_fault = 0;
  g_refuse_write_access = false;
  g_refuse_wal_write_access = false;
  g_sync_delay_us = 0;
  // t_syncs is not reset here: a thread can only reach its own copy, so those counts run on from
  // one disk to the next.
  g_syncs = 0;
  // Registering a known VFS again with 1 just makes it the default, so new opens find the real
  // disk before ours leaves the list. g_real is cleared last because vfs_open uses it.
  sqlite3_vfs_register(g_real, 1);
  sqlite3_vfs_unregister(&g_faulty);
  g_real = nullptr;
}

void FaultyDisk::fail_writes(int sqlite_code) { g_write_fault = sqlite_code; }
void FaultyDisk::refuse_write_access(bool refuse) { g_refuse_write_access = refuse; }
void FaultyDisk::refuse_wal_write_access(bool refuse) { g_refuse_wal_write_access = refuse; }
void FaultyDisk::delay_syncs(std::chrono::milliseconds delay) {
  g_sync_delay_us = std::chrono::duration_cast<std::chrono::microseconds>(delay).count();
}
int FaultyDisk::syncs() const { return g_syncs.load(); }
int FaultyDisk::syncs_on_this_thread() const { return t_syncs; }

}  // namespace test
