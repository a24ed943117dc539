#include "platform/store/kv_table.hpp"

#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <limits>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/services/log.hpp"
#include "platform/store/store_error.hpp"

namespace engine::store_detail {
namespace {

namespace fs = std::filesystem;

// Marks the file as one of ours (PRAGMA application_id) and the layout of its table
// (PRAGMA user_version). Bump the version whenever the table changes shape.
constexpr int kApplicationId = 0x49434b56;  // "ICKV"
constexpr int kSchemaVersion = 1;

// The kind column. These numbers live in players' files: never renumber them.
enum Kind : int { kBool = 1, kInt = 2, kFloat = 3, kString = 4, kRecord = 5 };

// How long to wait for another connection's lock before giving up. Only a second program
// holding the file would ever make us wait.
constexpr int kBusyTimeoutMs = 2000;

struct DbClose {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalize {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Db = std::unique_ptr<sqlite3, DbClose>;
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalize>;

// A failed SQLite call, with the extended result code so that callers can tell a busy file
// from a broken one.
class DbError : public std::runtime_error {
 public:
  DbError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

std::string describe(sqlite3* db, std::string_view what) {
  return std::string(what) + ": " + sqlite3_errmsg(db) + " (SQLite code " +
         std::to_string(sqlite3_extended_errcode(db)) + ")";
}

[[noreturn]] void fail(sqlite3* db, std::string_view what) {
  throw DbError(sqlite3_extended_errcode(db), describe(db, what));
}

void exec(sqlite3* db, const char* sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail(db, sql);
}

Stmt prepare(sqlite3* db, std::string_view sql) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                         &raw, nullptr) != SQLITE_OK) {
    fail(db, sql);
  }
  return Stmt(raw);
}

// Steps a statement that returns no rows and readies it for the next use.
void run(sqlite3* db, sqlite3_stmt* stmt) {
  const int rc = sqlite3_step(stmt);
  if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
    DbError error(sqlite3_extended_errcode(db), describe(db, sqlite3_sql(stmt)));
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    throw error;
  }
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
}

std::string column_string(sqlite3_stmt* stmt, int column) {
  const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, column));
  const int size = sqlite3_column_bytes(stmt, column);
  return bytes ? std::string(bytes, static_cast<std::size_t>(size)) : std::string();
}

// Reads a single integer from a query such as "PRAGMA user_version".
std::int64_t query_int(sqlite3* db, const char* sql) {
  Stmt stmt = prepare(db, sql);
  const int rc = sqlite3_step(stmt.get());
  if (rc == SQLITE_ROW) return sqlite3_column_int64(stmt.get(), 0);
  if (rc == SQLITE_DONE) return 0;
  fail(db, sql);
}

std::string query_text(sqlite3* db, const char* sql) {
  Stmt stmt = prepare(db, sql);
  const int rc = sqlite3_step(stmt.get());
  if (rc == SQLITE_ROW) return column_string(stmt.get(), 0);
  if (rc == SQLITE_DONE) return {};
  fail(db, sql);
}

Value decode(std::int64_t kind, sqlite3_stmt* stmt, int column) {
  const int type = sqlite3_column_type(stmt, column);
  switch (kind) {
    case kBool:
      if (type == SQLITE_INTEGER) return sqlite3_column_int64(stmt, column) != 0;
      break;
    case kInt:
      if (type == SQLITE_INTEGER) {
        const std::int64_t v = sqlite3_column_int64(stmt, column);
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
          return static_cast<int>(v);
        }
      }
      break;
    case kFloat:
      // SQLite has no NaN: binding one stores NULL, so NULL under this kind reads back as NaN.
      if (type == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
      if (type == SQLITE_FLOAT) {
        const double v = sqlite3_column_double(stmt, column);
        // Every value we write came from a float and so converts back exactly; anything out of
        // float range was written by someone else.
        if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max()) break;
        return static_cast<float>(v);
      }
      break;
    case kString:
      if (type == SQLITE_TEXT) return column_string(stmt, column);
      break;
    case kRecord:
      if (type == SQLITE_TEXT) return RecordJson{column_string(stmt, column)};
      break;
    default: break;
  }
  return std::monostate{};
}

