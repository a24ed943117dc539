// The statistics panel on the real first map: opened from the settings, it shows each lifetime
// count and each balance as the events happen, in the chosen notation, and closes back to the
// settings; and the time played it shows, which grows with real play only and is kept in the save.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "ads/ads_manager.hpp"
#include "ads/mediation_ad_system.hpp"
#include "boosters/boosters.hpp"
#include "core/number_wrapper.hpp"
#include "support/shipped_languages.hpp"
#include "platform/services/ads.hpp"
#include "platform/widgets/localized_text.hpp"
#include "platform/store/save_transfer.hpp"
#include "progress/save_keys.hpp"
#include "statistics/stats_holder.hpp"
#include "side_income/donations.hpp"
#include "support/temp_dir.hpp"
#include "ui/notation_choice.hpp"
#include "game/statistics_panel.hpp"
#include "upgrades/map_fixture.hpp"

namespace {

using game::CurrencyType;
using maptest::LoadMap;

const std::string kPanel = "Canvas/StatisticsPanel";
const std::string kSettings = "Canvas/SettingsPanel";
std::string Value(const std::string& row) { return kPanel + "/Card/" + row + "/Value"; }
bool Shown(test::SceneHarness& h, const std::string& path) { return h.object(path).active_in_hierarchy(); }
int PlayTime(test::SceneHarness& h) { return game::save_keys::PlayTime.get(h.save()); }

struct DefaultNotationAfter {
  ~DefaultNotationAfter() { game::NumberWrapperExtension::SetNotation(game::Notation::suffixes); }
};

// Opens the settings, then the statistics from their row, as the player does.
void OpenFromSettings(test::SceneHarness& h) {
  h.object(kSettings).set_active(true);
  h.step();
  h.click(kSettings + "/Card/Statistics");
  h.step();
}

TEST(StatisticsPanel, ShowsEachLifetimeCountAndBalanceAsTheEventsHappenAndClosesBackToTheSettings) {
  DefaultNotationAfter reset;
  test::SceneHarness h;
  engine::LocalAdOptions quick;
  quick.load_seconds = 0.5f;
  quick.rewarded_seconds = 2;
  h.world().services().provide<engine::AdMediationService>(std::make_shared<engine::LocalAdNetwork>(h.world(), quick));
  // Different counts already in the save, so that a row showing another row's count shows.
  const char* kCounters[] = {"AllUpgrades", "AllGotDonation", "AllUsedBooster", "AllGotBooster", "AllWatchedAd"};
  for (int i = 0; i < 5; ++i) h.save().set_int(kCounters[i], 10 * (i + 1));
  LoadMap(h);
  OpenFromSettings(h);
  ASSERT_TRUE(Shown(h, kPanel));
  EXPECT_FALSE(Shown(h, kSettings)) << "the statistics take the settings' place";
  EXPECT_EQ(h.text(Value("Upgrades")), "10");
  EXPECT_EQ(h.text(Value("WatchedAds")), "50");

  // One of each event, with the panel open.
  maptest::Dollars().SetCurrencyAmount(1e6f);
  ASSERT_TRUE(maptest::Item(game::UpgradeType::skills, 0).Buy());
  auto& donation = h.component<game::DonationPanel>("Canvas/DonationPanel");
  donation.OpenPanel(0, nullptr);
  donation.OnAdsDone(true, "");
  auto& boosters = *maptest::Registry().boosterManager;
  h.save().set_int("CoffeeKey", 1);
  boosters.OnUseBooster(1);
  maptest::Money(CurrencyType::Gold).SetCurrencyAmount(100);
  ASSERT_TRUE(boosters.OnGetBooster(2));
  auto& ads = *game::AdsManager::Instance().mediationAdSystem;
  ASSERT_TRUE(h.run_until([&] { return ads.IsRewardedAdReady(); }, 10));
  game::AdsManager::Instance().ShowRewarded([](bool, std::string) {}, "Test");
  h.run_for(2.5f);
  h.click("ModalOverlay/Panel/Close");

  maptest::Dollars().SetCurrencyAmount(987);
  maptest::Likes().SetCurrencyAmount(337.4079f);
  maptest::Subscribers().SetCurrencyAmount(56);
  maptest::Money(CurrencyType::Gold).SetCurrencyAmount(78);
  h.step();
  const struct {
    const char* row;
    const char* shown;
  } rows[] = {{"Upgrades", "11"},       {"Donations", "21"},   {"UsedBoosters", "31"},
              {"BoughtBoosters", "41"}, {"WatchedAds", "51"},  {"Dollars", "987"},
              {"Likes", "337.4079"},    {"Subscribers", "56"}, {"Gold", "78"}};
  for (const auto& row : rows) EXPECT_EQ(h.text(Value(row.row)), row.shown) << row.row;

  // Large figures go through the formatter and follow the notation chosen in the settings.
  game::StatsHolder::Instance().SetAllUpgrades(12345);
  maptest::Dollars().SetCurrencyAmount(1.2345e7f);
  h.step();
  EXPECT_EQ(h.text(Value("Upgrades")), "12.35K");
  EXPECT_EQ(h.text(Value("Dollars")), "12.35M");
  game::ChooseNotation(h.world(), game::Notation::scientific);
  h.step();
  EXPECT_EQ(h.text(Value("Upgrades")), "1.23e4");
  EXPECT_EQ(h.text(Value("Dollars")), "1.23e7");

  // The back key and the close button both go back to the settings.
  h.key(engine::Key::escape);
  h.step();
  EXPECT_FALSE(Shown(h, kPanel));
  EXPECT_TRUE(Shown(h, kSettings));
  h.click(kSettings + "/Card/Statistics");
  ASSERT_TRUE(Shown(h, kPanel));
  h.click(kPanel + "/Card/Close");
  EXPECT_FALSE(Shown(h, kPanel));
  EXPECT_TRUE(Shown(h, kSettings));
}

TEST(StatisticsPanel, ShowsTheTimePlayedInHoursAndMinutesInEachLanguage) {
  const struct {
    const char* language;
    int seconds;
    const char* shown;
  } cases[] = {
      {"en", 0, "0 h 0 min"},
      {"en", 59, "0 h 0 min"},
      {"en", 3599, "0 h 59 min"},
      {"en", 3600 * 27 + 60 * 5 + 7, "27 h 5 min"},
      {"es", 3600 * 2 + 60, "2 h 1 min"},
  };
  for (const std::string& language : test::ShippedLanguages()) {
    test::SceneHarness h;
    h.settings().set_string("Language", language);
    LoadMap(h);
    h.world().set_paused(true);  // the clock stands while the panel is read
    h.object(kPanel).set_active(true);
    for (const auto& c : cases) {
      if (std::string(c.language) != language) continue;
      SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.seconds));
      h.save().set_int("PlayTime", c.seconds);
      h.step();
      EXPECT_EQ(h.text(Value("PlayTime")), c.shown);
    }
  }
}

