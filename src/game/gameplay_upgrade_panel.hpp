#pragma once
// The gameplay upgrade panel: the sixteen permanent upgrades as rows, each with its picture,
// name, gold price, a bar of its level and a sentence saying what the current level does; the
// buy button spends the gold for the next level. It is the booster panel's other tab: opening
// it closes the booster panel and greys the booster tab's button, and the booster tab brings
// the booster panel back.

#include <vector>

#include "gameplay_upgrades/gameplay_upgrades.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/graphic.hpp"
#include "platform/widgets/slider.hpp"

namespace game {

class BoosterPanel;

// One row of the panel.
class GamePlayUpgradeUIItem : public engine::Component {
 public:
  engine::Ref<engine::Slider> slider;
  engine::Ref<engine::Image> upgradeImage;
  engine::Ref<engine::Button> upgradeButton;
  engine::Ref<engine::Text> upgradePriceText;
  engine::Ref<engine::Text> nameText;
  engine::Ref<engine::Text> discription;
  engine::Ref<engine::GameObject> gamePlayUpgradePanel;
  const GamePlayUpgrade* gamePlayUpgrade = nullptr;
  int index = 0;  // the upgrade's position in the list of all sixteen

  void Setup(const GamePlayUpgrade& upgrade, int upgradeIndex);
  void UpgradeItem();
  // The upgrade stands at its table's last row: nothing more to buy.
  bool AtMaxLevel() const;

  static void reflect(engine::Fields<GamePlayUpgradeUIItem>& f) {
    f.add("slider", &GamePlayUpgradeUIItem::slider)
        .add("upgradeImage", &GamePlayUpgradeUIItem::upgradeImage)
        .add("upgradeButton", &GamePlayUpgradeUIItem::upgradeButton)
        .add("upgradePriceText", &GamePlayUpgradeUIItem::upgradePriceText)
        .add("nameText", &GamePlayUpgradeUIItem::nameText)
        .add("discription", &GamePlayUpgradeUIItem::discription)
        .add("gamePlayUpgradePanel", &GamePlayUpgradeUIItem::gamePlayUpgradePanel);
  }

 protected:
  void start() override;
};

class GamePlayUpgradePanel : public engine::Component {
 public:
  std::vector<engine::Ref<GamePlayUpgradeUIItem>> gamePlayUpgradeUiItems;
  engine::Ref<engine::GameObject> gamePlayUpgradePanel;
  engine::Ref<BoosterPanel> boosterPanel;
  engine::Ref<engine::Button> openPanelButton;
  engine::Ref<engine::Button> closePanelButton;
  engine::Ref<engine::Button> openBoosterPanel;
  // The booster tab's picture, grey while this panel is the open tab.
  engine::Ref<engine::Image> boosterButtonImage;
  engine::SpriteRef grayButtonSprite;

  GamePlayUpgradeData& gamePlayUpgradeData() const;

  void OpenPanel();
  void ClosePanel();
  void OpenBoosterPanel();

  static void reflect(engine::Fields<GamePlayUpgradePanel>& f);

 protected:
  void start() override;
};

}  // namespace game
