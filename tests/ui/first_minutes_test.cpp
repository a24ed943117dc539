// What a player meets in the first minutes on the real first map: the host and language choices
// of the first run, settings that hold across a restart and say plainly whether they are on,
// texts in the player's language, the back key, the tank gauge and the reward dialog.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>

#include "platform/services/localizer.hpp"
#include "platform/services/store.hpp"
#include "platform/store/settings_store.hpp"
#include "platform/widgets/modal_overlay.hpp"
#include "services/iar_manager.hpp"
#include "support/temp_dir.hpp"
#include "core/texts.hpp"
#include "game/ui_manager.hpp"
#include "monetisation/shop_panel.hpp"
#include "services/leaderboard.hpp"
#include "upgrades/map_fixture.hpp"
#include "upgrades/map_manager.hpp"

namespace {

using namespace maptest;

// Runs of the game one after another on one save folder, as a player restarting it.
class Runs {
 public:
  // `first_run` goes into the options of each run, not just the first, so in a later run only what
  // the save folder holds can keep the first-run panels shut.
  explicit Runs(bool first_run = false) : first_run_(first_run) {}
  // Ends the current run (its stores committed and closed) and starts the next one.
  test::SceneHarness& next() {
    // The old harness goes before a new one opens the same folder, so two runs never share it. A
    // reference returned by an earlier call dangles from here on.
    current_.reset();
    test::HarnessOptions options;
    options.save_dir = folder_.path();
    options.first_run = first_run_;
    current_.emplace(options);
    return *current_;
  }

