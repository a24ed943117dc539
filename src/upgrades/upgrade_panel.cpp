#include "upgrades/upgrade_panel.hpp"

#include "core/game_manager.hpp"
#include "core/number_wrapper.hpp"
#include "platform/engine/tween.hpp"
#include "services/analytics_helper.hpp"
#include "ui/button_sound.hpp"
#include "core/texts.hpp"
#include "core/doors.hpp"
#include "upgrades/map_manager.hpp"
#include "upgrades/upgrade_manager.hpp"

namespace game {

namespace {
HudDoor* Hud() { return GameManager::Instance().hud(); }
}  // namespace

// --- ButtonAnimator ---------------------------------------------------------------------------------

void ButtonAnimator::start() {
  button = get_component<engine::Button>();
  animator = get_component<engine::Animator>();
  auto& trigger = game_object().add_component<engine::EventTrigger>();
  trigger.pointerDown.add([this] { DownEvent(); });
  trigger.pointerUp.add([this] { UpEvent(); });
}

void ButtonAnimator::DownEvent() {
  if (animator) animator->set_trigger(onPointerDown);
}
void ButtonAnimator::UpEvent() {
  if (animator) animator->set_trigger(onPointerUp);
}

// --- UpgradeButton ----------------------------------------------------------------------------------

void UpgradeButton::start() {
  if (upgradeButton) upgradeButton->onClick.add([this] { OnClick(); });
}

void UpgradeButton::OnClick() {
  PlayButtonSound();
  if (auto* manager = GameManager::Instance().upgradeManager.get()) manager->OpenPanel(upgradeType);
}

// --- UpgradeUiItem ----------------------------------------------------------------------------------

void UpgradeUiItem::start() {
  if (upgradeItemButton) upgradeItemButton->onClick.add([this] { UpgradeItem(); });
  // The bar's full length is the number of levels between two look changes, so with 4 it moves in
  // quarters.
  if (upgradeSlider)
    if (auto* manager = GameManager::Instance().upgradeManager.get())
      upgradeSlider->set_max_value(static_cast<float>(manager->reachChangeSkin));
  if (upgradeItemButton) buttonAnimator = upgradeItemButton->get_component<ButtonAnimator>();
}

void UpgradeUiItem::on_enable() {
  // The value the notification carries plays no part: each row tests its own price.
  dollarListener_ = CurrencyManager::OnDollarTransaction.subscribe([this](float) { OnMoneyTransaction(upgradePrice); });
}

// A disabled row hears no transactions; SetUp ends with its own price test, so a row shown again
// catches up with the balance.
void UpgradeUiItem::on_disable() { dollarListener_.disconnect(); }

void UpgradeUiItem::OnMoneyTransaction(float price) {
  auto* currencies = GameManager::Instance().currencyManager.get();
  if (!upgradeItemButton || !currencies) return;
  upgradeItemButton->interactable = currencies->GetCurrency(CurrencyType::Dollar)->HasAmount(price);
}

void UpgradeUiItem::SetUp(const ItemUpgrade& item, int itemIndex, UpgradeType type) {
  game_object().set_active(true);
  upgrade = &item;
  index = itemIndex;
  upgradeType = type;
  isUpgrading = false;
  if (upgradeImage) upgradeImage->sprite = item.itemImage;
  engine::World& w = world();
  if (nameText) nameText->text = Tr(w, TermOf("item", item.itemName));
  const auto& row = item.SharedUpgrade();
  upgradePrice = item.UpgradePrice();
  const int display = item.currentLevelDisplay();
  if (levelText) levelText->text = std::to_string(display);
  if (incomeText)
    incomeText->text = Tr(w, "upgrade.normal_income") + NumberWrapperExtension::ToHumanFriendly(row.normalIncome) +
                       "\n" + Tr(w, "upgrade.tap_income") + NumberWrapperExtension::ToHumanFriendly(row.tapIncome);

  const int cap = MapManager::Instance().maxLevel();
  if (auto* slider = upgradeSlider.get()) {
    // A fill still running from an earlier set-up would end by writing that set-up's value over
    // this one: the newest set-up decides what the bar shows.
    if (barFill_) barFill_->kill();
    barFill_.reset();
    const float charge = static_cast<float>(item.currentLevelSlider());
    // The bar's old value is read before the new one is written: at 3 of 4 it first runs to 4,
    // then drops to the new charge.
    if (slider->value() == slider->max_value() - 1 && display < cap) {
      // A purchase that reached a look change: the bar fills completely before it starts again.
      engine::Ref<engine::Slider> bar(slider);
      barFill_ = engine::tween_slider(*slider, slider->max_value(), 0.4f);
      // The bar may be gone when the 0.4 seconds end, so the callback holds a Ref and tests it.
      barFill_->on_complete([bar, charge] {
        if (bar) bar->set_value(charge);
      });
    } else {
      slider->set_value(charge);
    }
  }
  if (display < cap) {
    alreadyMaxed = false;
    // Provisional: the price test at the end of SetUp has the last word when there is a currency
    // manager.
    if (upgradeItemButton) upgradeItemButton->interactable = true;
    if (priceText) priceText->text = NumberWrapperExtension::ToHumanFriendly(upgradePrice);
  } else {
    if (upgradeItemButton) upgradeItemButton->interactable = false;
    // Overrides the charge written above, so an item at the cap shows a full bar whatever its
    // level leaves over.
    if (upgradeSlider) upgradeSlider->set_value(upgradeSlider->max_value());
    if (priceText) priceText->text = Tr(w, "upgrade.maxed");
    alreadyMaxed = true;
  }
  // Looked up here as well as in start, so SetUp does not depend on start having run first.
  if (!buttonAnimator && upgradeItemButton) buttonAnimator = upgradeItemButton->get_component<ButtonAnimator>();
  if (auto* animated = buttonAnimator.get()) {
    if (!animated->animator) animated->animator = animated->get_component<engine::Animator>();
    if (animated->animator) animated->animator->set_enabled(upgradeItemButton && upgradeItemButton->interactable);
  }
  OnMoneyTransaction(upgradePrice);
}

void UpgradeUiItem::UpgradeItem() {
  // Clicks during a purchase are dropped before the sound, so one row cannot run two purchases at
  // once.
  if (isUpgrading) return;
  PlayButtonSound();
  if (!alreadyMaxed) start_routine(Purchase());
}

// Buys first; only a successful purchase goes on to refresh the price test, the HUD amounts and
// the panel. The item is kept in a local because reopening the panel may give the row another one.
engine::Routine UpgradeUiItem::Purchase() {
  // Buy asks the price itself: the button's look may lag behind the balance.
  const ItemUpgrade* item = upgrade;
  // Leaving before isUpgrading is set keeps the row ready for another click after a refused
  // purchase.
  if (!item || !item->Buy()) co_return;
  isUpgrading = true;
  co_await engine::wait_seconds(0.01f);
  OnMoneyTransaction(item->UpgradePrice());
  if (auto* hud = Hud()) hud->SetUpAmountTexts();
  co_await engine::wait_seconds(0.01f);
  // The panel's current container is read after the waits, so a category opened meanwhile is the
  // one redrawn.
  if (auto* manager = GameManager::Instance().upgradeManager.get())
    if (auto* panel = manager->upgradePanel.get(); panel && panel->upgrade) panel->OpenPanel(*panel->upgrade);
  // Read after the purchase, so the level reported is the new one.
  AnalyticsHelper::Instance().LogEventComplete(item->itemName, item->currentLevel());
  isUpgrading = false;
}

// --- UpgradePanel -----------------------------------------------------------------------------------

void UpgradePanel::start() {
  if (closeButton) closeButton->onClick.add([this] { ClosePanel(); });
}

void UpgradePanel::OpenPanel(const UpgradeContainer& container) {
  if (auto* hud = Hud()) hud->MapProgress();
  upgrade = &container;
  game_object().set_active(true);
  if (panelIcon) panelIcon->sprite = container.upgradeTypeIcon;
  // The panel is titled with its tile's own name.
  if (panelNameText) panelNameText->text = Tr(world(), TermOf("category", UpgradeTypeName(container.upgradeType)));
  // Rows are all hidden first because SetUp only switches rows on: going from five items to three
  // must leave two rows hidden.
  for (auto& row : upgradeUiItems)
    if (row) row->game_object().set_active(false);
  const int count = container.Count();
  // Bounded by both lists: items beyond the last row are not shown.
  for (int i = 0; i < count && i < static_cast<int>(upgradeUiItems.size()); ++i)
    if (auto* row = upgradeUiItems[static_cast<std::size_t>(i)].get())
      row->SetUp(container.ItemUpgradeList[static_cast<std::size_t>(i)], i, container.upgradeType);
}

void UpgradePanel::ClosePanel() {
  PlayButtonSound();
  if (auto* hud = Hud()) hud->MapProgress();
  game_object().set_active(false);
  // Refreshes the room's looks, so changes bought in the panel are applied on closing at the
  // latest.
  if (auto* manager = GameManager::Instance().upgradeManager.get()) manager->OnUpgradePanelClose();
}

}  // namespace game
