#pragma once
// The heart of the game. Every earning interval the player earns likes at the current rate
// and, until the subscriber goal is full, subscribers at half the items' passive sum. The
// current rate is the passive rate, or the tap rate while a finger is held on the room and the
// energy tank has charge: one or the other, never both. Holding drains the tank one unit a
// second; it refills one unit a second once no finger is down. The frame loop also drives the
// feedback of holding (marker, sparks, like sound, buzz, icon animations, the tank gauge), and
// a second routine eases the income figure the HUD shows.

#include <string>

#include "platform/content/fields.hpp"
#include "platform/engine/animator.hpp"
#include "platform/engine/component.hpp"
#include "platform/engine/models.hpp"
#include "platform/engine/routine.hpp"
#include "platform/widgets/graphic.hpp"
#include "platform/widgets/slider.hpp"

namespace game {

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
    f.add("batterySlider", &Battery::batterySlider).add("sliderImage", &Battery::sliderImage).add("green", &Battery::green)
        .add("yellow", &Battery::yellow).add("red", &Battery::red).add("batteryIconAnimator", &Battery::batteryIconAnimator);
  }

 protected:
  void start() override;

 private:
  void ShowSprite(const std::string& sprite);
};

struct TouchUtility {
  // A press at the pointer's position would hit an interface element.
  static bool IsPointerOverUIObject();
};

class IncomeManager : public engine::Component {
 public:
  static constexpr float kBaseTank = 8;             // seconds of holding in a full tank
  static constexpr float kFireBoostStepSeconds = 30;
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
  bool isTankUnlimited = false;
  float visualInCome = 0;
  float duration = 0.5f;
  engine::Ref<engine::Slider> timerSlider;
  int pizzaMultiplier = 1;
  int coffeeMultiplier = 1;
  bool isFireBoosterMultiplierOn = false;
  int fireBoosterMultiplier = 1;
  bool particleIsOn = false;
  bool isUsingCharge = false;
  bool autoTapAlreadyOn = false;
  bool isAutoTapOn = false;
  engine::Vec2 movePos{};
  engine::Vec3 mousePos{};

  float earningPerSecondNormal() const;
  float earningPerSecondTap() const;
  float currentIncome() const;
  float subscriberPerSecond() const;
  float tapFullTank() const;
  bool HasEnoughCharge() const { return tapCurrentTank > 0.1f; }
  bool HasVip();
  void SetHasVip(bool value);
  // The seconds between two earning steps, with the gameplay bonus; fixed when earning starts.
  float EarningInterval() const;
  // One step of the fire boost's countdown, with the gameplay bonus.
  float FireBoostWait() const;

  void GiveVip() { SetHasVip(true); }

  // PLACEHOLDER boost operations, so that the boosters build before the timed boosts land:
  // empty until then. Drop this block when merging the real ones.
  void ActivateUnlimitedTank(bool /*isFromAd*/, float /*durationOverride*/) {}
  void ActivateCoffee() {}
  void ActivatePizza() {}
  void ActivateFireBooster() {}
  void ActivateTimeLeap10Min() {}
  void ActivateTimeLeap60Min() {}
  void ActivateTimeLeap5Hours() {}
  void EarnInSecond(float amount);
  void EarningLoop();

  static void reflect(engine::Fields<IncomeManager>& f) {
    f.add("parentCanvas", &IncomeManager::parentCanvas).add("image", &IncomeManager::image)
        .add("particleSystem", &IncomeManager::particleSystem).add("isEarning", &IncomeManager::isEarning)
        .add("earningTimer", &IncomeManager::earningTimer).non_negative()
        .add("batteryIconAnimator", &IncomeManager::batteryIconAnimator)
        .add("likeIconAnimator", &IncomeManager::likeIconAnimator).add("battery", &IncomeManager::battery)
        .add("duration", &IncomeManager::duration).non_negative().add("timerSlider", &IncomeManager::timerSlider)
        .add("isAutoTapOn", &IncomeManager::isAutoTapOn);
  }

 protected:
  void start() override;
  void update() override { EarningLoop(); }

 private:
  engine::Routine EarningRoutine();
  engine::Routine IncomeDisplayRoutine();
  void EarnStep();
  void StartEffect();
  void StopEffect();
  void PlaceMarker();
  void StopLikeSound();
  void SetIconsTapping(bool tapping);
};

}  // namespace game
