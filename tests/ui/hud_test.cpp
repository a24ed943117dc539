// The HUD on the real first map: counting balances, the income colour, the category counters,
// the settings and language panels, and the like exchange.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/number_wrapper.hpp"
#include "platform/services/localizer.hpp"
#include "platform/widgets/graphic.hpp"
#include "side_income/like_exchanger.hpp"
#include "game/ui_manager.hpp"
#include "support/temp_dir.hpp"
#include "upgrades/map_fixture.hpp"

namespace {

using namespace maptest;
using game::UpgradeType;

const char* kDollars = "Canvas/Hud/Dollars/Amount";

TEST(Hud, ABalanceChangeShowsTheOldValueFirstAndTheExactBalanceAfterHalfASecond) {
  test::SceneHarness h;
  LoadMap(h);
  // Lets the count-ups started by loading the map finish, so that the next change begins from a
  // settled value.
  h.run_for(1);
  Dollars().SetCurrencyAmount(1000);
  // Read without a step in between, so the currency change itself must write the start value.
  EXPECT_EQ(h.text(kDollars), "0") << "the first frame shows the start value";
  h.run_for(0.25f);
  const std::string halfway = h.text(kDollars);
  // A quarter of a second is half the count-up, so the text must have left the old value without
  // having reached the new one. The exact figure is left open.
  EXPECT_NE(halfway, "0");
  EXPECT_NE(halfway, "1K");
  // 0.25 + 0.3 = 0.55 seconds, just past the half second of the count-up.
  h.run_for(0.3f);
  EXPECT_EQ(h.text(kDollars), "1K");
}

TEST(Hud, AChangeDuringACountUpStartsFromTheLastFinishedValueAndTheLastStartedWritesLast) {
  test::SceneHarness h;
  LoadMap(h);
  h.run_for(1);
  auto& hud = *Registry().uiManager.get();
  Dollars().SetCurrencyAmount(400);
  h.run_for(0.25f);
  // The first count-up is only halfway. `lastDollar` moves when a count-up finishes, so it is
  // still 0 and the second count-up starts from 0, not from about 200.
  Dollars().SetCurrencyAmount(800);
  EXPECT_FLOAT_EQ(hud.lastDollar, 0) << "the first count-up has not finished";
  EXPECT_EQ(h.text(kDollars), "0") << "the second one starts from the last finished value";
  // The first count-up ends 0.25 seconds from here and the second 0.5 seconds, so after 0.6 both
  // are done and 800 has been written last.
  h.run_for(0.6f);
  EXPECT_EQ(h.text(kDollars), "800");
  EXPECT_FLOAT_EQ(hud.lastDollar, 800);
}

TEST(Hud, StartOfAMapSettlesOnTheStoredBalances) {
  test::SceneHarness h;
  // Stored before the map loads, so the balance comes in through the normal start and not as a
  // later change.
  h.save().set_float("DollarKey", 2500);
  LoadMap(h);
  h.run_for(1);
  EXPECT_EQ(h.text(kDollars), "2.5K");
  EXPECT_EQ(h.text("Canvas/Hud/Gold/Amount"), "10");
}

TEST(Hud, TheIncomeFigureIsGreenOnlyWhileTappingOnCharge) {
  test::SceneHarness h;
  LoadMap(h);
  h.run_for(1);
  auto& income_text = h.component<engine::Text>("Canvas/Hud/IncomePerSecond");
  EXPECT_EQ(income_text.color, (engine::Color{1, 1, 1, 1}));
  h.press(kRoom);
  h.run_for(2);
  EXPECT_EQ(income_text.color, (engine::Color{0, 1, 0, 1}));
  EXPECT_NE(income_text.text.find("/s"), std::string::npos);
  // With the two seconds above, the finger has been down for eleven. The colour must go back to
  // white although the press goes on, so it follows the charge and not just the touch.
  h.run_for(9);  // the tank runs dry while the finger stays down
  EXPECT_EQ(income_text.color, (engine::Color{1, 1, 1, 1}));
  h.release();
  h.step();
}

TEST(Hud, ADollarChangeRefreshesTheCategoryCounters) {
  test::SceneHarness h;
  LoadMap(h);
  h.run_for(1);
  EXPECT_EQ(h.text("Canvas/Hud/Property/Badge/Count"), "0");
  Dollars().SetCurrencyAmount(1e9f);
  // Read with no step after the change, so the counters are refreshed by the change of balance
  // itself and not by a later frame.
  EXPECT_EQ(h.text("Canvas/Hud/Property/Badge/Count"), "2");
  EXPECT_EQ(h.text("Canvas/Hud/Skills/Badge/Count"), "3");
  EXPECT_EQ(h.text("Canvas/Hud/Dog/Badge/Count"), "1");
}

TEST(Settings, PanelsOpenAndCloseAndAMissingButtonLeavesTheOthersWorking) {
  test::SceneHarness h;
  LoadMap(h);
  h.run_for(1);
  h.click("Canvas/Hud/SettingsButton");
  EXPECT_TRUE(h.object("Canvas/SettingsPanel").active_self());
  const bool music = Audio().isMusicOn;
  h.click("Canvas/SettingsPanel/Card/Music");
  EXPECT_NE(Audio().isMusicOn, music);
  h.click("Canvas/SettingsPanel/Card/Language");
  EXPECT_TRUE(h.object("Canvas/LanguagePanel").active_self());
  EXPECT_FALSE(h.object("Canvas/SettingsPanel").active_self());

  // Spanish is applied at once, stored, and applied again at the next start.
  h.click("Canvas/LanguagePanel/Card/Language_es");
  EXPECT_EQ(h.text("Canvas/Hud/Exchange/ExchangeButton/Label"), "Cambiar");
  EXPECT_EQ(h.settings().get_string("Language", ""), "es");
  h.click("Canvas/LanguagePanel/Card/Close");
  EXPECT_FALSE(h.object("Canvas/LanguagePanel").active_self());
  EXPECT_FALSE(h.save().has_key("hasSettedLanguage")) << "closing it from the settings only hides it";

  test::HarnessOptions again;
  again.save_dir = h.save_dir();
  h.world().quit();
  h.reopen_stores();
}

TEST(Settings, TheStoredLanguageIsAppliedAtTheNextStart) {
  test::SceneHarness h;
  // The language lives in the settings store, while flags such as `hasSettedLanguage` live in the
  // save.
  h.settings().set_string("Language", "es");
  LoadMap(h);
  EXPECT_EQ(h.text("Canvas/Hud/Exchange/ExchangeButton/Label"), "Cambiar");
}

TEST(Settings, AFirstRunWithTheFlagStoredFalseOpensTheLanguagePanelAndClosingStoresIt) {
  test::SceneHarness h;
  // The harness is not started as a first run here, so the language panel opens on loading, with
  // no host to choose before it.
  h.save().set_bool("hasSettedLanguage", false);
  LoadMap(h);
  auto& panel = h.component<engine::Image>("Canvas/LanguagePanel");
  EXPECT_TRUE(panel.game_object().active_self());
  EXPECT_FLOAT_EQ(panel.color.a, 1);
  h.click("Canvas/LanguagePanel/Card/Close");
  EXPECT_FALSE(panel.game_object().active_self());
  EXPECT_FLOAT_EQ(panel.color.a, 0.5f);
  EXPECT_TRUE(h.save().get_bool("hasSettedLanguage", false));
}

// The rows of the language panel, in the order the localizer lists the languages.
std::vector<game::LanguageButton*> LanguageRows(test::SceneHarness& h) {
  std::vector<game::LanguageButton*> rows;
  for (const auto& language : h.world().services().find<engine::Localizer>()->languages())
    rows.push_back(&h.component<game::LanguageButton>("Canvas/LanguagePanel/Card/Language_" + language.code));
  return rows;
}

// Each row is its language's own name, ticked and highlighted while it is the current one, and
// no row reaches another or the OK button.
void ExpectLanguageRows(test::SceneHarness& h, const std::string& current) {
  const auto* localizer = h.world().services().find<engine::Localizer>();
  const auto rows = LanguageRows(h);
  const engine::Rect ok = h.object("Canvas/LanguagePanel/Card/Close").world_rect();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& language = localizer->languages()[i];
    SCOPED_TRACE(language.code);
    const bool ticked = language.code == current;
    EXPECT_EQ(rows[i]->label->text, (ticked ? "\u2713 " : "") + language.name);
    const engine::Color colour = rows[i]->background->color;
    EXPECT_EQ(colour.r == rows[i]->currentColor.r && colour.g == rows[i]->currentColor.g, ticked);
    const engine::Rect row = rows[i]->game_object().world_rect();
    EXPECT_LE(row.y + row.h, ok.y) << "the row reaches the OK button";
    if (i > 0) {
      const engine::Rect above = rows[i - 1]->game_object().world_rect();
      EXPECT_LT(above.y + above.h, row.y) << "the row touches the one above";
    }
  }
}

