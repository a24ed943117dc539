// Every text a player reads on the loading screen and on each screen of a map (the HUD over
// every room, each panel, each dialog), in every shipped language and at both text sizes, drawn
// by the desktop renderer in a window of the default size (450×800): none is drawn smaller than
// 12 px, a single-line one stays whole in its box, and each stands out from what is drawn behind
// it by a contrast of at least 4.5:1.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/texts.hpp"
#include "desktop/offscreen_renderer.hpp"
#include "game/booster_panel.hpp"
#include "game/gameplay_upgrade_panel.hpp"
#include "game/save_tools.hpp"
#include "game/statistics_panel.hpp"
#include "monetisation/shop_panel.hpp"
#include "offers/offers.hpp"
#include "offline/idle_income.hpp"
#include "platform/engine/world.hpp"
#include "platform/services/localizer.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/graphic.hpp"
#include "platform/widgets/modal_overlay.hpp"
#include "platform/widgets/text_scale.hpp"
#include "progress/subscriber_goals.hpp"
#include "statistics/tasks.hpp"
#include "side_income/donations.hpp"
#include "side_income/patrons.hpp"
#include "support/shipped_languages.hpp"
#include "game/ui_manager.hpp"
#include "upgrades/map_fixture.hpp"
#include "upgrades/map_manager.hpp"

namespace {

using test::OffscreenRenderer;

constexpr int kSmallestPixels = 12;
constexpr double kLeastContrast = 4.5;

// One screen as the player meets it: how to bring it up on the first map, and where its texts
// are (path prefixes). Only what is on top is read: the HUD's texts under a panel's dimmer are
// the HUD screen's.
struct Screen {
  std::string name;
  std::function<void(test::SceneHarness&)> show;
  std::vector<std::string> texts;
  // What comes up a moment before the look, once the screen has settled: a figure that rises
  // and fades is read as it rises.
  std::function<void(test::SceneHarness&)> last = {};

