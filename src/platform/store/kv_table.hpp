#pragma once
// The one key-value table behind both SaveStore and SettingsStore. Everything is read into
// memory when the file is opened, so reads never touch the disk; writes change memory at once
// and wait in a queue until commit() puts them into the file in a single transaction.
// Internal to the store folder: game code uses SaveStore and SettingsStore.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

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
using Value = std::variant<std::monostate, bool, int, float, std::string, RecordJson>;

class KvTable {
 public:
  // `label` names the store in log lines and errors ("save", "settings").
  static std::unique_ptr<KvTable> open(const std::filesystem::path& file, std::string_view label);
  static std::unique_ptr<KvTable> open_in_memory(std::string_view label);

  // Commits whatever is still queued: the engine commits on quit, but a store dropped early
  // should not silently drop the player's last frame.
  ~KvTable();
  KvTable(const KvTable&) = delete;
  KvTable& operator=(const KvTable&) = delete;

  const Value* find(std::string_view key) const;
  template <class T>
  const T* find_as(std::string_view key) const {
    const Value* value = find(key);
    return value ? std::get_if<T>(value) : nullptr;
  }

  void put(std::string_view key, Value value);
  void erase(std::string_view key);
  void erase_all();

  // True when everything queued is in the file (or nothing was queued). On failure the queue
  // is kept whole for the next attempt.
  bool commit();
  bool has_pending() const;

  struct Impl;

 private:
  explicit KvTable(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::store_detail
