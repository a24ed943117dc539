#include "platform/store/kv_table.hpp"

#include <sqlite3.h>

#include <bit>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <optional>
#include <set>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/services/log.hpp"
#include "platform/store/store_error.hpp"
#include "platform/store/wal_checkpointer.hpp"

namespace engine::store_detail {
namespace {

namespace fs = std::filesystem;

// Marks the file as one of ours (PRAGMA application_id) and the layout of its table
// (PRAGMA user_version). Bump the version whenever the table changes shape.
constexpr int kApplicationId = 0x49434b56;  // "ICKV"
constexpr int kSchemaVersion = 1;

// The kind column. These numbers live in players' files: never renumber them.
enum Kind : int { kBool = 1, kInt = 2, kFloat = 3, kString = 4, kRecord = 5 };

// How long to wait for another program's lock. Opening happens once, before play, and may
// wait a while. A frame's commit never waits: the frame would stall, and the writes can go on a
// later frame instead. On pause and quit there may be no later frame, so a wait is worth it: long
// enough for the background copy-back of the log to finish on a busy disk (half a second was
// not, with several games saving at once), short enough that a stuck lock is reported.
constexpr int kOpenBusyTimeoutMs = 2000;
constexpr int kLeavingBusyTimeoutMs = 2000;

// While the file can only be read, a frame's commit tries a fresh read-write connection this
// often (in commits); pause and quit always try.
constexpr int kReopenEveryCommits = 60;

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
  DbError(int code, const std::string& message, int system_errno = 0)
      : std::runtime_error(message), code_(code), system_errno_(system_errno) {}
  int code() const { return code_; }
  int primary() const { return code_ & 0xff; }
  // What the operating system said, when SQLite kept it (a hint only: see no_room_for).
  int system_errno() const { return system_errno_; }

 private:
  int code_;
  int system_errno_;
};

std::string describe(sqlite3* db, std::string_view what) {
  return std::string(what) + ": " + sqlite3_errmsg(db) + " (SQLite code " +
         std::to_string(sqlite3_extended_errcode(db)) + ")";
}

[[noreturn]] void fail(sqlite3* db, std::string_view what) {
  throw DbError(sqlite3_extended_errcode(db), describe(db, what), sqlite3_system_errno(db));
}

void exec(sqlite3* db, const char* sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail(db, sql);
}

Stmt prepare(sqlite3* db, std::string_view sql) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &raw, nullptr) !=
      SQLITE_OK) {
    fail(db, sql);
  }
  return Stmt(raw);
}

// Steps a statement that returns no rows and readies it for the next use.
void run(sqlite3* db, sqlite3_stmt* stmt) {
  const int rc = sqlite3_step(stmt);
  if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
    DbError error(sqlite3_extended_errcode(db), describe(db, sqlite3_sql(stmt)), sqlite3_system_errno(db));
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
      // SQLite has no NaN: older builds stored one as NULL. It comes back as NaN here, so that
      // the loader turns it away with every other number that is not finite.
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
    default:
      break;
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
    kind = kFloat;  // always finite: put() turns the others away
    rc = sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
  } else if (const std::string* s = std::get_if<std::string>(&value)) {
    kind = kString;
    rc = sqlite3_bind_text64(stmt, 3, s->data(), s->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  } else if (const RecordJson* r = std::get_if<RecordJson>(&value)) {
    kind = kRecord;
    rc = sqlite3_bind_text64(stmt, 3, r->text.data(), r->text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  }
  if (rc == SQLITE_OK) rc = sqlite3_bind_int(stmt, 2, kind);
  if (rc != SQLITE_OK) fail(db, "binding a value");
}

void bind_key(sqlite3* db, sqlite3_stmt* stmt, const std::string& key) {
  if (sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK) {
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
    throw DbError(raw ? sqlite3_extended_errcode(raw) : rc, "opening: " + message, raw ? sqlite3_system_errno(raw) : 0);
  }
  sqlite3_extended_result_codes(db.get(), 1);
  sqlite3_busy_timeout(db.get(), kOpenBusyTimeoutMs);
  return db;
}

// An empty file is an empty database to SQLite, but never one of ours: a store is created with
// its table and header at once, so a file of 0 bytes is a store that lost its bytes (a disk
// that filled, a copy cut short) and is damaged like any other. A file we may not even read
// says nothing about its contents: that is an error to report, not a reason to move it.
constexpr std::string_view kEmptyFile = "it is empty (0 bytes)";

std::optional<std::string> not_an_sqlite_file(const fs::path& file, std::string_view name) {
  constexpr std::string_view kMagic("SQLite format 3\0", 16);
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    const int why = errno;
    throw StoreError("cannot read the " + std::string(name) + ": " + std::strerror(why) + "; it was left as it is");
  }
  char head[16] = {};
  in.read(head, sizeof head);
  const auto got = static_cast<std::size_t>(in.gcount());
  if (got == 0) return std::string(kEmptyFile);
  if (got < kMagic.size() || std::string_view(head, got) != kMagic) {
    return "it is not an SQLite file";
  }
  return std::nullopt;
}