  // Opens the screen and lets it settle (with what comes up last, if anything).
  void settle(test::SceneHarness& h) const {
    show(h);
    h.run_for(1);
    if (last) {
      last(h);
      h.run_for(0.3f);
    }
  }
};

engine::Localizer& Localizer(test::SceneHarness& h) { return *h.world().services().find<engine::Localizer>(); }

void Show(test::SceneHarness& h, const char* path) { h.object(path).set_active(true); }

void ShowDialog(test::SceneHarness& h, engine::ModalSpec spec) {
  engine::ModalOverlay::show(h.world(), std::move(spec));
}

std::string Tr(test::SceneHarness& h, const char* term) { return game::Tr(h.world(), term); }

std::vector<Screen> MapScreens() {
  using game::UpgradeType;
  std::vector<Screen> screens = {
      {"the HUD with every boost running",
       [](test::SceneHarness& h) {
         auto& income = maptest::Income();
         income.ActivateUnlimitedTank(true, 100 * 60);
         income.ActivateAutoTapBooster();
         income.ActivatePizza();
         income.ActivateCoffee();
         income.ActivateFireBooster();
         Show(h, "Canvas/Hud/BoostTimer");
       },
       {"Canvas/Hud/", "Canvas/BoostOffers/", "Canvas/DonationOffers/", "Canvas/Patrons/"},
       [](test::SceneHarness&) { maptest::Registry().patronManager->OnRewardedDone(1.23456e9f); }},
      {"a notice",
       [](test::SceneHarness&) { maptest::Registry().shopPanel->OnPurchaseFailed(); },
       {"Canvas/Notifier/"}},
      {"the map panel",
       [](test::SceneHarness&) {
         game::MapManager::Instance().OpenPanel();
         game::MapManager::Instance().SetupNextMap();
       },
       {"Canvas/MapPanel/"}},
      {"the tasks",
       [](test::SceneHarness&) { maptest::Registry().taskManager->taskPanel->OpenTaskPanel(); },
       {"Canvas/TaskPanel/"}},
      {"the boosters",
       [](test::SceneHarness&) { maptest::Registry().get_component<game::BoosterPanel>()->OpenPanel(); },
       {"Canvas/BoosterPanel/"}},
      {"the gameplay upgrades",
       [](test::SceneHarness&) { maptest::Registry().get_component<game::GamePlayUpgradePanel>()->OpenPanel(); },
       {"Canvas/GamePlayUpgradePanel/"}},
      {"the settings", [](test::SceneHarness& h) { Show(h, "Canvas/SettingsPanel"); }, {"Canvas/SettingsPanel/"}},
      {"the languages", [](test::SceneHarness& h) { Show(h, "Canvas/LanguagePanel"); }, {"Canvas/LanguagePanel/"}},
      {"the privacy question", [](test::SceneHarness& h) { Show(h, "Canvas/PrivacyPanel"); }, {"Canvas/PrivacyPanel/"}},
      {"the host choice", [](test::SceneHarness& h) { Show(h, "Canvas/GenderPanel"); }, {"Canvas/GenderPanel/"}},
      {"the statistics",
       [](test::SceneHarness& h) { h.component<game::StatisticsPanel>("Canvas/StatisticsPanel").OpenPanel(); },
       {"Canvas/StatisticsPanel/"}},
      {"the save file",
       [](test::SceneHarness& h) {
         Show(h, "Canvas/SaveFilePanel");
         maptest::Registry().get_component<game::SaveTools>()->statusText->text = Tr(h, "saves.export_inside");
       },
       {"Canvas/SaveFilePanel/"}},
      {"the restore offer",
       [](test::SceneHarness& h) {
         Show(h, "Canvas/RestorePanel");
         maptest::Registry().get_component<game::SaveTools>()->restoreText->text =
             game::Tr(h.world(), "saves.restore_offer", {{"date", "2026-12-24 01:02"}});
       },
       {"Canvas/RestorePanel/"}},
      {"a subscriber goal's reward",
       [](test::SceneHarness&) { maptest::Registry().uiManager->rewardPanel->ActivatePanel(12345); },
       {"Canvas/RewardPanel/"}},
      {"the welcome back",
       [](test::SceneHarness& h) {
         h.component<game::IdleIncomePanel>("Canvas/IdleIncomePanel").OpenPanel(7 * 3600 + 5 * 60, "07:05:00");
       },
       {"Canvas/IdleIncomePanel/"}},
      {"a donation",
       [](test::SceneHarness& h) { h.component<game::DonationPanel>("Canvas/DonationPanel").OpenPanel(0, nullptr); },
       {"Canvas/DonationPanel/"}},
      {"a boost's offer",
       [](test::SceneHarness& h) { h.component<game::SuperBoosterUIItem>("Canvas/BoostOffers/RightTank").OnClick(); },
       {"Canvas/OfferPanel/"}},
      {"the shop", [](test::SceneHarness&) { maptest::Registry().shopPanel->OpenPanel(); }, {"Canvas/ShopPanel/"}},
      {"the VIP offer",
       [](test::SceneHarness&) { maptest::Registry().shopPanel->OpenVIPPanel(); },
       {"Canvas/VipPanel/"}},
      {"the no-ads offer",
       [](test::SceneHarness&) { maptest::Registry().shopPanel->OpenNoAds(); },
       {"Canvas/NoAdsPanel/"}},
      {"an advert",
       [](test::SceneHarness& h) {
         engine::ModalSpec spec;
         spec.title = Tr(h, "ads.title");
         spec.body = Tr(h, "ads.body");
         spec.countdown = 30;
         spec.countdown_text = Tr(h, "ads.reward_in");
         spec.buttons.push_back({Tr(h, "ads.learn_more"), {}});
         ShowDialog(h, std::move(spec));
       },
       {"ModalOverlay/"}},
      {"a purchase",
       [](test::SceneHarness& h) {
         engine::ModalSpec spec;
         spec.title = "2000 Gold";
         spec.body = Tr(h, "store.body");
         spec.buttons.push_back({Tr(h, "store.buy"), {}});
         spec.buttons.push_back({Tr(h, "store.cancel"), {}});
         ShowDialog(h, std::move(spec));
       },
       {"ModalOverlay/"}},
      {"the rating card",
       [](test::SceneHarness& h) {
         engine::ModalSpec spec;
         spec.title = Tr(h, "review.title");
         spec.body = Tr(h, "review.body");
         spec.stars = 5;
         ShowDialog(h, std::move(spec));
       },
       {"ModalOverlay/"}},
  };
  for (const UpgradeType type :
       {UpgradeType::skills, UpgradeType::style, UpgradeType::equipments, UpgradeType::property, UpgradeType::dog})
    screens.push_back({"the upgrades, tab " + std::to_string(static_cast<int>(type)),
                       [type](test::SceneHarness&) { maptest::Upgrades().OpenPanel(type); },
                       {"Canvas/UpgradePanel/"}});
  for (const char* term : {"tutorial.exchange", "tutorial.property", "tutorial.house"})
    screens.push_back({std::string("the tutorial's ") + term,
                       [term](test::SceneHarness& h) {
                         Show(h, "Canvas/TutorialOverlay");
                         h.component<engine::Text>("Canvas/TutorialOverlay/Sentence/Text").text = Tr(h, term);
                       },
                       {"Canvas/TutorialOverlay/"}});
  screens.push_back({"every line of the story",
                     [](test::SceneHarness& h) {
                       Show(h, "Canvas/CutscenePanel/Window");
                       // The longest line of the language's stories, in the dialogue box.
                       auto& localizer = Localizer(h);
                       std::string longest;
                       for (const auto& term : localizer.terms(localizer.current()))
                         if (term.rfind("Map", 0) == 0 && term.find("Dialouge") != std::string::npos &&
                             localizer.get(term).size() > longest.size())
                           longest = localizer.get(term);
                       h.component<engine::Text>("Canvas/CutscenePanel/Window/Dialogue/Line").text = longest;
                     },
                     {"Canvas/CutscenePanel/"}});
  return screens;
}

// A player well into the game: long balances, many boosts owned, rows at high levels.
void SeedAPlayerWellIntoTheGame(test::SceneHarness& h, const std::string& language, float text_scale) {
  h.settings().set_string("Language", language);
  engine::TextScale::set(h.world(), text_scale);
  for (const char* key : {"AllUpgrades", "AllGotDonation", "AllUsedBooster", "AllGotBooster", "AllWatchedAd"})
    h.save().set_int(key, 12345);
  for (const char* key : {"Energy DrinkKey", "Large Time LeapKey"}) h.save().set_int(key, 12345);
}

void SetLongBalances() {
  maptest::Dollars().SetCurrencyAmount(1.2345e7f);
  maptest::Likes().SetCurrencyAmount(337.4079f);
  maptest::Subscribers().SetCurrencyAmount(2.5e8f);
  maptest::Money(game::CurrencyType::Gold).SetCurrencyAmount(98765.43f);
}

bool Under(const std::string& path, const std::vector<std::string>& prefixes) {
  return std::any_of(prefixes.begin(), prefixes.end(),
                     [&](const std::string& prefix) { return path.rfind(prefix, 0) == 0; });
}

// The shown texts of a screen: active, with something to say, drawn in some colour.
std::vector<engine::Text*> ShownTexts(engine::World& world, const std::vector<std::string>& prefixes) {
  std::vector<engine::Text*> shown;
  for (auto* text : world.find_all<engine::Text>())
    if (!text->text.empty() && text->color.a > 0 && text->is_active_and_enabled() &&
        Under(text->game_object().path(), prefixes))
      shown.push_back(text);
  return shown;
}

std::string Describe(const engine::Text& text) { return text.game_object().path() + " \"" + text.text + "\""; }

// Checks every shown text's drawn size; gives how many it checked.
int ExpectLegibleSizes(OffscreenRenderer& r, engine::World& world, const std::vector<std::string>& prefixes) {
  int checked = 0;
  for (auto* text : ShownTexts(world, prefixes)) {
    const auto layout = r.scene->layout_text(*text, text->game_object(), r.view);
    if (layout.pixel_size < kSmallestPixels) {
      // What it would take, in the scene's units, to help whoever mends the layout.
      const auto needed = r.scene->measure_text(text->text, kSmallestPixels, text->bold);
      ADD_FAILURE() << Describe(*text) << " is drawn at " << layout.pixel_size << " px; at " << kSmallestPixels
                    << " px it takes " << std::ceil(needed.width / r.view.scale) << "×"
                    << std::ceil(needed.height / r.view.scale) << " of its box's " << layout.box.w / r.view.scale << "×"
                    << layout.box.h / r.view.scale;
    }
    if (text->game_object().transform().has_rect) {
      // Whole in its box: a single line as fitted, a paragraph as wrapped.
      const auto extent = r.scene->drawn_extent(*text, layout);
      EXPECT_LE(extent.width, layout.box.w) << Describe(*text) << " at " << layout.pixel_size << " px";
      EXPECT_LE(extent.height, layout.box.h) << Describe(*text) << " at " << layout.pixel_size << " px";
    }
    ++checked;
  }
  return checked;
}

// WCAG's relative luminance of an sRGB colour, and the contrast of two (1 to 21).
double Luminance(double r, double g, double b) {
  auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
}
double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// The frame as the window shows it, one 0xAARRGGBB a pixel.
std::vector<Uint32> Render(OffscreenRenderer& r, engine::World& world) {
  r.scene->draw(world, r.view, 0);
  r.scene->render(false);
  SDL_Surface* s = r.surface;
  std::vector<Uint32> pixels(static_cast<std::size_t>(s->w * s->h));
  for (int y = 0; y < s->h; ++y)
    std::memcpy(&pixels[static_cast<std::size_t>(y * s->w)], static_cast<const char*>(s->pixels) + y * s->pitch,
                static_cast<std::size_t>(s->w) * sizeof(Uint32));
  return pixels;
}

// Where a text puts its ink, in output pixels: a single-line text's extent as it is aligned and
// cut at its box; a paragraph's box.
SDL_Rect InkOf(OffscreenRenderer& r, const engine::Text& text) {
  const auto layout = r.scene->layout_text(text, text.game_object(), r.view);
  engine::Rect ink = layout.box;
  if (layout.wrap_width == 0) {
    const auto extent = r.scene->measure_text(text.text, layout.pixel_size, text.bold);
    float x = layout.box.x;
    if (text.alignment == engine::TextAlignment::center) x += (layout.box.w - extent.width) / 2;
    if (text.alignment == engine::TextAlignment::right) x += layout.box.w - extent.width;
    const float x0 = std::max(x, layout.box.x), x1 = std::min(x + extent.width, layout.box.x + layout.box.w);
    const float y = layout.box.y + (layout.box.h - extent.height) / 2;
    const float y0 = std::max(y, layout.box.y), y1 = std::min(y + extent.height, layout.box.y + layout.box.h);
    ink = {x0, y0, x1 - x0, y1 - y0};
  }
  const int x0 = std::max(0, static_cast<int>(std::floor(ink.x)));
  const int y0 = std::max(0, static_cast<int>(std::floor(ink.y)));
  const int x1 = std::min(r.surface->w, static_cast<int>(std::ceil(ink.x + ink.w)));
  const int y1 = std::min(r.surface->h, static_cast<int>(std::ceil(ink.y + ink.h)));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// A greyed button (one that cannot be pressed now) is meant to recede; its label is left out of
// the contrast rule, as the accessibility guidelines leave out inactive controls.
bool OnADisabledButton(const engine::Text& text) {
  for (const engine::GameObject* o = &text.game_object(); o; o = o->parent())
    if (const auto* button = o->get_component<engine::Button>(); button && !button->interactable) return true;
  return false;
}

// Checks that every shown text stands out from what is drawn behind it: the screen is drawn
// without its texts, and each text's colour (over that picture, as far as it is see-through) is
// compared with every pixel under its ink. A text passes when nine in ten of those pixels give
// at least 4.5:1, so a thin line of busy art behind it is forgiven and a light band is not.
// Gives how many it checked.
int ExpectContrastingTexts(OffscreenRenderer& r, engine::World& world, const std::vector<std::string>& prefixes) {
  const auto texts = ShownTexts(world, prefixes);
  std::vector<float> alphas;
  for (auto* text : world.find_all<engine::Text>()) alphas.push_back(std::exchange(text->color.a, 0.0f));
  const std::vector<Uint32> behind = Render(r, world);
  std::size_t i = 0;
  for (auto* text : world.find_all<engine::Text>()) text->color.a = alphas[i++];

  int checked = 0;
  for (auto* text : texts) {
    if (OnADisabledButton(*text)) continue;
    const SDL_Rect ink = InkOf(r, *text);
    if (ink.w <= 0 || ink.h <= 0) continue;
    std::vector<double> contrasts;
    double sum_r = 0, sum_g = 0, sum_b = 0;
    const engine::Color c = text->color;
    for (int y = ink.y; y < ink.y + ink.h; ++y)
      for (int x = ink.x; x < ink.x + ink.w; ++x) {
        const Uint32 p = behind[static_cast<std::size_t>(y * r.surface->w + x)];
        const double br = ((p >> 16) & 0xff) / 255.0, bg = ((p >> 8) & 0xff) / 255.0, bb = (p & 0xff) / 255.0;
        sum_r += br, sum_g += bg, sum_b += bb;
        const double fr = c.a * c.r + (1 - c.a) * br, fg = c.a * c.g + (1 - c.a) * bg, fb = c.a * c.b + (1 - c.a) * bb;
        contrasts.push_back(Contrast(Luminance(fr, fg, fb), Luminance(br, bg, bb)));
      }
    const auto tenth = contrasts.begin() + static_cast<std::ptrdiff_t>(contrasts.size() / 10);
    std::nth_element(contrasts.begin(), tenth, contrasts.end());
    if (*tenth < kLeastContrast) {
      const double n = static_cast<double>(contrasts.size());
      char colour[8];
      std::snprintf(colour, sizeof colour, "#%02x%02x%02x", static_cast<int>(std::lround(sum_r / n * 255)),
                    static_cast<int>(std::lround(sum_g / n * 255)), static_cast<int>(std::lround(sum_b / n * 255)));
      ADD_FAILURE() << Describe(*text) << " stands out by only " << *tenth << ":1 from what is behind it (on average "
                    << colour << ")";
    }
    ++checked;
  }
  return checked;
}

TEST(Legibility, NoTextIsDrawnBelow12PxAndEveryOneFitsItsBoxAtBothTextSizesInEveryLanguage) {
  OffscreenRenderer r;
  ASSERT_TRUE(r.scene) << SDL_GetError();
  const auto screens = MapScreens();
  for (const std::string& language : test::ShippedLanguages()) {
    for (const float text_scale : {engine::TextScale::kNormal, engine::TextScale::kLarge}) {
      SCOPED_TRACE(language + ", text size ×" + std::to_string(text_scale));
      {
        test::SceneHarness h;
        SeedAPlayerWellIntoTheGame(h, language, text_scale);
        h.load_scene(0);
        h.step();
        SCOPED_TRACE("the loading screen");
        EXPECT_GE(ExpectLegibleSizes(r, h.world(), {"Boot/"}), 2);
      }
      for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        test::SceneHarness h;
        SeedAPlayerWellIntoTheGame(h, language, text_scale);
        maptest::LoadMap(h);
        SetLongBalances();
        screen.settle(h);
        EXPECT_GE(ExpectLegibleSizes(r, h.world(), screen.texts), 1);
      }
    }
  }
}

TEST(Legibility, EveryTextStandsOutFromWhatIsDrawnBehindItOnEveryScreenAndInEveryLanguage) {
  OffscreenRenderer r;
  ASSERT_TRUE(r.scene) << SDL_GetError();
  const auto screens = MapScreens();
  for (const std::string& language : test::ShippedLanguages()) {
    SCOPED_TRACE(language);
    {
      test::SceneHarness h;
      SeedAPlayerWellIntoTheGame(h, language, engine::TextScale::kNormal);
      h.load_scene(0);
      h.step();
      SCOPED_TRACE("the loading screen");
      EXPECT_GE(ExpectContrastingTexts(r, h.world(), {"Boot/"}), 2);
    }
    // The HUD over every room.
    for (int map = 2; map <= 5; ++map) {
      SCOPED_TRACE("the HUD on map " + std::to_string(map));
      test::SceneHarness h;
      SeedAPlayerWellIntoTheGame(h, language, engine::TextScale::kNormal);
      h.load_scene(map);
      h.step();
      SetLongBalances();
      screens.front().settle(h);
      EXPECT_GE(ExpectContrastingTexts(r, h.world(), screens.front().texts), 10);
    }
    for (const Screen& screen : screens) {
      SCOPED_TRACE(screen.name);
      test::SceneHarness h;
      SeedAPlayerWellIntoTheGame(h, language, engine::TextScale::kNormal);
      maptest::LoadMap(h);
      SetLongBalances();
      screen.settle(h);
      EXPECT_GE(ExpectContrastingTexts(r, h.world(), screen.texts), 1);
    }
  }
}

}  // namespace
