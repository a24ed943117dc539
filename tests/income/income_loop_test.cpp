// The income loop on the first map: holding a finger on the room pays the tap rate instead of
// the passive rate while the tank lasts, the tank refills only once the finger is lifted, free
// holding never drains, the interface is not the room, and the gameplay upgrades enter the
// rates where they should.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "gameplay_upgrades/gameplay_upgrades.hpp"
#include "platform/store/save_store.hpp"
#include "upgrades/map_fixture.hpp"

namespace {

using namespace maptest;
using game::CurrencyManager;

// Slack for the tank checks, since draining and refilling can overshoot their limit by about one
// frame's worth of charge.
constexpr float kFrame = 1.0f / 60.0f;

// Counts the steps within 0.001 of the value, so float rounding doesn't lose a match. The two
// rates, 5 and 20, are too far apart for one step to count as both.
int Count(const std::vector<float>& steps, float value) {
  return static_cast<int>(
      std::count_if(steps.begin(), steps.end(), [&](float s) { return std::fabs(s - value) < 1e-3f; }));
}

TEST(IncomeLoop, HoldingPaysTheTapRateInsteadOfThePassiveRateForAboutEightSecondsOfCharge) {
  test::SceneHarness h;
  Devices devices(h);
  LoadMap(h);
  auto& income = Income();
  const float passive = income.earningPerSecondNormal();
  const float tap = income.earningPerSecondTap();
  ASSERT_FLOAT_EQ(passive, 5);  // ten items at row 0
  ASSERT_FLOAT_EQ(tap, 20);
  Announcements likes(CurrencyManager::OnLikeTransaction);

  // Payments fall at 2 and 3 seconds, so stopping at 3.5 keeps the count of two well away from the
  // moment of the next one.
  h.run_for(3.5f);
  const std::size_t before_press = likes.values.size();
  EXPECT_EQ(before_press, 2u) << "the first step comes two seconds after start, then one a second";
  h.press(kRoom);
  // The press is acted on during a frame, so one has to pass before its effects can be checked.
  h.step();
  EXPECT_TRUE(income.isTapping);
  EXPECT_EQ(h.object("Canvas/TapMarker").world_position().xy(), kRoom) << "the marker follows the finger";
  EXPECT_TRUE(h.component<engine::ParticleSystem>("Canvas/TapMarker").is_playing());
  EXPECT_TRUE(Audio().likeAudioSource->is_playing());
  EXPECT_EQ(devices.vibrator->pulses_felt(), 1);

  h.run_for(12);  // far longer than the tank lasts
  EXPECT_FALSE(income.isTapping) << "an empty tank pays the passive rate";
  EXPECT_LE(income.tapCurrentTank, 0.1f);
  // The charge drops a frame at a time and can land slightly under 0.1, so about 0.067 to 0.1 is
  // accepted.
  EXPECT_GT(income.tapCurrentTank, 0.1f - 2 * kFrame) << "draining stops at 0.1";
  EXPECT_FALSE(h.component<engine::ParticleSystem>("Canvas/TapMarker").is_playing());
  EXPECT_FALSE(Audio().likeAudioSource->is_playing());
  // The exact stopping point depends on the frames, so the later checks compare with this reading
  // instead of with 0.1.
  const float dry = income.tapCurrentTank;
  h.run_for(2);
  EXPECT_FLOAT_EQ(income.tapCurrentTank, dry) << "no refill while the finger stays down";

  h.release();
  h.run_for(3);
  EXPECT_NEAR(income.tapCurrentTank, dry + 3, 0.05f) << "one unit a second once the finger is up";
  // With the 3 seconds above this makes 11 seconds of refill, more than the 8 units a full tank
  // holds, so the refill has to stop by itself.
  h.run_for(8);
  EXPECT_GE(income.tapCurrentTank, income.tapFullTank());
  EXPECT_LE(income.tapCurrentTank, income.tapFullTank() + kFrame + 1e-4f) << "at most one frame above full";

  const auto steps = likes.steps(0);
  // If both rates were paid together the step would be 25, match neither count, and leave the sum
  // short of the number of steps.
  EXPECT_EQ(Count(steps, passive) + Count(steps, tap), static_cast<int>(steps.size()))
      << "each step pays one rate, never the two added";
  const int tapped = Count(steps, tap);
  // Draining from 8 to 0.1 at one unit a second takes 7.9 seconds. With one payment a second, 7 or
  // 8 fall inside that time, depending on where the press lands between two payments.
  EXPECT_GE(tapped, 7);
  EXPECT_LE(tapped, 8) << "a full tank lasts about 7.9 seconds of holding";
}

// Runs the same 12-second hold for each way of holding free of charge, each in a fresh harness so
// that no state carries over.
TEST(IncomeLoop, FreeHoldingNeverDrainsTheTank) {
  struct Case {
    const char* name;
    bool vip_stored;
    void (*set)(game::IncomeManager&);
  };
  const Case cases[] = {
      {"VIP", true, [](game::IncomeManager&) {}},
      {"unlimited tank", false, [](game::IncomeManager& m) { m.isTankUnlimited = true; }},
      {"auto tap running", false, [](game::IncomeManager& m) { m.autoTapAlreadyOn = true; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::SceneHarness h;
    // VIP has to be in the save before the map loads, because the manager is expected to take it
    // from there. The other two cases set a flag on the manager once it exists.
    if (c.vip_stored) h.save().set_bool("hasVip", true);
    LoadMap(h);
    c.set(Income());
    EXPECT_EQ(Income().hasVip, c.vip_stored);
    Announcements likes(CurrencyManager::OnLikeTransaction);
    h.press(kRoom);
    h.run_for(12);
    EXPECT_FLOAT_EQ(Income().tapCurrentTank, Income().tapFullTank());
    EXPECT_TRUE(Income().isTapping);
    // Stops the test here if nothing was paid, because back() on an empty list is undefined.
    ASSERT_FALSE(likes.values.empty());
    EXPECT_FLOAT_EQ(likes.steps(0).back(), Income().earningPerSecondTap());
  }
}

TEST(IncomeLoop, AFingerOnTheInterfaceIsNotOnTheRoom) {
  test::SceneHarness h;
  Devices devices(h);
  LoadMap(h);
  auto& income = Income();
  h.press(kRoom);
  // Three seconds of holding bring the tank from 8 to about 5, so the 2 seconds of refill checked
  // below end near 7 and are not cut off at full.
  h.run_for(3);
  h.release();
  h.step();
  const float after_tapping = income.tapCurrentTank;
  // Both counters are read after the real tap, so any later rise could only come from the press on
  // the button.
  const int sounds = Audio().likeAudioSource->play_count();
  const int pulses = devices.vibrator->pulses_requested();

  // The goal button is an interface element at the top of the screen.
  const engine::Vec2 button = h.object("Canvas/Hud/SubscriberGoal/GoalButton").world_rect().center();
  h.press(button);
  h.run_for(2);
  // The icons animate for a finger anywhere, even on the interface. Sound, buzz, marker and the
  // tap rate need a finger on the room.
  EXPECT_TRUE(h.component<engine::Animator>("Canvas/Hud/LikeIcon").get_bool("IsTapping"));
  EXPECT_TRUE(h.component<engine::Animator>("Canvas/Hud/TankGauge/Icon").get_bool("IsTapping"));
  EXPECT_EQ(Audio().likeAudioSource->play_count(), sounds) << "no like sound";
  EXPECT_EQ(devices.vibrator->pulses_requested(), pulses) << "no buzz";
  EXPECT_FALSE(h.component<engine::ParticleSystem>("Canvas/TapMarker").is_playing());
  EXPECT_FALSE(income.isTapping);
  EXPECT_NEAR(income.tapCurrentTank, after_tapping + 2, 0.05f) << "the tank goes on refilling";
  h.release();
  h.step();
  EXPECT_FALSE(h.component<engine::Animator>("Canvas/Hud/LikeIcon").get_bool("IsTapping"));
}

TEST(IncomeLoop, WithEarningOffInTheSceneNothingIsEverPaid) {
  test::SceneHarness h;
  h.load_scene(1);  // created, not started
  // The flag is cleared before the first frame, so the manager starts with earning already off.
  h.world().find_first<game::IncomeManager>()->isEarning = false;
  h.step();
  Announcements likes(CurrencyManager::OnLikeTransaction);
  Announcements subscribers(CurrencyManager::OnSubscriberTransaction);
  h.press(kRoom);
  // Six seconds is well past the first payment, normally due after two, so empty lists mean that
  // paying is really off.
  h.run_for(6);
  EXPECT_TRUE(likes.values.empty());
  EXPECT_TRUE(subscribers.values.empty());
}

TEST(IncomeLoop, TheShownIncomeFollowsTheRateAsAWholeNumber) {
  test::SceneHarness h;
  LoadMap(h);
  auto& income = Income();
  for (int i = 0; i < 90; ++i) {
    // Checked on every frame, because a fraction could show briefly while the figure moves towards
    // the rate and be gone by the end.
    h.step();
    ASSERT_EQ(income.visualInCome, std::round(income.visualInCome)) << "frame " << i;
  }
  EXPECT_FLOAT_EQ(income.visualInCome, 5);
  h.press(kRoom);
  h.run_for(1.1f);
  EXPECT_FLOAT_EQ(income.visualInCome, 20) << "within half a second of the change";
}

// Where each gameplay upgrade enters the income, on the real keys and tables.
TEST(IncomeLoop, GameplayUpgradesAddTheirBonusAtTheirOwnPoint) {
  test::SceneHarness h;
  // Each value is the row of that upgrade's table to use, written before the map loads. The keys
  // must match exactly, including odd spellings and the leading space in one of them.
  h.save().set_int("tap Income Multiplier", 2);
  h.save().set_int("tap Income Bigger", 1);
  h.save().set_int("higher Income", 3);
  h.save().set_int("faster SubsGained", 2);
  h.save().set_int("higher Energy Capsule", 1);
  h.save().set_int(" money Earn Speed", 2);
  h.save().set_int("faster Energey Restore", 5);
  h.save().set_int("fire Boost Longer", 1);
  h.save().set_int("higher Earning For FireBoost", 4);
  LoadMap(h);
  auto& data = game::GamepPlayUpgradesManager::Instance().Data();
  // Reads the bonus from the same table the game uses, so the expectations follow changes to the
  // data. A row outside the table throws.
  auto m = [](const game::GamePlayUpgrade& u, int row) {
    return u.upgradeStats.at(static_cast<std::size_t>(row)).multiplier;
  };
  auto& income = Income();
  const auto holder = Upgrades().GetIncomeHolder();

  // The two tap bonuses are added together before multiplying. Bonuses of 0.5 and 0.2, for
  // example, would give 1.7 times the base, not 1.8.
  const float tap = holder.tap * (1 + m(data.tapIncomeMultiplier, 2) + m(data.tapIncomeBigger, 1));
  EXPECT_FLOAT_EQ(income.earningPerSecondTap(), tap);
  EXPECT_FLOAT_EQ(income.earningPerSecondNormal(), holder.normal) << "the passive rate takes no bonus";
  EXPECT_FLOAT_EQ(income.currentIncome(), holder.normal * (1 + m(data.higherIncome, 3)));
  // Subscribers come in at half the passive rate with only their own bonus: a rate of 5 without a
  // bonus gives 2.5 a second.
  EXPECT_FLOAT_EQ(income.subscriberPerSecond(), holder.normal * (1 + m(data.fasterSubsGained, 2)) * 0.5f);
  EXPECT_FLOAT_EQ(income.tapFullTank(), 8 * (1 + m(data.higherEnergyCapsule, 1)));
  EXPECT_FLOAT_EQ(income.tapCurrentTank, income.tapFullTank()) << "the bigger tank starts full";
  EXPECT_FLOAT_EQ(income.EarningInterval(), 1 - m(data.moneyEarnSpeed, 2));
  EXPECT_FLOAT_EQ(income.FireBoostWait(), 30 * (1 + m(data.fireBoostLonger, 1)));

  income.fireBoosterMultiplier = 30;
  income.isFireBoosterMultiplierOn = true;
  const float r = holder.normal;
  // The income bonus applies to the plain rate, while the fire boost bonus applies to the boosted
  // one. With a rate of 5 that is 150, plus 5 times the first bonus, plus 150 times the second.
  EXPECT_FLOAT_EQ(income.currentIncome(),
                  r * 30 + r * m(data.higherIncome, 3) + r * 30 * m(data.higherEarningForFireBoost, 4));
  income.fireBoosterMultiplier = 1;
  income.isFireBoosterMultiplierOn = false;

  // The refill and the earning interval, as the player meets them.
  h.press(kRoom);
  h.run_for(4);
  h.release();
  h.step();
  const float drained = income.tapCurrentTank;
  h.run_for(2);
  EXPECT_NEAR(income.tapCurrentTank, drained + 2 * (1 + m(data.fasterEnergeyRestore, 5)), 0.05f);
  Announcements likes(CurrencyManager::OnLikeTransaction);
  h.run_for(9);
  const float interval = 1 - m(data.moneyEarnSpeed, 2);
  // The small addition keeps a quotient that rounds to just under a whole number from losing a
  // payment: an interval of 0.9 should count 10, even if the division gives 9.9999.
  EXPECT_EQ(static_cast<int>(likes.values.size()), static_cast<int>(std::floor(9 / interval + 1e-3f)));
}

// A level bought in play shortens the interval from the next wait on, not from the next start.
TEST(IncomeLoop, ABoughtEarningSpeedLevelShortensTheNextWait) {
  test::SceneHarness h;
  LoadMap(h);
  h.run_for(3);
  ASSERT_FLOAT_EQ(Income().EarningInterval(), 1);
  const auto& speed = game::GamepPlayUpgradesManager::Instance().Data().moneyEarnSpeed;
  speed.UpgradeDone();
  speed.UpgradeDone();
  const float interval = Income().EarningInterval();
  ASSERT_LT(interval, 0.9f);
  Announcements likes(CurrencyManager::OnLikeTransaction);
  ASSERT_TRUE(h.run_until([&] { return !likes.values.empty(); }, 1.1f)) << "the wait under way ends as it began";
  likes.values.clear();
  h.run_for(9);
  EXPECT_EQ(static_cast<int>(likes.values.size()), static_cast<int>(std::floor(9 / interval + 1e-3f)));
}

TEST(IncomeLoop, TheEarningIntervalNeverFallsBelowATenthOfASecond) {
  test::SceneHarness h;
  h.load_scene(1);
  // Set before the first frame and below the limit, so the interval has to be raised from 0.05 to
  // 0.1.
  h.world().find_first<game::IncomeManager>()->earningTimer = 0.05f;
  h.step();
  EXPECT_FLOAT_EQ(Income().EarningInterval(), 0.1f);
}

// The gauge shows green above max / 1.2, yellow down to half, red below; its thresholds are
// computed only when its maximum changes.
TEST(TankGauge, FillSpriteFollowsTheChargeAgainstThresholdsSetWhenTheMaximumChanges) {
  test::SceneHarness h;
  auto& world = h.world();
  // Builds a gauge by hand, without the map. The authored maximum decides whether a later call
  // with 8 counts as a change and so computes the thresholds.
  auto make = [&](float authored_max) {
    auto& gauge = world.create_object("Gauge");
    auto& slider = gauge.add_component<engine::Slider>();
    slider.set_max_value(authored_max);
    slider.set_value(authored_max);
    auto& fill = world.create_object("Fill", &gauge).add_component<engine::Image>();
    auto& battery = gauge.add_component<game::Battery>();
    battery.batterySlider = &slider;
    battery.sliderImage = &fill;
    battery.green = "green";
    battery.yellow = "yellow";
    battery.red = "red";
    return &battery;
  };
  game::Battery* fresh = make(1);
  game::Battery* preset = make(8);
  world.step(0.01f);
  EXPECT_EQ(fresh->sliderImage->sprite, "green");

  struct Step {
    float charge;
    const char* fresh_sprite;
    const char* preset_sprite;
  };
  // For the fresh gauge 8 / 1.2 is about 6.67, so 6.7 is green and 6.6 yellow; half is 4, so 4.01
  // is yellow and exactly 4 is red. With thresholds at 0 the preset gauge stays green until the
  // charge is 0. A charge above the maximum, 8.01, shows red on both.
  const Step steps[] = {
      {7.9f, "green", "green"}, {6.7f, "green", "green"}, {6.6f, "yellow", "green"}, {4.01f, "yellow", "green"},
      {4.0f, "red", "green"},   {0.5f, "red", "green"},   {0.0f, "red", "red"},      {8.01f, "red", "red"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.charge);
    fresh->SetUpBatteryValue(8, s.charge);
    preset->SetUpBatteryValue(8, s.charge);
    EXPECT_EQ(fresh->sliderImage->sprite, s.fresh_sprite);
    EXPECT_EQ(preset->sliderImage->sprite, s.preset_sprite) << "an authored maximum of 8 keeps the thresholds at 0";
  }
  EXPECT_NEAR(fresh->yellowValue, 6.6667f, 1e-3f);
  EXPECT_FLOAT_EQ(fresh->redValue, 4);
  EXPECT_FLOAT_EQ(preset->yellowValue, 0);
  // The last charge given was 8.01, which the slider limits to its maximum of 8.
  EXPECT_FLOAT_EQ(fresh->batterySlider->value(), 8) << "the slider keeps the value in range";
}

}  // namespace