void bind_value(sqlite3* db, sqlite3_stmt* stmt, const Value& value) {
  int rc = SQLITE_OK;
  int kind = 0;
  if (const bool* b = std::get_if<bool>(&value)) {
    kind = kBool;
    rc = sqlite3_bind_int(stmt, 3, *b ? 1 : 0);
  } else if (const int* i = std::get_if<int>(&value)) {
    kind = kInt;
    rc = sqlite3_bind_int64(stmt, 3, *i);
  } else if (const float* f = std::get_if<float>(&value)) {
    kind = kFloat;
    rc = std::isnan(*f) ? sqlite3_bind_null(stmt, 3)
                        : sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
  } else if (const std::string* s = std::get_if<std::string>(&value)) {
    kind = kString;
    rc = sqlite3_bind_text64(stmt, 3, s->data(), s->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  } else if (const RecordJson* r = std::get_if<RecordJson>(&value)) {
    kind = kRecord;
    rc =
        sqlite3_bind_text64(stmt, 3, r->text.data(), r->text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  }
  if (rc == SQLITE_OK) rc = sqlite3_bind_int(stmt, 2, kind);
  if (rc != SQLITE_OK) fail(db, "binding a value");
}

void bind_key(sqlite3* db, sqlite3_stmt* stmt, const std::string& key) {
  if (sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8) !=
      SQLITE_OK) {
    fail(db, "binding a key");
  }
}

// Same value down to the bit: 0.0 and -0.0 differ, and so would two different NaNs.
bool same_value(const Value& a, const Value& b) {
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) {
    return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  }
  return a == b;
}

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

std::string sqlite_name(const fs::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

fs::path with_suffix(const fs::path& path, std::string_view suffix) {
  fs::path result = path;
  result += std::string(suffix);
  return result;
}

// The files SQLite keeps beside a database. They belong to it: a -wal may hold the last
// committed frames, so they always travel with the main file. (The -shm is only SQLite's
// shared index of the -wal; SQLite may rewrite it whenever it reads the database.)
constexpr std::string_view kCompanions[] = {"-wal", "-shm"};

bool path_exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

Db open_connection(const fs::path& file, int flags) {
  sqlite3* raw = nullptr;
  const std::string name = file.empty() ? std::string(":memory:") : sqlite_name(file);
  const int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
  Db db(raw);
  if (rc != SQLITE_OK) {
    const std::string message = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    throw DbError(raw ? sqlite3_extended_errcode(raw) : rc, "opening: " + message);
  }
  sqlite3_extended_result_codes(db.get(), 1);
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
  return db;
}

using ValueMap = std::map<std::string, Value, std::less<>>;

// An empty file is an empty database to SQLite, and is taken as one.
std::optional<std::string> not_an_sqlite_file(const fs::path& file) {
  constexpr std::string_view kMagic("SQLite format 3\0", 16);
  std::ifstream in(file, std::ios::binary);
  if (!in) return "it cannot be opened for reading";
  char head[16] = {};
  in.read(head, sizeof head);
  const auto got = static_cast<std::size_t>(in.gcount());
  if (got == 0) return std::nullopt;
  if (got < kMagic.size() || std::string_view(head, got) != kMagic) {
    return "it is not an SQLite file";
  }
  return std::nullopt;
}

// Decides whether an open database is ours, without writing a byte to it: a file we reject is
// moved aside exactly as we found it. Returns the reason when it is not ours; otherwise fills
// `values` and says whether the file is still empty and needs its table.
std::optional<std::string> check_and_load(sqlite3* db, ValueMap& values, bool& needs_schema) {
  {
    Stmt check = prepare(db, "PRAGMA quick_check");
    std::vector<std::string> findings;
    int rc;
    while ((rc = sqlite3_step(check.get())) == SQLITE_ROW) {
      findings.push_back(column_string(check.get(), 0));
    }
    if (rc != SQLITE_DONE) fail(db, "PRAGMA quick_check");
    if (findings.size() != 1 || findings.front() != "ok") {
      return "it fails SQLite's integrity check (" +
             (findings.empty() ? std::string("no answer") : findings.front()) + ")";
    }
  }

  const std::int64_t application_id = query_int(db, "PRAGMA application_id");
  const std::int64_t version = query_int(db, "PRAGMA user_version");
  const std::int64_t objects = query_int(db, "SELECT count(*) FROM sqlite_schema");
  if (objects == 0 && application_id == 0 && version == 0) {
    needs_schema = true;
    return std::nullopt;
  }
  if (application_id != kApplicationId) {
    return "it is an SQLite database of some other program (application id " +
           std::to_string(application_id) + ")";
  }
  if (version != kSchemaVersion) {
    return "its layout version is " + std::to_string(version) + ", this build reads " +
           std::to_string(kSchemaVersion);
  }
  const std::string stranger = query_text(
      db, "SELECT name FROM sqlite_schema WHERE name NOT IN ('kv', 'sqlite_autoindex_kv_1')");
  if (!stranger.empty()) return "it holds '" + stranger + "', which is not ours";

  {
    struct Column {
      const char* name;
      const char* type;
      int pk;
    };
    constexpr Column kExpected[] = {{"key", "TEXT", 1}, {"kind", "INTEGER", 0}, {"value", "", 0}};
    Stmt info = prepare(db, "PRAGMA table_info(kv)");
    std::size_t n = 0;
    bool matches = true;
    int rc;
    while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
      if (n < std::size(kExpected)) {
        const Column& want = kExpected[n];
        matches = matches && column_string(info.get(), 1) == want.name &&
                  sqlite3_stricmp(column_string(info.get(), 2).c_str(), want.type) == 0 &&
                  sqlite3_column_int(info.get(), 5) == want.pk;
      }
      ++n;
    }
    if (rc != SQLITE_DONE) fail(db, "PRAGMA table_info(kv)");
    if (n != std::size(kExpected) || !matches) return "its kv table has the wrong shape";
  }

  Stmt rows = prepare(db, "SELECT key, kind, value FROM kv");
  int rc;
  while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
    if (sqlite3_column_type(rows.get(), 0) == SQLITE_NULL) continue;  // no key, no way to reach it
    values.insert_or_assign(column_string(rows.get(), 0),
                            decode(sqlite3_column_int64(rows.get(), 1), rows.get(), 2));
  }
  if (rc != SQLITE_DONE) fail(db, "reading the kv table");
  return std::nullopt;
}

