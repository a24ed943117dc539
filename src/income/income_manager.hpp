#pragma once
// The heart of the game. Every earning interval the player earns likes at the current rate
// and, until the subscriber goal is full, subscribers at half the items' passive sum. The
// current rate is the passive rate, or the tap rate while a finger is held on the room and the
// energy tank has charge: one or the other, never both. Holding drains the tank one unit a
// second; it refills one unit a second once no finger is down. The frame loop also drives the
// feedback of holding (marker, sparks, like sound, buzz, icon animations, the tank gauge), and
// a second routine eases the income figure the HUD shows.
//
// The timed boosts live here too, each a countdown routine on this manager waiting in game
// time: the unlimited tank and auto tap make holding free (auto tap pays the tap rate without a
// finger) and share the boost timer bar; pizza triples the passive rate, coffee the tap rate,
// fire multiplies whichever rate is paid by 30. Using a boost that runs only adds time. The time
// leaps pay hours of passive income at once. Nothing of the boosts is saved: they end with the
// map, and the next map starts without them.

#include <array>
#include <string>

#include "core/enum_table.hpp"
#include "platform/content/fields.hpp"
#include "platform/engine/animator.hpp"
#include "platform/engine/component.hpp"
#include "platform/engine/models.hpp"
#include "platform/engine/routine.hpp"
#include "platform/widgets/graphic.hpp"
#include "platform/widgets/slider.hpp"

namespace game {

// The boosts that run for a time, in the order the HUD shows them.
enum class TimedBoost { unlimitedTank = 0, autoTap = 1, pizza = 2, coffee = 3, fire = 4 };
struct TimedBoostEntry {
  TimedBoost value;
  const char* name;
};
inline constexpr TimedBoostEntry kTimedBoosts[] = {
    {TimedBoost::unlimitedTank, "unlimitedTank"},
    {TimedBoost::autoTap, "autoTap"},
    {TimedBoost::pizza, "pizza"},
    {TimedBoost::coffee, "coffee"},
    {TimedBoost::fire, "fire"},
};
static_assert(ListsEachValueInOrder(kTimedBoosts));

// The tank gauge: a slider whose fill turns yellow and then red as the charge runs down.
class Battery : public engine::Component {
 public:
  engine::Ref<engine::Slider> batterySlider;
  engine::Ref<engine::Image> sliderImage;
  engine::SpriteRef green;
  engine::SpriteRef yellow;
  engine::SpriteRef red;
  engine::Ref<engine::Animator> batteryIconAnimator;
  float yellowValue = 0;
  float redValue = 0;

  void SetUpBatteryValue(float maxValue, float currentValue);

  static void reflect(engine::Fields<Battery>& f) {
    f.add("batterySlider", &Battery::batterySlider)
        .add("sliderImage", &Battery::sliderImage)
        .add("green", &Battery::green)
        .add("yellow", &Battery::yellow)
        .add("red", &Battery::red)
        .add("batteryIconAnimator", &Battery::batteryIconAnimator);
  }

 protected:
  void start() override;

 private:
  void ShowSprite(const std::string& sprite);
};

struct TouchUtility {
  // The pointer is on an interface element: for a press and its release, where the press began
  // (a button that hid its panel on this very press still counts); for a held finger, where it
  // was as the frame began.
  static bool IsPointerOverUIObject();
};

class IncomeManager : public engine::Component {
 public:
  static constexpr float kBaseTank = 8;  // seconds of holding in a full tank
  static constexpr float kFireBoostStepSeconds = 30;
  static constexpr int kFoodMultiplier = 3;  // pizza on the passive rate, coffee on the tap rate
  static constexpr int kFireMultiplier = 30;
  static constexpr float kShortestEarningInterval = 0.1f;

  engine::Ref<engine::Canvas> parentCanvas;
  engine::Ref<engine::Image> image;
  engine::Ref<engine::ParticleSystem> particleSystem;
  bool isEarning = true;
  float earningTimer = 1;
  engine::Ref<engine::Animator> batteryIconAnimator;
  engine::Ref<engine::Animator> likeIconAnimator;
  float tapCurrentTank = 0;
  bool isHolding = false;
  bool isTapping = false;
  engine::Ref<Battery> battery;
  bool hasVip = false;
  // Unlimited tank: seconds left (the first drink of a run also gets what the scene starts it
  // with), minutes granted per energy drink.
  float unlimitedTime = 10;
  float unlimitedTimer = 0;
  bool isTankUnlimitedOn = false;
  bool isTankUnlimited = false;
  float visualInCome = 0;
  float duration = 0.5f;
  // The bar under the tank that counts down the unlimited tank and auto tap.
  engine::Ref<engine::Slider> timerSlider;
  // Pizza: minutes left, minutes per pizza.
  float pizzaTime = 0;
  float pizzaTimer = 3;
  bool isPizzaAlreadyOn = false;
  bool isPizzaMultiplierOn = false;
  int pizzaMultiplier = 1;
  // Coffee: minutes left, minutes per coffee.
  float coffeeTime = 0;
  float coffeeTimer = 3;
  bool isCoffeeAlreadyOn = false;
  bool isCoffeeMultiplierOn = false;
  int coffeeMultiplier = 1;
  // Fire: steps of FireBoostWait() left, steps per fire booster.
  float fireBoosterTime = 0;
  float fireBoosterTimer = 1;
  bool isFireBoosterAlreadyOn = false;
  bool isFireBoosterMultiplierOn = false;
  int fireBoosterMultiplier = 1;
  bool particleIsOn = false;
  bool isUsingCharge = false;
  // Auto tap: seconds left, seconds per activation.
  float autoTapTime = 0;
  float autoTapTimer = 30;
  bool autoTapAlreadyOn = false;
  bool isAutoTapOn = false;
  engine::Vec2 movePos{};
  engine::Vec3 mousePos{};

