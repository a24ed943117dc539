// Save files and backups: a game written to a save file and read back is the same game to the
// bit; a file that is damaged, cut off or from a newer version is refused before anything is
// replaced; backups rotate, and the newest good one is what a damaged save goes back to.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/log.hpp"
#include "platform/store/save_transfer.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

// A save file around `body` whose header is right, for bodies that only the JSON reading can
// turn away.
std::string WithHeader(const std::string& body) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char byte : body) {
    c ^= byte;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  char crc[16];
  std::snprintf(crc, sizeof crc, "%08x", c ^ 0xFFFFFFFFu);
  return "idle-channel save file\nversion 1\nbytes " + std::to_string(body.size()) + "\ncrc32 " + crc + "\n\n" + body;
}

struct QuietLog {
  QuietLog() { engine::log::set_stderr_enabled(false); }
  ~QuietLog() { engine::log::set_stderr_enabled(true); }
};

// Every kind of value, and the ones a careless text form would bend: a float that has no short
// decimal, the largest float, a negative zero, a text with quotes, a line break and accents.
void FillEveryKind(engine::SaveStore& save, engine::SettingsStore& settings) {
  save.set_bool("hasVip", true);
  save.set_int("LastUnlockedScene", 3);
  save.set_int("Lowest", std::numeric_limits<int>::min());
  save.set_float("DollarKey", 0.1f);
  save.set_float("Largest", std::numeric_limits<float>::max());
  save.set_float("Tiny", std::numeric_limits<float>::denorm_min());
  save.set_float("NegativeZero", -0.0f);
  save.set_string("Energy DrinkKey name", "say \"hi\"\nñandú ☕");
  save.set_record_json("SaveKey", R"({"dollarAmount":12.5,"likeAmount":3,"genderType":"male"})");
  settings.set_int("noAds", 1);
  settings.set_string("Language", "es");
}

