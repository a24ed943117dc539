#include "income/income_manager.hpp"

#include <algorithm>
#include <cmath>

#include "core/game_manager.hpp"
#include "core/number_format.hpp"
#include "gameplay_upgrades/gameplay_upgrades.hpp"
#include "income/save_keys.hpp"
#include "platform/engine/key_focus.hpp"
#include "platform/engine/pointer_events.hpp"
#include "platform/engine/world.hpp"
#include "progress/subscriber_goals.hpp"
#include "ui/audio_manager.hpp"
#include "upgrades/upgrade_manager.hpp"

namespace game {

namespace {

// Asked afresh for each rate, so a change in the items' income counts from the next reading.
// Without an upgrade manager a default-constructed holder takes its place.
CurrentIncomeHolder Holder() {
  auto* manager = GameManager::Instance().upgradeManager.get();
  return manager ? manager->GetIncomeHolder() : CurrentIncomeHolder{};
}

// Each bonus method takes a base value and gives the amount to add to it or, for the earning
// interval, to take off it; it isn't a factor.
GamepPlayUpgradesManager& Bonuses() { return GamepPlayUpgradesManager::Instance(); }

// The currency's earned total and balance grow together, and the new balance is announced.
void Earn(Currency& currency, float amount) {
  // The total is raised before the balance is set, so whoever hears of the new balance finds the
  // total already up to date.
  currency.allEarnedAmount += amount;
  currency.SetCurrencyAmount(currency.amount + amount);
}

}  // namespace

// --- Battery --------------------------------------------------------------------------------------

void Battery::start() { ShowSprite(green); }

void Battery::ShowSprite(const std::string& sprite) {
  // EarningLoop can come here every frame, so the sprite is assigned only when it differs.
  if (auto* fill = sliderImage.get(); fill && fill->sprite != sprite) fill->sprite = sprite;
}

void Battery::SetUpBatteryValue(float maxValue, float currentValue) {
  auto* slider = batterySlider.get();
  // An unchanged charge ends the call here, before the limits and the sprite are looked at.
  if (!slider || slider->value() == currentValue) return;
  if (slider->max_value() != maxValue) {
    slider->set_max_value(maxValue);
    // The colour limits follow the tank's size: for a maximum of 8, yellow starts at about 6.67
    // and red at 4, so 7 shows green, 5 yellow and 3 red.
    yellowValue = maxValue / 1.2f;
    redValue = maxValue * 0.5f;
  }
  if (slider->value() != currentValue) slider->set_value(currentValue);
  // A charge slightly above the maximum, which a refill can leave, fits none of the three ranges
  // and keeps the present sprite.
  if (currentValue > yellowValue && currentValue <= maxValue)
    ShowSprite(green);
  else if (currentValue > redValue && currentValue <= yellowValue)
    ShowSprite(yellow);
  else if (currentValue <= redValue)
    ShowSprite(red);
}

// --- TouchUtility ---------------------------------------------------------------------------------

bool TouchUtility::IsPointerOverUIObject() {
  return engine::World::current().pointer_events().pointer_over_interface();
}

// --- IncomeManager: rates -------------------------------------------------------------------------

float IncomeManager::earningPerSecondNormal() const { return Holder().normal * static_cast<float>(pizzaMultiplier); }

// Both bonuses are taken on the bare tap income, so coffee doesn't multiply them: with a tap
// income of 10, coffee at 3 and bonuses of 2 and 1, the rate is 33, not 39.
float IncomeManager::earningPerSecondTap() const {
  const float tap = Holder().tap;
  auto& bonus = Bonuses();
  return tap * static_cast<float>(coffeeMultiplier) + bonus.tapIncomeMultiplier(tap) + bonus.tapIncomeBigger(tap);
}

// The general bonus is based on the rate before fire, the fire bonus on the rate after it. With a
// rate of 10, fire at 30 and bonuses of 1 and 15, the income is 300 + 1 + 15 = 316.
float IncomeManager::currentIncome() const {
  const float rate = isTapping ? earningPerSecondTap() : earningPerSecondNormal();
  const float boosted = rate * static_cast<float>(fireBoosterMultiplier);
  auto& bonus = Bonuses();
  float income = boosted + bonus.higherIncome(rate);
  if (isFireBoosterMultiplierOn) income += bonus.higherEarningForFireBoost(boosted);
  return income;
}

// Built on the items' passive sum without the pizza multiplier. A sum of 10 with a bonus of 2
// gives 6.
float IncomeManager::subscriberPerSecond() const {
  const float normal = Holder().normal;
  return (normal + Bonuses().fasterSubsGained(normal)) * 0.5f;
}

float IncomeManager::tapFullTank() const { return kBaseTank + Bonuses().higherEnergyCapsule(kBaseTank); }

// EarnStep pays a full rate per step whatever the interval, so a shorter interval means more
// income. The lower bound keeps the wait above zero: a timer of 1 with a bonus of 0.95 gives 0.1,
// not 0.05.
float IncomeManager::EarningInterval() const {
  return std::max(kShortestEarningInterval, earningTimer - Bonuses().moneyEarnSpeed(earningTimer));
}

float IncomeManager::FireBoostWait() const {
  return kFireBoostStepSeconds + Bonuses().fireBoostLonger(kFireBoostStepSeconds);
}

// Reads the store and refreshes the field, which EarningLoop then checks each frame without a
// store lookup.
bool IncomeManager::HasVip() {
  hasVip = save_keys::HasVip.get(world().save_store());
  return hasVip;
}

void IncomeManager::SetHasVip(bool value) {
  // Field and store change together, so holding becomes free from the next frame.
  hasVip = value;
  save_keys::HasVip.set(world().save_store(), value);
}

void IncomeManager::EarnInSecond(float amount) {
  if (auto* currencies = GameManager::Instance().currencyManager.get())
    Earn(*currencies->GetCurrency(CurrencyType::Like), amount);
}

// --- IncomeManager: start and routines ------------------------------------------------------------

void IncomeManager::start() {
  if (auto* bar = timerSlider.get()) bar->game_object().set_active(false);
  // Space held is a finger on the room, in the middle of the screen, where no button of the HUD
  // sits (and where a panel's backdrop covers it, as it would a finger).
  if (auto* canvas = parentCanvas.get())
    world().key_focus().set_hold_point(canvas->game_object().world_rect().center());
  start_routine(IncomeDisplayRoutine());
  tapCurrentTank = tapFullTank();
  hasVip = HasVip();
  start_routine(EarningRoutine());
  if (auto* effect = particleSystem.get()) {
    effect->playOnAwake = false;
    effect->stop(true);
  }
}

engine::Routine IncomeManager::EarningRoutine() {
  co_await engine::wait_seconds(1);
  while (isEarning) {
    // Read at every wait: a level of the earning-speed upgrade bought now shortens the next one.
    co_await engine::wait_real_seconds(EarningInterval());
    EarnStep();
  }
}

void IncomeManager::EarnStep() {
  auto& registry = GameManager::Instance();
  auto* currencies = registry.currencyManager.get();
  if (!currencies) return;
  // The rate in force at this instant pays for the whole interval.
  Earn(*currencies->GetCurrency(CurrencyType::Like), currentIncome());

  Currency& subscribers = *currencies->GetCurrency(CurrencyType::Subscriber);
  const float step = subscriberPerSecond();
  auto* goals = registry.subscriberManager.get();
  if (!goals) {
    // Without a goal manager there is no upper limit on subscribers.
    Earn(subscribers, step);
    return;
  }
  // The goal is asked about the count as it would be after the step, before anything is paid.
  if (goals->CanEarnSubscriber(subscribers.amount + step)) {
    Earn(subscribers, step);
    goals->CantGetReward();
    // The stored balance is tested once more after the payment, so a goal filled by this very step
    // is announced now and not an interval later.
    if (!goals->CanEarnSubscriber(subscribers.amount)) {
      subscribers.SetCurrencyAmount(goals->GetMax());
      goals->CanGetReward();
    }
  } else {
    // The step reaches the goal: the count lands on it exactly and the rest is lost.
    subscribers.SetCurrencyAmount(goals->GetMax());
    // While the goal stays full, each further step comes through here again, setting the same
    // count and repeating this call.
    goals->CanGetReward();
  }
}

// Eases in passes of `duration` seconds towards the rate read at the start of the pass; a change
// of rate in between shows in the next pass. From 100 to 200 over 0.5 s, the figure is 150 after
// 0.25 s.
engine::Routine IncomeManager::IncomeDisplayRoutine() {
  while (true) {
    float time = 0;
    const float from = visualInCome;
    const float to = currentIncome();
    if (duration <= 0) {
      // Nothing to ease over: show the rate as it is, once a frame.
      visualInCome = to;
      // Without this wait the loop would spin forever inside one frame.
      co_await engine::next_frame();
      continue;
    }
    while (time < duration) {
      visualInCome = from + (to - from) * std::clamp(time / duration, 0.0f, 1.0f);
      time += world().time().delta_time;
      // Each frame is computed from `from` and not from the last rounded figure, so rounding
      // errors don't add up.
      visualInCome = round_half_even(visualInCome);
      co_await engine::next_frame();
    }
    // Ends exactly on the target, so the next pass starts from it and not from the last eased
    // frame.
    visualInCome = to;
  }
}

// --- IncomeManager: timed boosts ------------------------------------------------------------------

void IncomeManager::ShowTimerBar(bool shown) {
  if (auto* bar = timerSlider.get()) bar->game_object().set_active(shown);
}

void IncomeManager::SetTimerBar(float value) {
  if (auto* bar = timerSlider.get()) bar->set_value(value);
}

void IncomeManager::ActivateUnlimitedTank(bool overrideTimer, float overrideTime) {
  // unlimitedTimer is in minutes, unlimitedTime in seconds: with 10 s there and a timer of 2, the
  // run lasts 130 s.
  unlimitedTime += overrideTimer ? overrideTime : unlimitedTimer * 60;
  if (auto* bar = timerSlider.get()) bar->set_max_value(unlimitedTime);
  if (isTankUnlimitedOn) return;  // the running countdown simply lasts longer
  SetTimerBar(unlimitedTime);
  // Set before the countdown starts, so a second use returns above instead of starting another
  // countdown that would eat the same seconds twice as fast.
  isTankUnlimitedOn = isTankUnlimited = true;
  ShowTimerBar(true);
  start_routine(UnlimitedTankCountdown());
}

engine::Routine IncomeManager::UnlimitedTankCountdown() {
  while (unlimitedTime > 0) {
    // Recorded before each wait, so BoostSecondsLeft can tell how much of the current second
    // remains.
    boostStepEnds_[static_cast<int>(TimedBoost::unlimitedTank)] = world().time().time + 1;
    co_await engine::wait_seconds(1);
    unlimitedTime -= 1;
    SetTimerBar(unlimitedTime);
  }
  // The bar is shared with auto tap: whichever ends first hides it.
  ShowTimerBar(false);
  isTankUnlimitedOn = isTankUnlimited = false;
}

void IncomeManager::ActivateAutoTapBooster() {
  autoTapTime += autoTapTimer;
  if (auto* bar = timerSlider.get()) bar->set_max_value(autoTapTime);
  // This flag marks a running countdown. isAutoTapOn, which the scene can also set, is the one
  // that switches EarningLoop to automatic tapping.
  if (autoTapAlreadyOn) return;
  ShowTimerBar(true);
  isAutoTapOn = true;
  SetTimerBar(autoTapTime);
  autoTapAlreadyOn = true;
  start_routine(AutoTapCountdown());
}

engine::Routine IncomeManager::AutoTapCountdown() {
  while (autoTapTime > 0) {
    boostStepEnds_[static_cast<int>(TimedBoost::autoTap)] = world().time().time + 1;
    co_await engine::wait_seconds(1);
    autoTapTime -= 1;
    SetTimerBar(autoTapTime);
  }
  isUsingCharge = false;  // the tank may refill again
  autoTapAlreadyOn = false;
  isAutoTapOn = false;
  ShowTimerBar(false);
}

void IncomeManager::ActivatePizza() { ActivateMultiplierBoost(TimedBoost::pizza); }
void IncomeManager::ActivateCoffee() { ActivateMultiplierBoost(TimedBoost::coffee); }
void IncomeManager::ActivateFireBooster() { ActivateMultiplierBoost(TimedBoost::fire); }

// Hands out references to the manager's own fields, so writing through the result changes the
// boost itself. Only pizza, coffee and fire are passed in; the other two share pizza's return
// merely to complete the switch.
IncomeManager::MultiplierBoost IncomeManager::MultiplierFields(TimedBoost boost) {
  switch (boost) {
    case TimedBoost::coffee:
      return {coffeeTime, coffeeTimer, isCoffeeAlreadyOn, isCoffeeMultiplierOn, coffeeMultiplier, kFoodMultiplier};
    case TimedBoost::fire:
      return {fireBoosterTime,           fireBoosterTimer,      isFireBoosterAlreadyOn,
              isFireBoosterMultiplierOn, fireBoosterMultiplier, kFireMultiplier};
    case TimedBoost::pizza:
    case TimedBoost::unlimitedTank:
    case TimedBoost::autoTap:
      break;
  }
  return {pizzaTime, pizzaTimer, isPizzaAlreadyOn, isPizzaMultiplierOn, pizzaMultiplier, kFoodMultiplier};
}

void IncomeManager::ActivateMultiplierBoost(TimedBoost boost) {
  const MultiplierBoost b = MultiplierFields(boost);
  // Counts steps, not seconds: a second pizza with 2 minutes left makes it 5.
  b.stepsLeft += b.stepsPerUse;
  if (b.alreadyOn) return;  // the running countdown simply lasts longer
  b.alreadyOn = b.multiplierOn = true;
  start_routine(MultiplierCountdown(boost));
}

engine::Routine IncomeManager::MultiplierCountdown(TimedBoost boost) {
  // The fields of this manager, which outlives its routines.
  const MultiplierBoost b = MultiplierFields(boost);
  // Set to a fixed value and not multiplied in, so using a boost twice lengthens it but doesn't
  // strengthen it.
  b.multiplier = b.boosted;
  while (b.stepsLeft > 0) {
    // The step is read afresh each time: a fire upgrade bought during the boost lengthens the
    // steps still to come.
    const float step = BoostStepSeconds(boost);
    boostStepEnds_[static_cast<int>(boost)] = world().time().time + step;
    co_await engine::wait_seconds(step);
    b.stepsLeft -= 1;
  }
  b.alreadyOn = b.multiplierOn = false;
  // The rates multiply by this field, so its resting value is 1, not 0.
  b.multiplier = 1;
}

// Paid as one sum: at a passive rate of 5, the ten minute leap gives 5 * 600 = 3000 likes.
void IncomeManager::TimeLeap(float seconds) {
  // Passive income only, as the rate stands now: a running pizza counts, fire and tapping don't.
  EarnInSecond(earningPerSecondNormal() * seconds);
}

// The length of one unit of BoostStepsLeft: a minute for food, a fire step for fire, a second for
// the two boosts on the timer bar.
float IncomeManager::BoostStepSeconds(TimedBoost boost) const {
  switch (boost) {
    case TimedBoost::pizza:
    case TimedBoost::coffee:
      return 60;
    case TimedBoost::fire:
      return FireBoostWait();
    case TimedBoost::unlimitedTank:
    case TimedBoost::autoTap:
      break;
  }
  return 1;
}

float IncomeManager::BoostStepsLeft(TimedBoost boost) const {
  switch (boost) {
    case TimedBoost::unlimitedTank:
      return unlimitedTime;
    case TimedBoost::autoTap:
      return autoTapTime;
    case TimedBoost::pizza:
      return pizzaTime;
    case TimedBoost::coffee:
      return coffeeTime;
    case TimedBoost::fire:
      return fireBoosterTime;
  }
  return 0;
}

// Goes by the flags and not by the time left, since unlimitedTime can hold seconds from the scene
// before any boost has been used.
bool IncomeManager::IsBoostRunning(TimedBoost boost) const {
  switch (boost) {
    case TimedBoost::unlimitedTank:
      return isTankUnlimitedOn;
    case TimedBoost::autoTap:
      return autoTapAlreadyOn;
    case TimedBoost::pizza:
      return isPizzaAlreadyOn;
    case TimedBoost::coffee:
      return isCoffeeAlreadyOn;
    case TimedBoost::fire:
      return isFireBoosterAlreadyOn;
  }
  return false;
}

// With 3 pizza minutes left and 40 s to go in the current one, the result is 2 * 60 + 40 = 160.
float IncomeManager::BoostSecondsLeft(TimedBoost boost) const {
  if (!IsBoostRunning(boost)) return 0;
  // A countdown takes a unit off after each wait and goes on while any is left, so a fraction
  // costs a whole wait; the unit being waited for now ends at its recorded time.
  const float waitsAfterThis = std::max(0.0f, std::ceil(BoostStepsLeft(boost)) - 1);
  const double thisWait = boostStepEnds_[static_cast<int>(boost)] - world().time().time;
  // The recorded end can already have passed when the countdown hasn't resumed yet; that counts as
  // 0, not as negative time.
  return waitsAfterThis * BoostStepSeconds(boost) + static_cast<float>(std::max(0.0, thisWait));
}

// --- IncomeManager: the frame loop ----------------------------------------------------------------

void IncomeManager::StartEffect() {
  // EarningLoop calls this on every held frame; the flag keeps the effect from being restarted
  // each time.
  if (particleIsOn) return;
  if (auto* effect = particleSystem.get()) effect->play();
  particleIsOn = true;
}

void IncomeManager::StopEffect() {
  if (!particleIsOn) return;
  if (auto* effect = particleSystem.get()) effect->stop(true);
  particleIsOn = false;
}

void IncomeManager::PlaceMarker() {
  auto* canvas = parentCanvas.get();
  auto* marker = image.get();
  if (!canvas || !marker) return;
  const auto& canvasObject = canvas->game_object();
  // The pointer goes from screen to canvas coordinates and then to world ones, with z at 0 to keep
  // the marker in the canvas plane.
  movePos = engine::Canvas::screen_to_local(world().input().pointer_position, canvasObject);
  mousePos = engine::Canvas::local_to_world({movePos.x, movePos.y, 0}, canvasObject);
  marker->game_object().set_world_position(mousePos);
}

void IncomeManager::StopLikeSound() {
  if (auto* audio = GameManager::Instance().audioManager.get()) audio->LikeSoundStop();
}

// Follows the press and release of the finger, not isTapping, so the icons keep moving when the
// tank runs dry under a held finger.
void IncomeManager::SetIconsTapping(bool tapping) {
  if (auto* a = batteryIconAnimator.get()) a->set_bool("IsTapping", tapping);
  if (auto* a = likeIconAnimator.get()) a->set_bool("IsTapping", tapping);
}

void IncomeManager::EarningLoop() {
  const auto& input = world().input();
  const bool down = input.pointer_down;
  const bool up = input.pointer_up;
  const bool held = input.pointer_held;
  // Also on a frame that pressed and released at once: such a press on a button is no tap.
  const bool onInterface = TouchUtility::IsPointerOverUIObject();
  const bool heldOverInterface = held && onInterface;

  if (isAutoTapOn) {
    // The boost pays the tap rate; the tank neither drains nor refills.
    isUsingCharge = true;
    isTapping = true;
    if (held && !heldOverInterface) PlaceMarker();
    if (heldOverInterface) StopEffect();
    if (down) StartEffect();
    if (up) StopEffect();
    if (up) StopLikeSound();
    return;
  }

  const float dt = world().time().delta_time;
  const float fullTank = tapFullTank();

  // 1. Refill while no finger uses the tank; it may end up to one frame above full.
  if (!isUsingCharge && tapCurrentTank < fullTank) {
    if (auto* effect = particleSystem.get()) effect->stop(true);
    tapCurrentTank += dt + Bonuses().fasterEnergeyRestore(dt);
    isTapping = false;
    StopLikeSound();
    StopEffect();
  }
  // 2, 3.
  if (down) {
    isHolding = true;
    SetIconsTapping(true);
  }
  if (up) {
    isHolding = false;
    SetIconsTapping(false);
    isUsingCharge = false;
  }
  // 4. A finger on the interface is not a finger on the room.
  if (onInterface) {
    StopEffect();
    isHolding = false;
    isTapping = false;
    isUsingCharge = false;
    return;
  }
  // 5.
  if (down) {
    if (auto* audio = GameManager::Instance().audioManager.get()) audio->LikeSoundPlay();
    if (auto* fx = GameManager::Instance().fXManager.get()) fx->Vibrate();
  }
  // 6. Drain; VIP, the unlimited tank and auto tap make holding free.
  const float t = tapCurrentTank;
  if (isHolding && t > 0.1f) {
    isUsingCharge = true;
    isTapping = true;
    if (!(isTankUnlimited || autoTapAlreadyOn || hasVip)) tapCurrentTank = t - dt;
    StartEffect();
  } else if (!isHolding && t < 0) {
    isTapping = false;
    isUsingCharge = false;
    StopEffect();
  }
  // 7.
  if (isHolding) {
    isTapping = tapCurrentTank > 0.1f;
    if (isTapping) {
      StartEffect();
      PlaceMarker();
    }
  } else {
    isTapping = false;
  }
  // 8.
  if (!isTapping && particleIsOn) {
    StopEffect();
    StopLikeSound();
  }
  // 9.
  if (fullTank != tapCurrentTank)
    if (auto* gauge = battery.get()) gauge->SetUpBatteryValue(fullTank, tapCurrentTank);
  // 10. Any finger still down keeps the tank from refilling, charge or not.
  isHolding = held;
  isUsingCharge = held;
  // 11.
  if (up) StopLikeSound();
}

}  // namespace game
