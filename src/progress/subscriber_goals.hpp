#pragma once
// Subscriber goals. Subscribers grow only up to the current goal's threshold; there they stop
// exactly, the goal button lights up and, with the subscriber icon, celebrates until the goal is
// claimed. The button opens the reward panel; granting pays the goal's dollars (plus the
// gameplay bonus) and moves on to the next goal, whose bar starts where the last one ended.
// Only the goal index is stored.
//
// Once the last goal of the table has been claimed it stays the final goal: subscribers hold at
// its threshold, the bar stays full, and no goal can be claimed again.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/content/asset.hpp"
#include "platform/content/fields.hpp"
#include "platform/engine/animator.hpp"
#include "platform/engine/component.hpp"
#include "platform/engine/signal.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/graphic.hpp"
#include "platform/widgets/slider.hpp"

namespace game {

struct SubscriberGoal {
  float subscribeGoal = 0;  // the absolute subscriber count of the goal
  float goalReward = 0;     // dollars, before the gameplay bonus
  static void reflect(engine::Fields<SubscriberGoal>& f) {
    f.add("subscribeGoal", &SubscriberGoal::subscribeGoal)
        .non_negative()
        .add("goalReward", &SubscriberGoal::goalReward)
        .non_negative();
  }
};

class SubscriberGoals : public engine::Asset {
 public:
  std::vector<SubscriberGoal> subscriberGoals;
  static void reflect(engine::Fields<SubscriberGoals>& f) {
    f.add("subscriberGoals", &SubscriberGoals::subscriberGoals);
  }
};

class SubscriberManager : public engine::Component {
 public:
  std::shared_ptr<const SubscriberGoals> subscriberGoals;
  engine::Ref<engine::Slider> subscribeSlider;
  engine::Ref<engine::Button> openRewardPanelButton;
  engine::Ref<engine::Animator> subscriberIconAnimator;
  // The goal button's own cue: its "ReachedGoal" animation runs while a reached goal waits.
  engine::Ref<engine::Animator> rewardButtonAnimator;
  int currentGoal = 0;
  float min = 0;
  float max = 0;

  // The goal in play: the one at currentGoal, or the last one once every goal is claimed.
  // Null only for an empty table.
  const SubscriberGoal* goal() const;
  int GoalCount() const;
  bool AllGoalsClaimed() const { return currentGoal >= GoalCount(); }
  // True while a reached goal waits to be claimed.
  bool GoalReached() const;

  bool CanEarnSubscriber(float amount) const { return amount < max; }
  float GetMax() const { return max; }
  void SetupGoal();
  void UpdateSlider(float sliderValue);
  void UpgradeGoal();
  void SaveUpgrade();
  void CantGetReward();
  void CanGetReward();
  // Opens the HUD's reward panel with the goal's reward.
  void OpenRewardPanel();

  static void reflect(engine::Fields<SubscriberManager>& f) {
    f.add("subscriberGoals", &SubscriberManager::subscriberGoals)
        .add("subscribeSlider", &SubscriberManager::subscribeSlider)
        .add("openRewardPanelButton", &SubscriberManager::openRewardPanelButton)
        .add("subscriberIconAnimator", &SubscriberManager::subscriberIconAnimator)
        .add("rewardButtonAnimator", &SubscriberManager::rewardButtonAnimator)
        .optional();
  }

 protected:
  void awake() override;
  void late_update() override { ShowGoalCue(); }

 private:
  // The icon and the button celebrate while a reached goal waits to be claimed and its reward
  // panel is not open: also after the panel was put away with the back key.
  void ShowGoalCue();
  // The cue as last given, and to which animators (a scene may hand in others).
  struct CueShown {
    bool waiting = false;
    const engine::Animator* icon = nullptr;
    const engine::Animator* button = nullptr;
    bool operator==(const CueShown&) const = default;
  };
  std::optional<CueShown> cueShown_;
  engine::Connection sliderListener_;
};

class RewardPanel : public engine::Component {
 public:
  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::Text> rewardText;
  engine::Ref<engine::Button> grantButton;
  float rewardAmount = 0;

  void ActivatePanel(float _rewardAmount);
  void GrantReward();
  void DeactivePanel();
  // A reward is shown and not yet paid.
  bool HasPendingReward() const { return pending_; }

  static void reflect(engine::Fields<RewardPanel>& f) {
    f.add("panel", &RewardPanel::panel)
        .add("rewardText", &RewardPanel::rewardText)
        .add("grantButton", &RewardPanel::grantButton);
  }

 protected:
  void start() override;

 private:
  bool pending_ = false;
};

}  // namespace game
