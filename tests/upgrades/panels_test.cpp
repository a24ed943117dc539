// The category panel and the map panel, played through their buttons on the real first map.

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "core/number_wrapper.hpp"
#include "core/scene_controller.hpp"
#include "game/ui_manager.hpp"
#include "gameplay_upgrades/gameplay_upgrades.hpp"
#include "upgrades/map_manager.hpp"
#include "upgrades/map_fixture.hpp"
#include "upgrades/upgrade_panel.hpp"

namespace {

using namespace maptest;
using game::UpgradeType;

// Wrapped in std::string wherever a child path is added, since two character pointers cannot be
// joined with +.
const char* kRow1 = "Canvas/UpgradePanel/Card/Row1";

// Rows count from 1 and items from 0, so row 1 shows Item(type, 0) and row 2 shows Item(type, 1).
game::UpgradeUiItem& Row(test::SceneHarness& h, int n) {
  return h.component<game::UpgradeUiItem>("Canvas/UpgradePanel/Card/Row" + std::to_string(n));
}

// The bar shows the display level modulo 4. Going from 3 to 4 would make it drop straight to 0, so
// the row first fills the bar to its end and only then sets it to the new value.
TEST(UpgradePanel, ARowBuysALevelAndTheBarFillsBeforeItStartsAgain) {
  test::SceneHarness h;
  LoadMap(h);
  Dollars().SetCurrencyAmount(1e6f);
  const auto& house = Item(UpgradeType::property, 0);
  house.set_currentLevel(2);  // display level 3, one below the look change at 4
  h.click("Canvas/Hud/Property");
  h.step();
  auto& row = Row(h, 1);
  auto& bar = *row.upgradeSlider.get();
  EXPECT_EQ(h.text(std::string(kRow1) + "/Level/Value"), "3");
  EXPECT_FLOAT_EQ(bar.value(), 3);
  // Taken before the purchase, because the row is set up again afterwards with the price of the
  // next level.
  const float price = row.upgradePrice;
  EXPECT_EQ(h.text(std::string(kRow1) + "/Buy/Price"), game::NumberWrapperExtension::ToHumanFriendly(price));

  h.click(std::string(kRow1) + "/Buy");
  // Long enough for the row to be set up again, short enough to catch the bar between 3 and full.
  h.run_for(0.1f);
  EXPECT_EQ(house.currentLevel(), 3);
  EXPECT_FLOAT_EQ(Dollars().amount, 1e6f - price);
  EXPECT_GT(bar.value(), 3) << "the bar fills towards the look change";
  h.run_for(0.5f);
  EXPECT_FLOAT_EQ(bar.value(), 0) << "and starts again once full";
  EXPECT_EQ(h.text(std::string(kRow1) + "/Level/Value"), "4");
}

// The HUD's map bar shows the items bought as the category panel opens and as it closes.
TEST(UpgradePanel, OpeningAndClosingRefreshTheHudsMapProgress) {
  test::SceneHarness h;
  LoadMap(h);
  auto& bar = *Registry().uiManager->mapSlider.get();
  const float before = bar.value();
  Item(UpgradeType::property, 0).set_currentLevel(5);
  h.click("Canvas/Hud/Property");
  const float opened = bar.value();
  EXPECT_NE(opened, before);
  Item(UpgradeType::property, 1).set_currentLevel(5);
  h.click("Canvas/UpgradePanel/Card/Close");
  EXPECT_NE(bar.value(), opened);
}

// The first fill towards the look change is still running when the second purchase sets the
// row up again: the newest set-up decides what the bar shows.
TEST(UpgradePanel, ASecondPurchaseDuringTheFillLeavesTheBarAtTheNewLevel) {
  test::SceneHarness h;
  LoadMap(h);
  Dollars().SetCurrencyAmount(1e6f);
  const auto& house = Item(UpgradeType::property, 0);
  house.set_currentLevel(2);  // display level 3, one below the look change at 4
  h.click("Canvas/Hud/Property");
  h.step();
  auto& bar = *Row(h, 1).upgradeSlider.get();
  h.click(std::string(kRow1) + "/Buy");
  h.run_for(0.1f);
  ASSERT_GT(bar.value(), 3) << "the first fill is under way";
  h.click(std::string(kRow1) + "/Buy");
  h.run_for(0.1f);
  EXPECT_EQ(house.currentLevelDisplay(), 5);
  // Longer than the rest of the first fill. If that fill still reset the bar when it ended, the
  // bar would show 0 here and not 1 (5 modulo 4).
  h.run_for(0.6f);
  EXPECT_FLOAT_EQ(bar.value(), 1) << "display level 5 is one step past the look change";
  EXPECT_EQ(h.text(std::string(kRow1) + "/Level/Value"), "5");
}

// At the cap the price text gives way to a notice and the bar stands full, not at 3, which 15
// modulo 4 would give. The dollars are ample, so the cap alone is what stops the purchase.
TEST(UpgradePanel, ARowAtTheCapCannotBuyAndSaysSo) {
  test::SceneHarness h;
  LoadMap(h);
  Dollars().SetCurrencyAmount(1e9f);
  Item(UpgradeType::dog, 0).set_currentLevel(14);  // display level 15: the first map's cap
  h.click("Canvas/Hud/Dog");
  auto& row = Row(h, 1);
  EXPECT_EQ(h.text(std::string(kRow1) + "/Buy/Price"), "Move to another city to upgrade");
  EXPECT_EQ(h.text(std::string(kRow1) + "/Level/Value"), "15");
  EXPECT_FLOAT_EQ(row.upgradeSlider->value(), row.upgradeSlider->max_value());
  EXPECT_TRUE(row.alreadyMaxed);
  h.click(std::string(kRow1) + "/Buy");
  h.run_for(0.1f);
  EXPECT_EQ(Item(UpgradeType::dog, 0).currentLevel(), 14);
  EXPECT_FLOAT_EQ(Dollars().amount, 1e9f);
}

// The progression events the local analytics service wrote for one item, as "start House2".
std::vector<std::string> ItemEvents(test::SceneHarness& h, const std::string& itemName) {
  std::vector<std::string> out;
  std::ifstream in(h.save_dir() / "analytics-primary.jsonl");
  for (std::string line; std::getline(in, line);) {
    const auto event = nlohmann::json::parse(line);
    // Events of other kinds carry no status and are passed over.
    if (!event.contains("status")) continue;
    const std::string name = event.value("name", "");
    // Matches by prefix, since the level is appended to the name ("House2"). An item whose name
    // begins with another item's name would be counted for both.
    if (name.starts_with(itemName)) out.push_back(event["status"].get<std::string>() + " " + name);
  }
  return out;
}

// A purchase: logged as started at the old level, paid while the level is still the old one,
// levelled up, logged complete, and logged complete again once the panel has been set up anew.
TEST(UpgradePanel, APurchasePaysBeforeTheLevelRisesAndIsLoggedAroundIt) {
  test::SceneHarness h;
  LoadMap(h);
  Dollars().SetCurrencyAmount(1e6f);
  const auto& house = Item(UpgradeType::property, 0);
  house.set_currentLevel(2);
  h.click("Canvas/Hud/Property");
  const float price = Row(h, 1).upgradePrice;
  std::vector<int> levelsWhenPaid;
  // Records the level at the moment the payment is announced. The single entry 2 shows that the
  // dollars left before the level rose to 3. The listener is declared after the things it refers
  // to, so it is destroyed before them.
  auto listener = game::CurrencyManager::OnDollarTransaction.subscribe(
      [&](float) { levelsWhenPaid.push_back(house.currentLevel()); });

  h.click(std::string(kRow1) + "/Buy");
  // No frame has run since the click: level, payment and the first two log entries all happen
  // within the press itself.
  EXPECT_EQ(house.currentLevel(), 3);
  EXPECT_EQ(levelsWhenPaid, std::vector<int>{2});
  EXPECT_FLOAT_EQ(Dollars().amount, 1e6f - price);
  const std::string name = house.itemName;
  // The number after the name is the stored level: 2 before the purchase, 3 after it.
  EXPECT_EQ(ItemEvents(h, name), (std::vector<std::string>{"start " + name + "2", "complete " + name + "3"}));
  // Lets the row be set up again, which adds the second "complete" entry.
  h.run_for(0.1f);
  EXPECT_EQ(ItemEvents(h, name),
            (std::vector<std::string>{"start " + name + "2", "complete " + name + "3", "complete " + name + "3"}));
  EXPECT_EQ(house.level(), 1) << "display level 4 is the first look change";
}

// The button's look can lag behind the balance (or be forced): a press it lets through still
// buys nothing the dollars do not cover.
TEST(UpgradePanel, APressThatTheDollarsDoNotCoverChangesNothing) {
  test::SceneHarness h;
  LoadMap(h);
  const auto& house = Item(UpgradeType::property, 0);
  house.set_currentLevel(2);  // display level 3, one below the look change
  h.click("Canvas/Hud/Property");
  auto& row = Row(h, 1);
  const float short_of_price = row.upgradePrice - 1;
  // Set while the panel is open, so the row has already switched its button off; the next lines
  // switch it on again by hand to let the press through.
  Dollars().SetCurrencyAmount(short_of_price);
  ASSERT_FALSE(row.upgradeItemButton->interactable);
  row.upgradeItemButton->interactable = true;
  int notified = 0;
  // Subscribed after the balance was set, so the set-up above is not counted and a single
  // notification would mean that the purchase spent something.
  auto listener = game::CurrencyManager::OnDollarTransaction.subscribe([&](float) { ++notified; });

  h.click(std::string(kRow1) + "/Buy");
  h.run_for(0.5f);
  EXPECT_EQ(house.currentLevel(), 2);
  // One more level would be display level 4 and would raise the look, so a look of 0 shows that
  // the purchase stopped before either counter was touched.
  EXPECT_EQ(house.level(), 0);
  EXPECT_FLOAT_EQ(Dollars().amount, short_of_price);
  EXPECT_EQ(notified, 0);
  EXPECT_TRUE(ItemEvents(h, house.itemName).empty());
  EXPECT_EQ(h.text(std::string(kRow1) + "/Level/Value"), "3");
  // A refused purchase has to clear this flag as well, or the row would stay blocked after one
  // failed press.
  EXPECT_FALSE(row.isUpgrading) << "the row takes the next press";
}

// No frame runs between a change of balance and the check of the button, so the row must react to
// the currency's notification and not wait for an update.
TEST(UpgradePanel, RowsFollowTheDollarBalanceAndCategoriesHideUnusedRows) {
  test::SceneHarness h;
  LoadMap(h);
  h.click("Canvas/Hud/Skills");
  EXPECT_TRUE(h.object("Canvas/UpgradePanel/Card/Row3").active_self());
  auto& row = Row(h, 1);
  Dollars().SetCurrencyAmount(row.upgradePrice - 1);
  EXPECT_FALSE(row.upgradeItemButton->interactable);
  Dollars().EarnCurrency(1);
  EXPECT_TRUE(row.upgradeItemButton->interactable) << "as soon as the balance reaches the price";
  h.click("Canvas/UpgradePanel/Card/Close");
  h.click("Canvas/Hud/Dog");
  // The same three rows serve every category. The dog category has a single item, so the rows that
  // the skills had switched on must be hidden again.
  EXPECT_FALSE(h.object("Canvas/UpgradePanel/Card/Row2").active_self());
  EXPECT_FALSE(h.object("Canvas/UpgradePanel/Card/Row3").active_self());
}

// The discount has to reach three places alike: the price shown, the test whether the item can be
// bought, and the charge. The balance is set to exactly the discounted price, so a full price in
// the test or in the charge would fail.
TEST(UpgradePanel, CheaperItemsTakeTheirShareOffEveryItemPrice) {
  test::SceneHarness h;
  LoadMap(h);
  const auto& car = Item(UpgradeType::property, 1);
  const float full = car.SharedUpgrade().upgradePrice;
  EXPECT_FLOAT_EQ(car.UpgradePrice(), full) << "a new game pays the table's price";
  auto& bonuses = game::GamepPlayUpgradesManager::Instance();
  bonuses.Data().cheaperItems.SetCurrentLevel(2);
  const float discounted = car.UpgradePrice();
  EXPECT_LT(discounted, full);
  // cheaperItems returns the amount taken off, not the reduced price.
  EXPECT_FLOAT_EQ(discounted, full - bonuses.cheaperItems(full));
  Dollars().SetCurrencyAmount(discounted);
  EXPECT_TRUE(car.CanPurchase(15)) << "the discounted price is what is tested";
  // Opened only after the bonus is set, so the row is built with the discounted price.
  h.click("Canvas/Hud/Property");
  h.click("Canvas/UpgradePanel/Card/Row2/Buy");
  h.run_for(0.1f);
  EXPECT_EQ(car.currentLevel(), 1);
  EXPECT_NEAR(Dollars().amount, 0, 1e-3) << "and what is charged";
}

// Brings the items that count towards the next map to display level 15, the first map's cap. Of
// the skills only the first is raised: the unlock button becomes available in the tests below
// while the others stay at their start level.
void MaxCountedItems() {
  for (UpgradeType type : {UpgradeType::property, UpgradeType::dog, UpgradeType::style, UpgradeType::equipments}) {
    const auto* container = Catalogue().Container(type);
    for (const auto& item : container->ItemUpgradeList) item.set_currentLevel(14);
  }
  Item(UpgradeType::skills, 0).set_currentLevel(14);
}

// Pages through the map panel twice, first with map 1 as the current map and then with map 3. The
// text depends on where the shown map stands: the current one, the next one, one further on, or
// one already left behind.
TEST(MapPanel, ShowsBehindCurrentNextAndFurtherMaps) {
  test::SceneHarness h;
  LoadMap(h);
  h.click("Canvas/Hud/MapButton");
  auto& maps = game::MapManager::Instance();
  EXPECT_EQ(h.text("Canvas/MapPanel/Card/Price"), " You are here now !");
  // Map 1 is the first in the list, so there is nothing to page back to.
  EXPECT_FALSE(maps.leftButton->game_object().active_self());
  EXPECT_TRUE(maps.rightButton->game_object().active_self());
  h.click("Canvas/MapPanel/Card/Right");
  EXPECT_NE(h.text("Canvas/MapPanel/Card/Price").find(" To Unlock"), std::string::npos);
  EXPECT_LT(maps.mapSlider->value(), maps.mapSlider->max_value());
  EXPECT_FALSE(maps.unlockMapButton->interactable);
  h.click("Canvas/MapPanel/Card/Right");
  // Two maps ahead, the panel names the map that has to come first. The list counts from 0, so
  // maps[1] is the second map.
  EXPECT_EQ(h.text("Canvas/MapPanel/Card/Price"), "Need to Unlock " + maps.Data().maps[1].mapName + " first");

  // The panel is closed and opened again after this change, so that it starts from the new current
  // map. Two presses to the left then lead from map 3 to map 1, where the left button disappears.
  h.save().set_int("LastUnlockedScene", 3);
  h.click("Canvas/MapPanel/Card/Close");
  h.click("Canvas/Hud/MapButton");
  h.click("Canvas/MapPanel/Card/Left");
  EXPECT_EQ(h.text("Canvas/MapPanel/Card/Price"), " You were here before !");
  h.click("Canvas/MapPanel/Card/Left");
  EXPECT_EQ(h.text("Canvas/MapPanel/Card/Price"), " You were here before !");
  EXPECT_FALSE(maps.leftButton->game_object().active_self());
}

TEST(MapPanel, UnlockingKeepsTheDollarsStoresMapTwoAndReloadsWithARaisedCap) {
  test::SceneHarness h;
  h.boot();
  MaxCountedItems();
  // Copied by value, because it is compared again after the new scene has replaced the first one.
  const float price = game::MapManager::Instance().Data().maps[1].priceToUnlock;
  Dollars().SetCurrencyAmount(price - 1);
  h.click("Canvas/Hud/MapButton");
  h.click("Canvas/MapPanel/Card/Right");
  EXPECT_FALSE(game::MapManager::Instance().unlockMapButton->interactable) << "one dollar short";
  Dollars().SetCurrencyAmount(price);
  // Paging away and back shows the map's page anew, and the unlock button is judged by the new
  // balance.
  h.click("Canvas/MapPanel/Card/Left");
  h.click("Canvas/MapPanel/Card/Right");
  ASSERT_TRUE(game::MapManager::Instance().unlockMapButton->interactable);
  h.click("Canvas/MapPanel/Card/Unlock");
  // The new map is stored on the press, before the wait and the scene load, so the progress does
  // not depend on the load finishing.
  EXPECT_EQ(h.save().get_int("LastUnlockedScene", 0), 2);
  EXPECT_FLOAT_EQ(Dollars().amount, price) << "the price is held, not spent";
  // Stops just short of the one second wait, so the first map must still be active.
  h.run_for(0.9f);
  EXPECT_EQ(h.world().active_scene().build_index, 1) << "the new city loads one second later";
  ASSERT_TRUE(h.run_until([&] { return h.world().active_scene().build_index == 2; }, 10));
  h.step();
  // Each map raises the cap by 15 levels: 15 on the first, 30 on the second.
  EXPECT_EQ(game::MapManager::Instance().maxLevel(), 30);
  EXPECT_FLOAT_EQ(Dollars().amount, price);
  EXPECT_EQ(Item(UpgradeType::property, 0).currentLevel(), 14) << "levels carry over";
  EXPECT_EQ(Item(UpgradeType::property, 0).level(), 0) << "looks start again on the new map";
}

// The progression events the local analytics service wrote down, by status.
int ProgressionEvents(test::SceneHarness& h, const std::string& status, const std::string& name) {
  std::ifstream in(h.save_dir() / "analytics-primary.jsonl");
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    const auto event = nlohmann::json::parse(line);
    if (event.value("event", "") == "progression" && event.value("status", "") == status &&
        event.value("name", "") == name)
      ++n;
  }
  return n;
}

