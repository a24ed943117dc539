#include "game/booster_panel.hpp"

#include "core/game_manager.hpp"
#include "boosters/boosters.hpp"
#include "core/number_wrapper.hpp"
#include "platform/engine/world.hpp"
#include "ui/button_sound.hpp"
#include "core/texts.hpp"
#include "game/ui_manager.hpp"

namespace game {

namespace {
UiManager* Hud() { return GameManager::Instance().uiManager.get(); }
BoosterManager* Boosters() { return GameManager::Instance().boosterManager.get(); }
}  // namespace

// --- BoosterUIItem --------------------------------------------------------------------------------

void BoosterUIItem::start() {
  if (buyItemButton) buyItemButton->onClick.add([this] { BuyItem(); });
  if (useItemButton) useItemButton->onClick.add([this] { UseItem(); });
}

void BoosterUIItem::SetUp(const BoostersData& boostersData, int i) {
  currentBooster = &boostersData;
  index = i;
  engine::World& w = world();
  // The row shows the kind's authored row; its key name only makes the save key.
  if (discreptionText) discreptionText->text = Tr(w, boostersData.description);
  if (boosterPriceText) boosterPriceText->text = NumberWrapperExtension::ToHumanFriendly(boostersData.itemPrice);
  if (boosterNameText) boosterNameText->text = Tr(w, boostersData.name);
  if (boosterImage) boosterImage->sprite = boostersData.sprite;
  const int owned = boostersData.amount();
  if (timerText) timerText->text = Tr(w, "booster.owned") + std::to_string(owned);
  if (useItemButton) useItemButton->interactable = owned > 0;
}

void BoosterUIItem::UseItem() {
  PlayButtonSound();
  if (!currentBooster) return;
  if (auto* boosters = Boosters()) boosters->OnUseBooster(index);
  SetUp(*currentBooster, index);
}

void BoosterUIItem::BuyItem() {
  PlayButtonSound();
  if (!currentBooster) return;
  auto* boosters = Boosters();
  auto* currencies = GameManager::Instance().currencyManager.get();
  if (!boosters || !currencies) return;
  if (currencies->GetCurrency(CurrencyType::Gold)->HasAmount(currentBooster->itemPrice)) {
    boosters->OnGetBooster(index);
    SetUp(*currentBooster, index);
    return;
  }
  auto* hud = Hud();
  if (hud && hud->OpenShopForGold() && boosterPanel) boosterPanel->set_active(false);
}

// --- BoosterPanel ---------------------------------------------------------------------------------

void BoosterPanel::start() {
  if (openBoosterButton) openBoosterButton->onClick.add([this] { OpenPanel(); });
  if (closeBoosterButton) closeBoosterButton->onClick.add([this] { ClosePanel(); });
}

void BoosterPanel::OpenPanel() {
  PlayButtonSound();
  if (auto* hud = Hud()) {
    hud->MapProgress();
    hud->HideShop();  // the booster panel takes the place of an open shop
  }
  if (boosterPanel) boosterPanel->set_active(true);
  if (gameplayUpgradeButtonImage) gameplayUpgradeButtonImage->sprite = grayButtonSprite;
  for (auto& row : boosterUiItems)
    if (row) row->game_object().set_active(false);
  auto* boosters = Boosters();
  if (!boosters) return;
  const auto& kinds = boosters->boostersDatas();
  for (std::size_t i = 0; i < kinds.size() && i < boosterUiItems.size(); ++i) {
    if (auto* row = boosterUiItems[i].get()) {
      row->game_object().set_active(true);
      row->SetUp(*kinds[i], static_cast<int>(i));
    }
  }
}

void BoosterPanel::ClosePanel() {
  PlayButtonSound();
  if (auto* hud = Hud()) hud->MapProgress();
  if (boosterPanel) boosterPanel->set_active(false);
}

}  // namespace game