struct Loaded {
  ValueMap values;
  bool needs_schema = false;  // an empty file: the table is still to be made
  bool hidden_rows = false;   // rows on disk that read as missing (numbers that are not finite)
};

const char* kind_label(std::int64_t kind) {
  switch (kind) {
    case kBool:
      return "bool";
    case kInt:
      return "int";
    case kFloat:
      return "float";
    case kString:
      return "string";
    case kRecord:
      return "record";
    default:
      return "unknown";
  }
}

const char* storage_label(int type) {
  switch (type) {
    case SQLITE_INTEGER:
      return "an integer";
    case SQLITE_FLOAT:
      return "a real number";
    case SQLITE_TEXT:
      return "text";
    case SQLITE_BLOB:
      return "a blob";
    default:
      return "NULL";
  }
}

// SQLite's own look at every page of an open database, writing nothing. Returns what it found
// when the file is damaged.
std::optional<std::string> fails_integrity_check(sqlite3* db) {
  Stmt check = prepare(db, "PRAGMA quick_check");
  std::vector<std::string> findings;
  int rc;
  while ((rc = sqlite3_step(check.get())) == SQLITE_ROW) {
    findings.push_back(column_string(check.get(), 0));
  }
  if (rc != SQLITE_DONE) fail(db, "PRAGMA quick_check");
  if (findings.size() != 1 || findings.front() != "ok")
    return "it fails SQLite's integrity check (" + (findings.empty() ? std::string("no answer") : findings.front()) +
           ")";
  return std::nullopt;
}

// Decides whether an open database that passed the integrity check is ours, without writing a
// byte to it: a file we reject is moved aside exactly as we found it. Returns the reason when it
// is not ours; otherwise fills
// `loaded`. A save from a newer build is ours but not readable by this one: StoreError, and the
// file is left where it is for that build to open again.
std::optional<std::string> check_and_load(sqlite3* db, const std::string& name, const fs::path& file, Loaded& loaded) {
  const std::int64_t application_id = query_int(db, "PRAGMA application_id");
  const std::int64_t version = query_int(db, "PRAGMA user_version");
  const std::int64_t objects = query_int(db, "SELECT count(*) FROM sqlite_schema");
  if (objects == 0 && application_id == 0 && version == 0) {
    loaded.needs_schema = true;
    return std::nullopt;
  }
  if (application_id != kApplicationId) {
    return "it is an SQLite database of some other program (application id " + std::to_string(application_id) + ")";
  }
  if (version > kSchemaVersion) {
    throw StoreError(quoted(file) + " was saved by a newer version of the game: its layout version is " +
                     std::to_string(version) + ", this build reads layout version " + std::to_string(kSchemaVersion) +
                     ". It was left untouched; run the newer version to keep playing on it");
  }
  if (version != kSchemaVersion) {
    return "its layout version is " + std::to_string(version) + ", this build reads " + std::to_string(kSchemaVersion);
  }
  const std::string stranger =
      query_text(db, "SELECT name FROM sqlite_schema WHERE name NOT IN ('kv', 'sqlite_autoindex_kv_1')");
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
    std::string key = column_string(rows.get(), 0);
    const std::int64_t kind = sqlite3_column_int64(rows.get(), 1);
    Value value = decode(kind, rows.get(), 2);
    if (const float* f = std::get_if<float>(&value); f && !std::isfinite(*f)) {
      log::warning(name + ": the number under '" + key + "' is " + (std::isnan(*f) ? "NaN" : "infinite") +
                   "; it reads as missing");
      loaded.hidden_rows = true;
      continue;
    }
    if (std::holds_alternative<std::monostate>(value)) {
      log::warning(name + ": the key '" + key + "' holds " + storage_label(sqlite3_column_type(rows.get(), 2)) +
                   " under the kind " + kind_label(kind) + ", which this build cannot read; it reads as the default");
    }
    loaded.values.insert_or_assign(std::move(key), std::move(value));
  }
  if (rc != SQLITE_DONE) fail(db, "reading the kv table");
  return std::nullopt;
}

// A name beside `file` that neither it nor its companions would overwrite.
fs::path aside_name(const fs::path& file) {
  const std::string base = file.filename().string() + ".corrupt-" + utc_stamp();
  for (int n = 1;; ++n) {
    fs::path candidate = file.parent_path() / (n == 1 ? base : base + "-" + std::to_string(n));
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
    throw StoreError(std::string(label) + ": cannot move the unreadable " + quoted(from) + " aside to " + quoted(to) +
                     ": " + ec.message());
  }
}

}  // namespace

