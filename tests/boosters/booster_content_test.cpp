// The gold's panels read their names and descriptions from the language tables: a copy of the
// shipped content missing one of those texts is refused, naming where it is missing.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "support/shipped_languages.hpp"
#include "platform/content/content_check.hpp"
#include "support/temp_dir.hpp"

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

}  // namespace
