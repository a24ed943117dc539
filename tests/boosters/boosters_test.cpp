// The booster inventory and its panel on the real first map: buying spends gold and stores the
// count at once, using starts the kind's boost and takes one away, the two panels act as tabs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/booster_panel.hpp"
#include "boosters/boosters.hpp"
#include "boosters/save_keys.hpp"
#include "platform/services/log.hpp"
#include "platform/store/save_store.hpp"
#include "upgrades/map_fixture.hpp"
#include "game/ui_manager.hpp"

namespace {

using maptest::LoadMap;

// Drives the booster inventory and its panel on a loaded first map and compares gold, stored
// counts, row texts and income after each action. Every test builds a harness and loads the map
// before it uses the helpers, which fetch the objects through the map's registry. A position in
// this table is at once the kind's index, the index of its panel row and the place of its save
// key, so its order must match the inventory's. Tests act either on the inventory directly or
// through clicks, then read the result from the save store and the screen.
const char* kKeys[] = {"Energy DrinkKey",    "CoffeeKey",           "PizzaKey",          "Fire BoostKey",
                       "Small Time LeapKey", "Medium Time LeapKey", "Large Time LeapKey"};

// Fetched anew on each call, so a test reaches the currency of the map it loaded itself and not
// one from an earlier harness.
game::Currency& Gold() { return maptest::Money(game::CurrencyType::Gold); }
game::BoosterManager& Boosters() { return *maptest::Registry().boosterManager.get(); }
// Rows are named from 1 while kinds count from 0: index 3, the Fire Boost, is Row4.
std::string RowPath(int index) { return "Canvas/BoosterPanel/Card/Row" + std::to_string(index + 1); }

// Puts a recorder in place of every kind's boost: the indexes whose boost a use started.
std::vector<int>& RecordUses() {
  // Static because the operations stored in the manager go on writing to it after this function
  // has returned. All tests share it, so it is emptied on each call.
  static std::vector<int> used;
  used.clear();
  // Each recorder captures its own index by value, so a use that starts the wrong kind shows up as
  // a wrong number. The income manager is ignored, so no real boost runs.
  for (int i = 0; i < game::BoostersDataHolder::kKinds; ++i)
    Boosters().useOperations[static_cast<std::size_t>(i)] = [i](game::IncomeManager&) { used.push_back(i); };
  return used;
}

// Reads the counts in the order of kKeys; a key never written counts as 0.
std::vector<int> Counts(test::SceneHarness& h) {
  std::vector<int> counts;
  for (const char* key : kKeys) counts.push_back(h.save().get_int(key, 0));
  return counts;
}

TEST(BoosterInventory, AFreshGameOwnsNoneAndTheKindsKeepTheirIndexAndKey) {
  test::SceneHarness h;
  LoadMap(h);
  const auto& kinds = Boosters().boostersDatas();
  ASSERT_EQ(kinds.size(), 7u);
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    // The expected keys are written out by hand, not built from the names, because players' counts
    // are stored under them: a changed key would make an owned booster read as none.
    EXPECT_EQ(game::save_keys::BoosterCount(kinds[i]->keyName).name(), kKeys[i]) << "index " << i;
    EXPECT_EQ(kinds[i]->amount(), 0);
    EXPECT_TRUE(kinds[i]->hasTimer);
  }
}

TEST(BoosterInventory, BuyingSpendsTheGoldAndStoresTheCountAtOnce) {
  test::SceneHarness h;
  LoadMap(h);
  // A price set here keeps the sum independent of the shipped prices: 100 - 40 leaves 60. This
  // kind is index 4, the one bought below.
  Boosters().boosterDataHolder.smallTimeLeap.itemPrice = 40;
  Gold().SetCurrencyAmount(100);
  // Listens only after the gold was set to 100, so the purchase's 60 is the one value it should
  // hold.
  maptest::Announcements gold(game::CurrencyManager::OnGoldTransaction);
  EXPECT_TRUE(Boosters().OnGetBooster(4));
  EXPECT_FLOAT_EQ(Gold().amount, 60);
  EXPECT_EQ(gold.values, std::vector<float>{60}) << "the gold change is announced";
  EXPECT_EQ(h.save().get_int("Small Time LeapKey", 0), 1);
  // The count is in the store before any frame passes, but on disk only by the end of the frame,
  // so one step must come before the stores are reopened.
  h.step();
  h.reopen_stores();
  EXPECT_EQ(h.save().get_int("Small Time LeapKey", 0), 1) << "on disk by the end of the frame";
}

