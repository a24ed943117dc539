#pragma once
// The one key-value table behind both SaveStore and SettingsStore. Everything is read into
// memory when the file is opened, so reads never touch the disk; writes change memory at once
// and wait in a queue until commit() puts them into the file in a single transaction.
// Internal to the store folder: game code uses SaveStore and SettingsStore.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/store/write_problem.hpp"

struct sqlite3;

namespace engine::store_detail {

// A record already serialised to JSON. Kept apart from plain strings so that a string key is
// never mistaken for a record and the other way round.
struct RecordJson {
  std::string text;
  bool operator==(const RecordJson&) const = default;
};

// std::monostate stands for a row this build cannot interpret (an unknown kind, or a value of
// the wrong storage class). Such a row still counts as a key, but every getter falls back to
// its default for it, and it is left alone on disk until it is overwritten or deleted.
// A float row holding NaN or an infinity is not a value at all: it reads as a missing key.
using Value = std::variant<std::monostate, bool, int, float, std::string, RecordJson>;

// How far a frame's commit goes before it returns (see save_store.hpp for why the game uses
// `normal`). Either way the commit is one transaction in the write-ahead log.
using ValueMap = std::map<std::string, Value, std::less<>>;

enum class FrameSync {
  normal,  // written to the operating system: survives the process being killed
  full,    // also synced to the disk: survives a power cut too, at the price of a disk wait
};

class KvTable {
 public:
  // `label` names the store in log lines and errors ("save", "settings").
  static std::unique_ptr<KvTable> open(const std::filesystem::path& file, std::string_view label,
                                       FrameSync sync = FrameSync::normal);
  static std::unique_ptr<KvTable> open_in_memory(std::string_view label);
  // Reads a store file without changing a byte of it (a backup, say). Throws StoreError when it
  // cannot be read or is not a good store of this build.
  static ValueMap read_file(const std::filesystem::path& file, std::string_view label);

  // Commits whatever is still queued: the engine commits on quit, but a store dropped early
  // should not silently drop the player's last frame.
  ~KvTable();
  KvTable(const KvTable&) = delete;
  KvTable& operator=(const KvTable&) = delete;

  const Value* find(std::string_view key) const;
  // Every key as it reads now, queued writes included.
  const ValueMap& values() const;
  // Every key replaced by `values`, queued as one wipe and its writes for the next commit.
  void replace_all(const ValueMap& values);
  // Copies the file as it stands after the last commit to `target` with SQLite's online backup,
  // as one self-contained file (no log beside it). Throws StoreError.
  void backup_to(const std::filesystem::path& target) const;

  // The file this table lives in (empty in memory), and whether it held a store when it was
  // opened (rather than being created, or started afresh after the old one was moved aside).
  const std::filesystem::path& file() const;
  bool opened_existing() const;
  // Where an unreadable file was moved when this table was opened; empty when none was.
  const std::filesystem::path& moved_aside() const;
  void forget_moved_aside();

  // The value under `key` when it holds a T. A key holding another type gives null too, and
  // that is logged once per key: a caller reading the wrong type is a fault worth seeing.
  template <class T>
  const T* find_as(std::string_view key) const {
    const Value* value = find(key);
    if (!value) return nullptr;
    const T* typed = std::get_if<T>(value);
    if (!typed) report_type_mismatch(key, *value, Value(std::in_place_type<T>).index());
    return typed;
  }

  // A float that is NaN or infinite is refused (logged once per key) and the key keeps what
  // it held: such a number would spread through every amount computed from it.
  void put(std::string_view key, Value value);
  void erase(std::string_view key);
  void erase_all();

  enum class Wait {
    none,     // a frame's commit: a file locked by another program, or the log being copied
              // back, is retried on a later frame
    bounded,  // pause and quit: there may be no later frame, so wait a short while for the lock
  };
  // True when everything queued is in the file (or nothing was queued). Otherwise the queue is
  // kept whole for the next attempt, and write_problem() says why; with no write problem, a
  // frame's commit met the log being copied back into the file and left its writes to the next.
  bool commit(Wait wait = Wait::none);
  bool has_pending() const;
  // None while writes land; set by a failed commit, or at open when the file can only be read.
  const WriteProblem& write_problem() const;

  // Every key and its typed value as one text, in key order, the same for the same contents
  // whatever the file's pages look like: what a replay hashes to compare two runs' saves.
  std::string listing() const;

  struct Impl;

 private:
  explicit KvTable(std::unique_ptr<Impl> impl);
  bool write_queue(Wait wait);
  void report_type_mismatch(std::string_view key, const Value& held, std::size_t wanted) const;
  std::unique_ptr<Impl> impl_;
};

// The look a store's owner takes at an existing file before it is used.
struct FileLook {
  // Whether a file of 0 bytes lost its bytes (a store is made whole at once, so an empty one was
  // cut off) or is merely one SQLite has not written to yet.
  bool empty_is_damaged = true;
  // Looks at the open file, after SQLite's integrity check has passed, without writing to it.
  // Returns why the file is not one of the owner's, when it is not; throws StoreError to leave it
  // where it is (one saved by a newer build, say).
  std::function<std::optional<std::string>(sqlite3*)> check;
};

// An SQLite file of the store folder, open for reading and writing (open_checked).
struct CheckedFile {
  struct Close {
    void operator()(sqlite3* db) const;
  };
  std::unique_ptr<sqlite3, Close> db;
  bool fresh = false;                 // made now: there was no file, or it was moved aside
  std::filesystem::path moved_aside;  // where a file turned away went; empty when none was
  std::string why_moved;              // and why, for the owner's log line
};

// Opens `file` (`label` names it in errors: "save store", "store's ledger") for
// reading and writing, creating its folder. An existing file must be an SQLite file that passes
// SQLite's integrity check and then `look`; one that does not is moved aside as it was found
// (move_aside) and a fresh file is made in its place, as when there was none.
// Throws StoreError, having left the file as it was, when it cannot be opened for any other
// reason (another program's lock, a disk error, a full disk, a path that is no plain file).
CheckedFile open_checked(const std::filesystem::path& file, std::string_view label, const FileLook& look);

// Moves an unreadable SQLite `file` and whichever of its companions exist to one dated name
// beside it ("<name>.corrupt-<date>"), overwriting nothing, and returns that name. The moved
// files keep SQLite's naming, so the aside copy can still be opened together with its -wal.
// `label` names the store in the error ("save store"). Throws StoreError when the file cannot be moved.
std::filesystem::path move_aside(const std::filesystem::path& file, std::string_view label);

// Now as the stamp of a dated file name beside a store (YYYYMMDD-HHMMSSZ), in UTC: the order
// of such names never depends on the time zone or on a clock put back for the winter.
std::string utc_stamp();

// The table behind a SaveStore or SettingsStore, for the store folder's own tools (export,
// import, backups).
struct TableAccess {
  template <class Store>
  static KvTable& table(Store& store) {
    return *store.table_;
  }
  template <class Store>
  static const KvTable& table(const Store& store) {
    return *store.table_;
  }
};

}  // namespace engine::store_detail