std::string local_stamp() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
#ifdef _WIN32
  localtime_s(&parts, &now);
#else
  localtime_r(&now, &parts);
#endif
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
  return text;
}

// A name beside `file` that neither it nor its companions would overwrite.
fs::path aside_name(const fs::path& file) {
  const std::string base = file.filename().string() + ".corrupt-" + local_stamp();
  for (int n = 1;; ++n) {
    const fs::path candidate =
        file.parent_path() / (n == 1 ? base : base + "-" + std::to_string(n));
    bool taken = path_exists(candidate);
    for (std::string_view suffix : kCompanions) {
      taken = taken || path_exists(with_suffix(candidate, suffix));
    }
    if (!taken) return candidate;
  }
}

void rename_or_throw(const fs::path& from, const fs::path& to, std::string_view label) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (ec) {
    throw StoreError(std::string(label) + " store: cannot move the unreadable " + quoted(from) +
                     " aside to " + quoted(to) + ": " + ec.message());
  }
}

// Moves the file and whichever of its companions exist to one dated name. The companions go
// first: a stale -wal left behind would be taken up by the fresh database. The moved files
// keep SQLite's naming, so the aside copy can still be opened together with its -wal.
fs::path move_aside(const fs::path& file, std::string_view label) {
  const fs::path aside = aside_name(file);
  for (std::string_view suffix : kCompanions) {
    const fs::path companion = with_suffix(file, suffix);
    if (path_exists(companion)) rename_or_throw(companion, with_suffix(aside, suffix), label);
  }
  rename_or_throw(file, aside, label);
  return aside;
}

}  // namespace

struct KvTable::Impl {
  std::string label;
  fs::path file;  // empty when the table lives in memory
  Db db;          // declared before the statements, so that they are finalised first
  Stmt begin, commit, rollback, upsert, remove, remove_all;

