#include "platform/store/save_store.hpp"

#include <utility>

#include "platform/store/kv_table.hpp"
#include "platform/store/save_transfer.hpp"

namespace engine {

using store_detail::KvTable;
using store_detail::RecordJson;

SaveStore::SaveStore(std::unique_ptr<KvTable> table) : table_(std::move(table)) {}
// Defined here because the header only declares KvTable, and unique_ptr needs the whole type to
// delete it. Destroying the table is what commits writes still queued.
SaveStore::~SaveStore() = default;

std::unique_ptr<SaveStore> SaveStore::open(const std::filesystem::path& file) {
  std::unique_ptr<SaveStore> save(new SaveStore(KvTable::open(file, "save")));
  // A damage stays news until the player answers it, even across starts: the offer comes back,
  // and the backups made before it are kept apart.
  if (!save->table_->moved_aside().empty()) {
    save_backups::mark_damage(file, save->table_->moved_aside());
  } else if (auto aside = save_backups::pending_damage(file)) {
    save->waiting_damage_ = *aside;
  }
  return save;
}

std::unique_ptr<SaveStore> SaveStore::open_in_memory() {
  return std::unique_ptr<SaveStore>(new SaveStore(KvTable::open_in_memory("save")));
}

bool SaveStore::get_bool(std::string_view key, bool def) const {
  const bool* value = table_->find_as<bool>(key);
  return value ? *value : def;
}

int SaveStore::get_int(std::string_view key, int def) const {
  const int* value = table_->find_as<int>(key);
  return value ? *value : def;
}

float SaveStore::get_float(std::string_view key, float def) const {
  const float* value = table_->find_as<float>(key);
  return value ? *value : def;
}

std::string SaveStore::get_string(std::string_view key, std::string def) const {
  const std::string* value = table_->find_as<std::string>(key);
  if (value) return *value;
  return def;
}

std::optional<std::string> SaveStore::get_record_json(std::string_view key) const {
  const RecordJson* value = table_->find_as<RecordJson>(key);
  if (!value) return std::nullopt;
  return value->text;
}

void SaveStore::set_bool(std::string_view key, bool value) { table_->put(key, value); }
void SaveStore::set_int(std::string_view key, int value) { table_->put(key, value); }
void SaveStore::set_float(std::string_view key, float value) { table_->put(key, value); }
void SaveStore::set_string(std::string_view key, std::string value) { table_->put(key, std::move(value)); }
void SaveStore::set_record_json(std::string_view key, std::string json) {
  // The RecordJson wrapper is what marks the text as a record: put as a bare string it would read
  // back through get_string() and not through get_record_json().
  table_->put(key, RecordJson{std::move(json)});
}

std::string SaveStore::listing() const { return table_->listing(); }

// True whatever type the key holds, so a getter of another type can still give its default for a
// key reported here.
bool SaveStore::has_key(std::string_view key) const { return table_->find(key) != nullptr; }
void SaveStore::delete_key(std::string_view key) { table_->erase(key); }
void SaveStore::delete_all() { table_->erase_all(); }

bool SaveStore::commit() { return table_->commit(KvTable::Wait::none); }
bool SaveStore::flush() { return table_->commit(KvTable::Wait::bounded); }
const WriteProblem& SaveStore::write_problem() const { return table_->write_problem(); }
bool SaveStore::has_pending() const { return table_->has_pending(); }
const std::filesystem::path& SaveStore::file() const { return table_->file(); }
bool SaveStore::opened_existing() const { return table_->opened_existing(); }
const std::filesystem::path& SaveStore::moved_aside() const {
  return table_->moved_aside().empty() ? waiting_damage_ : table_->moved_aside();
}
void SaveStore::forget_moved_aside() {
  const bool waiting = !moved_aside().empty();
  table_->forget_moved_aside();
  waiting_damage_.clear();
  if (waiting && !file().empty()) save_backups::clear_damage(file());
}

}  // namespace engine
