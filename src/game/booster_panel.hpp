#pragma once
// The booster panel, opened from the gold on the HUD: one row per booster kind with its name,
// what it does, its icon, its gold price and how many the player owns, and a buy and a use
// button. It shares its place with the gameplay upgrade panel: the two are tabs, and opening
// one hides the other and greys the other's tab button.

#include <vector>

#include "boosters/boosters.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/graphic.hpp"

namespace game {

// One row of the panel.
class BoosterUIItem : public engine::Component {
 public:
  engine::Ref<engine::Text> discreptionText;
  engine::Ref<engine::Text> boosterNameText;
  engine::Ref<engine::Text> boosterPriceText;
  engine::Ref<engine::Text> timerText;  // the owned count
  engine::Ref<engine::Image> boosterImage;
  engine::Ref<engine::Button> buyItemButton;
  engine::Ref<engine::Button> useItemButton;
  engine::Ref<engine::GameObject> boosterPanel;
  const BoostersData* currentBooster = nullptr;
  int index = 0;

  void SetUp(const BoostersData& boostersData, int i);
  void UseItem();
  void BuyItem();

  static void reflect(engine::Fields<BoosterUIItem>& f) {
    f.add("discreptionText", &BoosterUIItem::discreptionText)
        .add("boosterNameText", &BoosterUIItem::boosterNameText)
        .add("boosterPriceText", &BoosterUIItem::boosterPriceText)
        .add("timerText", &BoosterUIItem::timerText)
        .add("boosterImage", &BoosterUIItem::boosterImage)
        .add("buyItemButton", &BoosterUIItem::buyItemButton)
        .add("useItemButton", &BoosterUIItem::useItemButton)
        .add("boosterPanel", &BoosterUIItem::boosterPanel);
  }

 protected:
  void start() override;
};

class BoosterPanel : public engine::Component {
 public:
  std::vector<engine::Ref<BoosterUIItem>> boosterUiItems;
  engine::Ref<engine::GameObject> boosterPanel;
  engine::Ref<engine::Button> openBoosterButton;
  engine::Ref<engine::Button> closeBoosterButton;
  // The gameplay upgrade tab's picture, grey while this panel is the open tab.
  engine::Ref<engine::Image> gameplayUpgradeButtonImage;
  engine::SpriteRef grayButtonSprite;

  void OpenPanel();
  void ClosePanel();

  static void reflect(engine::Fields<BoosterPanel>& f) {
    f.add("boosterUiItems", &BoosterPanel::boosterUiItems)
        .add("boosterPanel", &BoosterPanel::boosterPanel)
        .add("openBoosterButton", &BoosterPanel::openBoosterButton)
        .add("closeBoosterButton", &BoosterPanel::closeBoosterButton)
        .add("gameplayUpgradeButtonImage", &BoosterPanel::gameplayUpgradeButtonImage)
        .add("grayButtonSprite", &BoosterPanel::grayButtonSprite);
  }

 protected:
  void start() override;
};

}  // namespace game
