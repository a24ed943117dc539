// Subscriber goals on the first map: the count stops exactly at the goal, the goal button and
// the icon follow the goal's state, a claim pays once (rounded, with the gameplay bonus) and
// moves on, and the last goal stays final without paying twice or stopping the income.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/number_format.hpp"
#include "core/number_wrapper.hpp"
#include "gameplay_upgrades/gameplay_upgrades.hpp"
#include "platform/store/save_store.hpp"
#include "upgrades/map_fixture.hpp"
#include "game/ui_manager.hpp"

namespace {

using namespace maptest;
using game::CurrencyManager;

// Plays the subscriber goals through the loaded map: income steps raise the count, the count
// drives bar, button and icon, a click on the button opens a reward panel, and granting there adds
// dollars and advances the stored goal index. Progress that a test wants to start from is mostly
// written to the save before LoadMap, as a restarted game would find it. The short helpers look
// their objects up afresh in the harness or in the loaded map, so they need a map loaded first.
engine::Button& GoalButton(test::SceneHarness& h) {
  return h.component<engine::Button>("Canvas/Hud/SubscriberGoal/GoalButton");
}
engine::Slider& GoalBar(test::SceneHarness& h) { return h.component<engine::Slider>("Canvas/Hud/SubscriberGoal"); }
// Reads the icon's own flag, which is separate from the button: during a claim it is off although
// the count still stands at the goal.
bool Celebrating(test::SceneHarness& h) {
  return h.component<engine::Animator>("Canvas/Hud/SubscriberGoal/Icon").get_bool("ReachedGoal");
}
// Refers to the table held by the live goals object. Tests that need a goal before LoadMap read
// the asset through the harness instead.
const std::vector<game::SubscriberGoal>& Table() { return Goals().subscriberGoals->subscriberGoals; }

TEST(SubscriberGoals, CanEarnOnlyStrictlyBelowTheGoal) {
  test::SceneHarness h;
  LoadMap(h);
  auto& goals = Goals();
  goals.max = 100;
  // The goal itself and anything above it are refused. NaN must be refused too, which holds for a
  // plain "amount < max" but not for a negated "amount >= max".
  const std::pair<float, bool> cases[] = {
      {99.9f, true}, {100, false}, {150, false}, {-1, true}, {std::numeric_limits<float>::quiet_NaN(), false}};
  for (auto [amount, can] : cases) EXPECT_EQ(goals.CanEarnSubscriber(amount), can) << amount;
}

TEST(SubscriberGoals, AFreshGameStartsAtTheFirstGoalWithTheBarFromZero) {
  test::SceneHarness h;
  LoadMap(h);
  EXPECT_EQ(Goals().currentGoal, 0);
  EXPECT_FLOAT_EQ(GoalBar(h).min_value(), 0);
  EXPECT_FLOAT_EQ(GoalBar(h).max_value(), Table().front().subscribeGoal);
  EXPECT_FALSE(GoalButton(h).interactable);
}

// The passive sum of a new game is 5, so each step brings 2.5 subscribers.
TEST(SubscriberGoals, AStepThatWouldReachOrPassTheGoalLandsOnItExactly) {
  const float goal = 50;  // the first goal of the shipped table
  // 46 needs two steps, 48.5 and then 51 cut to 50; 47.5 lands on 50 without cutting; 49.9 would
  // pass it at 52.4.
  for (float start : {46.0f, 47.5f, 49.9f}) {
    SCOPED_TRACE(start);
    test::SceneHarness h;
    h.save().set_float("SubscriberKey", start);
    LoadMap(h);
    ASSERT_FLOAT_EQ(Goals().GetMax(), goal);
    ASSERT_FLOAT_EQ(Income().subscriberPerSecond(), 2.5f);
    Announcements announced(CurrencyManager::OnSubscriberTransaction);
    h.run_until([] { return Subscribers().amount >= 50; }, 5);
    EXPECT_FLOAT_EQ(Subscribers().amount, goal);
    EXPECT_FLOAT_EQ(GoalBar(h).value(), goal) << "the bar shows the count";
    EXPECT_TRUE(GoalButton(h).interactable);
    EXPECT_TRUE(Celebrating(h));
    h.run_for(3);
    EXPECT_FLOAT_EQ(Subscribers().amount, goal) << "further steps leave the count at the goal";
    // The final amount alone would hide a brief overshoot, so every value announced to listeners
    // is checked as well.
    for (float v : announced.values) EXPECT_LE(v, goal);
  }
}

TEST(SubscriberGoals, ClaimingPaysTheRewardOnceAndMovesTheBarToTheNextGoal) {
  test::SceneHarness h;
  // One step of 2.5 would give 51.5, so the count stops at the first goal of 50 and the button
  // lights.
  h.save().set_float("SubscriberKey", 49);
  LoadMap(h);
  h.run_for(3);
  ASSERT_TRUE(GoalButton(h).interactable);
  const float reward = Table()[0].goalReward;
  const int clicks = Audio().audioSource->one_shot_count();

  h.click("Canvas/Hud/SubscriberGoal/GoalButton");
  EXPECT_TRUE(h.object("Canvas/RewardPanel/Panel").active_self());
  EXPECT_EQ(h.text("Canvas/RewardPanel/Panel/Card/Reward"),
            "+" + game::NumberWrapperExtension::ToHumanFriendly(reward));
  EXPECT_EQ(Audio().audioSource->one_shot_count(), clicks + 1) << "the button sound";
  EXPECT_FALSE(Celebrating(h)) << "claiming";
  h.run_for(2);
  EXPECT_FALSE(Celebrating(h)) << "steps during the claim change nothing";
  EXPECT_FLOAT_EQ(Subscribers().amount, 50);

  // Read right before the grant, so that the difference is the reward alone.
  const float dollars = Dollars().amount;
  h.click("Canvas/RewardPanel/Panel/Card/Grant");
  EXPECT_FLOAT_EQ(Dollars().amount, dollars + reward);
  EXPECT_EQ(Goals().currentGoal, 1);
  // The fallback of -1 cannot be mistaken for a stored goal index.
  EXPECT_EQ(h.save().get_int("subscriberProgressKey", -1), 1);
  EXPECT_FALSE(h.object("Canvas/RewardPanel/Panel").active_self());
  EXPECT_FALSE(GoalButton(h).interactable);
  // Each goal's bar runs from the previous goal to its own. The count still equals the goal just
  // claimed, which is the new minimum.
  EXPECT_FLOAT_EQ(GoalBar(h).min_value(), Table()[0].subscribeGoal);
  EXPECT_FLOAT_EQ(GoalBar(h).max_value(), Table()[1].subscribeGoal);
  EXPECT_FLOAT_EQ(GoalBar(h).value(), GoalBar(h).min_value()) << "the new bar starts empty";

  // The panel is hidden by now, so the grant is called directly; with no reward pending it must
  // neither pay nor advance the goal.
  h.world().find_first<game::RewardPanel>()->GrantReward();
  EXPECT_FLOAT_EQ(Dollars().amount, dollars + reward) << "a second grant pays nothing";
  EXPECT_EQ(Goals().currentGoal, 1);
  h.run_for(2);
  EXPECT_GT(Subscribers().amount, 50) << "the count grows again towards the next goal";
}

// A reached goal holds the subscribers until it is claimed, so its cue must be plain: on every
// map the reward button runs its "ReachedGoal" animation while the goal waits, stops while the
// reward panel is open, and starts again when the panel is put away unclaimed.
TEST(SubscriberGoals, TheRewardButtonMovesOnEveryMapWhileAReachedGoalWaits) {
  for (int map = 1; map <= 5; ++map) {
    SCOPED_TRACE("map " + std::to_string(map));
    test::SceneHarness h;
    h.save().set_float("SubscriberKey", 49);
    h.load_scene(map);
    h.step();
    auto& cue = h.component<engine::Animator>("Canvas/Hud/SubscriberGoal/GoalButton");
    EXPECT_EQ(cue.current_state(), "Idle") << "nothing to claim yet";
    ASSERT_TRUE(h.run_until([&] { return GoalButton(h).interactable; }, 5));
    h.step();
    EXPECT_EQ(cue.current_state(), "GoalReached");
    const engine::AnimatorState* state = cue.controller->find(cue.current_state());
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->pose, "pulse") << "a motion, not a still picture";
    const float since = cue.state_time();
    h.run_for(1);
    EXPECT_EQ(cue.current_state(), "GoalReached");
    EXPECT_GT(cue.state_time(), since + 0.9f) << "it keeps moving";
    EXPECT_TRUE(h.object("Canvas/Hud/SubscriberGoal/GoalButton").active_in_hierarchy());

    h.click("Canvas/Hud/SubscriberGoal/GoalButton");  // fails the test if anything covers it
    ASSERT_TRUE(h.object("Canvas/RewardPanel/Panel").active_self());
    EXPECT_EQ(cue.current_state(), "Idle") << "the panel is the cue now";
    h.key(engine::Key::escape);
    h.step(2);
    ASSERT_FALSE(h.object("Canvas/RewardPanel/Panel").active_self());
    EXPECT_EQ(cue.current_state(), "GoalReached") << "put away unclaimed, the goal still waits";
    EXPECT_TRUE(Celebrating(h));
  }
}