// The companions go first: a stale -wal left behind would be taken up by the fresh database.
fs::path move_aside(const fs::path& file, std::string_view label) {
  fs::path aside = aside_name(file);
  for (std::string_view suffix : kCompanions) {
    const fs::path companion = with_suffix(file, suffix);
    if (path_exists(companion)) rename_or_throw(companion, with_suffix(aside, suffix), label);
  }
  rename_or_throw(file, aside, label);
  return aside;
}

namespace {

// Whether a failed write of the store at `file` met a full disk or the file-size limit. SQLite
// reports many of those as a plain I/O error (growing the -shm index, say), and the operating
// system's error number does not survive its clean-up reliably, so the disk itself is asked.
bool no_room_for(const fs::path& file, const DbError& e) {
  if (e.primary() == SQLITE_FULL) return true;
  const int why = e.system_errno();
  if (why == ENOSPC || why == EFBIG || why == EDQUOT) return true;
  if (file.empty()) return false;
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  struct statvfs disk {};
  constexpr std::uintmax_t kRoomForAWrite = 1u << 20;  // a commit's pages, with some to spare
  if (::statvfs(folder.c_str(), &disk) == 0 &&
      static_cast<std::uintmax_t>(disk.f_bavail) * disk.f_frsize < kRoomForAWrite)
    return true;
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    for (std::string_view suffix : {std::string_view(), std::string_view("-wal"), std::string_view("-shm")}) {
      std::error_code ec;
      const auto size = fs::file_size(with_suffix(file, suffix), ec);
      if (!ec && size + kRoomForAWrite >= limit.rlim_cur) return true;
    }
  }
  return false;
}

// What the operating system or SQLite said, sorted into what the player can be told.
WriteProblem::Kind classify(const DbError& e, const fs::path& file) {
  using Kind = WriteProblem::Kind;
  if (e.primary() == SQLITE_IOERR || e.primary() == SQLITE_CANTOPEN || e.primary() == SQLITE_FULL) {
    if (no_room_for(file, e)) return Kind::disk_full;
  }
  switch (e.primary()) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return Kind::busy;
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return Kind::read_only;
    case SQLITE_FULL:
      return Kind::disk_full;  // SQLite's own reading of "no space left"
    // The operating system's error number does not survive SQLite's clean-up reliably, so a
    // failed write is not guessed at any further.
    case SQLITE_IOERR:
      return Kind::io_error;
    default:
      return Kind::other;
  }
}

// The kind in a few words, for the log and the console.
const char* plainly(WriteProblem::Kind kind) {
  switch (kind) {
    case WriteProblem::Kind::busy:
      return "another program holds its lock";
    case WriteProblem::Kind::read_only:
      return "the file or its folder refuses writes";
    case WriteProblem::Kind::disk_full:
      return "the disk is full";
    case WriteProblem::Kind::io_error:
      return "the disk reported an error";
    default:
      return "SQLite refused the write";
  }
}

// The statements every commit uses, all on one connection.
struct Statements {
  Stmt begin, commit, rollback, upsert, remove, remove_all;
};

}  // namespace

struct KvTable::Impl {
  std::string label;
  fs::path file;  // empty when the table lives in memory
  FrameSync frame_sync = FrameSync::normal;
  Db db;  // declared before the statements, so that they are finalised first
  Statements sql;
  // Declared after the connection, so that its thread has stopped before the connection closes
  // (the last one to close copies the log back and removes it). Null for a table in memory.
  std::unique_ptr<WalCheckpointer> checkpointer;
  bool unsynced = false;  // frames committed since the disk last synced them

  ValueMap values;
  // What commit() still has to write: a value, or nullopt for a deletion. One entry per key,
  // so a key written many times in a frame costs one row.
  std::map<std::string, std::optional<Value>, std::less<>> pending;
  bool wipe_pending = false;  // delete_all() since the last commit; runs before `pending`
  bool hidden_rows = false;   // the file holds rows that read as missing; a wipe must reach them
  bool opened_existing = false;
  fs::path moved_aside;

  WriteProblem problem;  // logged when it starts and when its kind changes
  int reopen_countdown = 0;
  // Keys whose refused writes or wrongly typed reads have been logged, so that a fault repeated
  // every frame is one line, not sixty a second.
  std::set<std::string, std::less<>> reported_keys;

  std::string name() const { return label + " store " + (file.empty() ? std::string(":memory:") : quoted(file)); }

  bool read_only() const { return !file.empty() && sqlite3_db_readonly(db.get(), "main") == 1; }