TEST(BoosterInventory, UsingStartsTheKindsBoostOnceAndNeverGoesBelowNone) {
  test::SceneHarness h;
  LoadMap(h);
  // Must follow LoadMap, since it replaces the operations of the loaded map's manager.
  auto& used = RecordUses();
  h.save().set_int("Energy DrinkKey", 1);
  Boosters().OnUseBooster(0);
  EXPECT_EQ(used, std::vector<int>{0});
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(h.save().get_int("Energy DrinkKey", -1), 0);
  Boosters().OnUseBooster(0);
  EXPECT_EQ(used, std::vector<int>{0}) << "none owned: no boost";
  EXPECT_EQ(h.save().get_int("Energy DrinkKey", -1), 0);
}

TEST(BoosterInventory, WithoutAnIncomeManagerUsingKeepsTheBoosterAndSaysSo) {
  test::SceneHarness h;
  LoadMap(h);
  auto& used = RecordUses();
  h.save().set_int("CoffeeKey", 2);
  const int countedBefore = h.save().get_int("AllUsedBooster", 0);
  int announced = 0;
  auto listening = game::BoosterManager::OnBoosterUsed.subscribe([&announced](int) { ++announced; });
  engine::log::LineWatch warning("no income manager");
  maptest::Registry().incomeManager = nullptr;
  Boosters().OnUseBooster(1);
  EXPECT_TRUE(used.empty());
  EXPECT_EQ(h.save().get_int("CoffeeKey", -1), 2) << "the coffee is still owned";
  EXPECT_EQ(announced, 0);
  EXPECT_EQ(h.save().get_int("AllUsedBooster", 0), countedBefore) << "no use is counted";
  EXPECT_TRUE(warning.seen());
}

TEST(BoosterInventory, AnIndexOutsideTheSevenChangesNothing) {
  test::SceneHarness h;
  LoadMap(h);
  auto& used = RecordUses();
  // Two of each kind and plenty of gold, so that an index wrongly clamped or wrapped into range
  // would change something. With nothing owned and no gold, a refusal for those reasons would look
  // the same.
  for (const char* key : kKeys) h.save().set_int(key, 2);
  Gold().SetCurrencyAmount(1000);
  // The indexes just below and just past the valid 0 to 6, and one far outside.
  for (int index : {-1, 7, 100}) {
    SCOPED_TRACE(index);
    Boosters().OnUseBooster(index);
    EXPECT_FALSE(Boosters().OnGetBooster(index));
    EXPECT_TRUE(used.empty());
    EXPECT_EQ(Counts(h), std::vector<int>(7, 2));
    EXPECT_FLOAT_EQ(Gold().amount, 1000);
  }
}

TEST(BoosterPanel, TheGoldOpensItWithEveryKindsNamePriceAndCount) {
  test::SceneHarness h;
  LoadMap(h);
  // Stored before the panel opens, so the row has to read the count when it is shown.
  h.save().set_int("CoffeeKey", 3);
  h.click("Canvas/Hud/Gold");
  ASSERT_TRUE(h.object("Canvas/BoosterPanel").active_self());
  const char* names[] = {"Energy Drink",    "Coffee",           "Pizza",          "Fire Boost",
                         "Small Time Leap", "Medium Time Leap", "Large Time Leap"};
  const char* prices[] = {"3", "4", "4", "6", "3", "12", "45"};
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_TRUE(h.object(RowPath(i)).active_self());
    EXPECT_EQ(h.text(RowPath(i) + "/Name"), names[i]);
    EXPECT_EQ(h.text(RowPath(i) + "/Buy/Price"), prices[i]);
    EXPECT_FALSE(h.text(RowPath(i) + "/Description").empty());
    // Only Coffee, index 1, is owned, so its row alone shows 3 and has a working Use button.
    EXPECT_EQ(h.text(RowPath(i) + "/Owned"), i == 1 ? "Owned : 3" : "Owned : 0");
    EXPECT_EQ(h.component<engine::Button>(RowPath(i) + "/Use").interactable, i == 1);
  }
}