 private:
  // Declared before `current_` and so destroyed after it: the last run closes its stores while the
  // folder object still exists.
  test::TempDir folder_{"idle-channel-runs"};
  bool first_run_;
  // Empty until the first call of `next()`.
  std::optional<test::SceneHarness> current_;
};

// Asks for the state in the hierarchy, so a child under a hidden parent does not count as shown
// even if its own flag is on.
bool Shown(test::SceneHarness& h, const std::string& path) { return h.object(path).active_in_hierarchy(); }

TEST(FirstRun, TheHostIsAskedOnceThenTheLanguageAndTheChoiceIsKept) {
  Runs runs(/*first_run=*/true);
  {
    auto& h = runs.next();
    LoadMap(h);
    EXPECT_TRUE(Shown(h, "Canvas/GenderPanel"));
    EXPECT_FALSE(Shown(h, "Canvas/LanguagePanel")) << "the language comes after the host";
    h.click("Canvas/GenderPanel/Male");
    EXPECT_FALSE(Shown(h, "Canvas/GenderPanel"));
    EXPECT_TRUE(Shown(h, "Room/MaleCharacter"));
    EXPECT_FALSE(Shown(h, "Room/FemaleCharacter"));
    EXPECT_EQ(h.save().get_int("Gender", -1), 1);
    EXPECT_TRUE(Shown(h, "Canvas/LanguagePanel"));
    h.click("Canvas/LanguagePanel/Card/Language_es");
    h.click("Canvas/LanguagePanel/Card/Close");
    EXPECT_FALSE(Shown(h, "Canvas/LanguagePanel"));
  }
  auto& h = runs.next();
  LoadMap(h);
  EXPECT_FALSE(Shown(h, "Canvas/GenderPanel")) << "asked once";
  EXPECT_FALSE(Shown(h, "Canvas/LanguagePanel"));
  EXPECT_TRUE(Shown(h, "Room/MaleCharacter")) << "the chosen host is back";
  EXPECT_FALSE(Shown(h, "Room/FemaleCharacter"));
  EXPECT_EQ(h.text("Canvas/Hud/Exchange/ExchangeButton/Label"), "Cambiar");
}

TEST(FirstRun, AStoredFalseLanguageFlagStillWaitsForTheHostAndThenTakesTheFirstRunPath) {
  Runs runs(/*first_run=*/true);
  auto& h = runs.next();
  // The key exists but holds false, and it is written before the map loads so that the start of
  // the map reads it. A check for the key's mere presence would take the language as chosen.
  h.save().set_bool("hasSettedLanguage", false);
  LoadMap(h);
  EXPECT_TRUE(Shown(h, "Canvas/GenderPanel"));
  EXPECT_FALSE(Shown(h, "Canvas/LanguagePanel"));
  h.click("Canvas/GenderPanel/Female");
  // The reference is kept so that the alpha can be read again after closing: 1 while the first-run
  // panel is open, 0.5 once it is closed.
  auto& panel = h.component<engine::Image>("Canvas/LanguagePanel");
  EXPECT_TRUE(panel.game_object().active_self());
  EXPECT_FLOAT_EQ(panel.color.a, 1);
  h.click("Canvas/LanguagePanel/Card/Close");
  EXPECT_FLOAT_EQ(panel.color.a, 0.5f);
  // The fallback is false, so this passes only if closing the panel stored true over the false
  // written above.
  EXPECT_TRUE(h.save().get_bool("hasSettedLanguage", false));
}

TEST(Restart, MusicTurnedOffStaysSilentAndTheSwitchSaysOff) {
  Runs runs;
  {
    auto& h = runs.next();
    LoadMap(h);
    // Music plays by default here, so the silence of the second run can only come from the stored
    // setting.
    EXPECT_TRUE(Audio().bgAudioSource->is_playing());
    h.click("Canvas/Hud/SettingsButton");
    h.click("Canvas/SettingsPanel/Card/Music");
    EXPECT_FALSE(Audio().bgAudioSource->is_playing());
  }
  auto& h = runs.next();
  LoadMap(h);
  // A few frames give a late start of the music time to show. The play count below also catches a
  // start that was stopped again before the check.
  h.step(3);
  EXPECT_FALSE(Audio().isMusicOn);
  EXPECT_FALSE(Audio().bgAudioSource->is_playing()) << "no music while the setting is off";
  EXPECT_EQ(Audio().bgAudioSource->play_count(), 0) << "not even for a frame";
  h.click("Canvas/Hud/SettingsButton");
  EXPECT_EQ(h.text("Canvas/SettingsPanel/Card/Music/Switch/State"), "Off");
  EXPECT_EQ(h.component<engine::Image>("Canvas/SettingsPanel/Card/Music/Switch").sprite, "ui/switch_off");
  // Turning the setting on again starts the source in the same run, with no restart needed.
  h.click("Canvas/SettingsPanel/Card/Music");
  EXPECT_TRUE(Audio().bgAudioSource->is_playing());
}

TEST(Restart, TheLoadingScreenSpeaksTheStoredLanguage) {
  Runs runs;
  {
    auto& h = runs.next();
    LoadMap(h);
    h.click("Canvas/Hud/SettingsButton");
    h.click("Canvas/SettingsPanel/Card/Language");
    h.click("Canvas/LanguagePanel/Card/Language_es");
  }
  auto& h = runs.next();
  h.load_scene(0);
  h.step();
  EXPECT_EQ(h.text("Boot/LoadingPanel/Hint"), "Cargando tu canal…");
}

TEST(Settings, EachSwitchSaysWhetherItsSettingIsOnInThePlayersLanguage) {
  test::SceneHarness h;
  LoadMap(h);
  h.click("Canvas/Hud/SettingsButton");
  for (const char* row : {"Sound", "Music", "Vibration"}) {
    SCOPED_TRACE(row);
    const std::string base = std::string("Canvas/SettingsPanel/Card/") + row;
    // Taken once and read before and after the click, so it is the same image that has to change
    // its sprite.
    auto& image = h.component<engine::Image>(base + "/Switch");
    EXPECT_EQ(h.text(base + "/Switch/State"), "On");
    EXPECT_EQ(image.sprite, "ui/switch_on");
    h.click(base);
    EXPECT_EQ(h.text(base + "/Switch/State"), "Off");
    EXPECT_EQ(image.sprite, "ui/switch_off");
    EXPECT_FLOAT_EQ(h.component<engine::Image>(base + "/Toggle").color.a, 0.5f) << "the icon fades as before";
  }
  // The loop left Sound switched off, so the label has to turn from "Off" to its Spanish "No" when
  // the language changes with the panel still open.
  h.world().services().find<engine::Localizer>()->set_language("es");
  h.step();
  EXPECT_EQ(h.text("Canvas/SettingsPanel/Card/Sound/Switch/State"), "No");
}

TEST(Localisation, ThePanelsTheMapAndTheDialogsSpeakSpanish) {
  test::SceneHarness h;
  // Language and skill level are stored before the map loads, so the texts are built from them at
  // the start and not changed afterwards.
  h.settings().set_string("Language", "es");
  h.save().set_int("Dance", 14);  // the first skill at the first city's cap
  LoadMap(h);
  struct Expect {
    const char* path;
    const char* text;
  };
  // Each failure names the path, since all the rows of a table share this one line.
  auto check = [&](std::initializer_list<Expect> table) {
    for (const auto& e : table) EXPECT_EQ(h.text(e.path), e.text) << e.path;
  };
  check(
      {{"Canvas/Hud/MapProgress/Label", "Niveles hasta la próxima ciudad"}, {"Canvas/Hud/Equipments/Name", "Equipo"}});

  h.click("Canvas/Hud/Skills");
  check({{"Canvas/UpgradePanel/Card/Name", "Talento"},
         {"Canvas/UpgradePanel/Card/Row1/Name", "Baile"},
         {"Canvas/UpgradePanel/Card/Row2/Name", "Canto"},
         {"Canvas/UpgradePanel/Card/Row1/Buy/Price", "Múdate a otra ciudad para mejorar"}});
  const std::string income = h.text("Canvas/UpgradePanel/Card/Row2/Income");
  // `rfind` with position 0 can match only at the very start, so this is a starts-with test. The
  // amounts after the labels are left open.
  EXPECT_EQ(income.rfind("Ingreso normal : ", 0), 0u) << income;
  EXPECT_NE(income.find("\nIngreso por toque : "), std::string::npos) << income;
  h.click("Canvas/UpgradePanel/Card/Close");
  h.click("Canvas/Hud/Equipments");
  check({{"Canvas/UpgradePanel/Card/Name", "Equipo"}, {"Canvas/UpgradePanel/Card/Row1/Name", "Cámara"}});
  h.click("Canvas/UpgradePanel/Card/Close");

  h.click("Canvas/Hud/MapButton");
  check({{"Canvas/MapPanel/Card/Name", "París"}, {"Canvas/MapPanel/Card/Price", " ¡Estás aquí!"}});
  h.click("Canvas/MapPanel/Card/Right");
  EXPECT_EQ(h.text("Canvas/MapPanel/Card/Name"), "Nueva York");
  // Only the phrase after the price is compared, so the test does not depend on what the city
  // costs.
  EXPECT_NE(h.text("Canvas/MapPanel/Card/Price").find(" para desbloquear"), std::string::npos);
  h.click("Canvas/MapPanel/Card/Right");
  // Two steps right of Paris, the text names the city in between, which has to be unlocked first.
  // A city name is thus put inside a translated sentence.
  check({{"Canvas/MapPanel/Card/Price", "Primero desbloquea Nueva York"}});
  h.click("Canvas/MapPanel/Card/Close");

  // Opens the dialog directly with a reward of 100, without playing up to a subscriber goal.
  Registry().uiManager->rewardPanel->ActivatePanel(100);
  h.step();
  check({{"Canvas/RewardPanel/Panel/Card/Title", "¡Meta de suscriptores alcanzada!"},
         {"Canvas/RewardPanel/Panel/Card/Grant/Label", "Recoger"}});
}

// Everything named by content (items, categories, cities) has its text in every language, so
// that a new item or city cannot show up untranslated.
TEST(Localisation, EveryItemCategoryAndCityHasATermInEveryLanguage) {
  test::SceneHarness h;
  LoadMap(h);
  auto* localizer = h.world().services().find<engine::Localizer>();
  ASSERT_NE(localizer, nullptr);
  std::vector<std::string> needed;
  // The enum's own name table drives the loop, so a category added there is checked without
  // touching this test. The value is cast back to find the category's items.
  for (const auto& [name, value] : engine::EnumNames<game::UpgradeType>::names) {
    needed.push_back(game::TermOf("category", name));
    for (const auto& item : Catalogue().Container(static_cast<game::UpgradeType>(value))->ItemUpgradeList)
      needed.push_back(game::TermOf("item", item.itemName));
  }
  for (const auto& map : game::MapManager::Instance().mapData->maps)
    needed.push_back(game::TermOf("city", map.mapName));
  // Guards against an empty pass: with no content or no languages loaded, the loops would check
  // nothing and the test would still succeed.
  ASSERT_GE(needed.size(), 20u);
  ASSERT_GE(localizer->languages().size(), 2u);
  for (const auto& language : localizer->languages()) {
    const auto terms = localizer->terms(language.code);
    // Missing terms are reported one by one with their language, so a single run lists all the
    // gaps.
    const std::set<std::string> have(terms.begin(), terms.end());
    for (const auto& term : needed) EXPECT_TRUE(have.count(term)) << language.code << " has no " << term;
  }
}

TEST(BackKey, EscapeClosesTheTopmostOpenPanelAndOnlyIt) {
  test::SceneHarness h;
  LoadMap(h);
  // The key press is followed by a frame, so that the panels have handled it before the next
  // check.
  auto escape = [&] {
    h.key(engine::Key::escape);
    h.step();
  };
  escape();  // nothing open: nothing happens
  EXPECT_FALSE(Shown(h, "Canvas/UpgradePanel"));

  h.click("Canvas/Hud/Property");
  Registry().uiManager->OpenSetting();  // a second panel over the first
  h.step();
  // Two panels are open, so two presses are needed: the first takes the settings, the second the
  // upgrades beneath them.
  escape();
  EXPECT_FALSE(Shown(h, "Canvas/SettingsPanel"));
  EXPECT_TRUE(Shown(h, "Canvas/UpgradePanel")) << "only the topmost closes";
  escape();
  EXPECT_FALSE(Shown(h, "Canvas/UpgradePanel"));

  h.click("Canvas/Hud/MapButton");
  escape();
  EXPECT_FALSE(Shown(h, "Canvas/MapPanel"));

  h.click("Canvas/Hud/SettingsButton");
  h.click("Canvas/SettingsPanel/Card/Language");
  escape();
  EXPECT_FALSE(Shown(h, "Canvas/LanguagePanel"));

  // The reward dialog closes without paying; the goal stays to be claimed.
  const float dollars = Dollars().amount;
  // The balance was read just before, so a payment made on closing would show in the comparison
  // below.
  Registry().uiManager->rewardPanel->ActivatePanel(100);
  h.step();
  escape();
  EXPECT_FALSE(Shown(h, "Canvas/RewardPanel/Panel"));
  EXPECT_FLOAT_EQ(Dollars().amount, dollars);

  // A dialog over everything keeps the key to itself.
  h.click("Canvas/Hud/MapButton");
  // The map panel stays open beneath the dialog. If the key passed through the overlay, the map
  // would close and the last check would fail.
  engine::ModalOverlay::show(h.world(), engine::ModalSpec{"Advert", "", {}, std::nullopt});
  h.step();
  escape();
  EXPECT_TRUE(Shown(h, "Canvas/MapPanel"));
}

// The dialogs over everything close on Escape as by their close button, and the key goes no
// further: the panel under the dialog stays open until the next Escape. The store's dialog
// closed so is a cancelled purchase, as when another dialog pushes it off.
TEST(BackKey, EscapeClosesTheLeaderboardTheRatingCardAndTheStoresDialogAndOnlyThem) {
  struct Case {
    const char* name;
    const char* panel;  // open under the dialog
    std::function<void(test::SceneHarness&)> open;
  };
  const std::vector<Case> cases = {
      {"the leaderboard", "Canvas/MapPanel",
       [](test::SceneHarness& h) {
         h.click("Canvas/Hud/MapButton");
         Registry().leaderboard->OnShowLeaderBoard();
       }},
      {"the rating card", "Canvas/MapPanel",
       [](test::SceneHarness& h) {
         h.click("Canvas/Hud/MapButton");
         game::IARManager::Instance().AskForReview();
       }},
      {"the store's purchase dialog", "Canvas/ShopPanel",
       [](test::SceneHarness& h) {
         engine::LocalStoreOptions dialog;
         dialog.dialog = true;
         dynamic_cast<engine::LocalStore&>(*h.world().services().find<engine::PurchaseService>()).set_options(dialog);
         h.click("Canvas/Hud/ShopButton");
         h.click("Canvas/ShopPanel/Card/Gold100");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::HarnessOptions options;
    options.review_card = true;
    test::SceneHarness h(options);
    LoadMap(h);
    h.step(2);  // the store answers its initialisation on a later frame
    const float gold = Money(game::CurrencyType::Gold).amount;
    c.open(h);
    h.step(4);
    ASSERT_TRUE(engine::ModalOverlay::is_showing(h.world()));
    ASSERT_TRUE(Shown(h, c.panel));

    h.key(engine::Key::escape);
    h.step(3);
    EXPECT_FALSE(engine::ModalOverlay::is_showing(h.world()));
    EXPECT_TRUE(Shown(h, c.panel)) << "the key stopped at the dialog";
    EXPECT_EQ(Money(game::CurrencyType::Gold).amount, gold) << "nothing bought";
    if (std::string(c.panel) == "Canvas/ShopPanel") {
      EXPECT_EQ(h.text("Canvas/Notifier/Message/Text"), "Purchase Failed try again later");
      EXPECT_FALSE(Registry().shopPanel->PendingProduct());
    }
    h.key(engine::Key::escape);
    h.step();
    EXPECT_FALSE(Shown(h, c.panel)) << "the next Escape closes the panel";
  }
}

TEST(TankGauge, EveryColourOfTheGaugeShipsAsAPicture) {
  test::SceneHarness h;
  LoadMap(h);
  auto& fill = h.component<engine::Image>("Canvas/Hud/TankGauge/Fill");
  // Starts with the sprite shown before the press, so the colour of the untouched gauge is counted
  // too.
  std::set<std::string> shown{fill.sprite};
  h.press(kRoom);
  // 720 frames, twelve seconds at sixty frames a second, with the finger held down so that the
  // gauge passes through its colours.
  for (int frame = 0; frame < 60 * 12; ++frame) {
    h.step();
    shown.insert(fill.sprite);
  }
  h.release();
  h.step();
  // Comparing whole sets catches a colour that never appears as well as a sprite name that is not
  // expected.
  EXPECT_EQ(shown, (std::set<std::string>{"ui/tank_green", "ui/tank_yellow", "ui/tank_red"}));
  // A sprite name maps to a file by its path, for example "ui/tank_green" to
  // sprites/ui/tank_green.svg in the content folder.
  for (const auto& sprite : shown)
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(IC_CONTENT_DIR) / "sprites" / (sprite + ".svg")))
        << sprite;
}

// Relative luminance contrast of two colours (1 to 21); 4.5 reads as body text, 3 as large text.
double Contrast(engine::Color a, engine::Color b) {
  auto lum = [](engine::Color c) {
    // Turns a gamma-coded channel into linear light, with a straight line near black and a power
    // curve above. A channel of 0xf8 / 255, about 0.973, becomes about 0.939.
    auto ch = [](float v) { return v <= 0.03928f ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    // The weights add up to 1, so white has luminance 1 and black 0. Alpha is ignored, so both
    // colours are taken as opaque.
    return 0.2126 * ch(c.r) + 0.7152 * ch(c.g) + 0.0722 * ch(c.b);
  };
  const double la = lum(a), lb = lum(b);
  // The lighter colour is always on top, so the order of the arguments does not matter. White on
  // black gives 1.05 / 0.05 = 21, and equal colours give 1.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(RewardDialog, ItsTextsStandOutFromTheCardAndTheButtonAndTheAmountShowsADollar) {
  test::SceneHarness h;
  LoadMap(h);
  Registry().uiManager->rewardPanel->ActivatePanel(100);
  h.step();
  const engine::Color card{1, 0xf8 / 255.0f, 0xef / 255.0f, 1};  // the cream of ui/modal_panel
  const engine::Color button =
      h.component<engine::Image>("Canvas/RewardPanel/Panel/Card/Grant").color;  // tints a white sprite
  // The card's luminance is about 0.95, so a ratio of 4.5 needs a title luminance of at most about
  // 0.17, and the 3.0 for the reward at most about 0.28.
  EXPECT_GE(Contrast(h.component<engine::Text>("Canvas/RewardPanel/Panel/Card/Title").color, card), 4.5);
  EXPECT_GE(Contrast(h.component<engine::Text>("Canvas/RewardPanel/Panel/Card/Reward").color, card), 3.0);
  EXPECT_GE(Contrast(h.component<engine::Text>("Canvas/RewardPanel/Panel/Card/Grant/Label").color, button), 3.0);
  // The text holds only the sign and the number; the currency is shown by the icon checked below.
  EXPECT_EQ(h.text("Canvas/RewardPanel/Panel/Card/Reward"), "+100");
  EXPECT_TRUE(Shown(h, "Canvas/RewardPanel/Panel/Card/DollarIcon"));
  EXPECT_EQ(h.component<engine::Image>("Canvas/RewardPanel/Panel/Card/DollarIcon").sprite, "ui/icon_dollar");
}

}  // namespace
