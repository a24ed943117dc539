#pragma once
// Tasks: the game's achievements. Each task of the authored catalogue follows one lifetime
// statistic (StatsHolder) towards a target and pays a reward in one currency plus a drop of gold
// into the piggy bank. The task panel, opened from the HUD, lists the first unclaimed tasks in
// catalogue order, one per row, with the statistic's progress; a row's claim button lights up
// once the target is reached. Claiming pays once and marks the task claimed for good under its
// name; progress itself is never stored, it is the statistic's value whenever a row is set up.

#include <memory>
#include <string>
#include <vector>

#include "core/currency_type.hpp"
#include "core/enum_table.hpp"
#include "platform/content/asset.hpp"
#include "platform/content/fields.hpp"
#include "platform/engine/component.hpp"
#include "platform/engine/signal.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/graphic.hpp"
#include "platform/widgets/slider.hpp"

namespace game {

// The statistic a task follows, in the order the content may number them.
enum class TaskCondition {
  AllUpgrades = 0,
  AllGotDonation = 1,
  AllUsedBooster = 2,
  AllGotBooster = 3,
  AllWatchedAd = 4,
  AllEarnedDollar = 5,
  AllEarnedSubscriber = 6,
  AllEarnedLike = 7,
};
struct TaskConditionEntry {
  TaskCondition value;
  const char* name;
};
inline constexpr TaskConditionEntry kTaskConditions[] = {
    {TaskCondition::AllUpgrades, "AllUpgrades"},
    {TaskCondition::AllGotDonation, "AllGotDonation"},
    {TaskCondition::AllUsedBooster, "AllUsedBooster"},
    {TaskCondition::AllGotBooster, "AllGotBooster"},
    {TaskCondition::AllWatchedAd, "AllWatchedAd"},
    {TaskCondition::AllEarnedDollar, "AllEarnedDollar"},
    {TaskCondition::AllEarnedSubscriber, "AllEarnedSubscriber"},
    {TaskCondition::AllEarnedLike, "AllEarnedLike"},
};
static_assert(ListsEachValueInOrder(kTaskConditions));

// The value of a statistic now (the counters as floats); 0 for a value outside the enumeration.
float StatisticValue(TaskCondition condition);

// One task of the catalogue.
struct TaskItems {
  int index = 0;  // its position in the catalogue, set by TasksContainer::SetUpItems
  // The task's title (shown through the term made from it, "task.<name>") and the save key of
  // its claimed flag: renaming a task would offer it again to everyone who claimed it.
  std::string taskName;
  // A term; "{amount}" in its text stands for the target.
  std::string taskDescription;
  float rewardAmount = 0;
  float piggyBankReward = 0;  // gold dropped into the piggy bank on a claim
  engine::SpriteRef taskSprite;
  float taskAmount = 0;  // the statistic's target
  TaskCondition taskCondition = TaskCondition::AllUpgrades;
  CurrencyType currencyType = CurrencyType::Gold;  // the currency rewardAmount is paid in

  // The claimed flag, in the save under taskName.
  bool Completed() const;
  void SetCompleted(bool value) const;
  // The target is reached (claimed or not).
  bool HasCompletedTask() const { return taskAmount <= CurrentTaskCompletion(); }
  float CurrentTaskCompletion() const { return StatisticValue(taskCondition); }
  void OnComplete() const { SetCompleted(true); }

  static void reflect(engine::Fields<TaskItems>& f) {
    f.add("index", &TaskItems::index)
        .optional()
        .add("taskName", &TaskItems::taskName)
        .add("taskDescription", &TaskItems::taskDescription)
        .add("rewardAmount", &TaskItems::rewardAmount)
        .non_negative()
        .add("piggyBankReward", &TaskItems::piggyBankReward)
        .non_negative()
        .add("taskSprite", &TaskItems::taskSprite)
        .add("taskAmount", &TaskItems::taskAmount)
        .non_negative()
        .add("taskCondition", &TaskItems::taskCondition)
        .add("currencyType", &TaskItems::currencyType);
  }
};

// The ordered task catalogue.
struct TasksContainer {
  std::vector<TaskItems> taskItems;

  // Gives every task its position as index.
  void SetUpItems();
  // The task at that position, or null.
  const TaskItems* GetTaskItemByIndex(int index) const;
  // The first `count` unclaimed tasks in catalogue order (all of them when fewer are left).
  std::vector<const TaskItems*> GetAvailableTaskItems(int count) const;

