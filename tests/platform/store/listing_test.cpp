// A store's listing is what a replay hashes: the same contents must list alike however they got
// into the file, and any difference a reader could see must list differently.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/store/save_store.hpp"
#include "platform/store/settings_store.hpp"
#include "support/temp_dir.hpp"

namespace {

using test::TempDir;

TEST(StoreListing, SameContentsListAlikeWhateverTheFileWentThrough) {
  TempDir dir;
  // One save written straight, one through many rows written, rewritten and deleted over several
  // commits, then reopened from its file: its pages look nothing like the first's.
  auto straight = engine::SaveStore::open_in_memory();
  straight->set_int("Level", 3);
  straight->set_float("DollarKey", 12.5f);
  straight->set_string("Name", "host");
  straight->set_bool("Sound", true);
  straight->set_record_json("Offer", R"({"a":1})");

  {
    auto busy = engine::SaveStore::open(dir.path() / "save.db");
    for (int i = 0; i < 500; ++i) busy->set_string("filler" + std::to_string(i), std::string(200, 'x'));
    busy->set_record_json("Offer", R"({"a":1})");
    busy->set_bool("Sound", true);
    busy->commit();
    busy->set_string("Name", "host");
    busy->set_float("DollarKey", 1.0f);
    for (int i = 0; i < 500; ++i) busy->delete_key("filler" + std::to_string(i));
    busy->commit();
    busy->set_float("DollarKey", 12.5f);
    busy->set_int("Level", 3);
    busy->flush();
  }
  auto reopened = engine::SaveStore::open(dir.path() / "save.db");
  EXPECT_EQ(reopened->listing(), straight->listing());
  EXPECT_EQ(straight->listing(), straight->listing());
}

TEST(StoreListing, EveryVisibleDifferenceListsDifferently) {
  const float amount = 0.1f;
  const float next = std::nextafter(amount, 1.0f);
  struct Case {
    const char* what;
    void (*write)(engine::SaveStore&);
  };
  // Each case differs from the others in one thing: a value's last bit, its type, a key's name.
  const Case cases[] = {
      {"float", [](engine::SaveStore& s) { s.set_float("K", 0.1f); }},
      {"float one bit on", [](engine::SaveStore& s) { s.set_float("K", std::nextafter(0.1f, 1.0f)); }},
      {"int 1", [](engine::SaveStore& s) { s.set_int("K", 1); }},
      {"bool true", [](engine::SaveStore& s) { s.set_bool("K", true); }},
      {"string 1", [](engine::SaveStore& s) { s.set_string("K", "1"); }},
      {"record 1", [](engine::SaveStore& s) { s.set_record_json("K", "1"); }},
      {"other key", [](engine::SaveStore& s) { s.set_int("L", 1); }},
      {"empty", [](engine::SaveStore&) {}},
  };
  ASSERT_NE(std::bit_cast<std::uint32_t>(amount), std::bit_cast<std::uint32_t>(next));
  for (const Case& a : cases)
    for (const Case& b : cases) {
      if (&a == &b) continue;
      auto one = engine::SaveStore::open_in_memory();
      auto other = engine::SaveStore::open_in_memory();
      a.write(*one);
      b.write(*other);
      EXPECT_NE(one->listing(), other->listing()) << a.what << " vs " << b.what;
    }
}

TEST(StoreListing, SettingsListTheirKeysAndValues) {
  auto one = engine::SettingsStore::open_in_memory();
  auto other = engine::SettingsStore::open_in_memory();
  one->set_string("lastRewardTime", "2026-01-01T00:00:00.0000000+00:00");
  other->set_string("lastRewardTime", "2026-01-01T00:00:00.0000001+00:00");
  EXPECT_NE(one->listing(), other->listing());
  other->set_string("lastRewardTime", "2026-01-01T00:00:00.0000000+00:00");
  EXPECT_EQ(one->listing(), other->listing());
}

}  // namespace
