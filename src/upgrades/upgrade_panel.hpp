#pragma once
// Where the player buys item levels. The five category buttons on the HUD open one panel that
// lists the chosen category's items as rows; a row shows the item, its level, the incomes of
// its current level, its price and a bar that fills towards the next look change, and its
// buy button buys the next level (ItemUpgrade::Buy), then refreshes the row and the panel.

#include <vector>

#include "core/currency_manager.hpp"
#include "platform/engine/animator.hpp"
#include "platform/engine/signal.hpp"
#include "platform/engine/tween.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/graphic.hpp"
#include "platform/widgets/slider.hpp"
#include "upgrades/upgrade_data.hpp"

namespace game {

// Gives a button a press and release animation through two triggers of its animator.
class ButtonAnimator : public engine::Component {
 public:
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Animator> animator;
  std::string onPointerDown = "onPointerDown";
  std::string onPointerUp = "onPointerUp";

  void DownEvent();
  void UpEvent();

  static void reflect(engine::Fields<ButtonAnimator>& f) {
    f.add("onPointerDown", &ButtonAnimator::onPointerDown)
        .optional()
        .add("onPointerUp", &ButtonAnimator::onPointerUp)
        .optional();
  }

 protected:
  void start() override;
};

// A category button on the HUD.
class UpgradeButton : public engine::Component {
 public:
  UpgradeType upgradeType = UpgradeType::skills;
  engine::Ref<engine::Button> upgradeButton;

  void OnClick();

  static void reflect(engine::Fields<UpgradeButton>& f) {
    f.add("upgradeType", &UpgradeButton::upgradeType).add("upgradeButton", &UpgradeButton::upgradeButton);
  }

 protected:
  void start() override;
};

// One row of the panel.
class UpgradeUiItem : public engine::Component {
 public:
  engine::Ref<engine::Image> upgradeImage;
  engine::Ref<engine::Text> nameText;
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::Text> incomeText;
  engine::Ref<engine::Text> priceText;
  engine::Ref<engine::Slider> upgradeSlider;
  engine::Ref<engine::Button> upgradeItemButton;
  engine::Ref<ButtonAnimator> buttonAnimator;
  const ItemUpgrade* upgrade = nullptr;
  int index = 0;
  UpgradeType upgradeType = UpgradeType::skills;
  float upgradePrice = 0;
  bool alreadyMaxed = false;
  bool isUpgrading = false;

  void SetUp(const ItemUpgrade& item, int itemIndex, UpgradeType type);
  void UpgradeItem();
  void OnMoneyTransaction(float price);

  static void reflect(engine::Fields<UpgradeUiItem>& f) {
    f.add("upgradeImage", &UpgradeUiItem::upgradeImage)
        .add("nameText", &UpgradeUiItem::nameText)
        .add("levelText", &UpgradeUiItem::levelText)
        .add("incomeText", &UpgradeUiItem::incomeText)
        .add("priceText", &UpgradeUiItem::priceText)
        .add("upgradeSlider", &UpgradeUiItem::upgradeSlider)
        .add("upgradeItemButton", &UpgradeUiItem::upgradeItemButton);
  }

 protected:
  void start() override;
  void on_enable() override;
  void on_disable() override;

 private:
  engine::Routine Purchase();
  engine::Connection dollarListener_;
  // The bar's fill towards a look change, while it runs: the next set-up stops it.
  engine::TweenHandle barFill_;
};

class UpgradePanel : public engine::Component {
 public:
  std::vector<engine::Ref<UpgradeUiItem>> upgradeUiItems;
  engine::Ref<engine::Image> panelIcon;
  engine::Ref<engine::Text> panelNameText;
  engine::Ref<engine::Button> closeButton;
  const UpgradeContainer* upgrade = nullptr;

  void OpenPanel(const UpgradeContainer& container);
  void ClosePanel();

  static void reflect(engine::Fields<UpgradePanel>& f) {
    f.add("upgradeUiItems", &UpgradePanel::upgradeUiItems)
        .add("panelIcon", &UpgradePanel::panelIcon)
        .add("panelNameText", &UpgradePanel::panelNameText)
        .add("closeButton", &UpgradePanel::closeButton);
  }

 protected:
  void start() override;
};

}  // namespace game
