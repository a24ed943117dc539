// The save and settings stores against real files: what survives a reopen, when a write becomes
// visible in the file, what happens to a file we cannot read, and what a killed process or a
// full disk leaves behind.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <iterator>
#include <limits>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/world.hpp"
#include "platform/services/log.hpp"
#include "platform/store/save_store.hpp"
#include "platform/store/settings_store.hpp"
#include "support/faulty_disk.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using engine::SaveStore;
using engine::SettingsStore;
using engine::StoreError;
using engine::WriteProblem;
using test::FaultyDisk;
using test::TempDir;

std::string read_bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string random_bytes(std::size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(rng());
  return bytes;
}

// Runs SQL on a file through a connection of its own, the way a second program would see it.
void raw_exec(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  const std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

// A single number from a query, through a connection of its own.
std::int64_t raw_count(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
  const std::int64_t n = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return n;
}

// Collects log lines in a file for the length of a test, and keeps them off the console.
class LogCapture {
 public:
  explicit LogCapture(const fs::path& file) : file_(file) {
    engine::log::open_file(file_);
    engine::log::set_stderr_enabled(false);
  }
  ~LogCapture() {
    engine::log::close_file();
    engine::log::set_stderr_enabled(true);
  }
  std::string text() const { return read_bytes(file_); }

 private:
  fs::path file_;
};

std::vector<fs::path> files_starting_with(const fs::path& dir, const std::string& prefix) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// ---------------------------------------------------------------------------------------------
// What goes in comes back out

TEST(SaveStore, EveryTypeRoundTripsThroughTheFile) {
  TempDir dir;
  const fs::path file = dir.path() / "nested" / "folder" / "save.db";
  const std::vector<float> floats = {0.0f,
                                     -0.0f,
                                     0.1f,
                                     -1234.5678f,
                                     std::numeric_limits<float>::denorm_min(),
                                     std::numeric_limits<float>::min(),
                                     std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::lowest(),
                                     std::numeric_limits<float>::epsilon(),
                                     1.0f / 3.0f};
  const std::vector<int> ints = {0, 1, -1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
  const std::vector<std::string> strings = {"",
                                            "plain",
                                            std::string("nul\0inside", 10),
                                            "caf\xc3\xa9 \xf0\x9f\x93\xba",
                                            std::string(100000, 'z'),
                                            "\xff\xfe not utf-8"};
  const std::string record = R"({"coins":12.5,"owned":[1,2,3],"name":"O'Brien"})";
  {
    auto store = SaveStore::open(file);
    for (std::size_t i = 0; i < floats.size(); ++i) {
      store->set_float("f" + std::to_string(i), floats[i]);
    }
    for (std::size_t i = 0; i < ints.size(); ++i) {
      store->set_int("i" + std::to_string(i), ints[i]);
    }
    for (std::size_t i = 0; i < strings.size(); ++i) {
      store->set_string("s" + std::to_string(i), strings[i]);
    }
    store->set_bool("yes", true);
    store->set_bool("no", false);
    store->set_record_json("record", record);
    store->set_record_json("empty record", "");
    ASSERT_TRUE(store->commit());
  }
  auto store = SaveStore::open(file);
  for (std::size_t i = 0; i < floats.size(); ++i) {
    EXPECT_EQ(bits(store->get_float("f" + std::to_string(i), 99.0f)), bits(floats[i])) << "float " << floats[i];
  }
  for (std::size_t i = 0; i < ints.size(); ++i) {
    EXPECT_EQ(store->get_int("i" + std::to_string(i), 99), ints[i]);
  }
  for (std::size_t i = 0; i < strings.size(); ++i) {
    EXPECT_EQ(store->get_string("s" + std::to_string(i), "default"), strings[i]) << "string " << i;
  }
  EXPECT_TRUE(store->get_bool("yes", false));
  EXPECT_FALSE(store->get_bool("no", true));
  EXPECT_EQ(store->get_record_json("record"), record);
  EXPECT_EQ(store->get_record_json("empty record"), "");
  EXPECT_TRUE(files_starting_with(file.parent_path(), "save.db.corrupt").empty());
}

TEST(SaveStore, ReadingUnderAnotherTypeGivesTheDefault) {
  TempDir dir;
  const fs::path file = dir.path() / "save.db";
  {
    auto store = SaveStore::open(file);
    store->set_bool("bool", true);
    store->set_int("int", 1);
    store->set_float("float", 1.0f);
    store->set_string("string", "1");
    store->set_record_json("record", "1");
    store->commit();
  }
  LogCapture log(dir.path() / "log.txt");
  auto store = SaveStore::open(file);
  struct Expected {
    const char* key;
    bool as_bool;
    int as_int;
    float as_float;
    const char* as_string;
    bool as_record;
  };
  // Defaults are false / -7 / -7.5 / "def" / nullopt; each key answers only to its own type.
  const Expected table[] = {
      {"bool", true, -7, -7.5f, "def", false},   {"int", false, 1, -7.5f, "def", false},
      {"float", false, -7, 1.0f, "def", false},  {"string", false, -7, -7.5f, "1", false},
      {"record", false, -7, -7.5f, "def", true}, {"missing", false, -7, -7.5f, "def", false},
  };
  for (const Expected& row : table) {
    SCOPED_TRACE(row.key);
    EXPECT_EQ(store->get_bool(row.key, false), row.as_bool);
    EXPECT_EQ(store->get_int(row.key, -7), row.as_int);
    EXPECT_EQ(store->get_float(row.key, -7.5f), row.as_float);
    EXPECT_EQ(store->get_string(row.key, "def"), row.as_string);
    EXPECT_EQ(store->get_record_json(row.key).has_value(), row.as_record);
    EXPECT_EQ(store->has_key(row.key), std::string(row.key) != "missing");
  }
  // Each wrong read is logged, once per key however often it is repeated.
  const std::string logged = log.text();
  for (const char* line : {"'int' holds an int but was read as", "'float' holds a float but was read as",
                           "'record' holds a record but was read as"}) {
    EXPECT_NE(logged.find(line), std::string::npos) << logged;
  }
  EXPECT_EQ(logged.find("'missing'"), std::string::npos) << "a missing key is no fault:\n" << logged;
  store->get_float("int", 0);
  EXPECT_EQ(log.text(), logged);

  // A key changes type when it is written as another type.
  store->set_string("int", "now text");
  EXPECT_EQ(store->get_int("int", -7), -7);
  EXPECT_EQ(store->get_string("int", "def"), "now text");
}

// A NaN kept as an amount stays NaN for good and spreads through every sum it meets; an infinity
// buys everything. Neither is ever written, and one already in a file reads as missing.
TEST(SaveStore, NumbersThatAreNotFiniteNeverBecomeAmounts) {
  TempDir dir;
  const fs::path file = dir.path() / "save.db";
  constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  {
    auto store = SaveStore::open(file);
    for (const char* key : {"nan over 5", "inf over 5", "-inf over 5"}) store->set_float(key, 5.0f);
    store->set_float("old NaN row", 1.0f);
    store->set_float("old inf row", 1.0f);
    store->set_float("old -inf row", 1.0f);
    store->set_float("text under float", 1.0f);
    ASSERT_TRUE(store->commit());
  }
  // What an older build, or a hand edit, may have left in the file.
  raw_exec(file,
           "UPDATE kv SET value = NULL WHERE key = 'old NaN row';"
           "UPDATE kv SET value = 9e999 WHERE key = 'old inf row';"
           "UPDATE kv SET value = -9e999 WHERE key = 'old -inf row';"
           "UPDATE kv SET value = '12.5' WHERE key = 'text under float';");

  LogCapture log(dir.path() / "log.txt");
  auto store = SaveStore::open(file);
  store->set_float("nan over 5", kNan);
  store->set_float("inf over 5", kInf);
  store->set_float("-inf over 5", -kInf);
  store->set_float("nan fresh", kNan);
  EXPECT_FALSE(store->has_pending()) << "a refused write queues nothing";

  struct Case {
    const char* key;
    bool has_key;
    float read;  // get_float with the default -1
    const char* logged;
  };
  const Case cases[] = {
      {"nan over 5", true, 5.0f, "refused to store NaN under 'nan over 5'"},
      {"inf over 5", true, 5.0f, "refused to store an infinite number under 'inf over 5'"},
      {"-inf over 5", true, 5.0f, "refused to store an infinite number under '-inf over 5'"},
      {"nan fresh", false, -1.0f, "refused to store NaN under 'nan fresh'"},
      {"old NaN row", false, -1.0f, "the number under 'old NaN row' is NaN; it reads as missing"},
      {"old inf row", false, -1.0f, "the number under 'old inf row' is infinite; it reads as missing"},
      {"old -inf row", false, -1.0f, "the number under 'old -inf row' is infinite; it reads as missing"},
      {"text under float", true, -1.0f, "'text under float' holds text under the kind float"},
  };
  const std::string logged = log.text();
  auto check = [&](SaveStore& s, bool after_reopen) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.key) + (after_reopen ? " (reopened)" : ""));
      EXPECT_EQ(s.has_key(c.key), c.has_key);
      EXPECT_EQ(s.get_float(c.key, -1.0f), c.read);
      if (!after_reopen) {
        EXPECT_NE(logged.find(c.logged), std::string::npos) << logged;
      }
    }
  };
  check(*store, false);
  ASSERT_TRUE(store->commit());
  store = SaveStore::open(file);
  check(*store, true);

  // A finite write replaces a row that read as missing, and wiping the save reaches rows that
  // were hidden from the game.
  store->set_float("old NaN row", 2.0f);
  ASSERT_TRUE(store->commit());
  EXPECT_EQ(SaveStore::open(file)->get_float("old NaN row", -1.0f), 2.0f);
  raw_exec(file, "DELETE FROM kv; INSERT INTO kv VALUES('hidden', 3, NULL);");
  store = SaveStore::open(file);
  store->delete_all();
  ASSERT_TRUE(store->commit());
  EXPECT_EQ(raw_count(file, "SELECT count(*) FROM kv"), 0);
}