TEST(SubscriberGoals, TheGoalButtonOpensTheHudsRewardPanel) {
  test::SceneHarness h;
  h.save().set_float("SubscriberKey", 49);
  LoadMap(h);
  h.run_for(3);
  ASSERT_TRUE(GoalButton(h).interactable);
  auto& hud_panel = h.world().create_object("HudRewardPanel");
  auto& hud_rewards = hud_panel.add_component<game::RewardPanel>();
  hud_rewards.panel = engine::Ref<engine::GameObject>(&h.world().create_object("HudRewardCard"));
  // Once the UI manager has a reward panel, the goal button must use that one and leave the map's
  // own panel closed.
  Registry().uiManager->rewardPanel = engine::Ref<game::RewardPanel>(&hud_rewards);
  h.step();

  h.click("Canvas/Hud/SubscriberGoal/GoalButton");
  EXPECT_TRUE(hud_rewards.HasPendingReward());
  EXPECT_TRUE(hud_rewards.panel->active_self());
  EXPECT_FLOAT_EQ(hud_rewards.rewardAmount, Table()[0].goalReward);
  EXPECT_FALSE(h.object("Canvas/RewardPanel/Panel").active_self()) << "no panel of its own";
  const float dollars = Dollars().amount;
  // This panel was built without a grant button, so the method is called directly. The goal must
  // advance whichever panel pays.
  hud_rewards.GrantReward();
  EXPECT_FLOAT_EQ(Dollars().amount, dollars + Table()[0].goalReward);
  EXPECT_EQ(Goals().currentGoal, 1);
}

