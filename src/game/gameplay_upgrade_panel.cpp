#include "game/gameplay_upgrade_panel.hpp"

#include "game/booster_panel.hpp"
#include "core/game_manager.hpp"
#include "core/number_wrapper.hpp"
#include "gameplay_upgrades/upgrade_descriptions.hpp"
#include "platform/engine/world.hpp"
#include "ui/button_sound.hpp"
#include "core/texts.hpp"
#include "game/ui_manager.hpp"

namespace game {

namespace {
UiManager* Hud() { return GameManager::Instance().uiManager.get(); }

// The term of an upgrade's name. Two key names begin with a blank, which the term leaves out.
std::string NameTerm(const std::string& keyName) {
  const auto first = keyName.find_first_not_of(' ');
  const auto last = keyName.find_last_not_of(' ');
  return TermOf("gameplay", first == std::string::npos ? std::string() : keyName.substr(first, last - first + 1));
}
}  // namespace

// --- GamePlayUpgradeUIItem ------------------------------------------------------------------------

void GamePlayUpgradeUIItem::start() {
  if (upgradeButton) upgradeButton->onClick.add([this] { UpgradeItem(); });
}

bool GamePlayUpgradeUIItem::AtMaxLevel() const {
  return !gamePlayUpgrade ||
         gamePlayUpgrade->CurrentLevelVisual() >= static_cast<int>(gamePlayUpgrade->upgradeStats.size());
}

void GamePlayUpgradeUIItem::Setup(const GamePlayUpgrade& upgrade, int upgradeIndex) {
  const int rows = static_cast<int>(upgrade.upgradeStats.size());
  if (slider) slider->set_min_value(1);
  gamePlayUpgrade = &upgrade;
  if (slider) {
    slider->set_max_value(static_cast<float>(rows));
    slider->set_value(static_cast<float>(upgrade.CurrentLevel() + 1));
  }
  index = upgradeIndex;
  engine::World& w = world();
  if (upgradeImage) upgradeImage->sprite = upgrade.upgradeItemSprite;
  // The key name is the save key: the player reads the name through a term made from it.
  if (nameText) nameText->text = Tr(w, NameTerm(upgrade.KeyName()));
  if (upgradePriceText) upgradePriceText->text = NumberWrapperExtension::ToHumanFriendly(upgrade.CurrentPrice());
  if (discription) discription->text = UpgradeDescriptionHelper::GetDescription(upgrade.upgradeCategorty, index);
  // Levels only rise, so a row at its last level never sells again.
  if (AtMaxLevel()) {
    if (upgradePriceText) upgradePriceText->text = Tr(w, "gameplay.max_level");
    if (upgradeButton) upgradeButton->interactable = false;
  }
}

void GamePlayUpgradeUIItem::UpgradeItem() {
  // The last row's price is never charged, whatever the button shows.
  if (AtMaxLevel()) return;
  auto* currencies = GameManager::Instance().currencyManager.get();
  if (!currencies) return;
  Currency& gold = *currencies->GetCurrency(CurrencyType::Gold);
  const float price = gamePlayUpgrade->CurrentPrice();
  if (price <= gold.Amount()) {
    gold.SetCurrencyAmount(gold.Amount() - price);
    gamePlayUpgrade->UpgradeDone();
    Setup(*gamePlayUpgrade, index);
    return;
  }
  auto* hud = Hud();
  if (hud && hud->OpenShopForGold() && gamePlayUpgradePanel) gamePlayUpgradePanel->set_active(false);
}

// --- GamePlayUpgradePanel -------------------------------------------------------------------------

void GamePlayUpgradePanel::reflect(engine::Fields<GamePlayUpgradePanel>& f) {
  f.add("gamePlayUpgradeUiItems", &GamePlayUpgradePanel::gamePlayUpgradeUiItems)
      .add("gamePlayUpgradePanel", &GamePlayUpgradePanel::gamePlayUpgradePanel)
      .add("boosterPanel", &GamePlayUpgradePanel::boosterPanel)
      .add("openPanelButton", &GamePlayUpgradePanel::openPanelButton)
      .add("closePanelButton", &GamePlayUpgradePanel::closePanelButton)
      .add("openBoosterPanel", &GamePlayUpgradePanel::openBoosterPanel)
      .add("boosterButtonImage", &GamePlayUpgradePanel::boosterButtonImage)
      .add("grayButtonSprite", &GamePlayUpgradePanel::grayButtonSprite);
}

GamePlayUpgradeData& GamePlayUpgradePanel::gamePlayUpgradeData() const {
  return GamepPlayUpgradesManager::Instance().Data();
}

void GamePlayUpgradePanel::start() {
  if (openPanelButton) openPanelButton->onClick.add([this] { OpenPanel(); });
  if (closePanelButton) closePanelButton->onClick.add([this] { ClosePanel(); });
  if (openBoosterPanel) openBoosterPanel->onClick.add([this] { OpenBoosterPanel(); });
}

void GamePlayUpgradePanel::OpenPanel() {
  PlayButtonSound();
  if (gamePlayUpgradePanel) gamePlayUpgradePanel->set_active(true);
  if (boosterButtonImage) boosterButtonImage->sprite = grayButtonSprite;
  if (auto* boosters = boosterPanel.get()) boosters->ClosePanel();
  if (auto* hud = Hud()) hud->MapProgress();
  const auto& upgrades = gamePlayUpgradeData().GetAllUpgradeLists();
  for (std::size_t i = 0; i < upgrades.size() && i < gamePlayUpgradeUiItems.size(); ++i) {
    if (auto* row = gamePlayUpgradeUiItems[i].get()) {
      row->game_object().set_active(true);
      row->Setup(*upgrades[i], static_cast<int>(i));
    }
  }
}

void GamePlayUpgradePanel::ClosePanel() {
  PlayButtonSound();
  if (auto* hud = Hud()) hud->MapProgress();
  if (gamePlayUpgradePanel) gamePlayUpgradePanel->set_active(false);
}

void GamePlayUpgradePanel::OpenBoosterPanel() {
  PlayButtonSound();
  if (auto* boosters = boosterPanel.get()) boosters->OpenPanel();
  if (gamePlayUpgradePanel) gamePlayUpgradePanel->set_active(false);
}

}  // namespace game
