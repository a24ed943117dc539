// The timed boosts on the first map, used as the booster inventory and the advert offers use
// them: how long each lasts on the authored timers, what a second use adds, which rate each
// multiplies, the timer bar that the unlimited tank and auto tap share, the time leaps, the tank
// after auto tap, and what is left of them when the map is left.
//
// Most runs step a quarter of a second: the step is exact in binary, so the game clock lands on
// whole seconds and a countdown's end can be checked to the frame.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "upgrades/map_fixture.hpp"
#include "upgrades/map_manager.hpp"

namespace {

using namespace maptest;
using game::CurrencyManager;
using game::IncomeManager;
using game::TimedBoost;

constexpr float kQuarter = 0.25f;

double Now(test::SceneHarness& h) { return h.world().time().time; }

// Runs until the boost no longer runs; the game seconds that took.
double SecondsUntilItEnds(test::SceneHarness& h, TimedBoost boost, float timeout = 600) {
  const double from = Now(h);
  EXPECT_TRUE(h.run_until([&] { return !Income().IsBoostRunning(boost); }, timeout));
  return Now(h) - from;
}

TEST(Boosts, EachLastsItsAuthoredTimeAndAnotherUseAddsToWhatTheCountdownHasLeft) {
  struct Case {
    const char* name;
    TimedBoost boost;
    void (*use)(IncomeManager&);
    bool (*in_effect)(const IncomeManager&);
    double first_seconds;  // on a fresh map
    double again_seconds;  // used again once the first has ended
  };
  const Case cases[] = {
      // The unlimited tank starts each map with 10 seconds in hand; only the first use gets them.
      {"energy drink", TimedBoost::unlimitedTank, [](IncomeManager& m) { m.ActivateUnlimitedTank(false, 0); },
       [](const IncomeManager& m) { return m.isTankUnlimited; }, 10 + 2 * 60, 2 * 60},
      {"advert's two-minute tank", TimedBoost::unlimitedTank,
       [](IncomeManager& m) { m.ActivateUnlimitedTank(true, 120); },
       [](const IncomeManager& m) { return m.isTankUnlimited; }, 130, 120},
      {"auto tap", TimedBoost::autoTap, [](IncomeManager& m) { m.ActivateAutoTapBooster(); },
       [](const IncomeManager& m) { return m.isAutoTapOn; }, 30, 30},
      {"pizza", TimedBoost::pizza, [](IncomeManager& m) { m.ActivatePizza(); },
       [](const IncomeManager& m) { return m.pizzaMultiplier == 3; }, 180, 180},
      {"coffee", TimedBoost::coffee, [](IncomeManager& m) { m.ActivateCoffee(); },
       [](const IncomeManager& m) { return m.coffeeMultiplier == 3; }, 180, 180},
      {"fire", TimedBoost::fire, [](IncomeManager& m) { m.ActivateFireBooster(); },
       [](const IncomeManager& m) { return m.fireBoosterMultiplier == 30; }, 2 * 30, 2 * 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::SceneHarness h;
    h.set_step(kQuarter);
    LoadMap(h);
    auto& income = Income();
    for (const double expected : {c.first_seconds, c.again_seconds}) {
      c.use(income);
      EXPECT_TRUE(income.IsBoostRunning(c.boost));
      EXPECT_TRUE(c.in_effect(income)) << "in effect at once";
      h.run_for(static_cast<float>(expected) - kQuarter);
      EXPECT_TRUE(c.in_effect(income)) << "still in effect a frame before the end";
      EXPECT_DOUBLE_EQ(SecondsUntilItEnds(h, c.boost), kQuarter);
      EXPECT_FALSE(c.in_effect(income));
      h.run_for(1);
    }
    // Used again while it runs, it lasts longer on the same countdown.
    const std::size_t routines = h.world().running_routine_count();
    c.use(income);
    h.run_for(1);
    c.use(income);
    EXPECT_EQ(h.world().running_routine_count(), routines + 1) << "one countdown";
    EXPECT_DOUBLE_EQ(SecondsUntilItEnds(h, c.boost), 2 * c.again_seconds - 1);
  }
}

// A fire booster's steps are 30 seconds, longer with the gameplay upgrade for it.
TEST(Boosts, TheFireUpgradeLengthensEveryStepOfTheFireBoost) {
  test::SceneHarness h;
  h.set_step(kQuarter);
  h.save().set_int("fire Boost Longer", 2);
  LoadMap(h);
  const float step = Income().FireBoostWait();
  ASSERT_GT(step, 30.0f);
  Income().ActivateFireBooster();
  EXPECT_NEAR(SecondsUntilItEnds(h, TimedBoost::fire), 2 * step, kQuarter);
}

// The minutes a pizza boost has left, from a given second on.
struct Tick {
  double at;
  float pizzaTime;
  bool operator==(const Tick&) const = default;
  friend void PrintTo(const Tick& t, std::ostream* out) { *out << t.pizzaTime << " at " << t.at << " s"; }
};

TEST(Boosts, OnePizzaIsThreeMinuteLongWaitsAndASecondOneOnlyAddsThreeMinutes) {
  // Every change of the minutes left until the boost ends, by seconds since the first pizza;
  // the rate stays tripled until the very end.
  auto run = [](float second_pizza_at) {
    test::SceneHarness h;
    h.set_step(kQuarter);
    LoadMap(h);
    auto& income = Income();
    const float passive = Upgrades().GetIncomeHolder().normal;
    const double start = Now(h);
    income.ActivatePizza();
    std::vector<Tick> ticks{{0, income.pizzaTime}};
    bool second_used = false;
    while (income.isPizzaAlreadyOn && Now(h) - start < 600) {
      if (!second_used && Now(h) - start >= second_pizza_at) {
        income.ActivatePizza();
        second_used = true;
        ticks.push_back({Now(h) - start, income.pizzaTime});
      }
      EXPECT_FLOAT_EQ(income.earningPerSecondNormal(), 3 * passive) << "at " << Now(h) - start;
      EXPECT_EQ(income.pizzaMultiplier, 3) << "a second pizza does not stack";
      h.step();
      if (income.pizzaTime != ticks.back().pizzaTime) ticks.push_back({Now(h) - start, income.pizzaTime});
    }
    EXPECT_EQ(income.pizzaMultiplier, 1);
    EXPECT_FLOAT_EQ(income.earningPerSecondNormal(), passive);
    return ticks;
  };
  EXPECT_EQ(run(1e9f), (std::vector<Tick>{{0, 3}, {60, 2}, {120, 1}, {180, 0}}));
  EXPECT_EQ(run(90), (std::vector<Tick>{{0, 3}, {60, 2}, {90, 5}, {120, 4}, {180, 3}, {240, 2}, {300, 1}, {360, 0}}));
}

// What one earning step pays while boosts run, as a multiple of the item sums; bonuses are 0 on
// a fresh save.
TEST(Boosts, EachMultipliesItsOwnRateAndDifferentBoostsMultiplyTogether) {
  struct Case {
    const char* name;
    std::vector<void (IncomeManager::*)()> uses;
    bool tapping;
    float times;
  };
  const Case cases[] = {
      {"pizza, passive", {&IncomeManager::ActivatePizza}, false, 3},
      {"pizza, tapping", {&IncomeManager::ActivatePizza}, true, 1},
      {"two pizzas, passive", {&IncomeManager::ActivatePizza, &IncomeManager::ActivatePizza}, false, 3},
      {"coffee, tapping", {&IncomeManager::ActivateCoffee}, true, 3},
      {"coffee, passive", {&IncomeManager::ActivateCoffee}, false, 1},
      {"fire, passive", {&IncomeManager::ActivateFireBooster}, false, 30},
      {"fire, tapping", {&IncomeManager::ActivateFireBooster}, true, 30},
      {"pizza and fire, passive", {&IncomeManager::ActivatePizza, &IncomeManager::ActivateFireBooster}, false, 90},
      {"coffee and fire, tapping", {&IncomeManager::ActivateCoffee, &IncomeManager::ActivateFireBooster}, true, 90},
      {"all three, tapping",
       {&IncomeManager::ActivatePizza, &IncomeManager::ActivateCoffee, &IncomeManager::ActivateFireBooster},
       true,
       90},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::SceneHarness h;
    LoadMap(h);
    const auto holder = Upgrades().GetIncomeHolder();
    for (auto use : c.uses) (Income().*use)();
    Announcements likes(CurrencyManager::OnLikeTransaction);
    const float before = Likes().amount;
    if (c.tapping) h.press(kRoom);
    h.run_for(2.5f);
    ASSERT_FALSE(likes.values.empty());
    EXPECT_FLOAT_EQ(likes.steps(before).back(), (c.tapping ? holder.tap : holder.normal) * c.times);
    h.release();
    h.step();
  }
}

TEST(Boosts, TheOffersTankKeepsAHeldFingerFreeFor130Seconds) {
  test::SceneHarness h;
  h.set_step(kQuarter);
  LoadMap(h);
  auto& income = Income();
  income.ActivateUnlimitedTank(true, 120);
  h.press(kRoom);
  h.run_for(130 - kQuarter);
  EXPECT_TRUE(income.isTapping);
  EXPECT_FLOAT_EQ(income.tapCurrentTank, income.tapFullTank());
  h.run_for(2);
  EXPECT_FALSE(income.isTankUnlimited);
  EXPECT_LT(income.tapCurrentTank, income.tapFullTank()) << "holding drains again";
  h.release();
  h.step();
}

// Each countdown writes its own time left to the one bar every second; whichever ends first
// hides it, and the other goes on without it.
TEST(Boosts, TankAndAutoTapShareTheTimerBarAndTheFirstToEndHidesIt) {
  test::SceneHarness h;
  h.set_step(kQuarter);
  LoadMap(h);
  auto& income = Income();
  auto& bar = h.component<engine::Slider>("Canvas/Hud/BoostTimer");
  auto& bar_object = h.object("Canvas/Hud/BoostTimer");
  EXPECT_FALSE(bar_object.active_self());

  income.ActivateAutoTapBooster();  // its seconds tick on the whole seconds from here
  EXPECT_TRUE(bar_object.active_self());
  EXPECT_FLOAT_EQ(bar.max_value(), 30);
  EXPECT_FLOAT_EQ(bar.value(), 30);
  h.run_for(5.5f);
  income.ActivateUnlimitedTank(true, 120);  // its seconds tick half a second later
  EXPECT_FLOAT_EQ(bar.max_value(), 130);
  EXPECT_FLOAT_EQ(bar.value(), 130);
  h.run_for(0.75f);  // 6.25: auto tap has just ticked
  EXPECT_FLOAT_EQ(bar.value(), income.autoTapTime);
  EXPECT_FLOAT_EQ(bar.value(), 24);
  h.run_for(0.5f);  // 6.75: the tank has just ticked
  EXPECT_FLOAT_EQ(bar.value(), income.unlimitedTime);
  EXPECT_FLOAT_EQ(bar.value(), 129);

  EXPECT_DOUBLE_EQ(SecondsUntilItEnds(h, TimedBoost::autoTap), 30 - 6.75);
  EXPECT_FALSE(bar_object.active_self()) << "auto tap ended first and hid the bar";
  EXPECT_TRUE(income.isTankUnlimited) << "the tank goes on";
  h.run_for(50);
  EXPECT_FALSE(bar_object.active_self());
  EXPECT_TRUE(income.isTankUnlimitedOn);
  EXPECT_DOUBLE_EQ(SecondsUntilItEnds(h, TimedBoost::unlimitedTank), 135.5 - 80);
  EXPECT_FALSE(income.isTankUnlimited);
  EXPECT_FALSE(bar_object.active_self());
}

// A time leap pays its seconds of passive income at once, at the passive rate in force (a
// running pizza counts); the fire boost is no part of it, nor are subscribers.
TEST(Boosts, ATimeLeapDuringAFireBoostPaysExactlyItsSecondsOfThePassiveRate) {
  struct Case {
    const char* name;
    void (IncomeManager::*leap)();
    bool pizza;
    float seconds;
  };
  const Case cases[] = {
      {"10 minutes", &IncomeManager::ActivateTimeLeap10Min, false, 600},
      {"60 minutes", &IncomeManager::ActivateTimeLeap60Min, false, 3600},
      {"5 hours", &IncomeManager::ActivateTimeLeap5Hours, false, 18000},
      {"10 minutes with pizza", &IncomeManager::ActivateTimeLeap10Min, true, 600},
      {"5 hours with pizza", &IncomeManager::ActivateTimeLeap5Hours, true, 18000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::SceneHarness h;
    LoadMap(h);
    auto& income = Income();
    const float passive = Upgrades().GetIncomeHolder().normal;
    income.ActivateFireBooster();
    if (c.pizza) income.ActivatePizza();
    h.run_for(1.5f);
    const float rate = passive * (c.pizza ? 3.0f : 1.0f);
    ASSERT_FLOAT_EQ(income.currentIncome(), rate * 30) << "the fire boost runs";
    Announcements likes(CurrencyManager::OnLikeTransaction);
    const float before = Likes().amount;
    const float subscribers = Subscribers().amount;
    (income.*c.leap)();
    ASSERT_EQ(likes.values.size(), 1u) << "paid at once";
    EXPECT_FLOAT_EQ(likes.values[0] - before, rate * c.seconds);
    EXPECT_FLOAT_EQ(Subscribers().amount, subscribers);
  }
}

// The auto-tap branch keeps the tank where it is; once auto tap ends the refill starts on the
// next frame, unless a finger is down on the room.
TEST(Boosts, AfterAutoTapTheTankRefillsOnTheNextFrameUnlessAFingerIsDown) {
  for (const bool finger_down : {false, true}) {
    SCOPED_TRACE(finger_down ? "finger down" : "no finger");
    test::SceneHarness h;
    LoadMap(h);
    auto& income = Income();
    h.press(kRoom);
    h.run_for(3);
    if (!finger_down) h.release();
    h.step();
    income.ActivateAutoTapBooster();
    h.step();
    const float held_at = income.tapCurrentTank;
    ASSERT_LT(held_at, income.tapFullTank());
    ASSERT_TRUE(h.run_until([&] { return !income.IsBoostRunning(TimedBoost::autoTap); }, 40));
    EXPECT_FLOAT_EQ(income.tapCurrentTank, held_at) << "auto tap neither drains nor refills";
    EXPECT_FALSE(income.isUsingCharge);
    h.step();
    if (finger_down) {
      EXPECT_LE(income.tapCurrentTank, held_at + 1e-4f);
      h.run_for(1);
      EXPECT_NEAR(income.tapCurrentTank, held_at - 1, 0.05f) << "the finger on the room drains it";
    } else {
      EXPECT_NEAR(income.tapCurrentTank, held_at + 1.0f / 60.0f, 1e-4f) << "one frame of refill";
      h.run_for(1);
      EXPECT_NEAR(income.tapCurrentTank, held_at + 1 + 1.0f / 60.0f, 0.05f);
    }
    h.release();
    h.step();
  }
}

// Leaving a map ends its boosts with it: the next map starts from the authored values with
// nothing running, and no countdown of the old manager survives to write into it (or into
// freed memory, which the sanitizer would catch).
TEST(Boosts, AMapUnlockedDuringBoostsStartsTheNewMapWithoutThemAndLeavesNoCountdown) {
  test::SceneHarness h;
  h.boot();
  h.run_for(2);  // let the start's count-ups finish
  const std::size_t settled = h.world().running_routine_count();
  auto& old = Income();
  old.ActivateUnlimitedTank(true, 120);
  old.ActivateAutoTapBooster();
  old.ActivatePizza();
  old.ActivateCoffee();
  old.ActivateFireBooster();
  EXPECT_EQ(h.world().running_routine_count(), settled + 5);

  game::MapManager::Instance().UnlockMap();
  ASSERT_TRUE(h.run_until([&] { return h.world().active_scene().build_index == 2; }, 10));
  h.step();
  h.run_for(2);
  EXPECT_EQ(h.world().running_routine_count(), settled);
  auto& fresh = Income();
  for (TimedBoost b :
       {TimedBoost::unlimitedTank, TimedBoost::autoTap, TimedBoost::pizza, TimedBoost::coffee, TimedBoost::fire})
    EXPECT_FALSE(fresh.IsBoostRunning(b)) << static_cast<int>(b);
  EXPECT_EQ(fresh.pizzaMultiplier, 1);
  EXPECT_EQ(fresh.coffeeMultiplier, 1);
  EXPECT_EQ(fresh.fireBoosterMultiplier, 1);
  EXPECT_FALSE(fresh.isTankUnlimited);
  EXPECT_FALSE(fresh.isAutoTapOn);
  EXPECT_FLOAT_EQ(fresh.unlimitedTime, 10) << "the next first drink gets the map's 10 seconds again";
  EXPECT_FALSE(h.object("Canvas/Hud/BoostTimer").active_self());

  h.set_step(kQuarter);
  h.run_for(200);  // past the end of every countdown the old map started
  EXPECT_EQ(h.world().running_routine_count(), settled);
  EXPECT_FALSE(h.object("Canvas/Hud/BoostTimer").active_self());
}

}  // namespace
