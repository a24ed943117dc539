// A copy of the shipped content with a fault put in is refused by the content check, and the
// message names the file, the object and the field: a price left out or below zero, a discount
// that would pay the player, and a picture, sound or material that does not ship.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/content/content_check.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Breaks copies of the shipped content in single places and looks for the exact file, object and
// field in the messages of the content check. Each test reads a JSON document from its copy,
// changes it and writes it back, or removes a file, and only then runs the check, which sees
// nothing but the disk. The messages are compared with the full path of the file inside the copy.
// Where the number of messages is checked too, it shows that a fault in shared content is not
// repeated for each map.
class ContentCopy {
 public:
  ContentCopy() { fs::copy(IC_CONTENT_DIR, dir_.path(), fs::copy_options::recursive); }
  Json read(const std::string& relative) {
    std::ifstream in(dir_ / relative);
    return Json::parse(in);
  }
  // The temporary stream closes at the end of the statement, so the check that follows reads the
  // finished file.
  void write(const std::string& relative, const Json& doc) { std::ofstream(dir_ / relative) << doc.dump(1); }
  // A file that was not there fails the test, so a mistyped name cannot pass for a missing picture
  // or sound. The assertion leaves only this function; the calling test runs on.
  void remove(const std::string& relative) { ASSERT_TRUE(fs::remove(dir_ / relative)) << relative; }
  std::string file(const std::string& relative) const { return (dir_ / relative).string(); }
  std::vector<std::string> errors() const { return engine::check_content(dir_.path()); }

 private:
  test::TempDir dir_{"idle-channel-content"};
};

// True as soon as one message contains the text; how many messages there are is left to the
// callers' checks of size.
bool Has(const std::vector<std::string>& errors, const std::string& text) {
  return std::any_of(errors.begin(), errors.end(),
                     [&](const std::string& e) { return e.find(text) != std::string::npos; });
}

TEST(ContentFaults, AWrongPriceOrDiscountIsRefusedNamingItsFileAndField) {
  struct Case {
    const char* asset;
    void (*change)(Json&);
    const char* expected;
  } cases[] = {
      {"assets/UpgradeData.json", [](Json& d) { d["sharedUpgrades"]["sharedUpgrades"][3].erase("upgradePrice"); },
       "sharedUpgrades.sharedUpgrades[3].upgradePrice: missing"},
      {"assets/UpgradeData.json", [](Json& d) { d["sharedUpgrades"]["sharedUpgrades"][3]["upgradePrice"] = -220; },
       "sharedUpgrades.sharedUpgrades[3].upgradePrice: must be at least 0, found -220"},
      {"assets/UpgradeData.json", [](Json& d) { d["sharedUpgrades"]["sharedUpgrades"][0]["normalIncome"] = -0.5; },
       "sharedUpgrades.sharedUpgrades[0].normalIncome: must be at least 0, found -0.5"},
      {"assets/GamePlayUpgradeData.json", [](Json& d) { d["cheaperItems"]["upgradeStats"][2]["multiplier"] = 1.5; },
       "cheaperItems.upgradeStats[2].multiplier: must be from 0 to 1, found 1.5"},
      {"assets/TaskData.json", [](Json& d) { d["tasksContainer"]["taskItems"][2]["taskAmount"] = -500; },
       "tasksContainer.taskItems[2].taskAmount: must be at least 0, found -500"},
      {"assets/MapData.json", [](Json& d) { d["maxLevelInEachMap"] = 4294967299ull; },
       "maxLevelInEachMap: expected a whole number from -2147483648 to 2147483647, found 4294967299"},
  };
  ContentCopy content;
  for (const auto& c : cases) {
    const Json shipped = content.read(c.asset);
    Json doc = shipped;
    c.change(doc);
    content.write(c.asset, doc);
    const auto errors = content.errors();
    content.write(c.asset, shipped);  // for the next case
    ASSERT_FALSE(errors.empty()) << c.expected;
    EXPECT_TRUE(Has(errors, content.file(c.asset) + ": " + c.expected)) << errors.front();
  }
}

TEST(ContentFaults, EveryPictureSoundAndMaterialANameReachesMustShip) {
  ContentCopy content;
  // The gauge's yellow fill is named only by the tank gauge's own field.
  content.remove("sprites/ui/tank_yellow.svg");
  content.remove("audio/pig_oink.wav");
  Json catalogue = content.read("assets/UpgradeData.json");
  // A misspelt name, so the material is asked for but not found among those that ship.
  catalogue["dogUpgrade"]["ItemUpgradeList"][0]["upgradeLevels"][2]["materials"][0] = "Bronse";
  content.write("assets/UpgradeData.json", catalogue);

  // One run over all three faults, so none of them may hide another.
  const auto errors = content.errors();
  const std::string layout = content.file("scenes/map_layout.json");
  EXPECT_TRUE(Has(errors, layout + ": Canvas/Hud/TankGauge: Battery.yellow: no sprite \"ui/tank_yellow\""));
  EXPECT_TRUE(Has(errors, layout + ": Systems/Audio: AudioManager.pig: no sound \"audio/pig_oink\""));
  EXPECT_TRUE(Has(errors, content.file("assets/UpgradeData.json") +
                              ": dogUpgrade.ItemUpgradeList[0].upgradeLevels[2].materials[0]: no material \"Bronse\""));
  EXPECT_EQ(errors.size(), 3u) << "each fault once, though five maps share the layout";
}

// A donation bubble opens the donation of its index: one past the list is refused, once, and a
// donation's picture must ship like every other.
TEST(ContentFaults, ADonationBubbleMustOpenADonationThatShips) {
  ContentCopy content;
  Json layout = content.read("scenes/map_layout.json");
  // The search below would pass over a renamed object without a word; this flag shows that the
  // fault was really put in.
  bool changed = false;
  for (auto& object : layout["objects"])
    if (object["name"] == "Canvas")
      for (auto& child : object["children"])
        if (child["name"] == "DonationOffers")
          for (auto& bubble : child["children"])
            if (bubble["name"] == "RightGift") {
              // The button is reached by its position among the components, so the index has to
              // follow if the layout's list is reordered. The donations are 0, 1 and 2, which
              // makes 3 the first one past the end.
              bubble["components"][3]["buttonIndex"] = 3;
              changed = true;
            }
  ASSERT_TRUE(changed);
  content.write("scenes/map_layout.json", layout);
  // The second donation's picture. Its name stands in the donation asset and not in the layout, so
  // the message must name that asset.
  content.remove("sprites/side_income/donation_stack.svg");

  const auto errors = content.errors();
  EXPECT_TRUE(
      Has(errors, content.file("scenes/map_layout.json") +
                      ": Canvas/DonationOffers/RightGift: DonationButton.buttonIndex: there is no donation 3 in "
                      "DonationData (it has 3)"));
  EXPECT_TRUE(
      Has(errors, content.file("assets/DonationData.json") +
                      ": dollarDonation.donationItems[1].donationSprite: no sprite \"side_income/donation_stack\""));
  // One message per fault, although every map that extends the layout carries the same bubble.
  EXPECT_EQ(errors.size(), 2u) << errors.front();
}

}  // namespace