  // Journal and table setup on a fresh connection, then the statements every commit uses.
  static Statements prepare_for_use(sqlite3* h, const std::string& name, bool in_memory, bool needs_schema,
                                    FrameSync sync) {
    if (!in_memory) {
      // WAL makes a commit a single append to the log, and the log a file of its own that a
      // thread of the store's can copy back into the main file while play goes on.
      const std::string mode = query_text(h, "PRAGMA journal_mode=WAL");
      if (sqlite3_stricmp(mode.c_str(), "wal") != 0) {
        log::warning(name + ": cannot use write-ahead logging, journal mode is '" + mode + "'");
      }
    }
    // The game's stores run at NORMAL; the choice was measured against FULL (bench_store). At
    // FULL every frame's commit waits for the disk to sync it: most of a commit's time, a fifth
    // of a headless run's, and on a slow or busy disk tens of milliseconds on every frame. At
    // NORMAL a frame's commit goes to the operating system and the frame moves on. What that
    // gives up is narrow. A committed frame still survives the game being killed or crashing,
    // which is how an idle game is most often left (swiped away, ended by the system): the
    // kernel holds the bytes. Only a power cut or a kernel crash can lose frames, and then only
    // those since the last sync, never the file: a log frame that did not reach the disk whole
    // fails its checksum and is dropped with everything after it. Syncs come often enough to
    // keep that to seconds of play: every copy-back of the log (on the store's own thread, each
    // thousand pages or so) and everything on pause, quit and focus loss, which is when a
    // device is put away or switched off. Seconds lost to a power cut are a fair price for
    // frames that never wait for the disk.
    // FULL (a sync in every commit, and SQLite copying the log back inside the commit that
    // fills it) stays as the option that choice is measured against.
    exec(h, sync == FrameSync::full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
    if (needs_schema) {
      exec(h,
           "BEGIN IMMEDIATE;"
           "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);");
      exec(h, ("PRAGMA application_id=" + std::to_string(kApplicationId)).c_str());
      exec(h, ("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
      exec(h, "COMMIT");
    }
    Statements sql;
    sql.begin = prepare(h, "BEGIN IMMEDIATE");
    sql.commit = prepare(h, "COMMIT");
    sql.rollback = prepare(h, "ROLLBACK");
    sql.upsert = prepare(h, "INSERT OR REPLACE INTO kv(key, kind, value) VALUES(?1, ?2, ?3)");
    sql.remove = prepare(h, "DELETE FROM kv WHERE key = ?1");
    sql.remove_all = prepare(h, "DELETE FROM kv");
    sqlite3_busy_timeout(h, 0);
    return sql;
  }

  void write_pending() {
    sqlite3* h = db.get();
    run(h, sql.begin.get());
    if (wipe_pending) run(h, sql.remove_all.get());
    for (const auto& [key, value] : pending) {
      sqlite3_stmt* stmt = value ? sql.upsert.get() : sql.remove.get();
      bind_key(h, stmt, key);
      if (value) bind_value(h, stmt, *value);
      run(h, stmt);
    }
    run(h, sql.commit.get());
  }

  // A connection opened while the file refused writes stays read-only for good, even once the
  // file is writable again. Swaps in a new one when the file takes writes now.
  bool reopen_for_writing() {
    try {
      Db fresh = open_connection(file, SQLITE_OPEN_READWRITE);
      if (sqlite3_db_readonly(fresh.get(), "main") == 1) return false;
      Statements statements = prepare_for_use(fresh.get(), name(), false, false, frame_sync);
      sql = std::move(statements);  // the old statements go before their connection
      db = std::move(fresh);
      if (checkpointer) checkpointer->watch(db.get());
      log::info(name() + ": the file takes writes again; reopened it for writing");
      return true;
    } catch (const DbError&) {
      return false;  // still refused; the next attempt may fare better
    }
  }

  // A table in memory has no log to copy back; one that syncs every commit leaves the copying
  // to SQLite, inside the commit that fills the log.
  void start_checkpointer() {
    if (file.empty() || frame_sync == FrameSync::full) return;
    checkpointer = std::make_unique<WalCheckpointer>(file, name());
    checkpointer->watch(db.get());
  }

  // Pause and quit: every frame committed so far goes to the disk, not just to the system.
  void sync_to_disk(const WalCheckpointer::Turn& turn) {
    if (!unsynced || !checkpointer || read_only()) return;
    if (!turn.owns_lock()) {
      log::warning(name() + ": the background copy-back of the write-ahead log took longer than " +
                   std::to_string(kLeavingBusyTimeoutMs) +
                   " ms; the last frames are synced at the next pause, or on closing");
      return;
    }
    if (checkpointer->sync_now(db.get())) unsynced = false;
  }

  void report(WriteProblem next) {
    if (problem.kind != next.kind) {
      const std::string queued = std::to_string(pending.size()) + " keys" + (wipe_pending ? " and a wipe" : "");
      if (next.kind == WriteProblem::Kind::busy) {
        log::warning(next.detail + "; the writes stay queued (" + queued + ") and go on a later frame");
      } else {
        log::error("progress is not being saved (" + std::string(kind_name(next.kind)) + "): " + next.detail +
                   "; the writes stay queued (" + queued + ") for the next commit");
      }
    }
    problem = std::move(next);
  }

  void report(const DbError& e) {
    const WriteProblem::Kind kind = classify(e, file);
    report(WriteProblem{kind, "cannot commit to the " + name() + " (" + plainly(kind) + "): " + e.what()});
  }

  void report_read_only() {
    report(WriteProblem{WriteProblem::Kind::read_only,
                        "the " + name() + " can only be read: the file or its folder refuses writes"});
  }
};

namespace {

// A companion that refuses our writes while the main file takes them: left by a run on a save
// that was read-only then (SQLite makes the companions with the main file's permissions), or by
// another user. SQLite would open the store for reading only at every later start. The -shm is
// only SQLite's index of the -wal, rebuilt from it when missing, so a stale one that no process
// has open is removed; the -wal may hold committed frames, so it is only given the main file's
// permissions back.
bool refuses_writes(const fs::path& path, const struct stat& info) {
  return (info.st_mode & S_IWUSR) == 0 || ::access(path.c_str(), W_OK) != 0;
}

// Whether another process holds a lock on the file (SQLite's connections lock their -shm).
bool locked_by_another_process(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return true;  // cannot tell: leave it alone
  struct flock probe {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  const bool locked = ::fcntl(fd, F_GETLK, &probe) != 0 || probe.l_type != F_UNLCK;
  ::close(fd);
  return locked;
}

void repair_companions(const fs::path& file, const std::string& name) {
  struct stat main_info {};
  if (::stat(file.c_str(), &main_info) != 0 || refuses_writes(file, main_info)) return;
  const fs::path shm = with_suffix(file, "-shm");
  struct stat info {};
  if (::lstat(shm.c_str(), &info) == 0 && S_ISREG(info.st_mode) && refuses_writes(shm, info) &&
      !locked_by_another_process(shm)) {
    std::error_code ec;
    fs::remove(shm, ec);
    if (ec)
      log::warning(name + ": cannot remove the stale index " + quoted(shm) + " that refuses writes: " + ec.message());
    else
      log::info(name + ": removed the stale index " + quoted(shm) + ", which refused writes; SQLite rebuilds it");
  }
  const fs::path wal = with_suffix(file, "-wal");
  if (::lstat(wal.c_str(), &info) == 0 && S_ISREG(info.st_mode) && refuses_writes(wal, info)) {
    if (::chmod(wal.c_str(), main_info.st_mode & 07777) == 0 && ::lstat(wal.c_str(), &info) == 0 &&
        !refuses_writes(wal, info))
      log::info(name + ": gave the write-ahead log " + quoted(wal) + " the save's permissions back");
    else
      log::warning(name + ": the write-ahead log " + quoted(wal) + " refuses writes and cannot be given them back");
  }
}

// What stopped a store from opening, for the player: a full disk said as such, with the folder.
std::string why_not(const DbError& e, const fs::path& file) {
  if (!no_room_for(file, e)) return e.what();
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  return "the disk holding " + quoted(folder) +
         " is full (or the file may not grow any further); free some space and start again (" + e.what() + ")";
}

// A fresh, empty store at `file`, on `db` when the file was opened already (open_checked).
// Failing here leaves the game nowhere to keep its data.
std::unique_ptr<KvTable::Impl> create_fresh(const fs::path& file, std::string_view label, FrameSync sync, Db db = {}) {
  auto impl = std::make_unique<KvTable::Impl>();
  impl->label = label;
  impl->file = file;
  impl->frame_sync = sync;
  try {
    impl->db = db ? std::move(db) : open_connection(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    impl->sql = KvTable::Impl::prepare_for_use(impl->db.get(), impl->name(), file.empty(), true, sync);
  } catch (const DbError& e) {
    const std::string why = why_not(e, file);
    // Half-made, the file would read as a damaged store at the next start; it held nothing.
    impl.reset();
    std::error_code ec;
    if (!file.empty())
      for (std::string_view suffix : {std::string_view(), kCompanions[0], kCompanions[1]})
        fs::remove(with_suffix(file, suffix), ec);
    throw StoreError("cannot create the " + std::string(label) + " store " + quoted(file) + ": " + why);
  }
  impl->start_checkpointer();
  return impl;
}

// Only a file whose bytes are damaged is moved aside. Every other failure (a file we may not
// open, a disk error, a lock, no memory) says nothing about the save itself.
bool is_corruption(const DbError& e) { return e.primary() == SQLITE_CORRUPT || e.primary() == SQLITE_NOTADB; }

// Opens an existing file for a look. Returns null with `reason` set when the file is damaged or
// `look` turns it away; throws StoreError when it may well be fine but cannot be used right now.
Db open_for_a_look(const fs::path& file, const std::string& name, const FileLook& look, std::string& reason) {
  // Anything that is not an SQLite file at all is turned away before SQLite sees it: with a
  // -wal beside it, SQLite would rebuild the -shm index before noticing the main file is junk.
  if (auto why = not_an_sqlite_file(file, name); why && (look.empty_is_damaged || *why != kEmptyFile)) {
    reason = *why;
    return nullptr;
  }
  try {
    Db db = open_connection(file, SQLITE_OPEN_READWRITE);
    // Closing checkpoints the -wal into the main file; a file we turn away must keep its bytes.
    // Allowed again once the file has passed.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    auto why = fails_integrity_check(db.get());
    if (!why && look.check) why = look.check(db.get());
    if (why) {
      reason = *why;
      return nullptr;
    }
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return db;
  } catch (const DbError& e) {
    if (is_corruption(e)) {
      reason = e.what();
      return nullptr;
    }
    if (e.primary() == SQLITE_BUSY || e.primary() == SQLITE_LOCKED) {
      throw StoreError("the " + name + " is in use by another program: " + e.what() + "; it was left as it is");
    }
    throw StoreError("cannot open the " + name + ": " + why_not(e, file) + "; it was left as it is");
  }
}

}  // namespace

void CheckedFile::Close::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

CheckedFile open_checked(const fs::path& file, std::string_view label, const FileLook& look) {
  if (file.empty()) throw StoreError(std::string(label) + ": no file given");
  const std::string name = std::string(label) + " " + quoted(file);
  std::error_code ec;
  if (file.has_parent_path()) {
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
      throw StoreError(std::string(label) + ": cannot create the folder " + quoted(file.parent_path()) + " for " +
                       quoted(file) + ": " + ec.message());
    }
  }
  CheckedFile opened;
  const fs::file_status status = fs::status(file, ec);
  if (fs::exists(status)) {
    if (!fs::is_regular_file(status)) {
      throw StoreError(std::string(label) + ": " + quoted(file) + " exists but is not a regular file");
    }
    std::vector<fs::path> ours;  // companions SQLite creates while we look; they are ours
    for (std::string_view suffix : kCompanions) {
      if (!path_exists(with_suffix(file, suffix))) ours.push_back(with_suffix(file, suffix));
    }
    auto remove_ours = [&] {
      for (const fs::path& companion : ours) fs::remove(companion, ec);
    };
    repair_companions(file, name);
    std::string reason;
    Db db;
    try {
      db = open_for_a_look(file, name, look, reason);
    } catch (const StoreError&) {
      remove_ours();  // the file is left exactly as we found it
      throw;
    }
    if (db) {
      opened.db.reset(db.release());
      return opened;
    }
    remove_ours();
    opened.moved_aside = move_aside(file, label);
    opened.why_moved = reason;
  }
  try {
    opened.db.reset(open_connection(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE).release());
  } catch (const DbError& e) {
    throw StoreError("cannot create the " + name + ": " + why_not(e, file));
  }
  opened.fresh = true;
  return opened;
}

namespace {

// The table of an existing file that passed its look (open_checked), made ready for play.
std::unique_ptr<KvTable::Impl> use_existing(Db db, const fs::path& file, std::string_view label, FrameSync sync,
                                            Loaded loaded) {
  auto impl = std::make_unique<KvTable::Impl>();
  impl->label = label;
  impl->file = file;
  impl->frame_sync = sync;
  impl->db = std::move(db);
  impl->values = std::move(loaded.values);
  impl->hidden_rows = loaded.hidden_rows;
  impl->opened_existing = !loaded.needs_schema;
  try {
    impl->sql = KvTable::Impl::prepare_for_use(impl->db.get(), impl->name(), false, loaded.needs_schema, sync);
  } catch (const DbError& e) {
    // The file reads as ours, so it is not moved aside for failing to take a write.
    throw StoreError("cannot write to the " + impl->name() + ": " + why_not(e, file));
  }
  // SQLite quietly opens a file it may not write for reading only. The game can still be played
  // from it, but the player has to know that nothing of this session will be kept.
  if (impl->read_only()) impl->report_read_only();
  impl->start_checkpointer();
  return impl;
}

}  // namespace

KvTable::KvTable(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

KvTable::~KvTable() {
  if (has_pending() || impl_->unsynced) commit(Wait::bounded);
}

std::unique_ptr<KvTable> KvTable::open(const fs::path& file, std::string_view label, FrameSync sync) {
  const std::string store = std::string(label) + " store";
  Loaded loaded;
  FileLook look;
  look.check = [&](sqlite3* db) {
    loaded = Loaded{};
    return check_and_load(db, store + " " + quoted(file), file, loaded);
  };
  CheckedFile opened = open_checked(file, store, look);
  Db db(opened.db.release());
  if (!opened.fresh)
    return std::unique_ptr<KvTable>(new KvTable(use_existing(std::move(db), file, label, sync, std::move(loaded))));
  if (!opened.moved_aside.empty())
    log::error(store + ": cannot read " + quoted(file) + " (" + opened.why_moved + "); moved it aside to " +
               quoted(opened.moved_aside) + " and started a fresh " + store);
  auto fresh = create_fresh(file, label, sync, std::move(db));
  fresh->moved_aside = opened.moved_aside;
  return std::unique_ptr<KvTable>(new KvTable(std::move(fresh)));
}

std::unique_ptr<KvTable> KvTable::open_in_memory(std::string_view label) {
  return std::unique_ptr<KvTable>(new KvTable(create_fresh({}, label, FrameSync::normal)));
}

std::string utc_stamp() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
#ifdef _WIN32
  gmtime_s(&parts, &now);
#else
  gmtime_r(&now, &parts);
#endif
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%SZ", &parts);
  return text;
}

ValueMap KvTable::read_file(const fs::path& file, std::string_view label) {
  const std::string name = std::string(label) + " " + quoted(file);
  if (!fs::is_regular_file(file)) throw StoreError("there is no " + name);
  if (auto why = not_an_sqlite_file(file, name)) throw StoreError("cannot read the " + name + ": " + *why);
  Loaded loaded;
  try {
    // Read only, and never a -wal or -shm made beside it: the file is looked at, not opened for play.
    Db db = open_connection(file, SQLITE_OPEN_READONLY);
    auto why = fails_integrity_check(db.get());
    if (!why) why = check_and_load(db.get(), name, file, loaded);
    if (why) throw StoreError("cannot read the " + name + ": " + *why);
  } catch (const DbError& e) {
    throw StoreError("cannot read the " + name + ": " + e.what());
  }
  if (loaded.needs_schema) throw StoreError("the " + name + " is empty");
  return std::move(loaded.values);
}

const ValueMap& KvTable::values() const { return impl_->values; }

void KvTable::replace_all(const ValueMap& values) {
  erase_all();
  impl_->wipe_pending = true;  // even an empty table: the rows it hides go too
  for (const auto& [key, value] : values) put(key, value);
}

void KvTable::backup_to(const fs::path& target) const {
  const fs::path partial = with_suffix(target, ".partial");
  std::error_code ec;
  fs::remove(partial, ec);
  try {
    Db copy = open_connection(partial, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    sqlite3_backup* backup = sqlite3_backup_init(copy.get(), "main", impl_->db.get(), "main");
    if (!backup) fail(copy.get(), "starting the backup");
    const int rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) fail(copy.get(), "copying the save");
    // A backup is one file on its own: no write-ahead log that could be left behind or lost.
    const std::string mode = query_text(copy.get(), "PRAGMA journal_mode=DELETE");
    if (sqlite3_stricmp(mode.c_str(), "delete") != 0) fail(copy.get(), "PRAGMA journal_mode=DELETE");
  } catch (const DbError& e) {
    fs::remove(partial, ec);
    throw StoreError("cannot back up the " + impl_->name() + " to " + quoted(target) + ": " + e.what());
  }
  fs::rename(partial, target, ec);
  if (ec) {
    fs::remove(partial, ec);
    throw StoreError("cannot back up the " + impl_->name() + " to " + quoted(target) + ": " + ec.message());
  }
}

const fs::path& KvTable::file() const { return impl_->file; }
bool KvTable::opened_existing() const { return impl_->opened_existing; }
const fs::path& KvTable::moved_aside() const { return impl_->moved_aside; }
void KvTable::forget_moved_aside() { impl_->moved_aside.clear(); }

std::string KvTable::listing() const {
  std::string text;
  for (const auto& [key, value] : impl_->values) {
    text += key;
    text += '\0';
    text += std::to_string(value.index());
    text += '\0';
    if (const auto* b = std::get_if<bool>(&value)) text += *b ? "1" : "0";
    if (const auto* i = std::get_if<int>(&value)) text += std::to_string(*i);
    // A float by its bits: two saves that print alike but differ in the last bit are not alike.
    if (const auto* f = std::get_if<float>(&value)) text += std::to_string(std::bit_cast<std::uint32_t>(*f));
    if (const auto* s = std::get_if<std::string>(&value)) text += *s;
    if (const auto* r = std::get_if<RecordJson>(&value)) text += r->text;
    text += '\n';
  }
  return text;
}

const Value* KvTable::find(std::string_view key) const {
  const auto it = impl_->values.find(key);
  return it == impl_->values.end() ? nullptr : &it->second;
}

void KvTable::report_type_mismatch(std::string_view key, const Value& held, std::size_t wanted) const {
  if (std::holds_alternative<std::monostate>(held)) return;  // already logged when it was loaded
  constexpr const char* kNames[] = {"an unreadable value", "a bool", "an int", "a float", "a string", "a record"};
  static_assert(std::size(kNames) == std::variant_size_v<Value>);
  const std::string tag = "read:" + std::string(key);
  if (!impl_->reported_keys.insert(tag).second) return;
  log::warning(impl_->name() + ": '" + std::string(key) + "' holds " + kNames[held.index()] + " but was read as " +
               kNames[wanted] + "; the reader got its default");
}

void KvTable::put(std::string_view key, Value value) {
  if (std::holds_alternative<std::monostate>(value)) {
    erase(key);
    return;
  }
  if (const float* f = std::get_if<float>(&value); f && !std::isfinite(*f)) {
    if (impl_->reported_keys.insert("write:" + std::string(key)).second) {
      log::error(impl_->name() + ": refused to store " + (std::isnan(*f) ? "NaN" : "an infinite number") + " under '" +
                 std::string(key) + "'; it keeps its previous value");
    }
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
  // Whatever is queued already leaves the table empty, unless the file holds rows we hid.
  if (impl_->values.empty() && !impl_->hidden_rows) return;
  impl_->values.clear();
  impl_->pending.clear();
  impl_->wipe_pending = true;
}

bool KvTable::has_pending() const { return impl_->wipe_pending || !impl_->pending.empty(); }

const WriteProblem& KvTable::write_problem() const { return impl_->problem; }

bool KvTable::commit(Wait wait) {
  Impl& impl = *impl_;
  // While the log is copied back, a frame's writes stay queued for the next frame: it never waits
  // for the disk. Pause and quit wait a short while, then write anyway (SQLite's locks keep that
  // safe; the log just cannot start over this time).
  WalCheckpointer::Turn turn;
  if (impl.checkpointer) {
    turn = impl.checkpointer->take_turn(std::chrono::milliseconds(wait == Wait::bounded ? kLeavingBusyTimeoutMs : 0));
    if (!turn.owns_lock() && wait == Wait::none) return !has_pending();
  }
  const bool landed = write_queue(wait);
  if (wait == Wait::bounded) impl.sync_to_disk(turn);
  return landed;
}

bool KvTable::write_queue(Wait wait) {
  Impl& impl = *impl_;
  // A connection keeps the files as it opened them: one that met a read-only file (the save,
  // or a -wal left by another user) must be replaced to write again. Tried even with nothing
  // to write, since the player is told about the file until it takes writes.
  if (impl.read_only() || impl.problem.kind == WriteProblem::Kind::read_only) {
    const bool try_now = wait == Wait::bounded || --impl.reopen_countdown <= 0;
    if (!try_now) return !has_pending();
    impl.reopen_countdown = kReopenEveryCommits;
    if (!impl.reopen_for_writing()) {
      if (impl.problem.kind != WriteProblem::Kind::read_only) impl.report_read_only();
      return !has_pending();
    }
    if (!has_pending()) impl.problem = {};
  }
  if (!has_pending()) return true;
  if (wait == Wait::bounded) sqlite3_busy_timeout(impl.db.get(), kLeavingBusyTimeoutMs);
  try {
    impl.write_pending();
  } catch (const DbError& e) {
    if (!sqlite3_get_autocommit(impl.db.get())) {
      try {
        run(impl.db.get(), impl.sql.rollback.get());
      } catch (const DbError&) {
        // SQLite may have rolled back on its own; either way the queue below is intact.
      }
    }
    sqlite3_busy_timeout(impl.db.get(), 0);
    impl.report(e);
    return false;
  }
  sqlite3_busy_timeout(impl.db.get(), 0);
  if (impl.wipe_pending) impl.hidden_rows = false;
  impl.unsynced = impl.frame_sync == FrameSync::normal && !impl.file.empty();
  impl.pending.clear();
  impl.wipe_pending = false;
  if (impl.problem) {
    log::info("the " + impl.name() + " commits again; the queued writes are saved");
    impl.problem = {};
  }
  return true;
}

}  // namespace engine::store_detail
