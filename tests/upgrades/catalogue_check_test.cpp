// The content check guards the catalogue limits of every map: a row for each reachable level,
// a look for each reachable look level, a dance state for each, unique item names, goals that
// rise, and gameplay upgrades in their own lists.

#include <gtest/gtest.h>

#include <algorithm>

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/content/content_check.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Works on a private copy of the shipped content in a temporary folder. A test changes the copy
// through read and write, then runs the checker on it through errors, so the files under
// IC_CONTENT_DIR are never written.
class BrokenContent {
 public:
  BrokenContent() {
    // The exact error counts in the tests below hold only while the untouched copy has no faults
    // of its own, so whatever the check looks at has to be copied here.
    for (const char* folder : {"assets", "scenes", "i18n", "services", "sprites", "audio"})
      fs::copy(fs::path(IC_CONTENT_DIR) / folder, dir_ / folder, fs::copy_options::recursive);
    fs::copy_file(fs::path(IC_CONTENT_DIR) / "materials.json", dir_ / "materials.json");
  }
  Json read(const std::string& asset) {
    std::ifstream in(dir_ / "assets" / (asset + ".json"));
    return Json::parse(in);
  }
  // The stream is a temporary, closed and flushed at the end of the statement, so errors can read
  // the new text at once.
  void write(const std::string& asset, const Json& doc) {
    std::ofstream(dir_ / "assets" / (asset + ".json")) << doc.dump();
  }
  std::vector<std::string> errors() { return engine::check_content(dir_.path()); }

 private:
  test::TempDir dir_{"idle-channel-content"};
};

// Both fragments must stand in the same message; a file named in one error and a reason given in
// another do not match.
bool Mentions(const std::vector<std::string>& errors, const std::string& a, const std::string& b) {
  for (const auto& e : errors)
    if (e.find(a) != std::string::npos && e.find(b) != std::string::npos) return true;
  return false;
}

TEST(CatalogueCheck, TheShippedContentPasses) {
  const auto errors = engine::check_content(IC_CONTENT_DIR);
  // The message is only evaluated on failure, when the list holds at least one error for front to
  // return.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST(CatalogueCheck, ShortTablesAndLookListsAreFaultsNamingFileAndField) {
  BrokenContent content;
  Json data = content.read("UpgradeData");
  auto& rows = data["sharedUpgrades"]["sharedUpgrades"];
  rows.erase(rows.end() - 1);  // one row short of the fifth map's cap
  auto& dog = data["dogUpgrade"]["ItemUpgradeList"][0]["upgradeLevels"];
  dog.erase(dog.begin() + 18, dog.end());  // look 18 of map 5 missing
  data["styleUpgrade"]["ItemUpgradeList"][1]["itemName"] = "Outfit";
  content.write("UpgradeData", data);
  Json dance = content.read("animators/Dance");
  dance["states"].erase(dance["states"].begin() + 15, dance["states"].end());
  dance["transitions"].erase(dance["transitions"].begin() + 14, dance["transitions"].end());  // into them
  content.write("animators/Dance", dance);

  const auto errors = content.errors();
  EXPECT_TRUE(Mentions(errors, "UpgradeData.json: sharedUpgrades.sharedUpgrades", "75 rows needed"));
  EXPECT_TRUE(Mentions(errors, "dogUpgrade.ItemUpgradeList[0].upgradeLevels", "on map 5"));
  EXPECT_TRUE(Mentions(errors, "styleUpgrade.ItemUpgradeList[1].itemName", "used twice"));
  EXPECT_TRUE(Mentions(errors, "Room/Dance", "no state \"16\""));
  // The dance object is in the shared layout, so every map scene reports it.
  const auto dance_errors = std::count_if(
      errors.begin(), errors.end(), [](const std::string& e) { return e.find("Room/Dance") != std::string::npos; });
  EXPECT_GE(dance_errors, 1);
  EXPECT_EQ(errors.size() - static_cast<std::size_t>(dance_errors), 3u);
}

TEST(CatalogueCheck, GoalsMustRiseAndUpgradesMustSitInTheirOwnList) {
  BrokenContent content;
  Json goals = content.read("SubscriberGoals");
  // Goal 3 becomes equal to goal 2, which shows that an equal goal does not count as rising.
  goals["subscriberGoals"][3]["subscribeGoal"] = goals["subscriberGoals"][2]["subscribeGoal"];
  content.write("SubscriberGoals", goals);
  Json gameplay = content.read("GamePlayUpgradeData");
  // The key is spelled as in the data; any other spelling would add a new field and leave the
  // checked one as it was.
  gameplay["fireBoostLonger"]["upgradeCategorty"] = "Expert";
  gameplay["higherIncome"]["upgradeStats"] = Json::array();
  content.write("GamePlayUpgradeData", gameplay);

  const auto errors = content.errors();
  EXPECT_TRUE(Mentions(errors, "subscriberGoals[3].subscribeGoal", "does not rise"));
  EXPECT_TRUE(Mentions(errors, "fireBoostLonger.upgradeCategorty", "Intermediate list"));
  EXPECT_TRUE(Mentions(errors, "higherIncome.upgradeStats", "at least one level"));
  EXPECT_EQ(errors.size(), 3u);
}

}  // namespace
