#pragma once
// The player's progress: one file of typed keys (flags, counters, amounts, names and whole
// records serialised as JSON). Reads come from memory; writes land in memory at once and reach
// the file, all together in one transaction, at the next commit(). The engine commits at the
// end of every frame and straight away on pause and quit, so a committed frame survives the
// game being killed.
//
// A key holds one type at a time. Reading it as another type gives the caller's default, as
// does reading a missing key. Keys are compared byte for byte: " Music " is not "Music".
// Not thread-safe: the game's frame loop owns the store.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/store/store_error.hpp"

namespace engine {

namespace store_detail {
class KvTable;
}

class SaveStore {
 public:
  // Opens the save at `file`, creating it and its folders if needed. A file that cannot be
  // read as a save is moved aside under a dated name beside it (never overwritten, never
  // deleted), the move is logged, and the game starts from an empty save. Throws StoreError
  // when not even an empty save can be created there.
  static std::unique_ptr<SaveStore> open(const std::filesystem::path& file);
  // A save that lives and dies in memory, for tests and tools.
  static std::unique_ptr<SaveStore> open_in_memory();

  // Commits anything still queued.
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
  void set_float(std::string_view key, float value);  // kept to the bit; NaN reads back as NaN
  void set_string(std::string_view key, std::string value);
  void set_record_json(std::string_view key, std::string json);

  bool has_key(std::string_view key) const;
  void delete_key(std::string_view key);
  void delete_all();

  // Writes everything queued since the last commit in one transaction; nothing queued, no
  // transaction. Returns false when the write failed: the queue is then kept for the next
  // commit and the failure is logged once until a commit succeeds again.
  bool commit();
  bool has_pending() const;

 private:
  explicit SaveStore(std::unique_ptr<store_detail::KvTable> table);
  std::unique_ptr<store_detail::KvTable> table_;
};

}  // namespace engine