TEST(BoosterPanel, ThreeCoffeesLastThreeUsesAndThenTheUseButtonIsOff) {
  test::SceneHarness h;
  LoadMap(h);
  auto& used = RecordUses();
  h.save().set_int("CoffeeKey", 3);
  h.click("Canvas/Hud/Gold");
  const std::string row = RowPath(1);
  // The panel stays open between the clicks, so each use must refresh the row by itself: 3 owned
  // becomes 2, 1, 0.
  for (int left : {2, 1, 0}) {
    h.click(row + "/Use");
    EXPECT_EQ(h.text(row + "/Owned"), "Owned : " + std::to_string(left));
  }
  EXPECT_EQ(used, (std::vector<int>{1, 1, 1}));
  EXPECT_FALSE(h.component<engine::Button>(row + "/Use").interactable);
  // A click on the button once it is off must neither start a fourth boost nor push the count
  // below 0.
  h.click(row + "/Use");
  EXPECT_EQ(used.size(), 3u);
  EXPECT_EQ(h.save().get_int("CoffeeKey", -1), 0);
}

TEST(BoosterPanel, BuyingTakesExactlyThePriceAndTooLittleGoldBuysNothing) {
  test::SceneHarness h;
  LoadMap(h);
  h.click("Canvas/Hud/Gold");
  const std::string fire = RowPath(3);  // 6 gold
  // One gold short of the price of 6.
  Gold().SetCurrencyAmount(5);
  h.click(fire + "/Buy");
  EXPECT_FLOAT_EQ(Gold().amount, 5);
  EXPECT_EQ(h.save().get_int("Fire BoostKey", 0), 0);
  EXPECT_EQ(h.text(fire + "/Owned"), "Owned : 0");
  // Called past the panel, so the refusal cannot come from the panel's own handling of the click.
  EXPECT_FALSE(Boosters().OnGetBooster(3)) << "the inventory itself checks the gold";
  EXPECT_EQ(h.save().get_int("Fire BoostKey", 0), 0);
  EXPECT_FALSE(h.object("Canvas/BoosterPanel").active_self()) << "the shop takes the panel's place";
  EXPECT_TRUE(h.object("Canvas/ShopPanel").active_self()) << "too little gold opens the shop";
  // The shop has replaced the booster panel, so it is closed and the panel opened again before the
  // row can be clicked.
  h.click("Canvas/ShopPanel/Card/Close");
  h.click("Canvas/Hud/Gold");

  // Exactly the price: the purchase must go through and leave 0.
  Gold().SetCurrencyAmount(6);
  h.click(fire + "/Buy");
  EXPECT_FLOAT_EQ(Gold().amount, 0);
  EXPECT_EQ(h.text(fire + "/Owned"), "Owned : 1");
  EXPECT_TRUE(h.component<engine::Button>(fire + "/Use").interactable);
}

TEST(BoosterPanel, TheTwoPanelsAreTabsEachGreyingTheOther) {
  test::SceneHarness h;
  LoadMap(h);
  auto& boosters = h.object("Canvas/BoosterPanel");
  auto& upgrades = h.object("Canvas/GamePlayUpgradePanel");
  h.click("Canvas/Hud/Gold");
  EXPECT_EQ(h.component<engine::Image>("Canvas/BoosterPanel/Card/UpgradesTab").sprite, "boosters/tab_gray");
  h.click("Canvas/BoosterPanel/Card/UpgradesTab");
  EXPECT_TRUE(upgrades.active_self());
  EXPECT_FALSE(boosters.active_self());
  EXPECT_EQ(h.component<engine::Image>("Canvas/GamePlayUpgradePanel/Card/BoostersTab").sprite, "boosters/tab_gray");
  h.click("Canvas/GamePlayUpgradePanel/Card/BoostersTab");
  EXPECT_TRUE(boosters.active_self());
  EXPECT_FALSE(upgrades.active_self());
  // Closing hides the panel without falling back to the other tab.
  h.click("Canvas/BoosterPanel/Card/Close");
  EXPECT_FALSE(boosters.active_self());
  EXPECT_FALSE(upgrades.active_self());
}

// The shop is drawn over the booster panel: left open, it would cover the rows it gave way to.
TEST(BoosterPanel, SettingItsRowsUpPutsAnOpenShopAway) {
  test::SceneHarness h;
  LoadMap(h);
  h.click("Canvas/Hud/ShopButton");
  ASSERT_TRUE(h.object("Canvas/ShopPanel").active_self());
  h.world().find_first<game::BoosterPanel>()->OpenPanel();
  h.step();
  EXPECT_FALSE(h.object("Canvas/ShopPanel").active_self());
  EXPECT_TRUE(h.object("Canvas/BoosterPanel").active_self());
  Gold().SetCurrencyAmount(4);
  h.click(RowPath(1) + "/Buy");  // fails the test if anything covers the row
  EXPECT_EQ(h.text(RowPath(1) + "/Owned"), "Owned : 1");
}