TEST(SubscriberGoals, TheRewardIsRoundedHalvesToEvenAfterTheGameplayBonus) {
  struct Case {
    float reward;
    int bonus_level;  // the shipped table adds 10 % a level
    float paid;
  };
  // Without a bonus 2.5 goes down to 2 and 3.5 up to 4, each to the even neighbour. 50 with 10 %
  // more is 55. 7 with 50 % more is 10.5 and pays 10; rounding halves up would pay 11.
  const Case cases[] = {{2.5f, 0, 2}, {3.5f, 0, 4}, {50, 1, 55}, {7, 5, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.reward << " at bonus level " << c.bonus_level);
    test::SceneHarness h;
    // The leading space is part of the key.
    h.save().set_int(" Higher Rewards For Subscribers", c.bonus_level);
    LoadMap(h);
    const auto& rows = game::GamepPlayUpgradesManager::Instance().Data().rewardHigherForSubscribers.upgradeStats;
    // Rows are indexed by level, with row 0 giving no bonus. The multiplier is the added share, so
    // the reward is scaled by one plus it.
    ASSERT_FLOAT_EQ(rows.at(static_cast<std::size_t>(c.bonus_level)).multiplier,
                    0.1f * static_cast<float>(c.bonus_level));
    auto& panel = *h.world().find_first<game::RewardPanel>();
    // The amount is fixed when the panel opens: the label shows the rounded sum, and the grant
    // pays that same sum.
    panel.ActivatePanel(c.reward);
    EXPECT_FLOAT_EQ(panel.rewardAmount, c.paid);
    EXPECT_EQ(h.text("Canvas/RewardPanel/Panel/Card/Reward"), "+" + game::format_general(c.paid));
    const float before = Dollars().amount;
    panel.GrantReward();
    EXPECT_FLOAT_EQ(Dollars().amount, before + c.paid);
  }
}

TEST(SubscriberGoals, AfterARestartInTheReachedStateTheFirstStepLightsTheButtonAgain) {
  test::SceneHarness h;
  // Taken from the asset because the save has to be filled before the map, and with it Table(),
  // exists.
  const float goal = h.assets().load<game::SubscriberGoals>("SubscriberGoals")->subscriberGoals.at(2).subscribeGoal;
  h.save().set_int("subscriberProgressKey", 2);
  h.save().set_float("SubscriberKey", goal);
  LoadMap(h);
  EXPECT_EQ(Goals().currentGoal, 2);
  EXPECT_FLOAT_EQ(GoalBar(h).value(), goal);
  EXPECT_FALSE(GoalButton(h).interactable) << "the button starts off";
  EXPECT_FALSE(Celebrating(h));
  // The button and icon state is not saved; an income step has to notice that the count is already
  // at the goal, even though it adds nothing.
  h.run_for(2.5f);
  EXPECT_TRUE(GoalButton(h).interactable);
  EXPECT_TRUE(Celebrating(h));
  EXPECT_FLOAT_EQ(Subscribers().amount, goal);
}