TEST(MapPanel, UnlockPressedTwiceWithinTheWaitUnlocksOnce) {
  test::SceneHarness h;
  h.boot();
  MaxCountedItems();
  Dollars().SetCurrencyAmount(game::MapManager::Instance().Data().maps[1].priceToUnlock);
  h.click("Canvas/Hud/MapButton");
  h.click("Canvas/MapPanel/Card/Right");
  ASSERT_TRUE(game::MapManager::Instance().unlockMapButton->interactable);
  h.click("Canvas/MapPanel/Card/Unlock");
  // Comes with no frame in between, while the first press is still waiting to load the city. If it
  // counted, the stored map would go on to 3 and a second load would follow.
  h.click("Canvas/MapPanel/Card/Unlock");
  EXPECT_FALSE(game::MapManager::Instance().unlockMapButton->interactable);
  EXPECT_EQ(h.save().get_int("LastUnlockedScene", 0), 2);
  // The number in the event name is that of the map being unlocked.
  EXPECT_EQ(ProgressionEvents(h, "start", "Map Unlocked2"), 1);
  EXPECT_EQ(ProgressionEvents(h, "complete", "Map Unlocked2"), 1);

  h.run_for(1.0f);
  // Kept only to compare addresses. If the same operation is still there half a second later, no
  // second load has taken its place.
  const auto* load = game::SceneController::Instance().loadOperation.get();
  ASSERT_NE(load, nullptr);
  h.run_for(0.5f);
  EXPECT_EQ(game::SceneController::Instance().loadOperation.get(), load) << "one scene load";
  ASSERT_TRUE(h.run_until([&] { return h.world().active_scene().build_index == 2; }, 10));
  h.step();
  EXPECT_EQ(h.save().get_int("LastUnlockedScene", 0), 2);
  // Adding up the starts for maps 2 and 3 also covers the time after the reload: a late second
  // unlock would raise the sum to 2.
  EXPECT_EQ(ProgressionEvents(h, "start", "Map Unlocked2") + ProgressionEvents(h, "start", "Map Unlocked3"), 1);
}

}  // namespace
