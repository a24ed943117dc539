/*
 * Forwards each call to the one KvTable the store owns and keeps no other state, adding only the
 * int and string signatures and the fall-back to the caller's default.
 */
#include "platform/store/settings_store.hpp"

#include <utility>

#include "platform/store/kv_table.hpp"

namespace engine {

using store_detail::KvTable;

SettingsStore::SettingsStore(std::unique_ptr<KvTable> table) : table_(std::move(table)) {}
// Defined here because the header only forward-declares KvTable, and unique_ptr needs the complete
// type to delete it.
SettingsStore::~SettingsStore() = default;

std::unique_ptr<SettingsStore> SettingsStore::open(const std::filesystem::path& file) {
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<SettingsStore>(new SettingsStore(KvTable::open(file, "settings")));
}

std::unique_ptr<SettingsStore> SettingsStore::open_in_memory() {
  return std::unique_ptr<SettingsStore>(new SettingsStore(KvTable::open_in_memory("settings")));
}

int SettingsStore::get_int(std::string_view key, int def) const {
  const int* value = table_->find_as<int>(key);
  return value ? *value : def;
}

std::string SettingsStore::get_string(std::string_view key, std::string def) const {
  const std::string* value = table_->find_as<std::string>(key);
  if (value) return *value;
  return def;
}

void SettingsStore::set_int(std::string_view key, int value) { table_->put(key, value); }
void SettingsStore::set_string(std::string_view key, std::string value) { table_->put(key, std::move(value)); }

std::string SettingsStore::listing() const { return table_->listing(); }

// Looks the key up without asking for a type, so get_int can still return its default for a key
// that is present but holds a string.
bool SettingsStore::has_key(std::string_view key) const { return table_->find(key) != nullptr; }
void SettingsStore::delete_key(std::string_view key) { table_->erase(key); }

bool SettingsStore::commit() { return table_->commit(KvTable::Wait::none); }
// Differs from commit() only in the wait passed to the table: bounded here, none there.
bool SettingsStore::flush() { return table_->commit(KvTable::Wait::bounded); }
const WriteProblem& SettingsStore::write_problem() const { return table_->write_problem(); }
bool SettingsStore::has_pending() const { return table_->has_pending(); }

}  // namespace engine