TEST(SaveStore, KeysAreExactByteStrings) {
  TempDir dir;
  const fs::path file = dir.path() / "save.db";
  const std::vector<std::string> keys = {"Music",   " Music ", "Music ",
                                         " Music",  "music",   "",
                                         " ",       "\t",      std::string("a\0b", 3),
                                         "a",       "it's",    "x'); DELETE FROM kv; --",
                                         "%",       "_",       "key with  two  spaces",
                                         "\xc3\xa9"};
  {
    auto store = SaveStore::open(file);
    for (std::size_t i = 0; i < keys.size(); ++i) store->set_int(keys[i], static_cast<int>(i));
    store->commit();
  }
  auto store = SaveStore::open(file);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(store->get_int(keys[i], -1), static_cast<int>(i)) << "key '" << keys[i] << "'";
  }
  store->delete_key(" Music ");
  store->commit();
  store = SaveStore::open(file);
  EXPECT_FALSE(store->has_key(" Music "));
  EXPECT_EQ(store->get_int("Music", -1), 0);
  EXPECT_EQ(store->get_int("Music ", -1), 2);
}

TEST(SaveStore, DeletionsReachTheFile) {
  TempDir dir;
  const fs::path file = dir.path() / "save.db";
  auto store = SaveStore::open(file);
  store->set_int("a", 1);
  store->set_int("b", 2);
  store->set_string("c", "three");
  store->commit();

  store->delete_key("a");
  EXPECT_FALSE(store->has_key("a"));
  store->commit();
  store = SaveStore::open(file);
  EXPECT_FALSE(store->has_key("a"));
  EXPECT_EQ(store->get_int("b", 0), 2);

  // Wiping and writing in the same frame: the wipe comes first, the new key survives it.
  store->delete_all();
  store->set_int("after wipe", 4);
  EXPECT_FALSE(store->has_key("b"));
  store->commit();
  store = SaveStore::open(file);
  EXPECT_FALSE(store->has_key("b"));
  EXPECT_FALSE(store->has_key("c"));
  EXPECT_EQ(store->get_int("after wipe", 0), 4);

  // Set then deleted within one frame leaves nothing behind, on disk either.
  store->set_int("short lived", 5);
  store->delete_key("short lived");
  store->commit();
  store = SaveStore::open(file);
  EXPECT_FALSE(store->has_key("short lived"));
}

// ---------------------------------------------------------------------------------------------
// When writes reach the file

// PRAGMA data_version on a second connection changes exactly when someone else commits.
class DataVersionProbe {
 public:
  explicit DataVersionProbe(const fs::path& file) {
    sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
  }
  ~DataVersionProbe() { sqlite3_close(db_); }
  std::int64_t read() const {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db_, "PRAGMA data_version", -1, &stmt, nullptr);
    const std::int64_t version = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    return version;
  }
  // Rows for `key`, counted straight from the table.
  int rows(const std::string& key) const {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db_, "SELECT count(*) FROM kv WHERE key = ?1", -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const int count = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    return count;
  }

 private:
  sqlite3* db_ = nullptr;
};