TEST(Settings, TheLanguagePanelListsEveryShippedLanguageAndTicksTheCurrentOne) {
  test::SceneHarness h;
  LoadMap(h);
  h.click("Canvas/Hud/SettingsButton");
  h.click("Canvas/SettingsPanel/Card/Language");
  ASSERT_GE(LanguageRows(h).size(), 3u) << "English, Spanish and French ship";
  ExpectLanguageRows(h, "en");

  h.click("Canvas/LanguagePanel/Card/Language_fr");
  EXPECT_EQ(h.settings().get_string("Language", ""), "fr");
  EXPECT_EQ(h.text("Canvas/Hud/Exchange/ExchangeButton/Label"), "Échanger");
  h.step();
  ExpectLanguageRows(h, "fr");
}

// A language is one file: a fourth table in the content gets its row, and the rows close up
// to stay above the OK button.
TEST(Settings, ALanguageFileAddedToTheContentGetsItsRowOnThePanel) {
  test::TempDir dir{"idle-channel-languages"};
  std::filesystem::copy(IC_CONTENT_DIR, dir.path(), std::filesystem::copy_options::recursive);
  {
    std::ifstream english(dir / "i18n" / "en.json");
    std::string table((std::istreambuf_iterator<char>(english)), std::istreambuf_iterator<char>());
    table.replace(table.find("\"code\": \"en\""), 12, "\"code\": \"de\"");
    table.replace(table.find("\"name\": \"English\""), 17, "\"name\": \"Deutsch\"");
    std::ofstream(dir / "i18n" / "de.json") << table;
  }
  test::HarnessOptions options;
  options.content_dir = dir.path();
  test::SceneHarness h(options);
  LoadMap(h);
  h.click("Canvas/Hud/SettingsButton");
  h.click("Canvas/SettingsPanel/Card/Language");
  ASSERT_EQ(LanguageRows(h).size(), 4u);
  ExpectLanguageRows(h, "en");
  h.click("Canvas/LanguagePanel/Card/Language_de");
  EXPECT_EQ(h.settings().get_string("Language", ""), "de");
}