  float earningPerSecondNormal() const;
  float earningPerSecondTap() const;
  float currentIncome() const;
  float subscriberPerSecond() const;
  float tapFullTank() const;
  bool HasVip();
  void SetHasVip(bool value);
  // The seconds between two earning steps, with the gameplay bonus; fixed when earning starts.
  float EarningInterval() const;
  // One step of the fire boost's countdown, with the gameplay bonus.
  float FireBoostWait() const;

  // Likes as if `amount` had been earned over time (a time leap's share).
  void EarnInSecond(float amount);
  void EarningLoop();

  // The boosts. overrideTime is in seconds and replaces the energy drink's minutes when
  // overrideTimer is true (an advert's offer).
  void ActivateUnlimitedTank(bool overrideTimer, float overrideTime);
  void ActivateAutoTapBooster();
  void ActivatePizza();
  void ActivateCoffee();
  void ActivateFireBooster();
  void ActivateTimeLeap10Min() { TimeLeap(10 * 60); }
  void ActivateTimeLeap60Min() { TimeLeap(60 * 60); }
  void ActivateTimeLeap5Hours() { TimeLeap(5 * 60 * 60); }

  // Whether a timed boost runs now, and the game seconds until it ends if nothing is added.
  bool IsBoostRunning(TimedBoost boost) const;
  float BoostSecondsLeft(TimedBoost boost) const;

  static void reflect(engine::Fields<IncomeManager>& f) {
    f.add("parentCanvas", &IncomeManager::parentCanvas)
        .add("image", &IncomeManager::image)
        .add("particleSystem", &IncomeManager::particleSystem)
        .add("isEarning", &IncomeManager::isEarning)
        .add("earningTimer", &IncomeManager::earningTimer)
        .non_negative()
        .add("batteryIconAnimator", &IncomeManager::batteryIconAnimator)
        .add("likeIconAnimator", &IncomeManager::likeIconAnimator)
        .add("battery", &IncomeManager::battery)
        .add("duration", &IncomeManager::duration)
        .non_negative()
        .add("timerSlider", &IncomeManager::timerSlider)
        .add("isAutoTapOn", &IncomeManager::isAutoTapOn)
        .add("unlimitedTime", &IncomeManager::unlimitedTime)
        .non_negative()
        .add("unlimitedTimer", &IncomeManager::unlimitedTimer)
        .non_negative()
        .add("pizzaTime", &IncomeManager::pizzaTime)
        .non_negative()
        .optional()
        .add("pizzaTimer", &IncomeManager::pizzaTimer)
        .non_negative()
        .add("coffeeTime", &IncomeManager::coffeeTime)
        .non_negative()
        .optional()
        .add("coffeeTimer", &IncomeManager::coffeeTimer)
        .non_negative()
        .add("fireBoosterTime", &IncomeManager::fireBoosterTime)
        .non_negative()
        .optional()
        .add("fireBoosterTimer", &IncomeManager::fireBoosterTimer)
        .non_negative()
        .add("autoTapTime", &IncomeManager::autoTapTime)
        .non_negative()
        .optional()
        .add("autoTapTimer", &IncomeManager::autoTapTimer)
        .non_negative();
  }

 protected:
  void start() override;
  void update() override { EarningLoop(); }

 private:
  engine::Routine EarningRoutine();
  engine::Routine IncomeDisplayRoutine();
  engine::Routine UnlimitedTankCountdown();
  engine::Routine AutoTapCountdown();
  // Pizza, coffee and fire work alike: while steps are left their multiplier holds its boosted
  // value. These are the fields one of them runs on.
  struct MultiplierBoost {
    float& stepsLeft;
    const float& stepsPerUse;
    bool& alreadyOn;
    bool& multiplierOn;
    int& multiplier;
    int boosted;
  };
  MultiplierBoost MultiplierFields(TimedBoost boost);
  void ActivateMultiplierBoost(TimedBoost boost);
  engine::Routine MultiplierCountdown(TimedBoost boost);
  float BoostStepSeconds(TimedBoost boost) const;
  float BoostStepsLeft(TimedBoost boost) const;
  void ShowTimerBar(bool shown);
  void SetTimerBar(float value);
  void TimeLeap(float seconds);
  void EarnStep();
  void StartEffect();
  void StopEffect();
  void PlaceMarker();
  void StopLikeSound();
  void SetIconsTapping(bool tapping);

  // When the step each countdown waits for now ends, in game time: what the HUD counts down.
  std::array<double, 5> boostStepEnds_{};
};

}  // namespace game

template <>
struct engine::EnumNames<game::TimedBoost> : game::EnumNamesFrom<game::kTimedBoosts> {};