TEST(SaveStore, WritesReachTheFileOnlyAtCommit) {
  TempDir dir;
  const fs::path file = dir.path() / "save.db";
  auto store = SaveStore::open(file);
  EXPECT_FALSE(store->has_pending());

  store->set_int("coins", 1);
  store->set_int("coins", 2);
  store->set_int("coins", 3);
  store->set_string("name", "first");
  EXPECT_EQ(store->get_int("coins", 0), 3) << "reads see a write at once";
  EXPECT_TRUE(store->has_pending());
  EXPECT_FALSE(SaveStore::open(file)->has_key("coins")) << "the file does not, before commit";

  DataVersionProbe probe(file);
  const std::int64_t before = probe.read();
  ASSERT_TRUE(store->commit());
  EXPECT_FALSE(store->has_pending());
  EXPECT_NE(probe.read(), before);
  EXPECT_EQ(probe.rows("coins"), 1);
  auto second = SaveStore::open(file);
  EXPECT_EQ(second->get_int("coins", 0), 3);
  EXPECT_EQ(second->get_string("name", ""), "first");
  second.reset();

  // Nothing queued, or only values the file already holds: commit starts no transaction.
  const std::int64_t idle = probe.read();
  EXPECT_TRUE(store->commit());
  store->set_int("coins", 3);
  store->set_string("name", "first");
  store->delete_key("never written");
  EXPECT_FALSE(store->has_pending());
  EXPECT_TRUE(store->commit());
  EXPECT_EQ(probe.read(), idle);

  // A changed sign is a changed value.
  store->set_float("speed", 0.0f);
  store->commit();
  store->set_float("speed", -0.0f);
  EXPECT_TRUE(store->has_pending());
}

TEST(SaveStore, DestroyingTheStoreCommitsWhatIsQueued) {
  TempDir dir;
  const fs::path file = dir.path() / "save.db";
  SaveStore::open(file)->set_int("last frame", 41);
  EXPECT_EQ(SaveStore::open(file)->get_int("last frame", 0), 41);
}

TEST(SaveStore, InMemoryStoreBehavesTheSame) {
  auto store = SaveStore::open_in_memory();
  store->set_float("f", 2.5f);
  store->set_record_json("r", "{}");
  EXPECT_TRUE(store->has_pending());
  EXPECT_TRUE(store->commit());
  EXPECT_FALSE(store->has_pending());
  EXPECT_EQ(store->get_float("f", 0.0f), 2.5f);
  EXPECT_EQ(store->get_string("r", "def"), "def");
  store->delete_all();
  EXPECT_FALSE(store->has_key("f"));
  EXPECT_TRUE(store->commit());
}

TEST(SettingsStore, RoundTripsKeepsTypesApartAndCommitsPerFrame) {
  TempDir dir;
  const fs::path file = dir.path() / "settings" / "settings.db";
  auto settings = SettingsStore::open(file);
  settings->set_int("Music", 80);
  settings->set_int(" Music ", 20);
  settings->set_string("language", "fr");
  settings->set_string("language", "de");
  settings->set_int("doomed", 1);
  settings->delete_key("doomed");
  EXPECT_TRUE(settings->has_pending());
  EXPECT_FALSE(SettingsStore::open(file)->has_key("Music"));
  ASSERT_TRUE(settings->commit());
  EXPECT_FALSE(settings->has_pending());
  settings.reset();

  settings = SettingsStore::open(file);
  EXPECT_EQ(settings->get_int("Music", 0), 80);
  EXPECT_EQ(settings->get_int(" Music ", 0), 20);
  EXPECT_EQ(settings->get_string("language", "en"), "de");
  EXPECT_EQ(settings->get_int("language", -1), -1);
  EXPECT_EQ(settings->get_string("Music", "none"), "none");
  EXPECT_FALSE(settings->has_key("doomed"));
  EXPECT_FALSE(settings->has_key("music"));
}

// ---------------------------------------------------------------------------------------------
// Files we cannot read

// A save with enough rows to span many pages, closed cleanly so that it is all in one file.
std::string real_save_bytes(const fs::path& scratch) {
  {
    auto store = SaveStore::open(scratch);
    for (int i = 0; i < 400; ++i) {
      store->set_string("key " + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26)));
    }
    store->commit();
  }
  return read_bytes(scratch);
}

struct UnreadableCase {
  const char* name;
  bool settings;  // opened as a SettingsStore rather than a SaveStore
  std::string (*make)(const fs::path& scratch);
};

const UnreadableCase kUnreadableCases[] = {
    {"random bytes", false, [](const fs::path&) { return random_bytes(10000, 1); }},
    // A store is made with its table at once: one of 0 bytes lost them (a full disk, a cut copy).
    {"an empty save", false, [](const fs::path&) { return std::string(); }},
    {"empty settings", true, [](const fs::path&) { return std::string(); }},
    {"random bytes behind an SQLite header", false,
     [](const fs::path&) { return "SQLite format 3" + std::string(1, '\0') + random_bytes(8192, 2); }},
    {"truncated save", false,
     [](const fs::path& scratch) {
       const std::string whole = real_save_bytes(scratch);
       return whole.substr(0, whole.size() / 2 + 100);
     }},
    {"truncated settings", true,
     [](const fs::path& scratch) {
       const std::string whole = real_save_bytes(scratch);
       return whole.substr(0, whole.size() / 3);
     }},
    {"another program's database", false,
     [](const fs::path& scratch) {
       raw_exec(scratch,
                "CREATE TABLE scores(name TEXT, points INTEGER);"
                "INSERT INTO scores VALUES('ann', 10);");
       return read_bytes(scratch);
     }},
    {"a kv table of the wrong shape", true,
     [](const fs::path& scratch) {
       raw_exec(scratch,
                "CREATE TABLE kv(key TEXT PRIMARY KEY, value);"
                "INSERT INTO kv VALUES('Music', 3);");
       return read_bytes(scratch);
     }},
    {"our save with a stranger's table added", false,
     [](const fs::path& scratch) {
       real_save_bytes(scratch);
       raw_exec(scratch, "PRAGMA journal_mode=DELETE; CREATE TABLE extra(x);");
       return read_bytes(scratch);
     }},
};

// Dated in UTC, so that a clock put back never makes a later name sort before an earlier one.
const std::regex kAsideName(R"(save\.db\.corrupt-\d{8}-\d{6}Z(-\d+)?)");

