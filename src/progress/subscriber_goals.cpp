#include "progress/subscriber_goals.hpp"

#include <algorithm>
#include <limits>

#include "core/game_checks.hpp"
#include "core/game_manager.hpp"
#include "core/number_format.hpp"
#include "core/number_wrapper.hpp"
#include "gameplay_upgrades/gameplay_upgrades.hpp"
#include "platform/content/assets.hpp"
#include "platform/content/content_check.hpp"
#include "platform/store/save_store.hpp"
#include "progress/save_keys.hpp"
#include "ui/audio_manager.hpp"
#include "core/doors.hpp"

namespace game {

namespace {
Currency* SubscriberCurrency() {
  auto* currencies = GameManager::Instance().currencyManager.get();
  return currencies ? currencies->GetCurrency(CurrencyType::Subscriber) : nullptr;
}
}  // namespace

// --- SubscriberManager ----------------------------------------------------------------------------

int SubscriberManager::GoalCount() const {
  // A missing table counts as an empty one.
  return subscriberGoals ? static_cast<int>(subscriberGoals->subscriberGoals.size()) : 0;
}

const SubscriberGoal* SubscriberManager::goal() const {
  const int count = GoalCount();
  if (count == 0) return nullptr;
  // After the last claim currentGoal equals the count, so it is clamped: with 3 goals, index 3
  // still gives the goal at index 2.
  return &subscriberGoals->subscriberGoals[static_cast<std::size_t>(std::clamp(currentGoal, 0, count - 1))];
}

// The button's own interactable flag is the state: CanGetReward sets it and CantGetReward clears
// it. Without a button no goal counts as reached.
bool SubscriberManager::GoalReached() const {
  auto* button = openRewardPanelButton.get();
  return button && button->interactable;
}

void SubscriberManager::awake() {
  // A stored index past the table (a save from a longer table) means every goal is claimed.
  currentGoal = std::clamp(save_keys::SubscriberProgress.get(world().save_store()), 0, GoalCount());
  // The index must be restored first, since the goal and the bar's range are derived from it.
  SetupGoal();
  sliderListener_ = CurrencyManager::OnSubscriberTransaction.subscribe([this](float amount) { UpdateSlider(amount); });
  if (auto* button = openRewardPanelButton.get()) button->onClick.add([this] { OpenRewardPanel(); });
}

void SubscriberManager::SetupGoal() {
  min = 0;
  const SubscriberGoal* current = goal();
  // Without a goal table nothing caps the subscribers.
  max = current ? current->subscribeGoal : std::numeric_limits<float>::infinity();
  // The bar starts at the previous goal's threshold. With goals of 100, 500 and 2000, index 1
  // gives 100 to 500; once all three are claimed, shown stays at 2 and the range at 500 to 2000.
  // An empty table gives -1 and leaves min at 0.
  const int shown = std::min(currentGoal, GoalCount() - 1);
  if (shown >= 1) min = subscriberGoals->subscriberGoals[static_cast<std::size_t>(shown - 1)].subscribeGoal;
  if (auto* bar = subscribeSlider.get()) {
    // Without a goal max is infinite, which is no usable end for a bar, so the bar keeps the one
    // it has.
    if (current) bar->set_max_value(max);
    bar->set_min_value(min);
    if (const Currency* subscribers = SubscriberCurrency()) bar->set_value(subscribers->amount);
  }
  CantGetReward();
}

void SubscriberManager::UpdateSlider(float sliderValue) {
  if (auto* bar = subscribeSlider.get()) bar->set_value(sliderValue);
}

// The index may reach GoalCount(), one past the table, which is what AllGoalsClaimed tests for,
// but goes no further.
void SubscriberManager::UpgradeGoal() {
  currentGoal = std::min(currentGoal + 1, GoalCount());
  SaveUpgrade();
  SetupGoal();
}

void SubscriberManager::SaveUpgrade() { save_keys::SubscriberProgress.set(world().save_store(), currentGoal); }

void SubscriberManager::CantGetReward() {
  auto* button = openRewardPanelButton.get();
  if (button && button->interactable) button->interactable = false;
  ShowGoalCue();
}

void SubscriberManager::CanGetReward() {
  // The final goal, once claimed, is never offered again.
  if (AllGoalsClaimed()) return;
  auto* button = openRewardPanelButton.get();
  if (!button || button->interactable) return;
  button->interactable = true;
  ShowGoalCue();
}

void SubscriberManager::ShowGoalCue() {
  auto* hud = GameManager::Instance().hud();
  auto* rewards = hud ? hud->GoalRewardPanel() : nullptr;
  auto* rewardWindow = rewards ? rewards->panel.get() : nullptr;
  const bool waiting = !AllGoalsClaimed() && GoalReached() && !(rewardWindow && rewardWindow->active_in_hierarchy());
  // The animators hear only a change (nothing else sets their cue): most frames change nothing.
  engine::Animator* const animators[] = {subscriberIconAnimator.get(), rewardButtonAnimator.get()};
  const CueShown shown{waiting, animators[0], animators[1]};
  if (cueShown_ && *cueShown_ == shown) return;
  cueShown_ = shown;
  static const std::string kReachedGoal = "ReachedGoal";
  for (engine::Animator* animator : animators)
    if (animator) animator->set_bool(kReachedGoal, waiting);
}

void SubscriberManager::OpenRewardPanel() {
  const SubscriberGoal* current = goal();
  if (!current || AllGoalsClaimed() || !GoalReached()) return;
  if (auto* audio = GameManager::Instance().audioManager.get()) audio->ButtonSoundPlay();
  auto* hud = GameManager::Instance().hud();
  if (auto* panel = hud ? hud->GoalRewardPanel() : nullptr) panel->ActivatePanel(current->goalReward);
  ShowGoalCue();
}

// --- RewardPanel ----------------------------------------------------------------------------------

void RewardPanel::start() {
  if (auto* button = grantButton.get()) button->onClick.add([this] { GrantReward(); });
  if (auto* p = panel.get()) p->set_active(false);
}

void RewardPanel::ActivatePanel(float _rewardAmount) {
  rewardAmount = _rewardAmount + GamepPlayUpgradesManager::Instance().rewardHigherForSubscribers(_rewardAmount);
  if (auto* p = panel.get()) p->set_active(true);
  // Rounded before the text is made, and GrantReward pays this same field, so the sum shown and
  // the sum paid come from one value.
  rewardAmount = round_half_even(rewardAmount);
  if (auto* text = rewardText.get()) text->text = "+" + NumberWrapperExtension::ToHumanFriendly(rewardAmount);
  pending_ = true;
}

void RewardPanel::GrantReward() {
  // One claim pays once, however the grant is reached.
  if (!pending_) return;
  pending_ = false;
  auto& registry = GameManager::Instance();
  if (auto* currencies = registry.currencyManager.get())
    currencies->GetCurrency(CurrencyType::Dollar)->EarnCurrency(rewardAmount);
  // Advancing the goal also turns the goal button off, through SetupGoal, so the same goal cannot
  // be opened again.
  if (auto* goals = registry.subscriberManager.get()) goals->UpgradeGoal();
  DeactivePanel();
}

// Closed before the grant, the panel drops the reward unpaid. The goal has not advanced and its
// button is still enabled, so the reward can be opened again.
void RewardPanel::DeactivePanel() {
  pending_ = false;
  if (auto* p = panel.get()) p->set_active(false);
}

}  // namespace game

