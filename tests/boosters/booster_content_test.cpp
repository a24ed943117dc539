// A booster is its authored row: a copy of the shipped content with one row changed shows and
// sells the changed booster under its old save key. The gold's panels read their names and
// descriptions from the language tables: a copy missing one of those texts is refused, naming
// where it is missing.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "game/booster_panel.hpp"
#include "platform/content/content_check.hpp"
#include "platform/widgets/graphic.hpp"
#include "support/shipped_languages.hpp"
#include "support/temp_dir.hpp"
#include "upgrades/map_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

bool Has(const std::vector<std::string>& errors, const std::string& text) {
  return std::any_of(errors.begin(), errors.end(),
                     [&](const std::string& e) { return e.find(text) != std::string::npos; });
}

TEST(BoosterContent, ABoosterDescriptionOrANameWithoutTextIsRefused) {
  test::TempDir dir{"idle-channel-content"};
  fs::copy(IC_CONTENT_DIR, dir.path(), fs::copy_options::recursive);
  EXPECT_TRUE(engine::check_content(dir.path()).empty()) << "the shipped content passes";
  for (const std::string& code : test::ShippedLanguages()) {
    const fs::path file = dir / "i18n" / (std::string(code) + ".json");
    Json table = Json::parse(std::ifstream(file));
    for (const char* term : {"booster.about.pizza", "booster.coffee", "gameplay.bigger_gifts"})
      table["terms"].erase(term);
    std::ofstream(file) << table.dump(1);
  }
  const auto errors = engine::check_content(dir.path());
  EXPECT_TRUE(Has(errors,
                  "map_layout.json: Systems: BoosterManager.boosterDataHolder.pizza.description: no text for "
                  "\"booster.about.pizza\" in en.json"));
  EXPECT_TRUE(Has(errors, "en.json: terms: no name for the booster \"Coffee\""));
  EXPECT_TRUE(Has(errors, "en.json: terms: no name for the gameplay upgrade \"bigger Gifts\""));
}

// The coffee's row, and only it, now authors a dearer booster that pays five hours of income.
TEST(BoosterContent, ABoostersRowIsWhatThePanelShowsSellsAndUses) {
  test::TempDir dir{"idle-channel-content"};
  fs::copy(IC_CONTENT_DIR, dir.path(), fs::copy_options::recursive);
  const fs::path layout = dir / "scenes" / "map_layout.json";
  Json scene = Json::parse(std::ifstream(layout));
  int changed = 0;
  for (auto& component : scene["objects"][0]["components"])
    if (component["type"] == "BoosterManager") {
      component["boosterDataHolder"]["coffee"] = {{"name", "booster.large_time_leap"},
                                                  {"description", "booster.about.large_time_leap"},
                                                  {"sprite", "boosters/largeTimeLeap"},
                                                  {"use", "timeLeap5Hours"},
                                                  {"itemPrice", 9}};
      ++changed;
    }
  ASSERT_EQ(changed, 1);
  std::ofstream(layout) << scene.dump(1);
  const auto faults = engine::check_content(dir.path());
  EXPECT_TRUE(faults.empty()) << (faults.empty() ? "" : faults.front());

  test::HarnessOptions options;
  options.content_dir = dir.path();
  test::SceneHarness h(options);
  maptest::LoadMap(h);
  auto& gold = maptest::Money(game::CurrencyType::Gold);
  gold.SetCurrencyAmount(20);
  h.click("Canvas/Hud/Gold");
  const std::string row = "Canvas/BoosterPanel/Card/Row2";
  EXPECT_EQ(h.text(row + "/Name"), "Large Time Leap");
  EXPECT_EQ(h.text(row + "/Description"), "5 hours of income at once");
  EXPECT_EQ(h.text(row + "/Buy/Price"), "9");
  EXPECT_EQ(h.component<engine::Image>(row + "/Icon").sprite, "boosters/largeTimeLeap");
  EXPECT_EQ(h.text("Canvas/BoosterPanel/Card/Row3/Name"), "Pizza") << "the other rows are as shipped";

  h.click(row + "/Buy");
  EXPECT_FLOAT_EQ(gold.amount, 11);
  EXPECT_EQ(h.save().get_int("CoffeeKey", 0), 1) << "the kind keeps its save key";
  auto& income = maptest::Income();
  const float likes = maptest::Likes().amount;
  const float fiveHours = income.earningPerSecondNormal() * 5 * 3600;
  ASSERT_GT(fiveHours, 0);
  h.click(row + "/Use");
  EXPECT_NEAR(maptest::Likes().amount - likes, fiveHours, fiveHours * 1e-4f);
  EXPECT_FALSE(income.IsBoostRunning(game::TimedBoost::coffee)) << "no coffee is brewed";
  EXPECT_EQ(h.save().get_int("CoffeeKey", -1), 0);
}

}  // namespace