TEST(StoreRecovery, UnreadableFileIsMovedAsideUntouchedAndAFreshStoreStarts) {
  for (const UnreadableCase& c : kUnreadableCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir.path() / "save.db";
    const std::string original = c.make(dir.path() / "scratch.db");
    write_bytes(file, original);
    LogCapture log(dir.path() / "log.txt");

    if (c.settings) {
      auto settings = SettingsStore::open(file);
      EXPECT_FALSE(settings->has_key("Music"));
      settings->set_int("Music", 5);
      EXPECT_TRUE(settings->commit());
      settings.reset();
      EXPECT_EQ(SettingsStore::open(file)->get_int("Music", 0), 5);
    } else {
      auto store = SaveStore::open(file);
      EXPECT_FALSE(store->has_key("key 1"));
      store->set_int("fresh", 1);
      EXPECT_TRUE(store->commit());
      store.reset();
      EXPECT_EQ(SaveStore::open(file)->get_int("fresh", 0), 1);
    }

    const auto aside = files_starting_with(dir.path(), "save.db.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(std::regex_match(aside[0].filename().string(), kAsideName)) << aside[0];
    EXPECT_TRUE(read_bytes(aside[0]) == original) << "the moved file must keep every byte";
    const std::string logged = log.text();
    EXPECT_NE(logged.find("[error]"), std::string::npos) << logged;
    EXPECT_NE(logged.find(file.string()), std::string::npos) << logged;
    EXPECT_NE(logged.find(aside[0].string()), std::string::npos) << logged;
  }
}

TEST(StoreRecovery, CompanionFilesMoveAsideWithTheirDatabase) {
  TempDir dir;
  const fs::path file = dir.path() / "save.db";
  const std::string main = random_bytes(4096, 3), wal = random_bytes(5000, 4), shm = random_bytes(32768, 5);
  write_bytes(file, main);
  write_bytes(dir.path() / "save.db-wal", wal);
  write_bytes(dir.path() / "save.db-shm", shm);
  LogCapture log(dir.path() / "log.txt");

  auto store = SaveStore::open(file);
  store->set_int("fresh", 1);
  ASSERT_TRUE(store->commit());
  EXPECT_EQ(store->get_int("fresh", 0), 1);

  std::vector<fs::path> aside = files_starting_with(dir.path(), "save.db.corrupt-");
  ASSERT_EQ(aside.size(), 3u);
  const fs::path base = aside[0];  // sorts before its "-shm" and "-wal"
  EXPECT_TRUE(std::regex_match(base.filename().string(), kAsideName)) << base;
  EXPECT_EQ(aside[1], base.string() + "-shm");
  EXPECT_EQ(aside[2], base.string() + "-wal");
  EXPECT_TRUE(read_bytes(base) == main);
  EXPECT_TRUE(read_bytes(aside[1]) == shm);
  EXPECT_TRUE(read_bytes(aside[2]) == wal);
}

// A session that dies leaves its last frames in the -wal. If the main file is then damaged, the
// pair is moved aside as it was: not checkpointed together on the way out, not separated.
TEST(StoreRecovery, DamagedSaveKeepsItsWalWhenMovedAside) {
  TempDir dir;
  const fs::path file = dir.path() / "save.db";
  const fs::path wal = dir.path() / "save.db-wal";
  write_bytes(file, real_save_bytes(dir.path() / "scratch.db"));
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    try {
      auto store = SaveStore::open(file);
      store->set_string("key 0", "changed");
      _exit(store->commit() ? 0 : 1);  // no destructor: the connection never closes
    } catch (...) {
      _exit(2);
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  ASSERT_TRUE(fs::exists(wal)) << "the dead session should have left its -wal";
  fs::resize_file(file, fs::file_size(file) / 2);
  const std::string main_before = read_bytes(file), wal_before = read_bytes(wal);
  LogCapture log(dir.path() / "log.txt");

  auto store = SaveStore::open(file);
  EXPECT_FALSE(store->has_key("key 1"));
  const auto aside = files_starting_with(dir.path(), "save.db.corrupt-");
  ASSERT_GE(aside.size(), 2u);
  EXPECT_TRUE(read_bytes(aside[0]) == main_before);
  ASSERT_TRUE(fs::exists(aside[0].string() + "-wal"));
  EXPECT_TRUE(read_bytes(aside[0].string() + "-wal") == wal_before);
}

// A save that was read-only for a run and is writable again: the companions that run left
// behind with the read-only permissions (SQLite gives them the main file's) must not keep the
// store read-only. A stale -shm goes; a -wal, which may hold committed frames, is given the
// save's permissions back, frames and all.
TEST(StoreRecovery, CompanionsLeftRefusingWritesAreRepairedWhenTheSaveTakesWritesAgain) {
  TempDir dir;
  const fs::path file = dir.path() / "save.db";
  {
    // A save whose last frames are still in its -wal, as a killed run leaves it.
    auto live = SaveStore::open(dir.path() / "live" / "save.db");
    live->set_int("kept", 1);
    ASSERT_TRUE(live->commit());
    live->set_int("in the log", 2);
    ASSERT_TRUE(live->commit());
    fs::copy_file(dir.path() / "live" / "save.db", file);
    fs::copy_file(dir.path() / "live" / "save.db-wal", dir.path() / "save.db-wal");
  }
  write_bytes(dir.path() / "save.db-shm", std::string(32768, '\0'));
  for (const char* companion : {"save.db-wal", "save.db-shm"})
    fs::permissions(dir.path() / companion, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

  auto store = SaveStore::open(file);
  EXPECT_FALSE(store->write_problem()) << store->write_problem().detail;
  EXPECT_EQ(store->get_int("kept", 0), 1);
  EXPECT_EQ(store->get_int("in the log", 0), 2) << "the -wal's frames are the player's";
  store->set_int("after", 3);
  EXPECT_TRUE(store->commit());
  for (const char* companion : {"save.db-wal", "save.db-shm"}) {
    const fs::path path = dir.path() / companion;
    if (fs::exists(path)) {
      EXPECT_NE(fs::status(path).permissions() & fs::perms::owner_write, fs::perms::none) << companion;
    }
  }
  store.reset();
  EXPECT_EQ(SaveStore::open(file)->get_int("after", 0), 3);
}

TEST(StoreRecovery, ASecondBadFileNeverOverwritesTheFirstCopy) {
  TempDir dir;
  const fs::path file = dir.path() / "save.db";
  LogCapture log(dir.path() / "log.txt");
  // Both happen within the same second more often than not, so the dated names collide.
  const std::string first = random_bytes(3000, 6), second = random_bytes(3000, 7);
  write_bytes(file, first);
  SaveStore::open(file).reset();
  fs::remove(file);
  write_bytes(file, second);
  SaveStore::open(file).reset();

  const auto aside = files_starting_with(dir.path(), "save.db.corrupt-");
  ASSERT_EQ(aside.size(), 2u);
  const std::string a = read_bytes(aside[0]), b = read_bytes(aside[1]);
  EXPECT_TRUE((a == first && b == second) || (a == second && b == first));
}

TEST(StoreRecovery, NowhereToCreateTheFileThrowsNamingThePath) {
  TempDir dir;
  write_bytes(dir.path() / "not a folder", "x");
  fs::create_directory(dir.path() / "a folder.db");
  const fs::path cases[] = {dir.path() / "not a folder" / "save.db", dir.path() / "a folder.db"};
  LogCapture log(dir.path() / "log.txt");
  for (const fs::path& file : cases) {
    SCOPED_TRACE(file.string());
    try {
      SaveStore::open(file);
      ADD_FAILURE() << "SaveStore::open did not throw";
    } catch (const StoreError& e) {
      EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
    EXPECT_THROW(SettingsStore::open(file), StoreError);
  }
  EXPECT_TRUE(fs::is_directory(dir.path() / "a folder.db")) << "nothing is moved or removed";
  EXPECT_EQ(read_bytes(dir.path() / "not a folder"), "x");
}

// A save that is fine but cannot be opened right now, or is meant for a newer build, must not
// be mistaken for a damaged one: moving it aside would lose the player's progress for nothing.
TEST(StoreRecovery, AHealthySaveThatCannotBeOpenedIsRefusedAndLeftWhereItIs) {
  struct Case {
    const char* name;
    void (*spoil)(const fs::path& file);
    void (*mend)(const fs::path& file);
    std::vector<std::string> message;  // besides the file's path
  };
  const Case cases[] = {
      {"a save from a newer version of the game",
       [](const fs::path& file) { raw_exec(file, "PRAGMA journal_mode=DELETE; PRAGMA user_version=99;"); },
       [](const fs::path& file) { raw_exec(file, "PRAGMA user_version=1;"); },
       {"newer version", "layout version is 99", "reads layout version 1", "left untouched"}},
      {"a folder where its -wal belongs",
       [](const fs::path& file) { fs::create_directory(file.string() + "-wal"); },
       [](const fs::path& file) { fs::remove(file.string() + "-wal"); },
       {"cannot open", "unable to open database file", "left as it is"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir.path() / "save.db";
    real_save_bytes(file);
    c.spoil(file);
    const std::string before = read_bytes(file);
    LogCapture log(dir.path() / "log.txt");
    try {
      SaveStore::open(file);
      ADD_FAILURE() << "SaveStore::open did not refuse";
    } catch (const StoreError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(file.string()), std::string::npos) << message;
      for (const std::string& part : c.message) EXPECT_NE(message.find(part), std::string::npos) << message;
    }
    EXPECT_TRUE(read_bytes(file) == before) << "the save must keep every byte";
    EXPECT_TRUE(files_starting_with(dir.path(), "save.db.corrupt").empty());
    if (fs::exists(file.string() + "-wal")) {
      EXPECT_TRUE(fs::is_directory(file.string() + "-wal"));
    }
    EXPECT_FALSE(fs::exists(file.string() + "-shm")) << "nothing of ours is left beside it";

    c.mend(file);
    EXPECT_EQ(SaveStore::open(file)->get_string("key 1", ""), std::string(200, 'b'));
  }
}

// ---------------------------------------------------------------------------------------------
// Writes that do not land

// The two ways a disk refuses writes that a player can mend (free some space, replace a failing
// drive), with the problem each must be reported as.
struct DiskFault {
  const char* name;
  int code;
  WriteProblem::Kind kind;
};
const DiskFault kDiskFaults[] = {
    {"disk full", SQLITE_FULL, WriteProblem::Kind::disk_full},
    {"write error", SQLITE_IOERR_WRITE, WriteProblem::Kind::io_error},
};

// The disk fails every write, then recovers: nothing in the file is touched meanwhile, the
// queue holds every change (the newest value of each key), and all of it lands at once.
TEST(StoreWriteFailure, AFailedCommitKeepsTheQueueSaysWhyAndLandsOnceWritesSucceed) {
  for (const DiskFault& c : kDiskFaults) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir.path() / "save.db";
    FaultyDisk disk;
    LogCapture log(dir.path() / "log.txt");
    auto store = SaveStore::open(file);
    store->set_int("kept", 1);
    store->set_int("doomed", 2);
    ASSERT_TRUE(store->commit());
    EXPECT_FALSE(store->write_problem());

    disk.fail_writes(c.code);
    store->set_int("coins", 10);
    store->delete_key("doomed");
    EXPECT_FALSE(store->commit());
    store->set_int("coins", 11);
    EXPECT_FALSE(store->commit());
    EXPECT_FALSE(store->flush());
    EXPECT_TRUE(store->has_pending());
    EXPECT_EQ(store->write_problem().kind, c.kind);
    EXPECT_NE(store->write_problem().detail.find(file.string()), std::string::npos) << store->write_problem().detail;
    EXPECT_EQ(store->get_int("coins", 0), 11) << "the game reads on from memory";
    EXPECT_EQ(raw_count(file, "SELECT count(*) FROM kv WHERE key IN ('kept', 'doomed')"), 2);
    EXPECT_EQ(raw_count(file, "SELECT count(*) FROM kv WHERE key = 'coins'"), 0);

    disk.fail_writes(0);
    EXPECT_TRUE(store->commit());
    EXPECT_FALSE(store->write_problem());
    EXPECT_FALSE(store->has_pending());
    store.reset();
    store = SaveStore::open(file);
    EXPECT_EQ(store->get_int("kept", 0), 1);
    EXPECT_EQ(store->get_int("coins", 0), 11);
    EXPECT_FALSE(store->has_key("doomed"));

    const std::string logged = log.text();
    std::size_t errors = 0;
    for (std::size_t at = logged.find("[error]"); at != std::string::npos; at = logged.find("[error]", at + 1))
      ++errors;
    EXPECT_EQ(errors, 1u) << "one error for the whole failure:\n" << logged;
    EXPECT_NE(logged.find("progress is not being saved"), std::string::npos) << logged;
    EXPECT_NE(logged.find("commits again"), std::string::npos) << logged;
  }
}

// The disk fails while the store's own thread is copying the log back into the file. The copy
// is tried again later without troubling the player; the frames report the failure as any other
// and keep their writes; once the disk takes writes again everything lands and the log starts
// over as before.
TEST(StoreWriteFailure, ADiskThatFailsDuringACopyBackLosesNothing) {
  using namespace std::chrono_literals;
  using Clock = std::chrono::steady_clock;
  for (const DiskFault& c : kDiskFaults) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir.path() / "save.db";
    const std::string wal = file.string() + "-wal";
    FaultyDisk disk;
    LogCapture log(dir.path() / "log.txt");
    auto store = SaveStore::open(file);
    int frame = 0;
    auto play = [&] {
      ++frame;
      store->set_int("frame", frame);
      store->set_string("record", std::string(600, static_cast<char>('a' + frame % 26)));
      const bool landed = store->commit();
      std::this_thread::sleep_for(1ms);
      return landed;
    };
    constexpr std::uintmax_t kPage = 4096 + 24;  // a page in the log, with its frame header
    auto log_size = [&] {
      std::error_code ec;
      return fs::file_size(wal, ec);
    };
    const auto give_up = Clock::now() + 60s;

    // Slow syncs keep the copy-back busy long enough for the disk to fail under it. A frame
    // that does not land, with no problem, shows the copy-back under way.
    disk.delay_syncs(200ms);
    while (log_size() < 1000 * kPage) ASSERT_TRUE(play()) << store->write_problem().detail;
    while (play() && Clock::now() < give_up) {
    }
    ASSERT_FALSE(store->write_problem()) << store->write_problem().detail;
    disk.fail_writes(c.code);
    while (!store->write_problem() && Clock::now() < give_up) play();
    ASSERT_EQ(store->write_problem().kind, c.kind) << store->write_problem().detail;
    EXPECT_TRUE(store->has_pending());
    EXPECT_EQ(store->get_int("frame", 0), frame) << "the game reads on from memory";

    disk.fail_writes(0);
    disk.delay_syncs(0ms);
    while (!play() && Clock::now() < give_up) {
    }
    EXPECT_FALSE(store->write_problem()) << store->write_problem().detail;
    // Twice the pages of a copy-back and more: a log that never started over again would have
    // grown past three times that.
    std::uintmax_t biggest_log = 0;
    for (int more = 0; more < 1600 && Clock::now() < give_up; ++more) {
      play();
      ASSERT_FALSE(store->write_problem()) << store->write_problem().detail;
      biggest_log = std::max(biggest_log, log_size());
    }
    EXPECT_LT(biggest_log, 3000 * kPage) << "the log grew without end";
    store.reset();
    EXPECT_EQ(SaveStore::open(file)->get_int("frame", 0), frame);

    const std::string logged = log.text();
    std::size_t errors = 0;
    for (std::size_t at = logged.find("[error]"); at != std::string::npos; at = logged.find("[error]", at + 1))
      ++errors;
    EXPECT_EQ(errors, 1u) << "one error for the whole failure:\n" << logged;
    EXPECT_NE(logged.find("cannot copy the write-ahead log back"), std::string::npos) << logged;
    EXPECT_NE(logged.find("copied back into the file again"), std::string::npos) << logged;
  }
}

// A file the operating system opens for reading only (the save itself, or a -wal left behind
// by another user): the session can be played from it, but the player is told, and saving
// resumes by itself once the file takes writes again.
TEST(StoreWriteFailure, AFileThatRefusesWritesIsReportedAndSavingResumesLater) {
  struct Case {
    const char* name;
    void (FaultyDisk::*refuse)(bool);
    bool told_at_open;  // SQLite knows at once that the save itself is read-only
  };
  const Case cases[] = {
      {"the save refuses writes", &FaultyDisk::refuse_write_access, true},
      {"its -wal refuses writes", &FaultyDisk::refuse_wal_write_access, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir.path() / "save.db";
    real_save_bytes(file);
    write_bytes(file.string() + "-wal", "");  // as another session may leave it
    FaultyDisk disk;
    (disk.*c.refuse)(true);
    LogCapture log(dir.path() / "log.txt");
    auto store = SaveStore::open(file);
    EXPECT_EQ(store->get_string("key 1", ""), std::string(200, 'b'));
    if (c.told_at_open) {
      EXPECT_EQ(store->write_problem().kind, WriteProblem::Kind::read_only);
      EXPECT_NE(log.text().find("[error]"), std::string::npos) << log.text();
      EXPECT_NE(log.text().find(file.string()), std::string::npos) << log.text();
    }

    store->set_int("coins", 5);
    store->delete_key("key 2");
    EXPECT_FALSE(store->commit());
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(store->write_problem().kind, WriteProblem::Kind::read_only) << store->write_problem().detail;
    EXPECT_EQ(raw_count(file, "SELECT count(*) FROM kv WHERE key IN ('coins', 'key 2')"), 1);

    (disk.*c.refuse)(false);
    int frames = 0;
    while (!store->commit() && frames < 200) ++frames;
    EXPECT_LE(frames, 60) << "a frame's commit tries the file again about once a second";
    EXPECT_FALSE(store->write_problem());
    store.reset();
    store = SaveStore::open(file);
    EXPECT_EQ(store->get_int("coins", 0), 5);
    EXPECT_FALSE(store->has_key("key 2"));
    EXPECT_TRUE(store->has_key("key 3"));
  }
}

// Holds the file's write lock from a connection of its own, as a second program would.
class LockHolder {
 public:
  // Lets go by itself after `hold`, or when release() is called, whichever comes first.
  LockHolder(const fs::path& file, std::chrono::milliseconds hold) {
    std::promise<bool> locked;
    std::future<bool> is_locked = locked.get_future();
    thread_ = std::thread([file, hold, this, locked = std::move(locked)]() mutable {
      sqlite3* db = nullptr;
      sqlite3_open(file.c_str(), &db);
      const bool ok = sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
      locked.set_value(ok);
      if (ok) release_.get_future().wait_for(hold);
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
      sqlite3_close(db);
    });
    locked_ = is_locked.get();
  }
  ~LockHolder() { release(); }
  bool locked() const { return locked_; }
  void release() {
    if (!thread_.joinable()) return;
    if (!released_) release_.set_value();
    released_ = true;
    thread_.join();
  }

 private:
  std::promise<void> release_;
  bool released_ = false;
  bool locked_ = false;
  std::thread thread_;
};

TEST(StoreWriteFailure, ALockedFileDefersTheFramesCommitInsteadOfWaitingForIt) {
  TempDir dir;
  const fs::path file = dir.path() / "save.db";
  LogCapture log(dir.path() / "log.txt");
  auto store = SaveStore::open(file);
  store->set_int("coins", 1);
  ASSERT_TRUE(store->commit());

  {
    // A commit that waited for the lock (as one used to, for up to two seconds) would land
    // when the holder lets go by itself, and come back true.
    LockHolder holder(file, std::chrono::milliseconds(1500));
    ASSERT_TRUE(holder.locked());
    store->set_int("coins", 2);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(store->commit()) << "the frame's commit waited for the lock";
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    RecordProperty("busy_commit_ms", std::to_string(waited.count()));
    EXPECT_EQ(store->write_problem().kind, WriteProblem::Kind::busy);
    EXPECT_TRUE(store->has_pending());
    // Let go at once: only a commit that waited would have met the holder's own letting go.
    holder.release();
  }
  EXPECT_TRUE(store->commit()) << "the next frame's commit lands";
  EXPECT_FALSE(store->write_problem());
  EXPECT_EQ(raw_count(file, "SELECT value FROM kv WHERE key = 'coins'"), 2);

  {
    // Leaving the game waits a moment, then reports the lock rather than hanging.
    LockHolder holder(file, std::chrono::seconds(20));
    ASSERT_TRUE(holder.locked());
    store->set_int("coins", 3);
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(store->write_problem().kind, WriteProblem::Kind::busy);
    holder.release();
  }
  EXPECT_TRUE(store->flush());
  EXPECT_EQ(SaveStore::open(file)->get_int("coins", 0), 3);
  const std::string logged = log.text();
  EXPECT_NE(logged.find("[warning]"), std::string::npos) << logged;
  EXPECT_EQ(logged.find("[error]"), std::string::npos) << "a lock is not a failure:\n" << logged;
}

class HookOwner : public engine::Component {};

// What may be told to the outside only once the save holds it (a purchase confirmed to the
// store that sold it) waits for the commit that writes it: not while either store's commit
// cannot land, once when it does, and never for an owner that is gone.
TEST(StoreWriteFailure, AHookAfterTheCommitWaitsUntilBothStoresHoldEverythingWrittenBeforeIt) {
  for (const char* locked : {"save.db", "settings.db"}) {
    SCOPED_TRACE(std::string(locked) + " locked");
    TempDir dir;
    auto save = SaveStore::open(dir.path() / "save.db");
    auto settings = SettingsStore::open(dir.path() / "settings.db");
    engine::World world;
    world.attach_stores(save.get(), settings.get());
    auto& owner = world.create_object("Owner").add_component<HookOwner>();
    auto& gone = world.create_object("Gone").add_component<HookOwner>();

    save->set_int("coins", 5);
    settings->set_int("noAds", 1);
    std::vector<std::int64_t> seen;  // what the files held when the hook ran
    world.after_stores_commit(owner, [&] {
      seen.push_back(raw_count(dir.path() / "save.db", "SELECT value FROM kv WHERE key = 'coins'"));
      seen.push_back(raw_count(dir.path() / "settings.db", "SELECT value FROM kv WHERE key = 'noAds'"));
    });
    bool goneRan = false;
    world.after_stores_commit(gone, [&] { goneRan = true; });
    gone.game_object().destroy();
    {
      LockHolder holder(dir.path() / locked, std::chrono::seconds(20));
      ASSERT_TRUE(holder.locked());
      world.step(1.0f / 60);
      world.step(1.0f / 60);
      EXPECT_TRUE(seen.empty()) << "ran while the writes were still queued";
      holder.release();
    }
    world.step(1.0f / 60);
    EXPECT_EQ(seen, (std::vector<std::int64_t>{5, 1}));
    world.step(1.0f / 60);
    EXPECT_EQ(seen.size(), 2u) << "runs once";
    EXPECT_FALSE(goneRan);
  }
}

// ---------------------------------------------------------------------------------------------
// Killed processes and failing disks

// Kills a forked child if the test leaves early.
class Child {
 public:
  explicit Child(pid_t pid) : pid_(pid) {}
  ~Child() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  int kill_and_wait() { return wait(SIGKILL); }
  // Waits for the child; a signal of 0 lets it finish on its own.
  int wait(int signal = 0) {
    if (signal) kill(pid_, signal);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_;
};

// The child side of the kill test: one frame after another, each acknowledged once its commit
// has landed. A commit held back while the log is copied back (false with no write problem)
// lands with the next frame's.
[[noreturn]] void play_frames(const fs::path& file, int ack_fd) {
  try {
    auto store = SaveStore::open(file);
    std::int64_t n = store->get_int("frame", 0);
    for (;;) {
      ++n;
      const int v = static_cast<int>(n);
      store->set_int("frame", v);
      store->set_int("a", v);
      store->set_int("b", v * 2);
      store->set_string("s", std::to_string(v));
      if (!store->commit()) {
        if (store->write_problem()) _exit(3);
        continue;
      }
      if (write(ack_fd, &n, sizeof n) != sizeof n) _exit(4);
    }
  } catch (...) {
    _exit(2);
  }
}

unsigned kill_test_seed() {
  if (const char* fixed = std::getenv("IC_STORE_KILL_SEED")) return static_cast<unsigned>(std::stoul(fixed));
  return std::random_device{}();
}

TEST(StoreDurability, CommittedFramesSurviveSigkill) {
  const unsigned seed = kill_test_seed();
  std::cout << "kill test seed: " << seed << " (rerun with IC_STORE_KILL_SEED=" << seed << ")" << std::endl;
  RecordProperty("seed", std::to_string(seed));
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> delay_us(0, 120000);

  TempDir dir;
  const fs::path file = dir.path() / "save.db";
  std::int64_t previous_frame = 0;
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      play_frames(file, fds[1]);
    }
    close(fds[1]);
    Child child(pid);

    std::string received;
    auto read_some = [&](int timeout_ms) {
      pollfd p{fds[0], POLLIN, 0};
      if (poll(&p, 1, timeout_ms) <= 0) return false;
      char buffer[4096];
      const ssize_t got = read(fds[0], buffer, sizeof buffer);
      if (got <= 0) return false;
      received.append(buffer, static_cast<std::size_t>(got));
      return true;
    };
    // Let the child get going, then kill it at a random point of whatever it is doing.
    const bool started = read_some(10000);
    const int delay = delay_us(rng);
    std::this_thread::sleep_for(std::chrono::microseconds(delay));
    const int status = child.kill_and_wait();
    while (read_some(1000)) {
    }
    close(fds[0]);
    ASSERT_TRUE(started) << "the child never acknowledged a frame, status " << status;
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child stopped on its own, status " << status;

    std::int64_t acknowledged = 0;
    for (std::size_t at = 0; at + sizeof acknowledged <= received.size(); at += sizeof acknowledged) {
      std::memcpy(&acknowledged, received.data() + at, sizeof acknowledged);
    }
    auto store = SaveStore::open(file);
    const int frame = store->get_int("frame", -1);
    EXPECT_GE(frame, acknowledged) << "killed after " << delay << "us";
    EXPECT_GE(frame, previous_frame);
    EXPECT_EQ(store->get_int("a", -1), frame);
    EXPECT_EQ(store->get_int("b", -1), frame * 2);
    EXPECT_EQ(store->get_string("s", ""), std::to_string(frame));
    previous_frame = frame;
  }
  EXPECT_GT(previous_frame, 0);
  EXPECT_TRUE(files_starting_with(dir.path(), "save.db.corrupt").empty());
}

// A disk whose every sync takes a tenth of a second, as a worn memory card's may. The frames go
// on committing without ever syncing, the log is still copied back into the file (on the
// store's own thread) and starts over instead of growing without end, and leaving is what syncs.
TEST(StoreDurability, AFrameNeverWaitsForASlowDisk) {
  using namespace std::chrono_literals;
  using Clock = std::chrono::steady_clock;
  TempDir dir;
  const fs::path file = dir.path() / "save.db";
  const std::string wal = file.string() + "-wal";
  FaultyDisk disk;
  auto store = SaveStore::open(file);
  disk.delay_syncs(100ms);
  const int syncs_at_start = disk.syncs();
  const int frame_syncs_at_start = disk.syncs_on_this_thread();

  constexpr int kFrames = 3000;
  int landed = 0;
  std::uintmax_t biggest_log = 0;
  const auto give_up = Clock::now() + 60s;
  while (landed < kFrames && Clock::now() < give_up) {
    store->set_int("frame", landed + 1);
    store->set_string("record", std::string(600, static_cast<char>('a' + landed % 26)));
    // False with no problem: the log was being copied back, and the writes go with the next
    // frame's.
    if (store->commit()) ++landed;
    ASSERT_FALSE(store->write_problem()) << store->write_problem().detail;
    std::this_thread::sleep_for(1ms);  // the rest of the frame, if a short one
    std::error_code ec;
    biggest_log = std::max(biggest_log, fs::file_size(wal, ec));
  }
  EXPECT_EQ(landed, kFrames);
  EXPECT_EQ(disk.syncs_on_this_thread() - frame_syncs_at_start, 0) << "a frame's commit waited for the disk";
  EXPECT_GE(disk.syncs() - syncs_at_start, 2) << "the log was never copied back into the file";
  // Some 2.5 pages a frame: a log never started over would have passed 7000 pages.
  EXPECT_LT(biggest_log, 3000u * 4120u) << "the log grew without end";
  store.reset();  // may well stop the store's thread in the middle of a copy-back
  store = SaveStore::open(file);
  EXPECT_EQ(store->get_int("frame", 0), kFrames);

  // Leaving syncs the frames since the last copy-back.
  store->set_int("frame", kFrames + 1);
  ASSERT_TRUE(store->commit());
  const int before_flush = disk.syncs_on_this_thread();
  EXPECT_TRUE(store->flush());
  EXPECT_GE(disk.syncs_on_this_thread() - before_flush, 2) << "the log and the file, each synced once";
  store.reset();
  EXPECT_EQ(SaveStore::open(file)->get_int("frame", 0), kFrames + 1);
}

// The child side of the failing-disk test. A file size limit makes the kernel refuse the writes,
// so SQLite meets a real write error. Exit code 0 means every check passed; otherwise it names
// the check that did not.
[[noreturn]] void commit_against_a_size_limit(const fs::path& file) {
  signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG instead of killing us
  rlimit original{};
  getrlimit(RLIMIT_FSIZE, &original);
  auto limit_to_current_size = [&] {
    std::error_code ec;
    std::uintmax_t biggest = fs::file_size(file, ec);
    const std::uintmax_t wal = fs::file_size(file.string() + "-wal", ec);
    if (!ec) biggest = std::max(biggest, wal);
    rlimit tight = original;
    tight.rlim_cur = biggest + 8192;
    return setrlimit(RLIMIT_FSIZE, &tight) == 0;
  };
  auto lift_limit = [&] { return setrlimit(RLIMIT_FSIZE, &original) == 0; };

  try {
    auto store = SaveStore::open(file);
    store->set_int("kept", 1);
    if (!store->commit()) _exit(10);

    if (!limit_to_current_size()) _exit(11);
    store->set_string("big", std::string(1 << 20, 'x'));
    store->set_int("small", 7);
    if (store->commit()) _exit(12);
    if (!store->has_pending()) _exit(13);
    // The kernel's "file too large" reaches SQLite as a plain write error; the store tells the
    // player what it is: the file may not grow, as on a full disk.
    if (store->write_problem().kind != engine::WriteProblem::Kind::disk_full) _exit(23);
    if (store->get_int("small", 0) != 7) _exit(14);
    store->set_int("small", 8);  // a newer value queued behind the failure wins
    if (store->commit()) _exit(15);

    if (!lift_limit()) _exit(16);
    if (!store->commit()) _exit(17);
    if (store->has_pending()) _exit(18);
    if (store->write_problem()) _exit(24);

    // A second failure after a success is a new streak, and is logged again.
    if (!limit_to_current_size()) _exit(19);
    store->set_string("big again", std::string(1 << 20, 'y'));
    if (store->commit()) _exit(20);
    if (!lift_limit()) _exit(21);
    if (!store->commit()) _exit(22);
  } catch (...) {
    _exit(2);
  }
  _exit(0);
}

TEST(StoreDurability, FailedCommitKeepsTheWritesQueued) {
  TempDir dir;
  const fs::path file = dir.path() / "save.db";
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(fds[0]);
    dup2(fds[1], STDERR_FILENO);  // the log goes to standard error; the parent counts its lines
    engine::log::set_stderr_enabled(true);
    commit_against_a_size_limit(file);
  }
  close(fds[1]);
  Child child(pid);
  std::string log;
  char buffer[4096];
  for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;) {
    log.append(buffer, static_cast<std::size_t>(got));
  }
  close(fds[0]);
  const int status = child.wait();
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status << "\n" << log;
  ASSERT_EQ(WEXITSTATUS(status), 0) << "failed check " << WEXITSTATUS(status) << "\n" << log;

  int errors = 0;
  for (std::size_t at = log.find("[error]"); at != std::string::npos; at = log.find("[error]", at + 1)) {
    ++errors;
  }
  EXPECT_EQ(errors, 2) << "one error per failure streak:\n" << log;
  EXPECT_NE(log.find(file.string()), std::string::npos) << log;

  auto store = SaveStore::open(file);
  EXPECT_EQ(store->get_int("kept", 0), 1);
  EXPECT_EQ(store->get_int("small", 0), 8);
  EXPECT_EQ(store->get_string("big", ""), std::string(1 << 20, 'x'));
  EXPECT_EQ(store->get_string("big again", ""), std::string(1 << 20, 'y'));
}

}  // namespace
