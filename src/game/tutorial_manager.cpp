#include "game/tutorial_manager.hpp"

#include <algorithm>
#include <utility>

#include "core/game_manager.hpp"
#include "income/income_manager.hpp"
#include "platform/engine/world.hpp"
#include "platform/services/log.hpp"
#include "ui/save_keys.hpp"
#include "core/texts.hpp"
#include "upgrades/upgrade_data.hpp"

namespace game {

namespace {
// The overlay's sentences, one per step; the last step (the close button) has none.
constexpr const char* kExchangeSentence = "tutorial.exchange";
constexpr const char* kPropertySentence = "tutorial.property";
constexpr const char* kHouseSentence = "tutorial.house";

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (auto* o = object.get()) o->set_active(shown);
}
}  // namespace

int TutorialManager::currentMap() const { return world().active_scene().build_index; }

bool TutorialManager::ShowedTutorial() {
  AdoptSaveFromBeforeTheTutorial();
  showedTutorial = save_keys::Tutorial.get(world().save_store());
  return showedTutorial;
}

void TutorialManager::set_ShowedTutorial(bool value) {
  showedTutorial = value;
  save_keys::Tutorial.set(world().save_store(), value);
}

bool TutorialManager::ShowedTutorialOverlay() {
  AdoptSaveFromBeforeTheTutorial();
  showedTutorialOverlay = save_keys::TutorialOverlay.get(world().save_store());
  return showedTutorialOverlay;
}

void TutorialManager::set_ShowedTutorialOverlay(bool value) {
  showedTutorialOverlay = value;
  save_keys::TutorialOverlay.set(world().save_store(), value);
}

void TutorialManager::AdoptSaveFromBeforeTheTutorial() {
  // Only the first question of a run decides: a purchase made during this run's tutorial must
  // not end it from under the player's hand.
  if (std::exchange(checkedOlderSave_, true)) return;
  auto& store = world().save_store();
  if (save_keys::Tutorial.stored(store) || save_keys::TutorialOverlay.stored(store)) return;
  auto data = GameManager::Instance().upgradeData;
  if (!data) return;
  for (const auto& category : kUpgradeTypeTable)
    for (const auto& item : ((*data).*category.container).ItemUpgradeList)
      if (item.currentLevel() > 0) {
        save_keys::Tutorial.set(store, true);
        save_keys::TutorialOverlay.set(store, true);
        return;
      }
}

engine::Button* TutorialManager::ButtonOf(const engine::Ref<engine::GameObject>& target) const {
  auto* object = target.get();
  return object ? object->get_component<engine::Button>() : nullptr;
}

void TutorialManager::start() {
  if (!tutorialOverlay) tutorialOverlay = world().find_object("TutorialOverlay");
  SetShown(tutorialHands, false);
  SetShown(tutorialOverlay, false);
  if (currentMap() == 1 && !ShowedTutorial()) {
    isTutOn = true;
    SetShown(tutorialHands, true);
  }
  if (ShowedTutorialOverlay()) return;
  if (ShowedTutorial()) OnTapTutorialDone();

  exchangeButton = ButtonOf(exchangeButtonTransform);
  upgradeProperty = ButtonOf(upgradePropertyTransform);
  houseUpgrade = ButtonOf(houseUpgradeTransform);
  closeUpgradePanel = ButtonOf(closeUpgradePanelTransform);
  // The listeners come after each button's own action; they outlive nothing, as the buttons
  // and the tutorial belong to the same scene, but a reference keeps them honest.
  const engine::Ref<TutorialManager> self{this};
  if (auto* b = exchangeButton.get())
    b->onClick.add([self] {
      if (auto* t = self.get()) t->OnExchangeButtonClicked();
    });
  if (auto* b = upgradeProperty.get())
    b->onClick.add([self] {
      if (auto* t = self.get()) t->OnPropertyButtonClicked();
    });
  if (auto* b = houseUpgrade.get())
    b->onClick.add([self] {
      if (auto* t = self.get()) t->OnHouseUpgradeTransformClicked();
    });
  if (auto* b = closeUpgradePanel.get())
    b->onClick.add([self] {
      if (auto* t = self.get()) t->OnCloseButtonClicked();
    });
}

