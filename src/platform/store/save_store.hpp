#pragma once
// The player's progress: one file of typed keys (flags, counters, amounts, names and whole
// records serialised as JSON). Reads come from memory; writes land in memory at once and reach
// the file, all together in one transaction, at the next commit(). The engine commits at the
// end of every frame and straight away on pause and quit, so a committed frame survives the
// game being killed. A frame's commit is not synced to the disk (a power cut may cost the last
// seconds of play); pause, quit and focus changes sync everything committed.
//
// A key holds one type at a time. Reading it as another type gives the caller's default (and
// is logged once per key), as does reading a missing key. Keys are compared byte for byte:
// " Music " is not "Music". Amounts are always finite: NaN and infinities are neither stored
// nor read back (see set_float).
//
// A save that cannot be written is never passed over in silence: write_problem() says why, the
// window shows it to the player, the headless runner fails on it. The queued writes stay in
// memory meanwhile and land at the first commit that succeeds.
// Not thread-safe: the game's frame loop owns the store.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/store/store_error.hpp"
#include "platform/store/write_problem.hpp"

namespace engine {

namespace store_detail {
class KvTable;
struct TableAccess;
}  // namespace store_detail

class SaveStore {
 public:
  // Opens the save at `file`, creating it and its folders if needed. A file whose bytes are
  // damaged, or that is not a save at all, is moved aside under a dated name beside it (never
  // overwritten, never deleted), the move is logged, and the game starts from an empty save.
  // Throws StoreError, touching nothing, when the file cannot be opened for another reason (a
  // disk error, a lock, a folder where its -wal belongs), when it was saved by a newer version
  // of the game, or when not even an empty save can be created there. A file that can be read
  // but not written opens, with write_problem() set from the start.
  static std::unique_ptr<SaveStore> open(const std::filesystem::path& file);
  // A save that lives and dies in memory, for tests and tools.
  static std::unique_ptr<SaveStore> open_in_memory();

  // Flushes anything still queued.
  ~SaveStore();
  SaveStore(const SaveStore&) = delete;
  SaveStore& operator=(const SaveStore&) = delete;

  bool get_bool(std::string_view key, bool def) const;
  int get_int(std::string_view key, int def) const;
  float get_float(std::string_view key, float def) const;
  std::string get_string(std::string_view key, std::string def) const;
  std::optional<std::string> get_record_json(std::string_view key) const;

  void set_bool(std::string_view key, bool value);
  void set_int(std::string_view key, int value);
  // Kept to the bit. NaN or an infinity is refused and logged: the key keeps its value. A stored
  // number that is not finite (from an older build) reads as a missing key, and is logged.
  void set_float(std::string_view key, float value);
  void set_string(std::string_view key, std::string value);
  void set_record_json(std::string_view key, std::string json);

  bool has_key(std::string_view key) const;
  void delete_key(std::string_view key);
  void delete_all();

  // Writes everything queued since the last commit in one transaction; nothing queued, no
  // transaction. Never waits: a file another program holds locked is tried again at the next
  // commit, and so are the writes of a frame that meets the store's own thread copying its log
  // back into the file. Returns false when the write did not land: the queue is then kept whole.
  // When that is a fault, write_problem() says why (logged when it starts or changes) until a
  // commit lands again; with no problem, the writes simply go with the next frame's.
  bool commit();
  // As commit(), but for pause and quit, when there may be no next frame: waits a short while
  // (half a second) for another program's lock, and syncs everything committed to the disk.
  bool flush();
  bool has_pending() const;
  const WriteProblem& write_problem() const;
  // Every key and typed value in key order, independent of the file's layout (for hashing).
  std::string listing() const;

  // The file the save lives in (empty in memory); whether it held a save when it was opened.
  const std::filesystem::path& file() const;
  bool opened_existing() const;
  // Where a damaged save was moved, at this start or at an earlier one whose offer the player
  // has not answered yet; empty when none was, or once the player has answered what to do
  // about it (forget_moved_aside).
  const std::filesystem::path& moved_aside() const;
  void forget_moved_aside();

 private:
  friend struct store_detail::TableAccess;
  explicit SaveStore(std::unique_ptr<store_detail::KvTable> table);
  std::unique_ptr<store_detail::KvTable> table_;
  std::filesystem::path waiting_damage_;  // moved aside at an earlier start, still unanswered
};

}  // namespace engine