TEST(BoosterPanel, OpeningAndClosingRefreshTheMapProgress) {
  test::SceneHarness h;
  LoadMap(h);
  auto& bar = *maptest::Registry().uiManager->mapSlider.get();
  const float before = bar.value();
  // A different item is raised before each of the two clicks, so opening and closing each have a
  // new progress to show.
  maptest::Item(game::UpgradeType::property, 0).set_currentLevel(5);
  h.click("Canvas/Hud/Gold");
  const float opened = bar.value();
  EXPECT_NE(opened, before);
  maptest::Item(game::UpgradeType::property, 1).set_currentLevel(5);
  h.click("Canvas/BoosterPanel/Card/Close");
  EXPECT_NE(bar.value(), opened);
}

TEST(BoosterPanel, SpeaksSpanishWhileTheSaveKeysStayTheSame) {
  test::SceneHarness h;
  // Set before the map loads, so that the scene comes up in Spanish from the start.
  h.settings().set_string("Language", "es");
  LoadMap(h);
  h.click("Canvas/Hud/Gold");
  const std::string drink = RowPath(0);
  EXPECT_EQ(h.text(drink + "/Name"), "Bebida energética");
  EXPECT_EQ(h.text(drink + "/Description"), "Toca sin cansarte durante un rato");
  EXPECT_EQ(h.text(drink + "/Owned"), "Tienes : 0");
  EXPECT_EQ(h.text(drink + "/Use/Label"), "Usar");
  h.click(drink + "/Buy");
  EXPECT_EQ(h.text(drink + "/Owned"), "Tienes : 1");
  // The key stays English although the row reads Spanish; a key built from the translated name
  // would lose the count on a change of language.
  EXPECT_EQ(h.save().get_int("Energy DrinkKey", 0), 1);
}

// Each kind used from its row does what it is for on the real income manager: the four timed
// ones start their boost, the three time leaps pay that many seconds of passive income at once.
TEST(BoosterPanel, EveryKindUsedFromItsRowStartsItsBoostOrPaysItsTimeLeap) {
  using game::TimedBoost;
  // A leapSeconds of 0 selects the check for a running boost; for the time leaps the boost field
  // is a filler that is not read.
  struct Case {
    int index;
    TimedBoost boost;   // for the timed kinds
    float leapSeconds;  // for the time leaps (0: a timed kind)
  };
  // The leaps are 10 minutes, 1 hour and 5 hours, in seconds.
  const Case cases[] = {{0, TimedBoost::unlimitedTank, 0},
                        {1, TimedBoost::coffee, 0},
                        {2, TimedBoost::pizza, 0},
                        {3, TimedBoost::fire, 0},
                        {4, {}, 600},
                        {5, {}, 3600},
                        {6, {}, 18000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(kKeys[c.index]);
    test::SceneHarness h;
    LoadMap(h);
    h.save().set_int(kKeys[c.index], 1);
    h.click("Canvas/Hud/Gold");
    auto& income = maptest::Income();
    const float likes = maptest::Likes().amount;
    // The income rate and the likes are both read before the use, so the expected pay does not
    // depend on what the use changes.
    const float leap = income.earningPerSecondNormal() * c.leapSeconds;
    // Calls the row's own method and steps no frame before the likes are read, so the difference
    // is the leap's pay alone.
    h.component<game::BoosterUIItem>(RowPath(c.index)).UseItem();
    if (c.leapSeconds == 0) {
      EXPECT_TRUE(income.IsBoostRunning(c.boost));
    } else {
      // With no passive income the leap would be worth 0, and a use that paid nothing would pass.
      ASSERT_GT(leap, 0);
      // The tolerance grows with the amount, as float rounding does: a leap worth 6000 may be off
      // by 0.6.
      EXPECT_NEAR(maptest::Likes().amount - likes, leap, leap * 1e-4f);
    }
    EXPECT_EQ(h.save().get_int(kKeys[c.index], -1), 0);
  }
}

}  // namespace