  static void reflect(engine::Fields<TasksContainer>& f) { f.add("taskItems", &TasksContainer::taskItems); }
};

class TaskData : public engine::Asset {
 public:
  TasksContainer tasksContainer;
  static void reflect(engine::Fields<TaskData>& f) { f.add("tasksContainer", &TaskData::tasksContainer); }
};

// One row of the panel.
class TaskUiItem : public engine::Component {
 public:
  engine::Ref<engine::Image> taskImage;
  engine::Ref<engine::Text> taskNameText;
  engine::Ref<engine::Text> rewardPriceText;
  engine::Ref<engine::Text> discreptionText;
  engine::Ref<engine::Slider> taskSlider;
  engine::Ref<engine::Text> progressText;
  engine::Ref<engine::Image> rewardImage;
  engine::Ref<engine::Button> collectRewardButton;
  const TaskItems* taskItems = nullptr;  // the task shown, none until set up

  void SetUp(const TaskItems& _taskItem);
  void OnClaimReward();
  // What a claim of the task pays: its reward plus the task-reward upgrade's bonus.
  static float RewardWithBonus(const TaskItems& task);

  static void reflect(engine::Fields<TaskUiItem>& f) {
    f.add("taskImage", &TaskUiItem::taskImage)
        .add("taskNameText", &TaskUiItem::taskNameText)
        .add("rewardPriceText", &TaskUiItem::rewardPriceText)
        .add("discreptionText", &TaskUiItem::discreptionText)
        .add("taskSlider", &TaskUiItem::taskSlider)
        .add("progressText", &TaskUiItem::progressText)
        .optional()
        .add("rewardImage", &TaskUiItem::rewardImage)
        .optional()
        .add("collectRewardButton", &TaskUiItem::collectRewardButton);
  }

 protected:
  void start() override;

 private:
};

// The panel: its rows, the HUD button that opens it and its close button. It lives on an object
// that is always active, so that it can wire the open button before the panel is ever shown.
class TaskPanel : public engine::Component {
 public:
  std::vector<engine::Ref<TaskUiItem>> taskUiItems;
  engine::Ref<engine::Button> openPanelButton;
  engine::Ref<engine::Button> closePanelButton;
  engine::Ref<engine::GameObject> taskPanel;
  // The icon a row shows beside its reward, by currency (likes, dollars, subscribers, gold).
  std::vector<engine::SpriteRef> currencyIcons;

  void OpenTaskPanel();
  void ClosePanel();
  // Sets the rows up again: the first unclaimed tasks in catalogue order, one per row from the
  // top, the rows past them hidden.
  void ListAvailableTasks();
  // Sets every row up again from the catalogue (a statistic or a claim changed).
  void UpdatePanelStats();
  bool IsOpen() const;
  int RowCount() const { return static_cast<int>(taskUiItems.size()); }

  static void reflect(engine::Fields<TaskPanel>& f) {
    f.add("taskUiItems", &TaskPanel::taskUiItems)
        .add("openPanelButton", &TaskPanel::openPanelButton)
        .add("closePanelButton", &TaskPanel::closePanelButton)
        .add("taskPanel", &TaskPanel::taskPanel)
        .add("currencyIcons", &TaskPanel::currencyIcons)
        .optional();
  }

 protected:
  void start() override;
};

// Holds the catalogue and keeps the panel and the HUD badge current: whenever a statistic
// changes, an open panel is set up again and the badge counts the rows that can be claimed.
class TaskManager : public engine::Component {
 public:
  std::shared_ptr<const ::game::TaskData> TaskData;  // as authored
  engine::Ref<TaskPanel> taskPanel;
  // The HUD button's badge and its count, shown while a listed task can be claimed.
  engine::Ref<engine::GameObject> claimBadge;
  engine::Ref<engine::Text> claimBadgeText;

  // The live catalogue: the authored one with every index set. Empty without an asset.
  TasksContainer& Tasks();
  // Sets the open panel's rows up again.
  void UpdateStats();
  // How many of the tasks the panel lists can be claimed now.
  int ClaimableCount();
  // A statistic or a claim changed: the panel and the badge follow at the end of the frame.
  void MarkChanged() { changed_ = true; }

  static void reflect(engine::Fields<TaskManager>& f) {
    f.add("TaskData", &TaskManager::TaskData)
        .add("taskPanel", &TaskManager::taskPanel)
        .add("claimBadge", &TaskManager::claimBadge)
        .optional()
        .add("claimBadgeText", &TaskManager::claimBadgeText)
        .optional();
  }

 protected:
  void awake() override;
  void start() override;
  void late_update() override;

 private:
  void UpdateBadge();
  std::unique_ptr<TasksContainer> tasks_;
  std::vector<engine::Connection> listeners_;
  bool changed_ = true;
};

}  // namespace game

template <>
struct engine::EnumNames<game::TaskCondition> : game::EnumNamesFrom<game::kTaskConditions> {};
