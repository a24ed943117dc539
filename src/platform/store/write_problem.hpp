#pragma once
// Why a store's writes are not reaching its file right now. The store keeps the writes queued
// in memory whatever the problem, and the problem clears itself at the first commit that lands.
// The window shows the player a notice while there is one; the headless runner fails on it.

#include <string>

namespace engine {

struct WriteProblem {
  enum class Kind {
    none,
    busy,       // another program holds the file's write lock; retried on the next frame
    read_only,  // the file or its folder refuses writes (permissions, a read-only disk)
    disk_full,  // no room left, or the file may not grow any further
    io_error,   // the disk reported an error
    other,      // anything else SQLite refused
  };
  Kind kind = Kind::none;
  // For the log and the console: the store, its file and what SQLite said.
  std::string detail;

  explicit operator bool() const { return kind != Kind::none; }
};

// A short English name of the kind ("read_only"), for log lines and term keys.
inline const char* kind_name(WriteProblem::Kind kind) {
  switch (kind) {
    case WriteProblem::Kind::none:
      return "none";
    case WriteProblem::Kind::busy:
      return "busy";
    case WriteProblem::Kind::read_only:
      return "read_only";
    case WriteProblem::Kind::disk_full:
      return "disk_full";
    case WriteProblem::Kind::io_error:
      return "io_error";
    case WriteProblem::Kind::other:
      return "other";
  }
  return "other";
}

}  // namespace engine
