#pragma once
// Offline earnings. While the game runs, IdleIncome writes the device clock to the settings
// every 15 seconds. When a map starts again it asks the web clock (or, with the web clock off,
// the device) what time it is now, and after at least an hour away the offline panel offers
// the likes of the passive rate for a fiftieth of the seconds away: claimed as they are, or
// twice over for watching a rewarded advertisement. The panel has no close: the back key claims
// the single amount.
//
// Times are compared as instants, zones converted. An absence that comes out negative (the
// clock was set back) pays nothing. A failed fetch pays nothing either, and the next periodic
// save forfeits that absence: an unreachable clock must not be a way to claim it twice.

#include <functional>
#include <string>
#include <vector>

#include "offline/cloud_clock.hpp"
#include "offline/date_time.hpp"
#include "platform/content/fields.hpp"
#include "platform/engine/component.hpp"
#include "platform/engine/routine.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/graphic.hpp"

namespace game {

class IdleIncomePanel : public engine::Component {
 public:
  float timePassedInSecond = 0;
  float amountEarned = 0;
  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::Text> incomeAmount;
  engine::Ref<engine::Text> timePassed;
  engine::Ref<engine::Button> claim;
  engine::Ref<engine::Button> claim2X;

  void OpenPanel(float timePassedInSecond, const std::string& timeSpan);
  void OnGetIncome();
  void OnGetIncome2X();
  // The advertisement's answer to the ×2 claim.
  void OnDone(bool success, const std::string& desc);
  // Likes shown and not yet paid.
  bool HasPendingIncome() const { return pending_; }

  static void reflect(engine::Fields<IdleIncomePanel>& f) {
    f.add("panel", &IdleIncomePanel::panel)
        .add("incomeAmount", &IdleIncomePanel::incomeAmount)
        .add("timePassed", &IdleIncomePanel::timePassed)
        .add("claim", &IdleIncomePanel::claim)
        .add("claim2X", &IdleIncomePanel::claim2X);
  }

 protected:
  void awake() override;

 private:
  void ShowRewardedAd(std::function<void(bool, const std::string&)> callback);
  void Close();
  // One opening pays once: a second press, both buttons in one frame, or an advertisement's
  // reward that arrives after a plain claim find nothing left to pay.
  bool pending_ = false;
};

class IdleIncome : public engine::Component {
 public:
  engine::Ref<IdleIncomePanel> idleIncomePanel;
  std::vector<CloudClock> cloudClockList;
  bool useCloudClock = true;
  int maxRetries = 3;
  float savingTimer = 15;

  std::string errorMessage;
  bool isErrorConnect = false;
  Instant now{};
  Instant lastRewardTime{};
  float timer = 0;

  // The device's clock; tests set their own.
  std::function<Instant()> deviceClock = DeviceNow;
  // The device's zone offset in minutes at an instant, used for the stored text; tests set their own.
  std::function<int(Instant)> deviceZone = LocalOffsetMinutes;

  bool IsInitialized() const { return isInitialized; }
  std::chrono::seconds GetTimeDifference() const;
  static std::string GetFormattedTime(std::chrono::seconds span);
  void RefreshTime() { now = deviceClock(); }

  static void reflect(engine::Fields<IdleIncome>& f) {
    f.add("idleIncomePanel", &IdleIncome::idleIncomePanel)
        .add("cloudClockList", &IdleIncome::cloudClockList)
        .add("useCloudClock", &IdleIncome::useCloudClock)
        .optional()
        .add("maxRetries", &IdleIncome::maxRetries)
        .range(1, 20)
        .optional()
        .add("savingTimer", &IdleIncome::savingTimer)
        .non_negative()
        .optional();
  }

 protected:
  void start() override;
  void update() override;

 private:
  engine::Routine InitializeDate();
  void CheckTimeDifference();
  void SaveDate();
  // The offline panel waits until the tutorial's overlay phase is over, so that a new player's
  // first minutes are not interrupted. A scene without a tutorial has nothing to wait for.
  static bool TutorialOverlayCompleted();

  bool isInitialized = false;
};

}  // namespace game
