#include "side_income/patrons.hpp"

#include <algorithm>
#include <cmath>

#include "core/game_manager.hpp"
#include "income/income_manager.hpp"
#include "core/number_format.hpp"
#include "core/number_wrapper.hpp"
#include "gameplay_upgrades/gameplay_upgrades.hpp"
#include "platform/engine/routine.hpp"
#include "ui/audio_manager.hpp"

namespace game {

namespace {

constexpr float kGiftSecondsOfIncome = 3;
// The bar counts down to this and the bubble leaves there, a moment before the cycle ends.
constexpr float kBarRunsOutAt = 0.1f;
// The figure rises this far while it shows, then fades.
constexpr float kFigureRise = 110;
constexpr float kFigureRiseSeconds = 0.9f;
// The fade starts 0.1 seconds before the rise ends at 0.9, and the text is fully transparent at
// 0.8 + 0.6 = 1.4 seconds.
constexpr float kFigureFadeFrom = 0.8f;
constexpr float kFigureFadeSeconds = 0.6f;

Currency* Dollars() {
  auto* currencies = GameManager::Instance().currencyManager.get();
  return currencies ? currencies->GetCurrency(CurrencyType::Dollar) : nullptr;
}

// A cycle: the bubble is away for timeToSpawn, then live for timeToCollect, tapped or not.
engine::Routine SpawnCycles(PatronManager* manager) {
  while (true) {
    auto* bubble = manager->patronUIItem.get();
    // On the first pass this hides a bubble the scene left visible; on later passes it ends the
    // previous cycle, and does no harm if the bubble has already left.
    if (bubble) bubble->Leave();
    co_await engine::wait_seconds(manager->patronData.timeToSpawn);
    // Looked up again because the bubble may have gone during the wait, which would leave the
    // earlier pointer dangling.
    bubble = manager->patronUIItem.get();
    if (bubble) {
      bubble->game_object().set_active(true);
      // The gift is fixed as the bubble shows up.
      bubble->SetUp(manager->patronData.timeToCollect, manager->rewardAmount(), manager);
    }
    co_await engine::wait_seconds(manager->patronData.timeToCollect);
  }
}

}  // namespace

// --- PatronManager --------------------------------------------------------------------------------

void PatronManager::start() {
  GameManager::Instance().patronManager = this;
  start_routine(SpawnCycles(this));
}

float PatronManager::rewardAmount() const {
  auto* income = GameManager::Instance().incomeManager.get();
  // At 50 dollars a second the base is 150, and the upgrade's share is worked out from that 150.
  // Without an income manager the base is 0.
  const float base = income ? income->earningPerSecondNormal() * kGiftSecondsOfIncome : 0;
  return base + GamepPlayUpgradesManager::Instance().biggerGifts(base);
}

engine::Vec2 PatronManager::GetRandomPos() {
  const engine::Vec3 a = bound1 ? bound1->world_position() : engine::Vec3{};
  const engine::Vec3 b = bound2 ? bound2->world_position() : a;
  auto between = [this](float one, float other) {
    // The far edge is a possible point too.
    return world().random().between(std::min(one, other), std::max(one, other));
  };
  const float x = between(a.x, b.x);
  const float y = between(a.y, b.y);
  return {x, y};
}

void PatronManager::OnClaim() {
  auto* bubble = patronUIItem.get();
  ShowFigureAt(bubble ? bubble->game_object().world_position() : engine::Vec3{}, rewardAmount());
}

void PatronManager::OnRewardedDone(float income) {
  ShowFigureAt(startingPos ? startingPos->world_position() : engine::Vec3{}, income);
}

void PatronManager::ShowFigureAt(engine::Vec3 where, float amount) {
  auto* figure = patronIncomeDisplayer.get();
  if (!figure) return;
  // Hidden and shown again, so that its rise starts over from the new place.
  figure->game_object().set_active(false);
  // The move has to come before the activation, because on_enable records the current position as
  // the start of the rise.
  figure->game_object().set_world_position(where);
  figure->game_object().set_active(true);
  figure->Setup(amount);
}

// --- PatronUIItem ---------------------------------------------------------------------------------

void PatronUIItem::start() {
  if (auto* tap = button.get()) tap->onClick.add([this] { OnButtonClick(); });
}

void PatronUIItem::SetUp(float _timer, float _amount, PatronManager* _patronManager) {
  timer = _timer;
  amount = _amount;
  patronManager = _patronManager;
  if (auto* bar = slider.get()) {
    // The maximum is set first, so that the full countdown fits the bar even when it is longer
    // than the last one.
    bar->set_max_value(_timer);
    bar->set_value(_timer);
  }
  counting = true;
  DoMovement();
}

void PatronUIItem::DoMovement() {
  auto* manager = patronManager.get();
  // A leg time of 0 means no drift: the bubble stays where it is, and no chain of instant legs is
  // started.
  if (!manager || !(manager->patronData.movementSpeed > 0)) return;
  const engine::Vec2 to = manager->GetRandomPos();
  tween = engine::tween_move(game_object(), {to.x, to.y, 0}, manager->patronData.movementSpeed);
  // Each finished leg starts the next one. The token lets the callback notice that the bubble has
  // been destroyed before it touches any member.
  auto alive = life_token();
  tween->on_complete([this, alive] {
    if (!alive.expired()) DoMovement();
  });
}

void PatronUIItem::update() {
  if (!counting) return;
  auto* bar = slider.get();
  // The bar's value is the countdown itself; the timer field is not consulted. With 10 seconds to
  // collect, the bubble leaves after about 9.9. Without a slider the time left reads as 0, so it
  // leaves on its first update.
  const float left = bar ? bar->value() : 0;
  if (left <= kBarRunsOutAt) {
    Leave();  // too late: the patron leaves unpaid
    return;
  }
  bar->set_value(left - world().time().delta_time);
}

void PatronUIItem::OnButtonClick() {
  if (auto* fx = GameManager::Instance().fXManager.get()) fx->Vibrate();
  // Pays the amount stored by SetUp, so income gained while the bubble was out does not change the
  // gift.
  if (auto* dollars = Dollars()) dollars->EarnCurrency(amount);
  Leave();
  if (auto* manager = patronManager.get()) manager->OnClaim();
  if (auto* audio = GameManager::Instance().audioManager.get()) audio->EarnSoundPlay();
}

void PatronUIItem::Leave() {
  counting = false;
  game_object().set_active(false);
  // A leg left running would go on moving the hidden bubble, and its completion would start
  // another.
  if (tween) tween->kill();
  tween.reset();
}

// --- PatronIncomeDisplayer ------------------------------------------------------------------------

void PatronIncomeDisplayer::Setup(float amount) {
  auto* shown = text.get();
  if (!shown) return;
  // Halves go to the even dollar: 2.5 shows as 2 and 3.5 as 4.
  shown->text = "$" + NumberWrapperExtension::ToHumanFriendly(round_half_even(amount));
  shown->set_enabled(true);
}

void PatronIncomeDisplayer::on_enable() {
  shownAt_ = game_object().transform().position;
  shownFor_ = 0;
  if (auto* shown = text.get()) shown->color.a = 1;
  if (auto* plate = game_object().get_component<engine::Image>()) {
    if (plateAlpha_ < 0) plateAlpha_ = plate->color.a;
    plate->color.a = plateAlpha_;
  }
}

void PatronIncomeDisplayer::update() {
  shownFor_ += world().time().delta_time;
  const float rise = engine::evaluate_ease(engine::Ease::out_quad, std::min(1.0f, shownFor_ / kFigureRiseSeconds));
  game_object().set_position({shownAt_.x, shownAt_.y - kFigureRise * rise, shownAt_.z});
  const float shownAlpha = 1 - std::clamp((shownFor_ - kFigureFadeFrom) / kFigureFadeSeconds, 0.0f, 1.0f);
  if (auto* shown = text.get()) shown->color.a = shownAlpha;
  // The plate behind the figure (it keeps the figure readable on any room) fades with it.
  if (auto* plate = game_object().get_component<engine::Image>()) plate->color.a = plateAlpha_ * shownAlpha;
}

}  // namespace game