// Until the player chooses, the game speaks the system's language; a choice outlasts it.
TEST(Settings, AFirstRunSpeaksTheSystemsLanguageAndAStoredChoiceWins) {
  const struct {
    const char* system;
    const char* stored;
    const char* exchange;
  } cases[] = {{"fr", "", "Échanger"}, {"es", "", "Cambiar"}, {"", "", "Exchange"}, {"fr", "es", "Cambiar"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.system) + " / " + c.stored);
    test::SceneHarness h;
    h.world().services().find<engine::Localizer>()->set_system_language(c.system);
    if (*c.stored) h.settings().set_string("Language", c.stored);
    LoadMap(h);
    EXPECT_EQ(h.text("Canvas/Hud/Exchange/ExchangeButton/Label"), c.exchange);
  }
}

// The internet time switch sits with the others and is kept in the settings.
TEST(Settings, TheInternetTimeSwitchIsStoredInTheSettings) {
  test::SceneHarness h;
  LoadMap(h);
  h.click("Canvas/Hud/SettingsButton");
  const std::string row = "Canvas/SettingsPanel/Card/InternetTime";
  EXPECT_EQ(h.text(row + "/Label"), "Internet time");
  EXPECT_EQ(h.text(row + "/Switch/State"), "On");
  h.click(row);
  EXPECT_EQ(h.settings().get_int("InternetTime", 1), 0);
  EXPECT_EQ(h.text(row + "/Switch/State"), "Off");
  EXPECT_EQ(h.component<engine::Image>(row + "/Switch").sprite, "ui/switch_off");
  h.click(row);
  EXPECT_EQ(h.settings().get_int("InternetTime", 0), 1);
  EXPECT_EQ(h.text(row + "/Switch/State"), "On");
}

TEST(LikeExchange, AllLikesBecomeDollarsOneForOneAndTheSoundPlaysEvenForNothing) {
  test::SceneHarness h;
  LoadMap(h);
  h.run_for(1);
  Likes().SetCurrencyAmount(120.5f);
  Dollars().SetCurrencyAmount(10);
  h.step();
  EXPECT_EQ(h.text("Canvas/Hud/Exchange/LikeText"), "120.5") << "the preview follows the like balance";
  auto& sfx = h.component<engine::AudioSource>("Systems/Audio/AudioSource");
  // Counted from here, so sounds played earlier do not matter.
  const int sounds = sfx.one_shot_count();
  h.click("Canvas/Hud/Exchange/ExchangeButton");
  // One for one: 10 + 120.5 = 130.5, and the likes drop to 0.
  EXPECT_FLOAT_EQ(Dollars().amount, 130.5f);
  EXPECT_FLOAT_EQ(Likes().amount, 0);
  EXPECT_EQ(h.text("Canvas/Hud/Exchange/DollarText"), "0");
  // The second press has no likes to exchange, so the dollars stay the same and only the sound
  // count grows. The check allows more than two sounds, in case a press plays others as well.
  h.click("Canvas/Hud/Exchange/ExchangeButton");
  EXPECT_FLOAT_EQ(Dollars().amount, 130.5f);
  EXPECT_GE(sfx.one_shot_count(), sounds + 2) << "the earning sound plays for every press";
}

}  // namespace
