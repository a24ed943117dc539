// Item levels and looks on the real catalogue: what a purchase does to the two stored
// counters, the one review request, the cap, and what carries over to the next map.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "platform/store/save_store.hpp"
#include "platform/store/settings_store.hpp"
#include "upgrades/map_fixture.hpp"
#include "upgrades/map_manager.hpp"

namespace {

using namespace maptest;
using game::UpgradeType;

// The stored level counts from 0 and the displayed one from 1, while level() is the look, a
// counter of its own. Without stored keys both counters read 0, which selects row 0 of the shared
// table.
TEST(Catalogue, ANewGameHasEveryItemAtLevelOneWithRowZerosPriceAndIncomes) {
  test::SceneHarness h;
  LoadMap(h);
  const auto& row0 = Catalogue().sharedUpgrades.sharedUpgrades.at(0);
  for (UpgradeType type : game::kUpgradeTypes)
    for (const auto& item : Catalogue().Container(type)->ItemUpgradeList) {
      SCOPED_TRACE(item.itemName);
      EXPECT_EQ(item.currentLevel(), 0);
      EXPECT_EQ(item.currentLevelDisplay(), 1);
      EXPECT_EQ(item.level(), 0);
      EXPECT_FLOAT_EQ(item.SharedUpgrade().upgradePrice, row0.upgradePrice);
    }
}

TEST(Catalogue, ItemsAtTheSameLevelShareTheirPriceAndIncomesWhateverTheirCategory) {
  test::SceneHarness h;
  LoadMap(h);
  Upgrades().OnUpgrade(UpgradeType::dog, 0);
  Upgrades().OnUpgrade(UpgradeType::equipments, 1);
  const auto& dog = Item(UpgradeType::dog, 0).SharedUpgrade();
  const auto& microphone = Item(UpgradeType::equipments, 1).SharedUpgrade();
  // Compares addresses, not values: one purchase each brings both items to stored level 1, and
  // both must refer to the same row object.
  EXPECT_EQ(&dog, &microphone) << "one row of the shared table";
  EXPECT_EQ(&dog, &Catalogue().sharedUpgrades.sharedUpgrades.at(1));
}

// A purchase raises the look by one when the new display level is a multiple of four. Eight
// purchases lead from display level 2 to 9, so the look rises at 4 and at 8 and ends at 2.
TEST(Catalogue, TheLookChangesAtEveryFourthDisplayLevel) {
  test::SceneHarness h;
  LoadMap(h);
  const auto& dance = Item(UpgradeType::skills, 0);
  // Look level after reaching display levels 2..9.
  const int expected[] = {0, 0, 1, 1, 1, 1, 2, 2};
  for (int look : expected) {
    Upgrades().OnUpgrade(UpgradeType::skills, 0);
    EXPECT_EQ(dance.level(), look) << "at display level " << dance.currentLevelDisplay();
  }
  // The key is the item name, "Look" and the map number. The default of -1 tells a missing key
  // from a stored 0.
  EXPECT_EQ(h.save().get_int("DanceLook1", -1), 2) << "the look is stored per map";
  EXPECT_EQ(h.save().get_int("Dance", -1), 8);
  EXPECT_EQ(dance.currentLevelSlider(), 1) << "9 modulo 4";
}

TEST(Catalogue, TheFirstCarOrHouseAtLevelThreeAsksOnceForAReview) {
  test::SceneHarness h;
  // Provided before the scene loads, so that the inspectable review service is in place from the
  // first frame.
  Devices devices(h);
  LoadMap(h);
  for (int i = 0; i < 3; ++i) {
    // The third purchase brings the stored level to 3 (display level 4), and only that one may
    // raise the request count.
    Upgrades().OnUpgrade(UpgradeType::property, 1);  // the car
    h.step(2);
    EXPECT_EQ(devices.review->requests(), i == 2 ? 1 : 0) << "after purchase " << i + 1;
  }
  EXPECT_TRUE(h.save().get_bool("Review", false));
  h.step(3);
  EXPECT_EQ(devices.review->prompts_shown(), 1);
  EXPECT_EQ(h.settings().get_int("Rated", 0), 1);
  // The house goes from 0 to 4 and so passes level 3 for the first time, yet the count must stay
  // at 1: the one request is shared by house and car, not one for each.
  for (int i = 0; i < 4; ++i) Upgrades().OnUpgrade(UpgradeType::property, 0);  // the house, past level 3
  for (int i = 0; i < 2; ++i) Upgrades().OnUpgrade(UpgradeType::property, 1);  // the car, past it again
  h.step(2);
  EXPECT_EQ(devices.review->requests(), 1);
}

TEST(Catalogue, OtherItemsAtLevelThreeAskForNoReview) {
  test::SceneHarness h;
  Devices devices(h);
  LoadMap(h);
  for (int i = 0; i < 3; ++i) Upgrades().OnUpgrade(UpgradeType::dog, 0);
  h.step(2);
  EXPECT_EQ(devices.review->requests(), 0);
  EXPECT_FALSE(h.save().get_bool("Review", false));
}

// CanPurchase takes the cap as a display level. Stored 13 is display level 14, which leaves one
// level under a cap of 15; stored 14 is display level 15 and leaves none.
TEST(Catalogue, AnItemCanBeBoughtUpToTheCapOfTheMap) {
  test::SceneHarness h;
  LoadMap(h);
  const auto& camera = Item(UpgradeType::equipments, 0);
  Dollars().SetCurrencyAmount(1e12f);
  h.save().set_int("Camera", 13);  // display level 14
  EXPECT_TRUE(camera.CanPurchase(15));
  h.save().set_int("Camera", 14);
  EXPECT_FALSE(camera.CanPurchase(15));
  EXPECT_EQ(camera.remainingUpgrades(), 0);
  h.save().set_int("Camera", 13);
  Dollars().SetCurrencyAmount(camera.SharedUpgrade().upgradePrice - 0.5f);
  EXPECT_FALSE(camera.CanPurchase(15)) << "not enough dollars";
  Dollars().SetCurrencyAmount(camera.SharedUpgrade().upgradePrice);
  EXPECT_TRUE(camera.CanPurchase(15)) << "exactly enough";
}

// Buying asks what CanPurchase asks, with this map's cap: at the cap, or the least bit short, it
// leaves the level and the dollars alone; exactly enough buys the level and spends it all.
TEST(Catalogue, BuyingStopsAtTheCapAndAtThePrice) {
  test::SceneHarness h;
  LoadMap(h);
  const auto& camera = Item(UpgradeType::equipments, 0);
  h.save().set_int("Camera", 14);  // display level 15: the first map's cap
  Dollars().SetCurrencyAmount(1e12f);
  EXPECT_FALSE(camera.Buy());
  EXPECT_EQ(camera.currentLevel(), 14);
  EXPECT_FLOAT_EQ(Dollars().amount, 1e12f);

  h.save().set_int("Camera", 13);
  const float price = camera.UpgradePrice();
  // The largest float below the price, so the refusal is tested with the smallest possible gap.
  const float short_of_price = std::nextafter(price, 0.0f);
  Dollars().SetCurrencyAmount(short_of_price);
  EXPECT_FALSE(camera.Buy());
  EXPECT_EQ(camera.currentLevel(), 13);
  // Compared exactly, because EXPECT_FLOAT_EQ would accept the neighbouring float, which here is
  // the price itself.
  EXPECT_EQ(Dollars().amount, short_of_price);

  Dollars().SetCurrencyAmount(price);
  EXPECT_TRUE(camera.Buy());
  EXPECT_EQ(camera.currentLevel(), 14);
  EXPECT_FLOAT_EQ(Dollars().amount, 0);
}

// The level has one key for all maps, the look one key per map. That is why the house keeps
// display level 15 on map 2 while its look reads 0 from the unset HouseLook2.
TEST(Catalogue, OnTheSecondMapLevelsCarryOverAndLooksStartAgain) {
  test::SceneHarness h;
  h.save().set_int("House", 14);  // display level 15: maxed on map 1
  h.save().set_int("HouseLook1", 3);
  // LoadMap still loads scene 1; the cap of 30 and the second map's look key follow from this
  // stored number, not from the loaded scene.
  h.save().set_int("LastUnlockedScene", 2);
  LoadMap(h);
  const auto& house = Item(UpgradeType::property, 0);
  EXPECT_EQ(game::MapManager::Instance().maxLevel(), 30);
  EXPECT_EQ(house.currentLevelDisplay(), 15);
  EXPECT_EQ(house.level(), 0) << "a new home, the first look";
  // The cap of 30 less display level 15.
  EXPECT_EQ(house.remainingUpgrades(), 15);
  Dollars().SetCurrencyAmount(1e12f);
  EXPECT_TRUE(house.CanPurchase(30));
  Upgrades().OnUpgrade(UpgradeType::property, 0);
  EXPECT_EQ(house.currentLevelDisplay(), 16);
  // Display level 16 is a multiple of four, so the look rises by one from 0. It is counted up, not
  // worked out from the level, which would give 4.
  EXPECT_EQ(house.level(), 1);
  EXPECT_EQ(h.save().get_int("HouseLook2", -1), 1);
  EXPECT_EQ(h.save().get_int("HouseLook1", -1), 3) << "the first map's look is left as it was";
}

// Three skills at display levels 1, 4 and 15 under a cap of 15.
TEST(Catalogue, ContainerCounts) {
  test::SceneHarness h;
  h.save().set_int("Singing", 3);
  h.save().set_int("Gaming", 14);
  LoadMap(h);
  const auto& skills = *Catalogue().Container(UpgradeType::skills);
  ASSERT_EQ(skills.Count(), 3);
  // Three items times the cap of 15, whatever their levels.
  EXPECT_EQ(skills.maxUpgrades(), 45);
  EXPECT_EQ(skills.remainingUpgrades(), 14 + 11 + 0);
  Dollars().SetCurrencyAmount(0);
  EXPECT_EQ(skills.AvailableUpgrades(), 0);
  // The balance equals the second skill's price. The first skill is cheaper, so both count: each
  // item is held against the whole balance by itself, although the dollars would not pay for both.
  Dollars().SetCurrencyAmount(Item(UpgradeType::skills, 1).SharedUpgrade().upgradePrice);
  EXPECT_EQ(skills.AvailableUpgrades(), 2) << "the maxed one never counts";
  EXPECT_GT(Item(UpgradeType::skills, 1).SharedUpgrade().upgradePrice,
            Item(UpgradeType::skills, 0).SharedUpgrade().upgradePrice);
}

// Level 5000 lies far past the end of the table, so the lookup has to stop at the last row. The
// addresses are compared to show that it is that very row.
TEST(Catalogue, ALevelBeyondTheTableKeepsTheLastRow) {
  test::SceneHarness h;
  h.save().set_int("Dog", 5000);
  LoadMap(h);
  EXPECT_EQ(&Item(UpgradeType::dog, 0).SharedUpgrade(), &Catalogue().sharedUpgrades.sharedUpgrades.back());
}

// A damaged save can hold any int. The levels read within 0 to the highest level, so the
// display level, the next purchase and the category sums stay within the int range.
TEST(Catalogue, StoredLevelsOutsideTheirRangeReadAsTheNearestBound) {
  const int highest = game::ItemUpgrade::kHighestLevel;
  // Covers both ends of the int range, a value already on the upper bound and a small negative
  // one. Reading INT_MAX unbounded would overflow as soon as the display level adds one.
  const std::pair<int, int> cases[] = {{INT_MAX, highest}, {highest, highest}, {INT_MIN, 0}, {-5, 0}};
  for (auto [stored, read] : cases) {
    SCOPED_TRACE(stored);
    test::SceneHarness h;
    h.save().set_int("Dog", stored);
    h.save().set_int("DogLook1", stored);
    LoadMap(h);
    const auto& dog = Item(UpgradeType::dog, 0);
    EXPECT_EQ(dog.currentLevel(), read);
    EXPECT_EQ(dog.level(), read);
    EXPECT_EQ(dog.currentLevelDisplay(), read + 1);
    h.click("Canvas/Hud/Dog");
    EXPECT_EQ(h.text("Canvas/UpgradePanel/Card/Row1/Level/Value"), std::to_string(read + 1));
    // The purchase counts from the level as read, not as stored: with -5 in the save the item
    // reads 0 and goes to 1, not to -4.
    Upgrades().OnUpgrade(UpgradeType::dog, 0);
    EXPECT_EQ(dog.currentLevel(), std::min(read + 1, highest)) << "a purchase at the highest level stays there";
    EXPECT_LE(dog.level(), highest);
    // The category sums include the damaged item, so a level read without its bound would show up
    // here as progress above the maximum.
    const auto progress = Upgrades().CalculateUpgradePercent(true);
    EXPECT_LE(progress.currentPercentage, progress.maxPercentage);
  }
}

}  // namespace