  ValueMap values;
  // What commit() still has to write: a value, or nullopt for a deletion. One entry per key,
  // so a key written many times in a frame costs one row.
  std::map<std::string, std::optional<Value>, std::less<>> pending;
  bool wipe_pending = false;  // delete_all() since the last commit; runs before `pending`
  bool failing = false;       // the last commit failed and that has been logged

  std::string name() const {
    return label + " store " + (file.empty() ? std::string(":memory:") : quoted(file));
  }

  // Journal and table setup, then the statements every commit uses.
  void prepare_for_use(bool needs_schema) {
    sqlite3* h = db.get();
    if (!file.empty()) {
      // WAL makes a commit a single append, and FULL syncs it before COMMIT returns, so a frame
      // that has been committed survives the process being killed and the machine losing power.
      const std::string mode = query_text(h, "PRAGMA journal_mode=WAL");
      if (sqlite3_stricmp(mode.c_str(), "wal") != 0) {
        log::warning(name() + ": cannot use write-ahead logging, journal mode is '" + mode + "'");
      }
    }
    exec(h, "PRAGMA synchronous=FULL");
    if (needs_schema) {
      exec(h,
           "BEGIN IMMEDIATE;"
           "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);");
      exec(h, ("PRAGMA application_id=" + std::to_string(kApplicationId)).c_str());
      exec(h, ("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
      exec(h, "COMMIT");
    }
    begin = prepare(h, "BEGIN IMMEDIATE");
    commit = prepare(h, "COMMIT");
    rollback = prepare(h, "ROLLBACK");
    upsert = prepare(h, "INSERT OR REPLACE INTO kv(key, kind, value) VALUES(?1, ?2, ?3)");
    remove = prepare(h, "DELETE FROM kv WHERE key = ?1");
    remove_all = prepare(h, "DELETE FROM kv");
  }

  void write_pending() {
    sqlite3* h = db.get();
    run(h, begin.get());
    if (wipe_pending) run(h, remove_all.get());
    for (const auto& [key, value] : pending) {
      sqlite3_stmt* stmt = value ? upsert.get() : remove.get();
      bind_key(h, stmt, key);
      if (value) bind_value(h, stmt, *value);
      run(h, stmt);
    }
    run(h, commit.get());
  }
};

namespace {

// A fresh, empty store at `file`. Failing here leaves the game nowhere to keep its data.
std::unique_ptr<KvTable::Impl> create_fresh(const fs::path& file, std::string_view label) {
  auto impl = std::make_unique<KvTable::Impl>();
  impl->label = label;
  impl->file = file;
  try {
    impl->db = open_connection(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    impl->prepare_for_use(true);
  } catch (const DbError& e) {
    throw StoreError("cannot create the " + impl->name() + ": " + e.what());
  }
  return impl;
}

// Opens an existing file. Returns null with `reason` set when the file is not a store we can
// use; throws StoreError when it may well be fine but cannot be used right now.
std::unique_ptr<KvTable::Impl> open_existing(const fs::path& file, std::string_view label,
                                             std::string& reason) {
  auto impl = std::make_unique<KvTable::Impl>();
  impl->label = label;
  impl->file = file;
  // Anything that is not an SQLite file at all is turned away before SQLite sees it: with a
  // -wal beside it, SQLite would rebuild the -shm index before noticing the main file is junk.
  if (auto why = not_an_sqlite_file(file)) {
    reason = *why;
    return nullptr;
  }
  bool needs_schema = false;
  try {
    impl->db = open_connection(file, SQLITE_OPEN_READWRITE);
    // Closing checkpoints the -wal into the main file; a file we turn away must keep its bytes.
    sqlite3_db_config(impl->db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (auto why = check_and_load(impl->db.get(), impl->values, needs_schema)) {
      reason = *why;
      return nullptr;
    }
  } catch (const DbError& e) {
    const int primary = e.code() & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
      throw StoreError("the " + impl->name() + " is in use by another program: " + e.what());
    }
    if (primary == SQLITE_NOMEM) throw StoreError("opening the " + impl->name() + ": " + e.what());
    reason = e.what();
    return nullptr;
  }
  try {
    impl->prepare_for_use(needs_schema);
  } catch (const DbError& e) {
    // The file reads as ours, so it is not moved aside for failing to take a write.
    throw StoreError("cannot write to the " + impl->name() + ": " + e.what());
  }
  sqlite3_db_config(impl->db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return impl;
}

}  // namespace

KvTable::KvTable(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

KvTable::~KvTable() {
  if (has_pending()) commit();
}

std::unique_ptr<KvTable> KvTable::open(const fs::path& file, std::string_view label) {
  if (file.empty()) throw StoreError(std::string(label) + " store: no file given");
  std::error_code ec;
  if (file.has_parent_path()) {
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
      throw StoreError(std::string(label) + " store: cannot create the folder " +
                       quoted(file.parent_path()) + " for " + quoted(file) + ": " + ec.message());
    }
  }
  const fs::file_status status = fs::status(file, ec);
  if (fs::exists(status)) {
    if (!fs::is_regular_file(status)) {
      throw StoreError(std::string(label) + " store: " + quoted(file) +
                       " exists but is not a regular file");
    }
    std::vector<fs::path> ours;  // companions SQLite creates while we look; they are ours
    for (std::string_view suffix : kCompanions) {
      if (!path_exists(with_suffix(file, suffix))) ours.push_back(with_suffix(file, suffix));
    }
    std::string reason;
    if (auto impl = open_existing(file, label, reason)) {
      return std::unique_ptr<KvTable>(new KvTable(std::move(impl)));
    }
    for (const fs::path& companion : ours) fs::remove(companion, ec);
    const fs::path aside = move_aside(file, label);
    log::error(std::string(label) + " store: cannot read " + quoted(file) + " (" + reason +
               "); moved it aside to " + quoted(aside) + " and started a fresh " +
               std::string(label) + " store");
  }
  return std::unique_ptr<KvTable>(new KvTable(create_fresh(file, label)));
}

std::unique_ptr<KvTable> KvTable::open_in_memory(std::string_view label) {
  return std::unique_ptr<KvTable>(new KvTable(create_fresh({}, label)));
}

const Value* KvTable::find(std::string_view key) const {
  const auto it = impl_->values.find(key);
  return it == impl_->values.end() ? nullptr : &it->second;
}

void KvTable::put(std::string_view key, Value value) {
  if (std::holds_alternative<std::monostate>(value)) {
    erase(key);
    return;
  }
  auto& values = impl_->values;
  const auto it = values.find(key);
  // Unchanged values are not queued: the game sets the same keys frame after frame, and a
  // transaction with its sync for nothing would be wasted work.
  if (it != values.end() && same_value(it->second, value)) return;
  if (it != values.end()) {
    it->second = value;
  } else {
    values.emplace(std::string(key), value);
  }
  impl_->pending.insert_or_assign(std::string(key), std::move(value));
}

void KvTable::erase(std::string_view key) {
  const auto it = impl_->values.find(key);
  if (it == impl_->values.end()) return;
  impl_->values.erase(it);
  impl_->pending.insert_or_assign(std::string(key), std::nullopt);
}

void KvTable::erase_all() {
  if (impl_->values.empty()) return;  // whatever is queued already leaves the table empty
  impl_->values.clear();
  impl_->pending.clear();
  impl_->wipe_pending = true;
}

bool KvTable::has_pending() const { return impl_->wipe_pending || !impl_->pending.empty(); }

bool KvTable::commit() {
  Impl& impl = *impl_;
  if (!has_pending()) return true;
  try {
    impl.write_pending();
  } catch (const DbError& e) {
    if (!sqlite3_get_autocommit(impl.db.get())) {
      try {
        run(impl.db.get(), impl.rollback.get());
      } catch (const DbError&) {
        // SQLite may have rolled back on its own; either way the queue below is intact.
      }
    }
    if (!impl.failing) {
      impl.failing = true;
      log::error("cannot commit to the " + impl.name() + "; the writes stay queued (" +
                 std::to_string(impl.pending.size()) + " keys) for the next commit: " + e.what());
    }
    return false;
  }
  impl.pending.clear();
  impl.wipe_pending = false;
  if (impl.failing) {
    impl.failing = false;
    log::info("the " + impl.name() + " commits again; the queued writes are saved");
  }
  return true;
}

}  // namespace engine::store_detail
