// Lifetime statistics and tasks on the real first map: each counter is raised by its own event
// and by nothing that failed, a task goes from progress to a claim that pays once (its reward
// and its piggy bank drop) and is kept under its name, the panel lists the first unclaimed
// tasks, and the task-reward upgrade adds its share to what a claim shows and pays.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/ads_manager.hpp"
#include "ads/mediation_ad_system.hpp"
#include "gameplay_upgrades/gameplay_upgrades.hpp"
#include "platform/services/ads.hpp"
#include "platform/store/save_store.hpp"
#include "statistics/stats_holder.hpp"
#include "statistics/tasks.hpp"
#include "side_income/donations.hpp"
#include "upgrades/map_fixture.hpp"
#include "boosters/boosters.hpp"

namespace {

using game::CurrencyType;
using game::TaskCondition;
using game::TaskItems;
using maptest::LoadMap;

// Each test loads the first map, brings a task or statistic into a known state, and then checks
// the same result in up to three places: the panel's texts, the live balances and the save. The
// small accessors look the managers up through the map's registry, and the row helpers turn a row
// index into a scene path. Tests that need exact targets and rewards swap the shipped catalogue
// for their own before opening the panel, because the panel picks its rows when it opens.
// Reopening the stores stands for a restart. The order of these keys is the order of the expected
// counters in the statistics cases.
const char* kCounters[] = {"AllUpgrades", "AllGotDonation", "AllUsedBooster", "AllGotBooster", "AllWatchedAd"};
const std::string kPanel = "Canvas/TaskPanel";
// Rows count from 0 in the tests and from 1 in the scene: Row(0) is "Canvas/TaskPanel/Card/Row1".
std::string Row(int i) { return "Canvas/TaskPanel/Card/Row" + std::to_string(i + 1); }

// Looked up again on every call and not kept in a variable, so the same helper serves after a test
// has loaded the map a second time.
game::TaskManager& Manager() { return *maptest::Registry().taskManager.get(); }
game::TaskPanel& Panel() { return *Manager().taskPanel.get(); }
game::Currency& Gold() { return maptest::Money(CurrencyType::Gold); }
game::BoosterManager& Boosters() { return *maptest::Registry().boosterManager.get(); }

// Reads the save and not the manager. A counter that was never raised has no key yet and counts as
// 0, which lets a fresh game compare equal to a row of zeros.
std::vector<int> Counters(test::SceneHarness& h) {
  std::vector<int> out;
  for (const char* key : kCounters) out.push_back(h.save().get_int(key, 0));
  return out;
}

bool Shown(test::SceneHarness& h, const std::string& path) { return h.object(path).active_in_hierarchy(); }
engine::Button& Claim(test::SceneHarness& h, int row) { return h.component<engine::Button>(Row(row) + "/Claim"); }

// The name matters beyond its text: it is also the save key of the claimed flag, so two tasks
// built with one name share one claim. The description is the same for every condition, as no test
// here that uses these tasks reads it.
TaskItems Task(std::string name, float target, TaskCondition condition, CurrencyType currency, float reward,
               float piggy = 0) {
  TaskItems t;
  t.taskName = std::move(name);
  t.taskDescription = "task.about.upgrades";
  t.taskAmount = target;
  t.taskCondition = condition;
  t.currencyType = currency;
  t.rewardAmount = reward;
  t.piggyBankReward = piggy;
  return t;
}

// Puts a small catalogue of the test's own in place of the shipped one.
void UseCatalogue(std::vector<TaskItems> tasks) {
  // A reference, so the manager's own catalogue changes. Replacing the list invalidates references
  // to earlier items, and SetUpItems has to run on the new list before the panel opens.
  auto& live = Manager().Tasks();
  live.taskItems = std::move(tasks);
  live.SetUpItems();
}

// The first map with the ad service on a local network whose adverts are quick to watch.
struct TaskMap {
  TaskMap() {
    // The timings are handed over when the network is built, so they are set first. With a reward
    // after 2 seconds, watching for 2.5 earns it and closing after 1 does not.
    engine::LocalAdOptions quick;
    quick.load_seconds = 0.5f;
    quick.rewarded_seconds = 2;
    network = std::make_shared<engine::LocalAdNetwork>(h.world(), quick);
    // Provided before the map loads, so the map's ad system comes up with this network already in
    // place.
    h.world().services().provide<engine::AdMediationService>(network);
    LoadMap(h);
  }
  // Shows a rewarded advert and closes it after `seconds`; whether it paid.
  bool WatchRewarded(float seconds) {
    auto& ads = *game::AdsManager::Instance().mediationAdSystem;
    // False also means that no advert became ready within the limit, in which case nothing was
    // shown.
    if (!h.run_until([&] { return ads.IsRewardedAdReady(); }, 10)) return false;
    bool paid = false;
    // Success is sticky: a later call reporting failure can't undo a reward already paid. The
    // lambda writes to a local by reference, so the callback has to come before this method
    // returns; the steps after the close give it time.
    game::AdsManager::Instance().ShowRewarded([&](bool success, std::string) { paid = paid || success; }, "Test");
    h.run_for(seconds);
    h.click("ModalOverlay/Panel/Close");
    h.step(2);
    return paid;
  }
  // Declared before the network so that it is built first and destroyed last: the network is
  // constructed on this harness's world.
  test::SceneHarness h;
  std::shared_ptr<engine::LocalAdNetwork> network;
};

TEST(LifetimeStatistics, EachEventRaisesItsOwnCounterByOneAndAFailedOneRaisesNone) {
  // One event on a freshly loaded map. An ASSERT inside play leaves only that lambda, so the
  // counters are still compared after it fails.
  struct Case {
    const char* event;
    std::function<void(TaskMap&)> play;
    std::vector<int> counters;  // AllUpgrades, AllGotDonation, AllUsedBooster, AllGotBooster, AllWatchedAd
  };
  const Case cases[] = {
      {"an item level bought",
       [](TaskMap&) {
         maptest::Dollars().SetCurrencyAmount(1e6f);
         ASSERT_TRUE(maptest::Item(game::UpgradeType::skills, 0).Buy());
       },
       {1, 0, 0, 0, 0}},
      {"an item level the dollars do not cover",
       [](TaskMap&) {
         maptest::Dollars().SetCurrencyAmount(0);
         ASSERT_FALSE(maptest::Item(game::UpgradeType::skills, 0).Buy());
       },
       {0, 0, 0, 0, 0}},
      {"a viewer donation accepted and paid",
       [](TaskMap& m) {
         // The advert's outcome is passed straight to the panel and no advert runs, which is why
         // AllWatchedAd stays 0 even when the donation pays.
         auto& panel = m.h.component<game::DonationPanel>("Canvas/DonationPanel");
         panel.OpenPanel(0, nullptr);
         panel.OnAdsDone(true, "");
       },
       {0, 1, 0, 0, 0}},
      {"a viewer donation whose advert did not pay",
       [](TaskMap& m) {
         auto& panel = m.h.component<game::DonationPanel>("Canvas/DonationPanel");
         panel.OpenPanel(0, nullptr);
         panel.OnAdsDone(false, "");
       },
       {0, 0, 0, 0, 0}},
      {"a viewer donation declined",
       [](TaskMap& m) {
         auto& panel = m.h.component<game::DonationPanel>("Canvas/DonationPanel");
         panel.OpenPanel(0, nullptr);
         panel.Decline();
       },
       {0, 0, 0, 0, 0}},
      {"a booster used",
       [](TaskMap& m) {
         // Gives the player one booster to use. The next case makes the same call without this
         // line and must leave the counter alone.
         m.h.save().set_int("CoffeeKey", 1);
         Boosters().OnUseBooster(1);
       },
       {0, 0, 1, 0, 0}},
      {"a booster used with none owned", [](TaskMap&) { Boosters().OnUseBooster(1); }, {0, 0, 0, 0, 0}},
      {"a booster bought",
       [](TaskMap&) {
         Gold().SetCurrencyAmount(100);
         ASSERT_TRUE(Boosters().OnGetBooster(2));
       },
       {0, 0, 0, 1, 0}},
      {"a booster the gold does not cover",
       [](TaskMap&) {
         Gold().SetCurrencyAmount(0);
         ASSERT_FALSE(Boosters().OnGetBooster(2));
       },
       {0, 0, 0, 0, 0}},
      {"a rewarded advert watched to its reward",
       [](TaskMap& m) { ASSERT_TRUE(m.WatchRewarded(2.5f)); },
       {0, 0, 0, 0, 1}},
      {"a rewarded advert closed before its reward",
       [](TaskMap& m) { ASSERT_FALSE(m.WatchRewarded(1)); },
       {0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.event);
    // A new map for each case, so the expected numbers are totals from zero and nothing carries
    // over from the case before.
    TaskMap m;
    c.play(m);
    EXPECT_EQ(Counters(m.h), c.counters);
    // The first comparison sees the running game's values. After a frame and a reopening of the
    // stores, the second sees only what was really written.
    m.h.step();
    m.h.reopen_stores();
    EXPECT_EQ(Counters(m.h), c.counters) << "in the save";
  }
}

// The shipped catalogue's first task asks for ten item levels and pays five gold.
TEST(Tasks, ATaskFollowsItsStatisticInTheOpenPanelAndItsClaimPaysAndIsKeptUnderItsName) {
  test::SceneHarness h;
  LoadMap(h);
  const TaskItems& first = Manager().Tasks().taskItems.at(0);
  ASSERT_EQ(first.taskName, "Handyman");
  ASSERT_EQ(first.taskCondition, TaskCondition::AllUpgrades);
  ASSERT_FLOAT_EQ(first.taskAmount, 10);
  ASSERT_EQ(first.currencyType, CurrencyType::Gold);
  ASSERT_FLOAT_EQ(first.rewardAmount, 5);
  ASSERT_FLOAT_EQ(first.piggyBankReward, 1);
  maptest::Dollars().SetCurrencyAmount(1e6f);
  const game::ItemUpgrade& outfit = maptest::Item(game::UpgradeType::style, 0);
  for (int i = 0; i < 9; ++i) ASSERT_TRUE(outfit.Buy());
  // No dollars left over: the dollar task further down stays out of reach.
  maptest::Dollars().SetCurrencyAmount(0);

  h.click("Canvas/Hud/TasksButton");
  ASSERT_TRUE(Shown(h, kPanel));
  EXPECT_EQ(h.text(Row(0) + "/Name"), "Handyman");
  EXPECT_EQ(h.text(Row(0) + "/Description"), "Buy 10 item levels");
  EXPECT_EQ(h.text(Row(0) + "/Count"), "9 / 10");
  EXPECT_EQ(h.text(Row(0) + "/Claim/Reward"), "5");
  EXPECT_FALSE(Claim(h, 0).interactable);
  EXPECT_FALSE(Shown(h, "Canvas/Hud/TasksButton/Badge"));

  maptest::Dollars().SetCurrencyAmount(outfit.UpgradePrice());
  ASSERT_TRUE(outfit.Buy());
  h.step();
  EXPECT_EQ(h.text(Row(0) + "/Count"), "10 / 10") << "the open panel follows the statistic";
  EXPECT_TRUE(Claim(h, 0).interactable);
  EXPECT_TRUE(Shown(h, "Canvas/Hud/TasksButton/Badge"));
  EXPECT_EQ(h.text("Canvas/Hud/TasksButton/Badge/Count"), "1");

  const float gold = Gold().amount;
  const float piggy = h.save().get_float("PiggyBankAmount", 0);  // the purchases dropped some too
  h.click(Row(0) + "/Claim");
  EXPECT_FLOAT_EQ(Gold().amount, gold + 5);
  EXPECT_FLOAT_EQ(h.save().get_float("PiggyBankAmount", 0), piggy + 1);
  EXPECT_EQ(h.text(Row(0) + "/Name"), Manager().Tasks().taskItems.at(1).taskName) << "the next task moves up at once";
  EXPECT_TRUE(h.save().get_bool("Handyman", false));
  h.step();
  EXPECT_FALSE(Shown(h, "Canvas/Hud/TasksButton/Badge"));

  // A game killed now has the flag, the gold and the piggy bank's drop from the same commit.
  h.reopen_stores();
  EXPECT_TRUE(h.save().get_bool("Handyman", false));
  EXPECT_FLOAT_EQ(h.save().get_float("GoldKey", 0), gold + 5);
  EXPECT_FLOAT_EQ(h.save().get_float("PiggyBankAmount", 0), piggy + 1);
  h.load_scene(1);
  h.step();
  EXPECT_FLOAT_EQ(Gold().amount, gold + 5);
  h.click("Canvas/Hud/TasksButton");
  EXPECT_NE(h.text(Row(0) + "/Name"), "Handyman") << "a claimed task is never listed again";
  EXPECT_EQ(h.text(Row(0) + "/Name"), Manager().Tasks().taskItems.at(1).taskName);
}

// Both claims happen with no step between them, so protection can't depend on the next frame's
// refresh. The twin case works through the shared name: claiming row 0 sets the flag "Twin", and
// row 1 must then pay nothing, giving 20 gold and 3 in the piggy bank, not 40 and 6.
TEST(Tasks, AClaimPaysOnceHoweverItsButtonIsReachedAgainInTheSameFrame) {
  struct Case {
    const char* how;
    std::function<void(test::SceneHarness&)> again;
  };
  const Case cases[] = {
      {"the button pressed twice", [](test::SceneHarness& h) { Claim(h, 0).on_pointer_click(); }},
      {"the claim handler run again", [](test::SceneHarness&) { Panel().taskUiItems[0]->OnClaimReward(); }},
      {"a twin of the same name on the next row", [](test::SceneHarness& h) { Claim(h, 1).on_pointer_click(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    test::SceneHarness h;
    LoadMap(h);
    // A target of 0 is reached from the first showing.
    UseCatalogue({Task("Twin", 0, TaskCondition::AllWatchedAd, CurrencyType::Gold, 20, 3),
                  Task("Twin", 0, TaskCondition::AllWatchedAd, CurrencyType::Gold, 20, 3)});
    Panel().OpenTaskPanel();
    h.step();
    ASSERT_TRUE(Claim(h, 0).interactable);
    // The second row has to be claimable beforehand, or the twin case would pass without testing
    // anything.
    ASSERT_TRUE(Claim(h, 1).interactable);
    const float gold = Gold().amount;
    Claim(h, 0).on_pointer_click();
    c.again(h);
    EXPECT_FLOAT_EQ(Gold().amount, gold + 20);
    EXPECT_FLOAT_EQ(h.save().get_float("PiggyBankAmount", 0), 3);
    h.step();
    h.reopen_stores();
    EXPECT_FLOAT_EQ(h.save().get_float("GoldKey", 0), gold + 20);
    EXPECT_FLOAT_EQ(h.save().get_float("PiggyBankAmount", 0), 3);
    EXPECT_TRUE(h.save().get_bool("Twin", false));
  }
}

TEST(TaskPanel, ListsTheFirstUnclaimedTasksInCatalogueOrderAndMovesOnAsTheyAreClaimed) {
  test::SceneHarness h;
  LoadMap(h);
  std::vector<TaskItems> tasks;
  for (const char* name : {"A", "B", "C", "D", "E", "F", "G"})
    tasks.push_back(Task(name, 0, TaskCondition::AllUpgrades, CurrencyType::Dollar, 1));
  UseCatalogue(tasks);
  ASSERT_EQ(Panel().RowCount(), 5);
  h.save().set_bool("A", true);
  // Row by row from the top, a hidden row as "-": a gap would show as "-" between two names.
  auto rows = [&] {
    std::vector<std::string> shown;
    for (int i = 0; i < Panel().RowCount(); ++i) shown.push_back(Shown(h, Row(i)) ? h.text(Row(i) + "/Name") : "-");
    return shown;
  };
  using Rows = std::vector<std::string>;
  Panel().OpenTaskPanel();
  h.step();
  EXPECT_EQ(rows(), (Rows{"task.b", "task.c", "task.d", "task.e", "task.f"}));

  // Each claim sets the rows up again at once, wherever the claimed row was.
  struct Claimed {
    int row;
    Rows after;
  };
  const Claimed claims[] = {
      {0, {"task.c", "task.d", "task.e", "task.f", "task.g"}},
      {2, {"task.c", "task.d", "task.f", "task.g", "-"}},
      {3, {"task.c", "task.d", "task.f", "-", "-"}},
      {0, {"task.d", "task.f", "-", "-", "-"}},
  };
  for (const auto& claim : claims) {
    SCOPED_TRACE(claim.row);
    Claim(h, claim.row).on_pointer_click();
    EXPECT_EQ(rows(), claim.after) << "in the frame of the claim";
    h.step();
    EXPECT_EQ(rows(), claim.after) << "and after it";
  }
  Panel().OpenTaskPanel();
  h.step();
  EXPECT_EQ(rows(), (Rows{"task.d", "task.f", "-", "-", "-"})) << "opening again lists the same";
  for (const char* name : {"D", "F"}) h.save().set_bool(name, true);
  Panel().OpenTaskPanel();
  h.step();
  EXPECT_EQ(rows(), (Rows{"-", "-", "-", "-", "-"})) << "every task claimed: the panel opens with no rows";
  EXPECT_TRUE(Shown(h, kPanel));
}

// The dollar statistic is the balance: spending falls below a target that was reached.
TEST(TaskPanel, ADollarTaskReachedStopsBeingClaimableOnceTheDollarsAreSpent) {
  test::SceneHarness h;
  LoadMap(h);
  UseCatalogue({Task("Rich", 1000, TaskCondition::AllEarnedDollar, CurrencyType::Gold, 5)});
  maptest::Dollars().SetCurrencyAmount(1500);
  Panel().OpenTaskPanel();
  h.step();
  EXPECT_TRUE(Claim(h, 0).interactable);
  // 1500 less 600 leaves 900, under the target of 1000. Nothing was claimed in between, so
  // reaching a target once does not hold the reward for later.
  maptest::Dollars().SpendCurrency(600);
  h.step();
  EXPECT_FALSE(Claim(h, 0).interactable);
  EXPECT_EQ(h.text(Row(0) + "/Count"), "900 / 1K");
}

// The share grows by addition and does not compound: at level 5, 20 gold becomes 20 + 5 x 4 = 40,
// where compounding would give nearly 50. Level 2 turns 1000 dollars into 1400, shown shortened as
// "1.4K".
TEST(Tasks, TheTaskRewardUpgradeAddsItsShareToWhatAClaimShowsAndPaysButNotToThePiggyBank) {
  struct Case {
    int level;
    CurrencyType currency;
    float reward;
    const char* shown;
    float paid;
  };
  // The shipped upgrade adds 20 % a level.
  const Case cases[] = {
      {0, CurrencyType::Gold, 20, "20", 20},
      {1, CurrencyType::Gold, 20, "24", 24},
      {5, CurrencyType::Gold, 20, "40", 40},
      {2, CurrencyType::Dollar, 1000, "1.4K", 1400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    test::SceneHarness h;
    LoadMap(h);
    // Set before the panel opens, so the reward text is made with the bonus already in force.
    game::GamepPlayUpgradesManager::Instance().Data().higherTaskRewards.SetCurrentLevel(c.level);
    UseCatalogue({Task("Paid", 0, TaskCondition::AllUpgrades, c.currency, c.reward, 5)});
    Panel().OpenTaskPanel();
    h.step();
    EXPECT_EQ(h.text(Row(0) + "/Claim/Reward"), c.shown);
    game::Currency& money = maptest::Money(c.currency);
    // Measured as a difference, so the map's starting balance in either currency does not matter.
    const float before = money.amount;
    Claim(h, 0).on_pointer_click();
    EXPECT_FLOAT_EQ(money.amount, before + c.paid);
    EXPECT_FLOAT_EQ(h.save().get_float("PiggyBankAmount", 0), 5) << "the piggy bank's drop has a bonus of its own";
  }
}

}  // namespace