// Every name on the panel (the title, the headings, each row's label) is said in the player's
// language: in Spanish none of them is left as the English word.
TEST(StatisticsPanel, EveryNameOnThePanelIsTranslatedInSpanish) {
  std::map<std::string, std::string> english;
  for (const char* language : {"en", "es"}) {
    SCOPED_TRACE(language);
    test::SceneHarness h;
    h.settings().set_string("Language", language);
    LoadMap(h);
    h.object(kPanel).set_active(true);
    h.step();
    int names = 0;
    for (auto* term : h.world().find_all<engine::LocalizedText>()) {
      const std::string path = term->game_object().path();
      if (path.rfind(kPanel + "/", 0) != 0) continue;
      const std::string shown = h.text(path);
      ++names;
      if (std::string(language) == "en")
        english[path] = shown;
      else
        EXPECT_NE(shown, english[path]) << path << " stays English";
    }
    EXPECT_GE(names, 1 + 2 + 10) << "the title, two headings and ten rows";
  }
}

// Looks, at the end of every frame's updates, whether the frame wrote to the save.
class SaveWrites : public engine::Component {
 public:
  int frames = 0;
  int writing = 0;

 protected:
  void late_update() override {
    ++frames;
    if (world().save_store().has_pending()) ++writing;
  }
};

TEST(PlayTime, GrowsWithRealPlayOnlyIsWrittenAboutOnceASecondAndIsKeptInTheSaveAndItsExport) {
  test::TempDir dir;
  test::SceneHarness h;
  h.set_step(1.0f / 64);  // exact in binary, so the seconds add up exactly
  LoadMap(h);
  const int start = PlayTime(h);
  EXPECT_EQ(start, 0);

  auto& writes = h.world().create_object("SaveWrites").add_component<SaveWrites>();
  h.run_for(5);
  EXPECT_EQ(PlayTime(h), 5);
  EXPECT_EQ(writes.frames, 320);
  EXPECT_LE(writes.writing, 6) << "the play time is not written on every frame";

  h.world().set_paused(true);
  h.run_for(60);
  EXPECT_EQ(PlayTime(h), 5) << "not while paused";
  h.world().set_paused(false);

  h.world().set_time_scale(3);  // the game's clock runs fast; real play does not
  h.run_for(2);
  h.world().set_time_scale(1);
  EXPECT_EQ(PlayTime(h), 7);

  h.reopen_stores();
  EXPECT_EQ(PlayTime(h), 7) << "after a restart";
  LoadMap(h);
  h.run_for(3);
  EXPECT_EQ(PlayTime(h), 10) << "counted on from the saved time";

  // The export carries it; a save imported in play is counted on from its own time.
  engine::export_save_file(h.save(), h.settings(), dir / "game.icsave");
  h.save().set_int("PlayTime", 0);
  engine::SaveFile::read(dir / "game.icsave").apply_to(h.save(), h.settings());
  EXPECT_EQ(PlayTime(h), 10);
  h.run_for(1);
  EXPECT_EQ(PlayTime(h), 11);
}

}  // namespace
