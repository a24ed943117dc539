#include "statistics/tasks.hpp"

#include <algorithm>
#include <cmath>

#include "core/game_manager.hpp"
#include "core/number_wrapper.hpp"
#include "gameplay_upgrades/gameplay_upgrades.hpp"
#include "platform/engine/world.hpp"
#include "platform/store/save_store.hpp"
#include "progress/save_keys.hpp"
#include "statistics/stats_holder.hpp"
#include "side_income/piggy_bank.hpp"
#include "ui/button_sound.hpp"
#include "core/texts.hpp"

namespace game {

namespace {

TaskManager* Manager() { return GameManager::Instance().taskManager.get(); }

}  // namespace

float StatisticValue(TaskCondition condition) {
  StatsHolder& stats = StatsHolder::Instance();
  switch (condition) {
    case TaskCondition::AllUpgrades:
      return static_cast<float>(stats.AllUpgrades());
    case TaskCondition::AllGotDonation:
      return static_cast<float>(stats.AllGotDonation());
    case TaskCondition::AllUsedBooster:
      return static_cast<float>(stats.AllUsedBooster());
    case TaskCondition::AllGotBooster:
      return static_cast<float>(stats.AllGotBooster());
    case TaskCondition::AllWatchedAd:
      return static_cast<float>(stats.AllWatchedAd());
    case TaskCondition::AllEarnedDollar:
      return stats.AllEarnedDollar();
    case TaskCondition::AllEarnedSubscriber:
      return stats.AllEarnedSubscriber();
    case TaskCondition::AllEarnedLike:
      return stats.AllEarnedLike();
  }
  return 0;
}

// --- TaskItems ------------------------------------------------------------------------------------

bool TaskItems::Completed() const {
  return save_keys::TaskClaimed(taskName).get(engine::World::current().save_store());
}

void TaskItems::SetCompleted(bool value) const {
  save_keys::TaskClaimed(taskName).set(engine::World::current().save_store(), value);
}

// --- TasksContainer -------------------------------------------------------------------------------

void TasksContainer::SetUpItems() {
  for (std::size_t i = 0; i < taskItems.size(); ++i) taskItems[i].index = static_cast<int>(i);
}

const TaskItems* TasksContainer::GetTaskItemByIndex(int index) const {
  if (index < 0 || index >= static_cast<int>(taskItems.size())) return nullptr;
  return &taskItems[static_cast<std::size_t>(index)];
}

std::vector<const TaskItems*> TasksContainer::GetAvailableTaskItems(int count) const {
  std::vector<const TaskItems*> available;
  if (count <= 0) return available;
  for (const auto& task : taskItems) {
    if (!task.Completed()) available.push_back(&task);
    if (static_cast<int>(available.size()) == count) break;
  }
  return available;
}

// --- TaskUiItem -----------------------------------------------------------------------------------

void TaskUiItem::start() {
  if (collectRewardButton) collectRewardButton->onClick.add([this] { OnClaimReward(); });
}

float TaskUiItem::RewardWithBonus(const TaskItems& task) {
  return task.rewardAmount + GamepPlayUpgradesManager::Instance().higherTaskRewards(task.rewardAmount);
}

void TaskUiItem::SetUp(const TaskItems& _taskItem) {
  taskItems = &_taskItem;
  engine::World& w = world();
  const float target = _taskItem.taskAmount;
  const float progress = _taskItem.CurrentTaskCompletion();
  if (taskImage) taskImage->sprite = _taskItem.taskSprite;
  if (taskNameText) taskNameText->text = Tr(w, TermOf("task", _taskItem.taskName));
  if (discreptionText)
    discreptionText->text =
        Tr(w, _taskItem.taskDescription, target, {{"amount", NumberWrapperExtension::ToHumanFriendly(target)}});
  // A claimed task can be on a row only until the panel lists its tasks again (a twin of the
  // same name was just claimed); it never pays twice.
  if (collectRewardButton) collectRewardButton->interactable = _taskItem.HasCompletedTask() && !_taskItem.Completed();
  if (rewardPriceText) rewardPriceText->text = NumberWrapperExtension::ToHumanFriendly(RewardWithBonus(_taskItem));
  if (auto* icon = rewardImage.get()) {
    auto* manager = Manager();
    auto* panel = manager ? manager->taskPanel.get() : nullptr;
    const auto currency = static_cast<std::size_t>(_taskItem.currencyType);
    if (panel && currency < panel->currencyIcons.size()) icon->sprite = panel->currencyIcons[currency];
  }
  // The bar and the count show how far the statistic is, capped at the target.
  const float shown = std::isfinite(progress) ? std::clamp(progress, 0.0f, std::max(target, 0.0f)) : 0.0f;
  if (auto* bar = taskSlider.get()) {
    bar->set_min_value(0);
    bar->set_max_value(target > 0 ? target : 1);
    bar->set_value(target > 0 ? shown : 1);
  }
  if (progressText)
    progressText->text = NumberWrapperExtension::ToHumanFriendly(std::floor(shown)) + " / " +
                         NumberWrapperExtension::ToHumanFriendly(target);
}

void TaskUiItem::OnClaimReward() {
  const TaskItems* task = taskItems;
  // A row without a task, or one whose task was claimed already (a second press in the same
  // frame, a twin of the same name), pays nothing.
  if (!task || task->Completed()) {
    game_object().set_active(false);
    return;
  }
  PlayButtonSound();
  // The flag, the reward's balance and the piggy bank are all written in this frame, so they
  // reach the save in one commit: a game killed right after the claim keeps all three or none.
  task->OnComplete();
  if (collectRewardButton) collectRewardButton->interactable = false;
  game_object().set_active(false);
  if (auto* currencies = GameManager::Instance().currencyManager.get())
    if (Currency* currency = currencies->GetCurrency(task->currencyType))
      currency->EarnCurrency(RewardWithBonus(*task));
  if (task->piggyBankReward > 0) PiggyBank::Instance().Earn(task->piggyBankReward);
  if (auto* manager = Manager()) {
    // The rows close up at once: the next unclaimed tasks move up into the claimed one's place.
    manager->UpdateStats();
    manager->MarkChanged();
  }
}

// --- TaskPanel ------------------------------------------------------------------------------------

void TaskPanel::start() {
  if (openPanelButton) openPanelButton->onClick.add([this] { OpenTaskPanel(); });
  if (closePanelButton) closePanelButton->onClick.add([this] { ClosePanel(); });
}

bool TaskPanel::IsOpen() const {
  auto* panel = taskPanel.get();
  return panel && panel->active_self();
}

void TaskPanel::OpenTaskPanel() {
  PlayButtonSound();
  if (auto* panel = taskPanel.get()) panel->set_active(true);
  ListAvailableTasks();
}

void TaskPanel::ListAvailableTasks() {
  auto* manager = Manager();
  if (!manager) return;
  const auto available = manager->Tasks().GetAvailableTaskItems(RowCount());
  // A row that stays shown is not hidden in between: a press on its button goes on.
  for (std::size_t i = 0; i < taskUiItems.size(); ++i) {
    auto* row = taskUiItems[i].get();
    if (!row) continue;
    row->game_object().set_active(i < available.size());
    if (i < available.size()) row->SetUp(*available[i]);
  }
}

void TaskPanel::ClosePanel() {
  PlayButtonSound();
  if (auto* panel = taskPanel.get()) panel->set_active(false);
}

void TaskPanel::UpdatePanelStats() {
  // Listed afresh: a task claimed meanwhile gives its row to the next one, with no gap.
  ListAvailableTasks();
}

// --- TaskManager ----------------------------------------------------------------------------------

TasksContainer& TaskManager::Tasks() {
  if (!tasks_) {
    tasks_ = std::make_unique<TasksContainer>(TaskData ? TaskData->tasksContainer : TasksContainer{});
    tasks_->SetUpItems();
  }
  return *tasks_;
}

void TaskManager::awake() {
  Tasks();
  // The counters announce themselves; the three balances are statistics too.
  listeners_.push_back(StatsHolder::OnStatChanged.subscribe([this] { MarkChanged(); }));
  for (auto* transaction : {&CurrencyManager::OnDollarTransaction, &CurrencyManager::OnSubscriberTransaction,
                            &CurrencyManager::OnLikeTransaction})
    listeners_.push_back(transaction->subscribe([this](float) { MarkChanged(); }));
}

void TaskManager::start() { UpdateBadge(); }

void TaskManager::late_update() {
  // Once a frame at most: likes change on every earning step while the player taps.
  if (!changed_) return;
  changed_ = false;
  UpdateStats();
  UpdateBadge();
}

void TaskManager::UpdateStats() {
  if (auto* panel = taskPanel.get(); panel && panel->IsOpen()) panel->UpdatePanelStats();
}

int TaskManager::ClaimableCount() {
  auto* panel = taskPanel.get();
  int count = 0;
  for (const TaskItems* task : Tasks().GetAvailableTaskItems(panel ? panel->RowCount() : 0))
    count += task->HasCompletedTask();
  return count;
}

void TaskManager::UpdateBadge() {
  const int claimable = ClaimableCount();
  if (auto* badge = claimBadge.get()) badge->set_active(claimable > 0);
  if (auto* text = claimBadgeText.get()) text->text = std::to_string(claimable);
}

}  // namespace game