void ExpectEveryKind(const engine::SaveStore& save, const engine::SettingsStore& settings) {
  EXPECT_TRUE(save.get_bool("hasVip", false));
  EXPECT_EQ(save.get_int("LastUnlockedScene", 0), 3);
  EXPECT_EQ(save.get_int("Lowest", 0), std::numeric_limits<int>::min());
  EXPECT_EQ(save.get_float("DollarKey", 0), 0.1f);
  EXPECT_EQ(save.get_float("Largest", 0), std::numeric_limits<float>::max());
  EXPECT_EQ(save.get_float("Tiny", 0), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(std::bit_cast<std::uint32_t>(save.get_float("NegativeZero", 1)), std::bit_cast<std::uint32_t>(-0.0f));
  EXPECT_EQ(save.get_string("Energy DrinkKey name", ""), "say \"hi\"\nñandú ☕");
  EXPECT_EQ(save.get_record_json("SaveKey").value_or(""),
            R"({"dollarAmount":12.5,"likeAmount":3,"genderType":"male"})");
  EXPECT_EQ(settings.get_int("noAds", 0), 1);
  EXPECT_EQ(settings.get_string("Language", ""), "es");
}

TEST(SaveFile, AGameWrittenToAFileAndReadBackIsTheSameGameOnDisk) {
  test::TempDir from, to, carried;
  {
    auto save = engine::SaveStore::open(from / "save.db");
    auto settings = engine::SettingsStore::open(from / "settings.db");
    FillEveryKind(*save, *settings);
    ASSERT_TRUE(save->commit() && settings->commit());
    engine::export_save_file(*save, *settings, carried / "game.icsave");
  }
  {
    // The other machine has a game of its own: none of it survives the import.
    auto save = engine::SaveStore::open(to / "save.db");
    auto settings = engine::SettingsStore::open(to / "settings.db");
    save->set_int("LikeKey", 99);
    settings->set_string("lastRewardTime", "yesterday");
    ASSERT_TRUE(save->commit() && settings->commit());
    const auto file = engine::SaveFile::read(carried / "game.icsave");
    EXPECT_EQ(file.save_key_count(), 9u);
    EXPECT_EQ(file.settings_key_count(), 2u);
    file.apply_to(*save, *settings);
    ASSERT_TRUE(save->flush() && settings->flush());
  }
  auto save = engine::SaveStore::open(to / "save.db");
  auto settings = engine::SettingsStore::open(to / "settings.db");
  ExpectEveryKind(*save, *settings);
  EXPECT_FALSE(save->has_key("LikeKey"));
  EXPECT_FALSE(settings->has_key("lastRewardTime"));
}

// Each way a file can be wrong is refused with a message that says which, before anything is
// replaced.
TEST(SaveFile, ADamagedCutOffOrNewerFileIsRefusedWithAClearMessage) {
  test::TempDir dir;
  {
    auto save = engine::SaveStore::open_in_memory();
    auto settings = engine::SettingsStore::open_in_memory();
    FillEveryKind(*save, *settings);
    engine::export_save_file(*save, *settings, dir / "good.icsave");
  }
  const std::string good = ReadAll(dir / "good.icsave");
  const auto body = good.find("\n\n") + 2;
  std::string flipped = good;
  flipped[body + 20] = flipped[body + 20] == 'a' ? 'b' : 'a';
  std::string newer = good;
  newer.replace(newer.find("version 1"), 9, "version 2");

  struct Case {
    const char* name;
    std::string text;
    const char* says;
  };
  const Case cases[] = {
      {"one byte changed", flipped, "checksum"},
      {"cut in the body", good.substr(0, body + (good.size() - body) / 2), "cut off"},
      {"last byte of the body missing", good.substr(0, good.size() - 2), "cut off"},
      {"cut in the header", good.substr(0, 30), "cut off"},
      {"newer version", newer, "newer version"},
      {"bytes after the end", good + "junk", "after its end"},
      {"not a save file", "SQLite format 3", "not a save file"},
      {"empty", "", "not a save file"},
      // Checksums that match bodies a careless editor (or a hostile one) could write.
      {"not JSON", WithHeader(R"({"save": [)"), "damaged"},
      {"a number beyond every double", WithHeader(R"({"save": [["a", "int", 1e999]], "settings": []})"), "damaged"},
      {"a number no int holds", WithHeader(R"({"save": [["a", "int", 18446744073709551615]], "settings": []})"),
       "cannot take"},
      {"a wrong type", WithHeader(R"({"save": [["LikeKey", "int", "many"]], "settings": []})"), "cannot take"},
      {"a float that is not finite", WithHeader(R"({"save": [["LikeKey", "float", "inf"]], "settings": []})"),
       "not a finite number"},
      {"a key twice", WithHeader(R"({"save": [["a", "bool", true], ["a", "bool", false]], "settings": []})"),
       "listed twice"},
      {"a record among the settings", WithHeader(R"({"save": [], "settings": [["r", "record", "{}"]]})"),
       "cannot take"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteAll(dir / "bad.icsave", c.text);
    try {
      engine::SaveFile::read(dir / "bad.icsave");
      ADD_FAILURE() << "read a bad file";
    } catch (const engine::SaveFileError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
  EXPECT_NO_THROW(engine::SaveFile::read(dir / "good.icsave"));
}

TEST(SaveBackups, TheNewestFewAreKeptAndADamagedSaveGoesBackToTheNewestGoodOne) {
  QuietLog quiet;
  test::TempDir dir;
  const fs::path save_file = dir / "save.db";
  {
    auto save = engine::SaveStore::open(save_file);
    for (int start = 1; start <= engine::save_backups::kKept + 2; ++start) {
      save->set_int("start", start);
      ASSERT_TRUE(save->commit());
      engine::save_backups::make(*save);
    }
  }
  const auto backups = engine::save_backups::list(save_file);
  ASSERT_EQ(backups.size(), static_cast<std::size_t>(engine::save_backups::kKept));
  auto start_in = [](const fs::path& backup) {
    auto copy = engine::SaveStore::open_in_memory();
    engine::save_backups::restore(*copy, backup);
    return copy->get_int("start", 0);
  };
  // Newest first, the two oldest gone; every backup a self-contained file.
  for (std::size_t i = 0; i < backups.size(); ++i) {
    EXPECT_EQ(start_in(backups[i]), engine::save_backups::kKept + 2 - static_cast<int>(i)) << backups[i];
    EXPECT_FALSE(fs::exists(backups[i].string() + "-wal"));
  }
  EXPECT_FALSE(engine::save_backups::date_of(backups.front()).empty());

  // The save is damaged, and so is its newest backup: the one before it is the good one.
  WriteAll(save_file, std::string(4096, 'x'));
  WriteAll(backups.front(), "SQLite format 3" + std::string(4000, '\0'));
  auto save = engine::SaveStore::open(save_file);
  EXPECT_FALSE(save->moved_aside().empty());
  EXPECT_FALSE(save->opened_existing());
  const auto good = engine::save_backups::newest_good(save_file);
  ASSERT_TRUE(good);
  EXPECT_EQ(*good, backups[1]);
  engine::save_backups::restore(*save, *good);
  EXPECT_EQ(save->get_int("start", 0), engine::save_backups::kKept + 1);

  // The save before a restore is kept aside, out of the rotation.
  save->set_int("start", 100);
  ASSERT_TRUE(save->commit());
  const auto kept = engine::save_backups::keep_replaced(*save);
  ASSERT_TRUE(kept);
  EXPECT_EQ(start_in(*kept), 100);
  EXPECT_EQ(engine::save_backups::list(save_file).size(), backups.size());
}

// The keys a game declares, as the checks on an import see them: a balance family that never
// goes below nothing, a counter with a top, a record and a settings key.
std::vector<engine::KeyInfo> DeclaredKeys() {
  using engine::KeyInfo;
  using engine::KeyStore;
  using engine::KeyType;
  return {
      KeyInfo{"<currency>Key", KeyStore::save, true, KeyType::number, {0, std::numeric_limits<float>::max()}},
      KeyInfo{"VIP", KeyStore::save, false, KeyType::integer, {0, 1'000'000}},
      KeyInfo{"SaveKey", KeyStore::save, false, KeyType::record, {}},
      KeyInfo{"Notation", KeyStore::settings, false, KeyType::text, {}},
  };
}

// A file the game must not take although its checksum matches: each is refused naming the key
// (or the name given twice), before anything is replaced.
TEST(SaveFile, AnImportThatDoesNotFitTheGamesKeysIsRefusedNamingTheKey) {
  struct Case {
    const char* name;
    const char* body;
    const char* says;
  };
  const Case cases[] = {
      {"the save listed twice", R"({"save": [["GoldKey", "float", "5"]], "save": [], "settings": []})",
       "\"save\" twice"},
      {"the settings listed twice", R"({"save": [], "settings": [], "settings": [["Notation", "string", "x"]]})",
       "\"settings\" twice"},
      {"a balance as text", R"({"save": [["GoldKey", "string", "lots"]], "settings": []})", "'GoldKey'"},
      {"a balance far below nothing", R"({"save": [["GoldKey", "float", "-1e30"]], "settings": []})",
       "'GoldKey' is refused: it holds -1e+30, outside"},
      {"a counter at the top of an int", R"({"save": [["VIP", "int", 2147483647]], "settings": []})",
       "'VIP' is refused: it holds 2.14748e+09, outside"},
      {"a counter below nothing", R"({"save": [["VIP", "int", -1]], "settings": []})", "'VIP'"},
      {"a counter as a float", R"({"save": [["VIP", "float", "3"]], "settings": []})", "'VIP'"},
      {"a record as text", R"({"save": [["SaveKey", "string", "{}"]], "settings": []})", "'SaveKey'"},
      {"a settings key of another type", R"({"save": [], "settings": [["Notation", "int", 1]]})", "'Notation'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      engine::SaveFile::parse(WithHeader(c.body), "the file").check_against(DeclaredKeys());
      ADD_FAILURE() << "took a file the game cannot use";
    } catch (const engine::SaveFileError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
  // What fits is taken, and so is a key the game does not declare (an older build's, say).
  EXPECT_NO_THROW(engine::SaveFile::parse(WithHeader(R"({"save": [["GoldKey", "float", "0"], ["VIP", "int", 1000000],
      ["SaveKey", "record", "{}"], ["Unknown", "string", "x"]], "settings": [["Notation", "string", "x"]]})"),
                                          "the file")
                      .check_against(DeclaredKeys()));
}

TEST(SaveFile, AFileThatDoesNotExistIsSaidToBeMissing) {
  test::TempDir dir;
  try {
    engine::SaveFile::read(dir / "nowhere.icsave");
    ADD_FAILURE() << "read a file that is not there";
  } catch (const engine::SaveFileError& e) {
    EXPECT_EQ(e.reason(), engine::SaveFileError::Reason::missing);
    EXPECT_NE(std::string(e.what()).find("does not exist"), std::string::npos) << e.what();
  }
}

// An export may not land among the game's own files, whatever path leads there; the files keep
// every byte.
TEST(SaveFile, AnExportIntoTheSaveFolderIsRefusedByItsRealPath) {
  QuietLog quiet;
  test::TempDir dir, elsewhere;
  const fs::path folder = dir / "game";
  auto save = engine::SaveStore::open(folder / "save.db");
  auto settings = engine::SettingsStore::open(folder / "settings.db");
  save->set_int("VIP", 2);
  ASSERT_TRUE(save->flush() && settings->flush());
  WriteAll(folder / "store.db", "the ledger");
  fs::create_directories(folder / "sub");
  fs::create_directory_symlink(folder, elsewhere / "link");
  const std::string save_bytes = ReadAll(folder / "save.db");
  for (const fs::path& target : {folder / "save.db", folder / "store.db", folder / "settings.db", folder / "new.icsave",
                                 folder / "sub" / "game.icsave", dir / "game" / ".." / "game" / "save.db",
                                 elsewhere / "link" / "save.db", folder}) {
    SCOPED_TRACE(target.string());
    try {
      engine::export_save_file(*save, *settings, target);
      ADD_FAILURE() << "exported into the save folder";
    } catch (const engine::SaveFileError& e) {
      EXPECT_EQ(e.reason(), engine::SaveFileError::Reason::inside_save_folder) << e.what();
    }
  }
  EXPECT_EQ(ReadAll(folder / "save.db"), save_bytes);
  EXPECT_EQ(ReadAll(folder / "store.db"), "the ledger");
  EXPECT_FALSE(fs::exists(folder / "new.icsave"));
  EXPECT_NO_THROW(engine::export_save_file(*save, *settings, dir / "game.icsave")) << "beside the folder is fine";
  EXPECT_NO_THROW(engine::export_save_file(*save, *settings, folder / ".." / "gamer.icsave"));
}

// The time zone for one test: dated names must not depend on it.
struct TimeZone {
  explicit TimeZone(const char* zone) {
    if (const char* was = std::getenv("TZ")) before = was;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~TimeZone() {
    if (before)
      setenv("TZ", before->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  std::optional<std::string> before;
};

// Backups are named in UTC and ordered by the time their names give: a clock moved to another
// zone, or put back for the winter, never makes the newest sort oldest (and so be removed first).
// Names from older builds, in local time, still take their place by the time they name.
TEST(SaveBackups, NamesAreInUtcAndOrderedByTimeWhateverTheZoneOrTheOlderNames) {
  QuietLog quiet;
  TimeZone zone("XYZ-10");  // ten hours east of UTC
  test::TempDir dir;
  const fs::path save_file = dir / "save.db";
  auto save = engine::SaveStore::open(save_file);
  ASSERT_TRUE(save->commit());
  const std::time_t before = std::time(nullptr);
  const fs::path made = engine::save_backups::make(*save);
  const std::time_t after = std::time(nullptr);
  const std::string name = made.filename().string();
  ASSERT_EQ(name.rfind("save.db.backup-", 0), 0u) << name;
  const auto stamp = engine::save_backups::stamp_time(name.substr(15));
  ASSERT_TRUE(stamp) << name;
  EXPECT_EQ(name[30], 'Z') << name;
  EXPECT_GE(*stamp, before) << name;
  EXPECT_LE(*stamp, after) << name;

  // An older build's name at 13:00 local time is 03:00 UTC: older than 12:00 UTC the same day.
  for (const char* old : {"save.db.backup-20261231-130000", "save.db.backup-20261231-120000Z",
                          "save.db.backup-20261231-120000Z-2", "save.db.backup-20261231-050000"})
    fs::copy_file(made, dir / old);
  std::vector<std::string> order;
  for (const fs::path& backup : engine::save_backups::list(save_file)) order.push_back(backup.filename().string());
  const std::vector<std::string> expected = {name, "save.db.backup-20261231-120000Z-2",
                                             "save.db.backup-20261231-120000Z", "save.db.backup-20261231-130000",
                                             "save.db.backup-20261231-050000"};
  EXPECT_EQ(order, expected);
  // For the player, the time is the local one.
  EXPECT_EQ(engine::save_backups::date_of(dir / "save.db.backup-20261231-120000Z"), "2026-12-31 22:00");
  EXPECT_EQ(engine::save_backups::date_of(dir / "save.db.backup-20261231-130000"), "2026-12-31 13:00");
}

// A damaged save waits for the player's answer across starts: every start meanwhile backs up the
// fresh save, and none of those pushes out the backups made before the damage, which are still
// what a restore goes back to. Once answered, the rotation is one again.
TEST(SaveBackups, BackupsMadeBeforeADamageOutlastTheFreshSavesUntilThePlayerAnswers) {
  QuietLog quiet;
  test::TempDir dir;
  const fs::path save_file = dir / "save.db";
  const int kept = engine::save_backups::kKept;
  auto start = [&](int number) {
    auto save = engine::SaveStore::open(save_file);
    if (save->opened_existing()) engine::save_backups::make(*save);
    save->set_int("start", number);
    EXPECT_TRUE(save->flush());
    return save->moved_aside();
  };
  for (int number = 1; number <= kept + 1; ++number) start(number);
  WriteAll(save_file, std::string(4096, 'x'));
  std::remove((save_file.string() + "-wal").c_str());
  EXPECT_FALSE(start(100).empty()) << "the damage is found";
  for (int number = 101; number <= 100 + kept + 2; ++number)
    EXPECT_FALSE(start(number).empty()) << "the offer stays until it is answered";

  auto start_in = [](const fs::path& backup) {
    auto copy = engine::SaveStore::open_in_memory();
    engine::save_backups::restore(*copy, backup);
    return copy->get_int("start", 0);
  };
  std::vector<int> pre_damage;
  for (const fs::path& backup : engine::save_backups::list(save_file))
    if (start_in(backup) < 100) pre_damage.push_back(start_in(backup));
  // Each start backs up the save the start before left.
  EXPECT_EQ(pre_damage, (std::vector<int>{kept, kept - 1, kept - 2, kept - 3, kept - 4}));
  const auto offered = engine::save_backups::newest_good(save_file);
  ASSERT_TRUE(offered);
  EXPECT_EQ(start_in(*offered), kept) << "the newest backup from before the damage";

  // Started over: the next start's rotation keeps the newest few, whichever they are.
  engine::SaveStore::open(save_file)->forget_moved_aside();
  EXPECT_TRUE(start(200).empty());
  EXPECT_EQ(engine::save_backups::list(save_file).size(), static_cast<std::size_t>(kept));
  EXPECT_GE(start_in(*engine::save_backups::newest_good(save_file)), 100);
}

}  // namespace
