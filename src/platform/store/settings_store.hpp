#pragma once
// The player's preferences, in a file of their own so that wiping a save never touches them.
// Same guarantees as SaveStore: reads from memory, writes queued until commit(), one
// transaction per commit, damaged files moved aside and logged, write failures reported.
// Not thread-safe: the game's frame loop owns the store.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/store/store_error.hpp"
#include "platform/store/write_problem.hpp"

namespace engine {

namespace store_detail {
class KvTable;
struct TableAccess;
}  // namespace store_detail

class SettingsStore {
 public:
  // Opens (or creates) the settings at `file`; see SaveStore::open for what happens to a file
  // that cannot be read. Throws StoreError when no settings file can be created there.
  static std::unique_ptr<SettingsStore> open(const std::filesystem::path& file);
  static std::unique_ptr<SettingsStore> open_in_memory();

  // Flushes anything still queued.
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // A key stored as the other type reads as the default.
  int get_int(std::string_view key, int def) const;
  std::string get_string(std::string_view key, std::string def) const;
  void set_int(std::string_view key, int value);
  void set_string(std::string_view key, std::string value);

  bool has_key(std::string_view key) const;
  void delete_key(std::string_view key);

  // As SaveStore::commit and flush: false when the write did not land and the queue was kept.
  bool commit();
  bool flush();
  bool has_pending() const;
  const WriteProblem& write_problem() const;
  // Every key and typed value in key order, independent of the file's layout (for hashing).
  std::string listing() const;

 private:
  friend struct store_detail::TableAccess;
  explicit SettingsStore(std::unique_ptr<store_detail::KvTable> table);
  std::unique_ptr<store_detail::KvTable> table_;
};

}  // namespace engine
