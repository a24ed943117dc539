// Texts on the real first map, laid out by the desktop renderer with the game's own font in a
// phone-sized window: every single-line text stays on one line inside its box, a long balance
// by drawing its digits smaller.

#include <SDL.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/booster_panel.hpp"
#include "core/number_wrapper.hpp"
#include "game/gameplay_upgrade_panel.hpp"
#include "offers/offers.hpp"
#include "support/shipped_languages.hpp"
#include "platform/desktop/scene_renderer.hpp"
#include "platform/engine/world.hpp"
#include "platform/services/localizer.hpp"
#include "platform/widgets/graphic.hpp"
#include "game/save_tools.hpp"
#include "ui/notation_choice.hpp"
#include "core/texts.hpp"
#include "statistics/tasks.hpp"
#include "side_income/donations.hpp"
#include "side_income/patrons.hpp"
#include "upgrades/map_fixture.hpp"
#include "upgrades/map_manager.hpp"
#include "monetisation/shop_panel.hpp"

namespace {

using engine::desktop::SceneRenderer;
using engine::desktop::View;

// A renderer that draws into memory: no window, no display.
struct OffscreenRenderer {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 450, 800, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  std::unique_ptr<SceneRenderer> scene = renderer ? std::make_unique<SceneRenderer>(renderer, IC_CONTENT_DIR) : nullptr;
  const View view = View::fit(450, 800, 450, 800);
  ~OffscreenRenderer() {
    scene.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
};

// The Text on an object, drawn as the window would draw it.
struct Laid {
  engine::desktop::TextLayout layout;
  engine::TextExtent extent;
};
Laid Lay(OffscreenRenderer& r, const engine::Text& text) {
  Laid l;
  l.layout = r.scene->layout_text(text, text.game_object(), r.view);
  l.extent = r.scene->measure_text(text.text, l.layout.pixel_size, text.bold);
  return l;
}

TEST(TextLayout, ALongBalanceShrinksToOneLineInsideItsPillAndNoLowerThanTheMinimum) {
  OffscreenRenderer r;
  ASSERT_TRUE(r.scene) << SDL_GetError();
  test::SceneHarness h;
  maptest::LoadMap(h);
  maptest::Dollars().SetCurrencyAmount(337.4079f);
  h.run_for(1);
  auto& amount = h.component<engine::Text>("Canvas/Hud/Dollars/Amount");
  ASSERT_EQ(amount.text, "337.4079");

  const Laid l = Lay(r, amount);
  const int authored = static_cast<int>(std::lround(amount.fontSize * r.view.scale));
  const int minimum = static_cast<int>(std::lround(amount.minFontSize * r.view.scale));
  EXPECT_LT(l.layout.pixel_size, authored) << "it does not fit at its authored size";
  EXPECT_GE(l.layout.pixel_size, minimum);
  EXPECT_EQ(l.layout.wrap_width, 0) << "a single-line text is never wrapped";
  EXPECT_LE(l.extent.width, l.layout.box.w);
  EXPECT_LE(l.extent.height, l.layout.box.h);
  const engine::TextExtent one_line = r.scene->measure_text("0", l.layout.pixel_size, amount.bold);
  EXPECT_EQ(l.extent.height, one_line.height) << "one line";
}

// Expects every single-line text with a box and something to show, under one of the path
// prefixes ("" for all), to fit its box whole; gives how many it checked.
int ExpectShownTextsFit(OffscreenRenderer& r, engine::World& world, std::initializer_list<std::string_view> prefixes) {
  int checked = 0;
  for (auto* text : world.find_all<engine::Text>()) {
    const std::string path = text->game_object().path();
    bool under = false;
    for (std::string_view prefix : prefixes) under = under || path.rfind(prefix, 0) == 0;
    if (!under || text->text.empty() || !text->singleLine || !text->game_object().transform().has_rect) continue;
    const Laid l = Lay(r, *text);
    EXPECT_LE(l.extent.width, l.layout.box.w) << path << " \"" << text->text << "\"";
    EXPECT_LE(l.extent.height, l.layout.box.h) << path << " \"" << text->text << "\"";
    ++checked;
  }
  return checked;
}

// Where a text puts its ink: its measured extent placed in its box as it is aligned, in logical
// pixels.
engine::Rect InkedRect(OffscreenRenderer& r, const engine::Text& text) {
  const Laid l = Lay(r, text);
  float x = l.layout.box.x;
  if (text.alignment == engine::TextAlignment::center) x += (l.layout.box.w - l.extent.width) / 2;
  if (text.alignment == engine::TextAlignment::right) x += l.layout.box.w - l.extent.width;
  const float y = l.layout.box.y + (l.layout.box.h - l.extent.height) / 2;
  return {(x - r.view.offset_x) / r.view.scale, (y - r.view.offset_y) / r.view.scale, l.extent.width / r.view.scale,
          l.extent.height / r.view.scale};
}
// What an object covers on the screen: a text its ink, anything else its rect.
engine::Rect DrawnRect(OffscreenRenderer& r, engine::GameObject& object) {
  if (const auto* text = object.get_component<engine::Text>()) return InkedRect(r, *text);
  return object.world_rect();
}
bool Overlap(engine::Rect a, engine::Rect b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
std::string Describe(engine::Rect r) {
  return "x " + std::to_string(static_cast<int>(r.x)) + "–" + std::to_string(static_cast<int>(r.x + r.w)) + ", y " +
         std::to_string(static_cast<int>(r.y)) + "–" + std::to_string(static_cast<int>(r.y + r.h));
}

// The HUD's labels and the boost timer lie over the room's back wall. Every room's window, its
// frame and (in Paris, London and Dubai) its curtains and their rod take x 492–1010 from y 260
// down (content/sprites/STYLE.md), where a dark label would run over the frame or into the
// curtains: on every map, in both languages, they keep to the wall's left of it.
TEST(TextLayout, TheHudsLabelsAndTheBoostTimerKeepOffEveryRoomsWindowInEveryLanguage) {
  constexpr engine::Rect kRoomWindow{492, 260, 1010 - 492, 1330 - 260};
  OffscreenRenderer r;
  ASSERT_TRUE(r.scene) << SDL_GetError();
  for (const std::string& language : test::ShippedLanguages()) {
    for (int map = 1; map <= 5; ++map) {
      SCOPED_TRACE(std::string(language) + ", map " + std::to_string(map));
      test::SceneHarness h;
      h.settings().set_string("Language", language);
      h.load_scene(map);
      h.step();
      // The timer shows while a boost runs.
      h.object("Canvas/Hud/BoostTimer").set_active(true);
      h.step();
      for (const char* path : {"Canvas/Hud/MapProgress/LabelPlate", "Canvas/Hud/MapProgress/Label",
                               "Canvas/Hud/BoostTimer", "Canvas/Hud/BoostTimer/Label"}) {
        engine::GameObject& object = h.object(path);
        const engine::Rect drawn = DrawnRect(r, object);
        EXPECT_GT(drawn.w, 0) << path;
        EXPECT_FALSE(Overlap(drawn, kRoomWindow)) << path << " at " << Describe(drawn);
      }
      EXPECT_EQ(ExpectShownTextsFit(r, h.world(), {"Canvas/Hud/MapProgress/", "Canvas/Hud/BoostTimer/"}), 2);
    }
  }
}

// The dialog card (ui/modal_panel) has a header band whose divider runs 196–202 of its 900
// units down, and its paper ends at 882 (a shadow below). What the welcome-back and donation
// cards show under their title keeps below the divider and clear of the paper's edge.
TEST(TextLayout, TheWelcomeBackAndDonationCardsKeepTheirContentBetweenTheDividerAndTheEdge) {
  constexpr float kDivider = 202.0f / 900, kPaperEnd = 882.0f / 900, kMargin = 24;
  struct Case {
    const char* card;
    std::initializer_list<const char*> below_title;
  };
  const Case cases[] = {
      {"Canvas/IdleIncomePanel/Panel/Card", {"Away", "LikeIcon", "Earned", "Claim", "Claim2X"}},
      {"Canvas/DonationPanel/Panel/Card", {"Picture", "Reward", "Accept", "Decline", "Decline/Label"}},
  };
  OffscreenRenderer r;
  ASSERT_TRUE(r.scene) << SDL_GetError();
  for (const std::string& language : test::ShippedLanguages()) {
    SCOPED_TRACE(language);
    test::SceneHarness h;
    h.settings().set_string("Language", language);
    maptest::LoadMap(h);
    for (const Case& c : cases) {
      engine::GameObject& card = h.object(c.card);
      card.parent()->set_active(true);
      h.step();
      const engine::Rect paper = card.world_rect();
      const float top = paper.y + paper.h * kDivider, bottom = paper.y + paper.h * kPaperEnd - kMargin;
      for (const char* child : c.below_title) {
        const std::string path = std::string(c.card) + "/" + child;
        const engine::Rect drawn = DrawnRect(r, h.object(path));
        EXPECT_GE(drawn.y, top) << path << " at " << Describe(drawn) << " reaches the header's divider";
        EXPECT_LE(drawn.y + drawn.h, bottom) << path << " at " << Describe(drawn) << " sits on the card's edge";
      }
    }
  }
}

// Every text the player can read on the HUD and in the panels, in both languages, fits its box
// without being cut.
TEST(TextLayout, EveryTextOfTheMapAndItsPanelsFitsItsBoxInEveryLanguage) {
  OffscreenRenderer r;
  ASSERT_TRUE(r.scene) << SDL_GetError();
  for (const std::string& language : test::ShippedLanguages()) {
    SCOPED_TRACE(language);
    test::SceneHarness h;
    h.settings().set_string("Language", language);
    maptest::LoadMap(h);
    maptest::Dollars().SetCurrencyAmount(1.2345e7f);
    maptest::Likes().SetCurrencyAmount(337.4079f);
    h.run_for(1);
    // Every panel at once, each filled as the player sees it.
    maptest::Upgrades().OpenPanel(game::UpgradeType::skills);
    game::MapManager::Instance().OpenPanel();
    game::MapManager::Instance().SetupNextMap();
    for (const char* panel :
         {"Canvas/SettingsPanel", "Canvas/LanguagePanel", "Canvas/GenderPanel", "Canvas/RewardPanel/Panel"})
      h.object(panel).set_active(true);
    h.step();
    EXPECT_GT(ExpectShownTextsFit(r, h.world(), {""}), 40);
  }
}

// The gold's two tabs, the boosters and the gameplay upgrades, with long counts, the highest
// prices and rows at their last level: every text stays whole on one line in its box.
TEST(TextLayout, TheBoosterAndGameplayUpgradePanelsFitTheirBoxesInEveryLanguage) {
  OffscreenRenderer r;
  ASSERT_TRUE(r.scene) << SDL_GetError();
  for (const std::string& language : test::ShippedLanguages()) {
    SCOPED_TRACE(language);
    test::SceneHarness h;
    h.settings().set_string("Language", language);
    maptest::LoadMap(h);
    for (const char* key : {"Energy DrinkKey", "Large Time LeapKey"}) h.save().set_int(key, 12345);
    auto& upgrades = game::GamepPlayUpgradesManager::Instance().Data();
    for (auto* upgrade : upgrades.GetAllUpgradeLists())
      upgrade->SetCurrentLevel(static_cast<int>(upgrade->upgradeStats.size()) - 2);
    upgrades.cheaperItems.SetCurrentLevel(static_cast<int>(upgrades.cheaperItems.upgradeStats.size()) - 1);
    h.step();
    auto& registry = maptest::Registry();
    auto* boosters = registry.get_component<game::BoosterPanel>();
    auto* gameplay = registry.get_component<game::GamePlayUpgradePanel>();
    ASSERT_TRUE(boosters && gameplay);
    for (const char* panel : {"boosters", "gameplay upgrades"}) {
      SCOPED_TRACE(panel);
      if (std::string(panel) == "boosters") {
        boosters->OpenPanel();
      } else {
        gameplay->OpenPanel();
      }
      h.step();
      EXPECT_GT(ExpectShownTextsFit(r, h.world(), {"Canvas/BoosterPanel/", "Canvas/GamePlayUpgradePanel/"}), 30);
    }
  }
}

// The offer panel as each boost bubble opens it: its title, the boost's description and the
// watch button stay whole on one line.
TEST(TextLayout, TheOfferPanelFitsEveryBoostsTextInEveryLanguage) {
  OffscreenRenderer r;
  ASSERT_TRUE(r.scene) << SDL_GetError();
  for (const std::string& language : test::ShippedLanguages()) {
    SCOPED_TRACE(language);
    test::SceneHarness h;
    h.settings().set_string("Language", language);
    maptest::LoadMap(h);
    for (const char* bubble : {"RightAutoTap", "RightTank"}) {
      SCOPED_TRACE(bubble);
      h.component<game::SuperBoosterUIItem>(std::string("Canvas/BoostOffers/") + bubble).OnClick();
      h.step();
      EXPECT_GE(ExpectShownTextsFit(r, h.world(), {"Canvas/OfferPanel/"}), 3);
      EXPECT_NE(h.text("Canvas/OfferPanel/Card/Description"), "");
    }
  }
}

// The shop, its two offers and the notifier's longest message stay whole on one line.
TEST(TextLayout, TheShopItsOffersAndTheNoticesFitTheirBoxesInEveryLanguage) {
  OffscreenRenderer r;
  ASSERT_TRUE(r.scene) << SDL_GetError();
  for (const std::string& language : test::ShippedLanguages()) {
    SCOPED_TRACE(language);
    test::SceneHarness h;
    h.settings().set_string("Language", language);
    maptest::LoadMap(h);
    auto& shop = *maptest::Registry().shopPanel;
    shop.OpenPanel();
    shop.OpenNoAds();
    h.object("Canvas/VipPanel").set_active(true);
    shop.OnPurchaseFailed();  // the longer of the two notices
    h.step();
    EXPECT_GE(ExpectShownTextsFit(r, h.world(), {"Canvas/ShopPanel/", "Canvas/VipPanel/", "Canvas/NoAdsPanel/"}), 35);
    EXPECT_EQ(ExpectShownTextsFit(r, h.world(), {"Canvas/Notifier/"}), 1);
  }
}

// The running boosts' badges count down in a small box; a long stack of boosts still fits.
TEST(TextLayout, TheBoostBadgesTimesFitTheirBoxesInEveryLanguage) {
  OffscreenRenderer r;
  ASSERT_TRUE(r.scene) << SDL_GetError();
  for (const std::string& language : test::ShippedLanguages()) {
    SCOPED_TRACE(language);
    test::SceneHarness h;
    h.settings().set_string("Language", language);
    maptest::LoadMap(h);
    auto& income = maptest::Income();
    income.ActivateUnlimitedTank(true, 100 * 60);
    income.ActivateAutoTapBooster();
    for (int i = 0; i < 40; ++i) income.ActivatePizza();
    income.ActivateCoffee();
    income.ActivateFireBooster();
    h.step();
    for (const char* badge : {"UnlimitedTank", "AutoTap", "Pizza", "Coffee", "Fire"}) {
      auto& time = h.component<engine::Text>(std::string("Canvas/Hud/Boosts/") + badge + "/Time");
      ASSERT_TRUE(time.game_object().active_in_hierarchy()) << badge;
      const Laid l = Lay(r, time);
      EXPECT_LE(l.extent.width, l.layout.box.w) << badge << " \"" << time.text << "\"";
      EXPECT_LE(l.extent.height, l.layout.box.h) << badge << " \"" << time.text << "\"";
    }
    EXPECT_EQ(h.text("Canvas/Hud/Boosts/Pizza/Time"), "120:00");
  }
}

// The tutorial's three sentences and every line of every city's story, each shown in its box
// as the player meets it, stay whole on one line in both languages.
TEST(TextLayout, TheTutorialsSentencesAndEveryStoryLineFitTheirBoxesInEveryLanguage) {
  OffscreenRenderer r;
  ASSERT_TRUE(r.scene) << SDL_GetError();
  for (const std::string& language : test::ShippedLanguages()) {
    SCOPED_TRACE(language);
    test::SceneHarness h;
    h.settings().set_string("Language", language);
    maptest::LoadMap(h);
    auto* localizer = h.world().services().find<engine::Localizer>();
    ASSERT_NE(localizer, nullptr);
    std::vector<std::pair<std::string, std::string>> shown;  // box, term
    for (const char* term : {"tutorial.exchange", "tutorial.property", "tutorial.house"})
      shown.emplace_back("Canvas/TutorialOverlay/Sentence/Text", term);
    shown.emplace_back("Canvas/CutscenePanel/Window/Next/Label", "cutscene.next");
    shown.emplace_back("Canvas/CutscenePanel/Window/Skip/Label", "cutscene.skip");
    for (const auto& term : localizer->terms(language))
      if (term.rfind("Map", 0) == 0 && term.find("Dialouge") != std::string::npos)
        shown.emplace_back("Canvas/CutscenePanel/Window/Dialogue/Line", term);
    ASSERT_GE(shown.size(), 5u + 15u);
    h.object("Canvas/TutorialOverlay").set_active(true);
    h.object("Canvas/CutscenePanel/Window").set_active(true);
    for (const auto& [box, term] : shown) {
      auto& text = h.component<engine::Text>(box);
      text.text = localizer->get(term);
      ASSERT_NE(text.text, term) << "no text for " << term;
      const Laid l = Lay(r, text);
      EXPECT_LE(l.extent.width, l.layout.box.w) << term << " \"" << text.text << "\"";
      EXPECT_LE(l.extent.height, l.layout.box.h) << term << " \"" << text.text << "\"";
    }
  }
}

// The donation panel as each donation opens it, at the biggest "bigger donation" level, and the
// patron's figure with a gift of a long figure: every text stays whole on one line.
TEST(TextLayout, TheDonationPanelAndThePatronFigureFitTheirBoxesInEveryLanguage) {
  OffscreenRenderer r;
  ASSERT_TRUE(r.scene) << SDL_GetError();
  for (const std::string& language : test::ShippedLanguages()) {
    SCOPED_TRACE(language);
    test::SceneHarness h;
    h.settings().set_string("Language", language);
    maptest::LoadMap(h);
    auto& bigger = game::GamepPlayUpgradesManager::Instance().Data().biggerDonation;
    bigger.SetCurrentLevel(static_cast<int>(bigger.upgradeStats.size()) - 1);
    auto& panel = h.component<game::DonationPanel>("Canvas/DonationPanel");
    const auto count = maptest::Registry().donationData->dollarDonation.donationItems.size();
    ASSERT_GT(count, 0u);
    for (std::size_t i = 0; i < count; ++i) {
      SCOPED_TRACE(i);
      panel.OpenPanel(static_cast<int>(i), nullptr);
      h.step();
      EXPECT_GE(ExpectShownTextsFit(r, h.world(), {"Canvas/DonationPanel/"}), 4);
    }
    maptest::Registry().patronManager->OnRewardedDone(1.23456e9f);
    h.step();
    EXPECT_EQ(ExpectShownTextsFit(r, h.world(), {"Canvas/Patrons/"}), 1);
  }
}

// The save tools' panels and the settings' notation row: every message the save-file panel can
// show, the restore offer with its date, and the row's example in each notation stay whole on
// one line in their boxes.
TEST(TextLayout, TheSaveToolsAndTheNotationRowFitTheirBoxesInEveryLanguage) {
  OffscreenRenderer r;
  ASSERT_TRUE(r.scene) << SDL_GetError();
  for (const std::string& language : test::ShippedLanguages()) {
    SCOPED_TRACE(language);
    test::SceneHarness h;
    h.settings().set_string("Language", language);
    maptest::LoadMap(h);
    for (const char* panel : {"Canvas/SettingsPanel", "Canvas/SaveFilePanel", "Canvas/RestorePanel"})
      h.object(panel).set_active(true);
    auto& tools = *maptest::Registry().get_component<game::SaveTools>();
    tools.restoreText->text = game::Tr(h.world(), "saves.restore_offer", {{"date", "2026-12-24 01:02"}});
    for (const char* status : {"saves.no_path", "saves.exported", "saves.export_failed", "saves.export_inside",
                               "saves.import_failed", "saves.import_missing"}) {
      SCOPED_TRACE(status);
      tools.statusText->text = game::Tr(h.world(), status);
      for (int notation = 0; notation < 3; ++notation) {
        game::ChooseNotation(h.world(), static_cast<game::Notation>(notation));
        h.step();
        EXPECT_GE(ExpectShownTextsFit(r, h.world(),
                                      {"Canvas/SettingsPanel/", "Canvas/SaveFilePanel/", "Canvas/RestorePanel/"}),
                  15);
      }
    }
    game::NumberWrapperExtension::SetNotation(game::Notation::suffixes);
  }
}

// Every task of the catalogue as the panel shows it, a page of rows at a time, with long
// progress counts: the name, the description, the count, the reward and the claim label each
// stay whole on one line in their boxes.
TEST(TextLayout, EveryTaskOfTheCatalogueFitsItsRowInEveryLanguage) {
  OffscreenRenderer r;
  ASSERT_TRUE(r.scene) << SDL_GetError();
  for (const std::string& language : test::ShippedLanguages()) {
    SCOPED_TRACE(language);
    test::SceneHarness h;
    h.settings().set_string("Language", language);
    maptest::LoadMap(h);
    for (const char* key : {"AllUpgrades", "AllGotDonation", "AllUsedBooster", "AllGotBooster", "AllWatchedAd"})
      h.save().set_int(key, 12345);
    maptest::Dollars().SetCurrencyAmount(1.2345e9f);
    maptest::Likes().SetCurrencyAmount(337.4079f);
    maptest::Subscribers().SetCurrencyAmount(2.5e8f);
    auto& registry = maptest::Registry();
    auto& panel = *registry.taskManager->taskPanel;
    const auto& tasks = registry.taskManager->Tasks().taskItems;
    ASSERT_GT(tasks.size(), 0u);
    for (std::size_t first = 0; first < tasks.size(); first += static_cast<std::size_t>(panel.RowCount())) {
      SCOPED_TRACE(tasks[first].taskName);
      for (std::size_t i = 0; i < first; ++i) h.save().set_bool(tasks[i].taskName, true);
      panel.OpenTaskPanel();
      h.step();
      EXPECT_GE(ExpectShownTextsFit(r, h.world(), {"Canvas/TaskPanel/"}), 2);
    }
  }
}

// The statistics panel with long counts, long balances and many hours played, in each notation,
// and the settings row that opens it: every text stays whole on one line in its box.
TEST(TextLayout, TheStatisticsPanelFitsLongFiguresInEveryNotationAndLanguage) {
  OffscreenRenderer r;
  ASSERT_TRUE(r.scene) << SDL_GetError();
  for (const std::string& language : test::ShippedLanguages()) {
    SCOPED_TRACE(language);
    test::SceneHarness h;
    h.settings().set_string("Language", language);
    for (const char* key : {"AllUpgrades", "AllGotDonation", "AllUsedBooster", "AllGotBooster", "AllWatchedAd"})
      h.save().set_int(key, 123456789);
    h.save().set_int("PlayTime", 99999 * 3600 + 59 * 60);
    maptest::LoadMap(h);
    maptest::Dollars().SetCurrencyAmount(1.2345e9f);
    maptest::Likes().SetCurrencyAmount(337.4079f);
    maptest::Subscribers().SetCurrencyAmount(2.5e8f);
    maptest::Money(game::CurrencyType::Gold).SetCurrencyAmount(98765.43f);
    for (const char* panel : {"Canvas/SettingsPanel", "Canvas/StatisticsPanel"}) h.object(panel).set_active(true);
    for (int notation = 0; notation < 3; ++notation) {
      game::ChooseNotation(h.world(), static_cast<game::Notation>(notation));
      h.step();
      // The title, two headings, ten rows of a name and a figure, and the settings row's label.
      EXPECT_EQ(ExpectShownTextsFit(r, h.world(), {"Canvas/StatisticsPanel/", "Canvas/SettingsPanel/Card/Statistics/"}),
                1 + 2 + 10 * 2 + 1);
    }
    game::NumberWrapperExtension::SetNotation(game::Notation::suffixes);
  }
}

// A settings switch row holds an icon on the left and the on/off switch on the right: in every
// language its label's ink keeps clear of both, however long the setting's name.
TEST(TextLayout, EverySwitchRowsLabelKeepsClearOfItsIconAndItsSwitchInEveryLanguage) {
  OffscreenRenderer r;
  ASSERT_TRUE(r.scene) << SDL_GetError();
  for (const std::string& language : test::ShippedLanguages()) {
    SCOPED_TRACE(language);
    test::SceneHarness h;
    h.settings().set_string("Language", language);
    maptest::LoadMap(h);
    h.object("Canvas/SettingsPanel").set_active(true);
    h.step();
    for (const char* row : {"Sound", "Music", "Vibration", "InternetTime"}) {
      const std::string base = std::string("Canvas/SettingsPanel/Card/") + row;
      const engine::Rect label = InkedRect(r, h.component<engine::Text>(base + "/Label"));
      for (const char* part : {"/Toggle", "/Switch"})
        EXPECT_FALSE(Overlap(label, h.object(base + part).world_rect()))
            << base << part << ": label " << Describe(label) << ", " << Describe(h.object(base + part).world_rect());
    }
  }
}

}  // namespace