// --- content check --------------------------------------------------------------------------------

namespace game {

// Goals must rise: a threshold at or below the previous one would be reached the moment the
// previous goal is claimed, and its bar would run backwards.
void CheckSubscriberGoals(engine::AssetDatabase& assets, engine::SceneFiles&, std::vector<std::string>& errors) {
  for (const auto& goals : assets.all_of_type<SubscriberGoals>()) {
    const std::string file = assets.file_of(goals->asset_path()).string() + ": subscriberGoals";
    if (goals->subscriberGoals.empty()) errors.push_back(file + ": there must be at least one goal");
    // Starting from 0 makes the first threshold positive as well.
    float previous = 0;
    for (std::size_t i = 0; i < goals->subscriberGoals.size(); ++i) {
      const auto& g = goals->subscriberGoals[i];
      const std::string at = file + "[" + std::to_string(i) + "]";
      // The negated test also catches NaN, for which every ordered comparison is false.
      if (!(g.subscribeGoal > previous))
        errors.push_back(at + ".subscribeGoal: " + format_general(g.subscribeGoal) + " does not rise above " +
                         format_general(previous));
      if (!(g.goalReward >= 0)) errors.push_back(at + ".goalReward: must not be negative");
      // Moves on even after a fault, so each goal is measured against its direct predecessor: 100,
      // 50, 70 reports only the second.
      previous = g.subscribeGoal;
    }
  }
}

}  // namespace game