void TutorialManager::OnTapTutorialDone() {
  if (currentMap() != 1 || showedTutorialOverlay) return;
  engine::log::info("tutorial: the overlay opens");
  SetShown(tutorialOverlay, true);
  OnOverlayTutorialStarted();
}

void TutorialManager::OnOverlayTutorialStarted() {
  if (std::exchange(clickedOnTapAlready, true)) return;
  PointAt(exchangeButtonTransform.get());
  ShowSentence(kExchangeSentence);
}

void TutorialManager::OnExchangeButtonClicked() {
  if (showedTutorialOverlay || std::exchange(exchangeStepDone_, true)) return;
  PointAt(upgradePropertyTransform.get());
  ShowSentence(kPropertySentence);
}

void TutorialManager::OnPropertyButtonClicked() {
  if (showedTutorialOverlay || std::exchange(propertyStepDone_, true)) return;
  snappingOn = true;
  ShowSentence(kHouseSentence);
}

void TutorialManager::OnHouseUpgradeTransformClicked() {
  if (showedTutorialOverlay || std::exchange(houseStepDone_, true)) return;
  PointAt(closeUpgradePanelTransform.get());
  ShowSentence("");
  snappingOn = false;
}

void TutorialManager::OnCloseButtonClicked() {
  if (showedTutorialOverlay || std::exchange(closeStepDone_, true)) return;
  set_ShowedTutorialOverlay(true);
  SetShown(tutorialOverlay, false);
  snappingOn = false;
}

void TutorialManager::PointAt(engine::GameObject* target) {
  if (!target) return;
  const engine::Vec3 at = target->world_position();
  if (auto* hole = unmask.get()) {
    hole->set_world_position(at);
    if (target->transform().has_rect && hole->transform().has_rect) {
      const engine::Rect r = target->world_rect();
      hole->transform().size = {r.w + 2 * holeMargin, r.h + 2 * holeMargin};
    }
  }
  if (auto* hand = handTransform.get()) hand->set_world_position(at + offset);
}

void TutorialManager::ShowSentence(std::string term) {
  sentenceTerm_ = std::move(term);
  if (auto* text = tutorialText.get()) text->text = sentenceTerm_.empty() ? std::string{} : Tr(world(), sentenceTerm_);
  if (auto* bubble = sentenceBubble.get()) bubble->set_active(!sentenceTerm_.empty());
}

void TutorialManager::update() {
  if (snappingOn) PointAt(houseUpgradeTransform.get());

  const auto& input = world().input();
  if (input.pointer_down && !TouchUtility::IsPointerOverUIObject()) {
    SetShown(tutorialHands, false);
    isTutOn = false;
    isHolding = true;
    timeHolder = 0;
    if (!showedTutorial) set_ShowedTutorial(true);
  }
  if (input.pointer_up && !TouchUtility::IsPointerOverUIObject()) {
    isHolding = false;
    if (ShowedTutorial() && !ShowedTutorialOverlay()) OnTapTutorialDone();
  }
  if (!isTutOn && !isHolding) timeHolder += world().time().delta_time;
  if (timeHolder > deactiveMaxTime) {
    timeHolder = 0;
    isTutOn = true;
    SetShown(tutorialHands, true);
  }
  // The sentence follows a change of language made while it shows.
  if (auto* text = tutorialText.get(); text && !sentenceTerm_.empty()) {
    const std::string shown = Tr(world(), sentenceTerm_);
    if (text->text != shown) text->text = shown;
  }
}

void TutorialDim::late_update() {
  auto* h = hole.get();
  if (!h) return;
  // Far past the logical screen, so that a letterboxed window shows no seam.
  constexpr float kReach = 4000;
  const engine::Rect r = h->world_rect();
  auto lay = [](const engine::Ref<engine::GameObject>& strip, float x0, float y0, float x1, float y1) {
    auto* s = strip.get();
    if (!s) return;
    s->transform().has_rect = true;
    s->transform().size = {std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    s->set_world_position({(x0 + x1) / 2, (y0 + y1) / 2, 0});
  };
  lay(top, -kReach, -kReach, kReach, r.y);
  lay(bottom, -kReach, r.y + r.h, kReach, kReach);
  lay(left, -kReach, r.y, r.x, r.y + r.h);
  lay(right, r.x + r.w, r.y, kReach, r.y + r.h);
}

}  // namespace game