TEST(SubscriberGoals, TheLastGoalStaysFinalPaysOnceAndTheIncomeGoesOn) {
  test::SceneHarness h;
  const int last =
      static_cast<int>(h.assets().load<game::SubscriberGoals>("SubscriberGoals")->subscriberGoals.size()) - 1;
  h.save().set_int("subscriberProgressKey", last);
  LoadMap(h);
  const float final_goal = Table()[static_cast<std::size_t>(last)].subscribeGoal;
  // One below the goal, so that an income step has to reach it in play.
  Subscribers().SetCurrencyAmount(final_goal - 1);
  h.run_for(3);
  ASSERT_TRUE(GoalButton(h).interactable);
  h.click("Canvas/Hud/SubscriberGoal/GoalButton");
  const float dollars = Dollars().amount;
  h.click("Canvas/RewardPanel/Panel/Card/Grant");
  const float paid = Dollars().amount - dollars;
  EXPECT_GT(paid, 0);
  // One past the last row marks the finished state, so from here on the index must not be used to
  // look up a goal.
  EXPECT_EQ(Goals().currentGoal, last + 1);
  EXPECT_TRUE(Goals().AllGoalsClaimed());
  EXPECT_EQ(h.save().get_int("subscriberProgressKey", -1), last + 1);

  const float likes = Likes().amount;
  h.run_for(4);
  EXPECT_FLOAT_EQ(Subscribers().amount, final_goal) << "the count holds at the final goal";
  EXPECT_FLOAT_EQ(GoalBar(h).value(), GoalBar(h).max_value()) << "the bar stays full";
  EXPECT_FALSE(GoalButton(h).interactable) << "the final goal is never offered again";
  EXPECT_GT(Likes().amount, likes) << "the income goes on";
  // The button is off, so the panel is asked to open directly; it must stay closed and the grant
  // must pay nothing.
  Goals().OpenRewardPanel();
  h.world().find_first<game::RewardPanel>()->GrantReward();
  // Income has run for four seconds since the grant, so this equality also relies on none of it
  // going into dollars.
  EXPECT_FLOAT_EQ(Dollars().amount, dollars + paid);
  EXPECT_FALSE(h.object("Canvas/RewardPanel/Panel").active_self());
}

TEST(SubscriberGoals, AStoredIndexPastTheTableReadsAsEveryGoalClaimed) {
  test::SceneHarness h;
  h.save().set_int("subscriberProgressKey", 100000);
  LoadMap(h);
  EXPECT_TRUE(Goals().AllGoalsClaimed());
  // The oversized index is cut to the table size, the same value that claiming the last goal
  // leaves behind, and GetMax falls back to the last row.
  EXPECT_EQ(Goals().currentGoal, static_cast<int>(Table().size()));
  const float final_goal = Table().back().subscribeGoal;
  EXPECT_FLOAT_EQ(Goals().GetMax(), final_goal);
  Subscribers().SetCurrencyAmount(final_goal - 1);
  h.run_for(3);
  EXPECT_FLOAT_EQ(Subscribers().amount, final_goal);
  EXPECT_FALSE(GoalButton(h).interactable);
}

TEST(SubscriberGoals, TheBarStopsListeningWhenTheSceneGoes) {
  // The event is static and outlives each world, so a listener left behind would stay registered
  // after its scene. Counting against the starting size keeps the test independent of listeners
  // already there.
  const std::size_t before = CurrencyManager::OnSubscriberTransaction.size();
  {
    test::SceneHarness h;
    LoadMap(h);
    EXPECT_GT(CurrencyManager::OnSubscriberTransaction.size(), before);
    // Unloading while the harness is still alive shows that the scene's end removes the listeners,
    // not the destruction of the whole world.
    h.world().unload_scene(h.world().active_scene().id);
    EXPECT_EQ(CurrencyManager::OnSubscriberTransaction.size(), before);
  }
  EXPECT_EQ(CurrencyManager::OnSubscriberTransaction.size(), before);
}

}  // namespace
