#include "offline/idle_income.hpp"

#include <cstdio>

#include "ads/ads_manager.hpp"
#include "core/game_manager.hpp"
#include "core/doors.hpp"
#include "core/number_format.hpp"
#include "core/number_wrapper.hpp"
#include "gameplay_upgrades/gameplay_upgrades.hpp"
#include "income/income_manager.hpp"
#include "offline/save_keys.hpp"
#include "platform/engine/world.hpp"
#include "platform/services/log.hpp"
#include "platform/services/web_requests.hpp"
#include "platform/store/settings_store.hpp"
#include "core/texts.hpp"

namespace game {

// --- IdleIncomePanel ------------------------------------------------------------------------------

void IdleIncomePanel::awake() {
  if (auto* button = claim.get()) button->onClick.add([this] { OnGetIncome(); });
  if (auto* button = claim2X.get()) button->onClick.add([this] { OnGetIncome2X(); });
}

void IdleIncomePanel::OpenPanel(float seconds, const std::string& timeSpan) {
  engine::log::info("offline income: opening the panel for " + timeSpan);
  timePassedInSecond = seconds;
  float passiveRate = 0;
  if (auto* income = GameManager::Instance().incomeManager.get()) passiveRate = income->earningPerSecondNormal();
  // In double: a long absence at a high rate is past the whole numbers a float holds exactly.
  amountEarned = static_cast<float>(round_half_even(double(passiveRate) * double(timePassedInSecond) / 50.0, 0));
  if (auto* text = timePassed.get()) text->text = Tr(world(), "offline.away", {{"time", timeSpan}});
  if (auto* text = incomeAmount.get())
    text->text = Tr(world(), "offline.earned", amountEarned,
                    {{"amount", NumberWrapperExtension::ToHumanFriendly(amountEarned)}});
  pending_ = true;
  if (auto* p = panel.get()) p->set_active(true);
}

void IdleIncomePanel::OnGetIncome() {
  if (!pending_) return;
  pending_ = false;
  Close();
  if (auto* income = GameManager::Instance().incomeManager.get()) income->EarnInSecond(amountEarned);
}

void IdleIncomePanel::OnGetIncome2X() {
  if (!pending_) return;
  // The panel stays open while the advertisement plays; its answer may come much later.
  auto alive = life_token();
  ShowRewardedAd([this, alive](bool success, const std::string& desc) {
    if (!alive.expired()) OnDone(success, desc);
  });
}

void IdleIncomePanel::OnDone(bool success, const std::string&) {
  // A failed advertisement leaves the panel open: the player may claim the single amount or
  // try again.
  if (!success || !pending_) return;
  pending_ = false;
  Close();
  const float doubled = amountEarned * 2;
  const float paid = WithAdRevenueBonus(doubled);
  if (auto* income = GameManager::Instance().incomeManager.get()) income->EarnInSecond(paid);
}

void IdleIncomePanel::ShowRewardedAd(std::function<void(bool, const std::string&)> callback) {
  // The rewarded advertisement of the "IdleIncome" placement. A scene without the ad service
  // (some tests) cannot show one: the player keeps the single claim.
  auto* ads = AdsManager::Existing();
  if (!ads) {
    callback(false, "no advertisement service");
    return;
  }
  ads->ShowRewarded([callback = std::move(callback)](bool success, std::string message) { callback(success, message); },
                    "IdleIncome");
}

void IdleIncomePanel::Close() {
  if (auto* p = panel.get()) p->set_active(false);
}

// --- IdleIncome -----------------------------------------------------------------------------------

void IdleIncome::start() {
  const std::string stored = save_keys::LastRewardTime.get(world().settings_store());
  if (stored.empty()) return;  // the first run: nothing to pay yet
  const auto parsed = ParseRoundTrip(stored);
  if (!parsed) {
    // A damaged or foreign value counts as a first run; the next save writes a good one.
    engine::log::warning("offline income: the stored last-presence time \"" + stored + "\" is not a time");
    return;
  }
  lastRewardTime = *parsed;
  start_routine(InitializeDate());
}

void IdleIncome::update() {
  if (timer < savingTimer) {
    timer += world().time().delta_time;
  } else {
    timer = 0;
    SaveDate();
  }
}

void IdleIncome::SaveDate() {
  RefreshTime();
  save_keys::LastRewardTime.set(world().settings_store(), FormatRoundTrip(now, deviceZone(now)));
}

engine::Routine IdleIncome::InitializeDate() {
  CloudClockBuilder::currentState = CloudClockBuilder::State::NotInitialized;
  // Without a web request service (the headless runner, or the web clock switched off) the
  // device clock is the only clock there is.
  if (useCloudClock && save_keys::InternetTime.get(world().settings_store()) == 0) {
    // The player turned the internet time off: no request leaves the game, and without a time
    // the device cannot be made to lie about, there is no offline income.
    engine::log::info("offline income: the internet time is switched off; no offline income this time");
    isErrorConnect = true;
    isInitialized = false;
  } else if (useCloudClock && world().services().find<engine::WebRequests>()) {
    engine::log::info("offline income: asking the web clock");
    co_await engine::wait_for(
        CloudClockBuilder::InitializeCloudClock(*this, cloudClockList, maxRetries, deviceClock()));
    if (CloudClockBuilder::currentState == CloudClockBuilder::State::Initialized) {
      engine::log::info("offline income: the web clock answered");
      isInitialized = true;
      isErrorConnect = false;
      now = CloudClockBuilder::cloudClockDate;
    } else {
      engine::log::info("offline income: no web clock answered; no offline income this time");
      isErrorConnect = true;
      isInitialized = false;
      errorMessage = CloudClockBuilder::errorMessage;
    }
  } else {
    engine::log::info("offline income: using the device clock");
    RefreshTime();
    isInitialized = true;
  }
  if (isInitialized && !isErrorConnect) CheckTimeDifference();
}

std::chrono::seconds IdleIncome::GetTimeDifference() const {
  return std::chrono::floor<std::chrono::seconds>(now - lastRewardTime);
}

std::string IdleIncome::GetFormattedTime(std::chrono::seconds span) {
  // Hours within the day only: a day and two hours away shows 02:00:00.
  const long long total = span.count() < 0 ? -span.count() : span.count();
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", (total / 3600) % 24, (total / 60) % 60, total % 60);
  return text;
}

void IdleIncome::CheckTimeDifference() {
  const auto span = GetTimeDifference();
  if (span.count() < 0) {
    // The clock was set back: no absence to pay for.
    engine::log::info("offline income: the last presence is in the future; nothing to pay");
  } else if (TutorialOverlayCompleted() && span >= std::chrono::hours(1)) {
    if (auto* panel = idleIncomePanel.get()) panel->OpenPanel(static_cast<float>(span.count()), GetFormattedTime(span));
  }
  SaveDate();
}

bool IdleIncome::TutorialOverlayCompleted() {
  auto* tutorial = GameManager::Instance().guide();
  return !tutorial || tutorial->ShowedTutorialOverlay();
}

}  // namespace game
