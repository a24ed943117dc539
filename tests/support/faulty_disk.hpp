#pragma once
// A disk that fails on request. While one exists it stands in front of SQLite's own file
// system (as the default one), so every database opened meanwhile goes through it: the stores'
// own code meets the failures exactly where a real disk would report them. Running as root,
// the tests cannot make a real file refuse writes; this can.
//
// One at a time; it must outlive every connection opened while it existed.

#include <chrono>

namespace test {

class FaultyDisk {
 public:
  FaultyDisk();
  ~FaultyDisk();
  FaultyDisk(const FaultyDisk&) = delete;
  FaultyDisk& operator=(const FaultyDisk&) = delete;

  // From now on every write and truncation of any file fails with `sqlite_code` (SQLITE_FULL,
  // SQLITE_IOERR_WRITE…), as a full or failing disk would make them; 0 mends the disk.
  void fail_writes(int sqlite_code);
  // Database files opened from now on open for reading only, as the operating system opens a
  // file the user may not write; false lets later opens write again.
  void refuse_write_access(bool refuse);
  // The same for write-ahead logs only: a -wal left behind by another user.
  void refuse_wal_write_access(bool refuse);
  // Every sync to the disk takes this much longer, as on a slow or busy disk; 0 for none.
  void delay_syncs(std::chrono::milliseconds delay);
  // Syncs to the disk since the disk was made, on any thread.
  int syncs() const;
  // Syncs to the disk made by the calling thread, ever: compare two readings.
  int syncs_on_this_thread() const;
};

}  // namespace test
