// A city is content and art: a copy of the shipped content given a sixth map (its scene, its
// row of the map data, its pictures, its story and its name in every language, and the upgrade
// rows, looks and dance steps its higher cap reaches) passes the content check, and the game offers the
// city on the map panel and moves there when it is unlocked.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/content/content_check.hpp"
#include "platform/widgets/graphic.hpp"
#include "support/shipped_languages.hpp"
#include "upgrades/map_fixture.hpp"
#include "upgrades/map_manager.hpp"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using namespace maptest;

Json Read(const fs::path& file) { return Json::parse(std::ifstream(file)); }
void Write(const fs::path& file, const Json& doc) { std::ofstream(file) << doc.dump(1); }

// Adds Rome after Dubai to a copy of the content, by content edits alone.
void AddRome(const fs::path& content) {
  Json index = Read(content / "scenes" / "build_index.json");
  index["scenes"].push_back("map6");
  Write(content / "scenes" / "build_index.json", index);
  Write(content / "scenes" / "map6.json", Json::parse(R"({ "extends": "map_layout", "patches": [
          { "path": "Room", "components": { "Image": { "sprite": "room/map6_background" } } },
          { "path": "Systems", "components": { "CutsceneManager": { "cutsceneData": "Cutscenes6" } } },
          { "path": "Canvas/CutscenePanel/Window/Picture", "components": { "Image": { "sprite": "story/map6_1" } } }
        ] })"));
  Write(content / "assets" / "Cutscenes6.json",
        Json::parse(R"({ "type": "CutsceneData", "allSprites": ["story/map6_1", "story/map6_2", "story/map6_3"] })"));
  for (const auto& [from, to] : {std::pair{"maps/map5", "maps/map6"},
                                 {"maps/map5_locked", "maps/map6_locked"},
                                 {"room/map5_background", "room/map6_background"},
                                 {"story/map5_1", "story/map6_1"},
                                 {"story/map5_2", "story/map6_2"},
                                 {"story/map5_3", "story/map6_3"}})
    fs::copy_file(content / "sprites" / (std::string(from) + ".svg"), content / "sprites" / (std::string(to) + ".svg"));

  Json maps = Read(content / "assets" / "MapData.json");
  Json rome = maps["maps"].back();
  rome["priceToUnlock"] = rome["priceToUnlock"].get<double>() * 15;
  rome["mapSpriteUnlocked"] = "maps/map6";
  rome["mapSpriteLocked"] = "maps/map6_locked";
  rome["mapName"] = "Rome";
  rome["mesh"] = "room/map6_background";
  maps["maps"].push_back(rome);
  Write(content / "assets" / "MapData.json", maps);

  for (const std::string& code : test::ShippedLanguages()) {
    const fs::path file = content / "i18n" / (code + ".json");
    Json table = Read(file);
    table["terms"]["city.rome"] = code == "en" ? "Rome" : "Roma";
    Write(file, table);
  }

  // The sixth map's cap (90) needs 15 more rows of the shared table, and each item a look for
  // every level it can now reach.
  Json upgrades = Read(content / "assets" / "UpgradeData.json");
  Json& rows = upgrades["sharedUpgrades"]["sharedUpgrades"];
  for (int i = 0; i < 15; ++i) {
    Json row = rows.back();
    for (const char* field : {"normalIncome", "tapIncome", "upgradePrice"}) row[field] = row[field].get<double>() * 1.2;
    rows.push_back(row);
  }
  for (auto& [field, category] : upgrades.items()) {
    if (!category.is_object() || !category.contains("ItemUpgradeList")) continue;
    for (auto& item : category["ItemUpgradeList"])
      while (item["upgradeLevels"].size() < 23) item["upgradeLevels"].push_back(item["upgradeLevels"].back());
  }
  Write(content / "assets" / "UpgradeData.json", upgrades);
  // The dog dances a step further for each look level.
  Json dance = Read(content / "assets" / "animators" / "Dance.json");
  for (int state = std::stoi(dance["states"].back()["name"].get<std::string>()) + 1; state <= 23; ++state) {
    const std::string name = std::to_string(state);
    Json step = dance["states"][dance["states"].size() - 4];
    step["name"] = name;
    dance["states"].push_back(step);
    Json next = dance["transitions"].back();
    next["from"] = std::to_string(state - 1);
    next["to"] = name;
    dance["transitions"].push_back(next);
  }
  Write(content / "assets" / "animators" / "Dance.json", dance);
}

TEST(NewCity, ASixthMapAddedByContentAloneIsOfferedAndMovedTo) {
  test::TempDir dir{"idle-channel-city"};
  fs::copy(IC_CONTENT_DIR, dir.path(), fs::copy_options::recursive);
  AddRome(dir.path());
  const auto faults = engine::check_content(dir.path());
  EXPECT_TRUE(faults.empty()) << (faults.empty() ? "" : faults.front());

  test::HarnessOptions options;
  options.content_dir = dir.path();
  test::SceneHarness h(options);
  h.save().set_int("LastUnlockedScene", 5);
  h.boot();
  ASSERT_EQ(h.world().active_scene().build_index, 5);
  auto& maps = game::MapManager::Instance();
  ASSERT_EQ(maps.Data().maps.size(), 6u);
  for (const auto& category : game::kUpgradeTypeTable)
    for (const auto& item : Catalogue().Container(category.value)->ItemUpgradeList)
      item.set_currentLevel(maps.maxLevel() - 1);
  const float price = maps.Data().maps[5].priceToUnlock;
  Dollars().SetCurrencyAmount(price);

  h.click("Canvas/Hud/MapButton");
  h.click("Canvas/MapPanel/Card/Right");
  EXPECT_EQ(h.text("Canvas/MapPanel/Card/Name"), "Rome");
  EXPECT_EQ(h.component<engine::Image>("Canvas/MapPanel/Card/Picture").sprite, "maps/map6_locked");
  ASSERT_TRUE(maps.unlockMapButton->interactable) << "the last city leads on to Rome";
  h.click("Canvas/MapPanel/Card/Unlock");
  EXPECT_EQ(h.save().get_int("LastUnlockedScene", 0), 6);
  ASSERT_TRUE(h.run_until([&] { return h.world().active_scene().build_index == 6; }, 10));
  h.step();
  EXPECT_EQ(h.component<engine::Image>("Room").sprite, "room/map6_background");
  EXPECT_EQ(game::MapManager::Instance().maxLevel(), 90);
  h.click("Canvas/Hud/MapButton");
  EXPECT_EQ(h.text("Canvas/MapPanel/Card/Name"), "Rome");
  EXPECT_EQ(h.text("Canvas/MapPanel/Card/Price"), " You are here now !");
  EXPECT_EQ(h.component<engine::Image>("Canvas/MapPanel/Card/Picture").sprite, "maps/map6");
}

}  // namespace
