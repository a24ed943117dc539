#pragma once
// The first-run guide on the first map, in two phases. A pointing hand over the room invites a
// new player to press it; the first press on the room (not on a button) ends that phase. Then
// an overlay darkens the screen but for a hole over one button at a time, with a second hand
// beside it and one sentence: the like exchange, the property category, the house's row in the
// upgrade panel, the panel's close button. Closing the upgrade panel ends the tutorial for good.
// The room hand also returns as an idle hint whenever the room has not been pressed for three
// minutes, on every map and long after the tutorial.
//
// The offline income and the shop wait for the end of the tutorial (ShowedTutorialOverlay), so
// that a new player's first minutes are not interrupted. A save that already holds item levels
// from before the game had a tutorial counts as past it.

#include <string>

#include "core/doors.hpp"
#include "platform/content/fields.hpp"
#include "platform/engine/component.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/graphic.hpp"

namespace game {

class TutorialManager : public engine::Component, public GuideDoor {
 public:
  engine::Ref<engine::GameObject> tutorialHands;
  // Found by the name "TutorialOverlay" when the scene leaves it unset.
  engine::Ref<engine::GameObject> tutorialOverlay;
  engine::Ref<engine::GameObject> handTransform;
  // The overlay's hole; it takes the place and the size (grown by holeMargin) of its target.
  engine::Ref<engine::GameObject> unmask;
  engine::Ref<engine::GameObject> exchangeButtonTransform;
  engine::Ref<engine::GameObject> upgradePropertyTransform;
  engine::Ref<engine::GameObject> houseUpgradeTransform;
  engine::Ref<engine::GameObject> closeUpgradePanelTransform;
  engine::Vec3 offset{0, 0, 0};
  engine::Ref<engine::Text> tutorialText;
  // The bubble behind the sentence, hidden while there is no sentence to show.
  engine::Ref<engine::GameObject> sentenceBubble;
  float deactiveMaxTime = 180;
  float holeMargin = 20;

  bool showedTutorial = false;
  bool showedTutorialOverlay = false;
  bool isTutOn = false;
  bool isHolding = false;
  float timeHolder = 0;
  bool clickedOnTapAlready = false;
  bool snappingOn = false;
  engine::Ref<engine::Button> upgradeProperty;
  engine::Ref<engine::Button> houseUpgrade;
  engine::Ref<engine::Button> closeUpgradePanel;
  engine::Ref<engine::Button> exchangeButton;

  // The build index of the active scene; the guided steps run only on the first map (1).
  int currentMap() const;
  // The tap phase and the overlay phase: read from the save at every call, written at once.
  bool ShowedTutorial();
  void set_ShowedTutorial(bool value);
  bool ShowedTutorialOverlay() override;
  void set_ShowedTutorialOverlay(bool value);

  // The tap phase is over: on the first map, until the tutorial is complete, the overlay opens
  // on its first step.
  void OnTapTutorialDone();
  void OnOverlayTutorialStarted();
  void OnExchangeButtonClicked();
  void OnPropertyButtonClicked();
  void OnHouseUpgradeTransformClicked();
  void OnCloseButtonClicked();

  // The term of the sentence shown now; empty when none is.
  const std::string& sentenceTerm() const { return sentenceTerm_; }

  static void reflect(engine::Fields<TutorialManager>& f) {
    f.add("tutorialHands", &TutorialManager::tutorialHands)
        .add("tutorialOverlay", &TutorialManager::tutorialOverlay)
        .optional()
        .add("handTransform", &TutorialManager::handTransform)
        .add("unmask", &TutorialManager::unmask)
        .add("exchangeButtonTransform", &TutorialManager::exchangeButtonTransform)
        .optional()
        .add("upgradePropertyTransform", &TutorialManager::upgradePropertyTransform)
        .optional()
        .add("houseUpgradeTransform", &TutorialManager::houseUpgradeTransform)
        .optional()
        .add("closeUpgradePanelTransform", &TutorialManager::closeUpgradePanelTransform)
        .optional()
        .add("offset", &TutorialManager::offset)
        .optional()
        .add("tutorialText", &TutorialManager::tutorialText)
        .optional()
        .add("sentenceBubble", &TutorialManager::sentenceBubble)
        .optional()
        .add("deactiveMaxTime", &TutorialManager::deactiveMaxTime)
        .non_negative()
        .optional()
        .add("holeMargin", &TutorialManager::holeMargin)
        .non_negative()
        .optional();
  }

 protected:
  void start() override;
  void update() override;

 private:
  // Once a run, before the first answer: a save with item levels and no tutorial keys was
  // played before the tutorial existed, and its player needs no guide.
  void AdoptSaveFromBeforeTheTutorial();
  void PointAt(engine::GameObject* target);
  void ShowSentence(std::string term);
  engine::Button* ButtonOf(const engine::Ref<engine::GameObject>& target) const;

  bool checkedOlderSave_ = false;
  // A listener that has run is spent: each step runs at most once a run.
  bool exchangeStepDone_ = false;
  bool propertyStepDone_ = false;
  bool houseStepDone_ = false;
  bool closeStepDone_ = false;
  std::string sentenceTerm_;
};

// Darkens the screen around the tutorial's hole: four dim strips laid each frame around the
// hole's rect, so the hole can take any place and size without a full-screen picture.
class TutorialDim : public engine::Component {
 public:
  engine::Ref<engine::GameObject> hole;
  engine::Ref<engine::GameObject> top;
  engine::Ref<engine::GameObject> bottom;
  engine::Ref<engine::GameObject> left;
  engine::Ref<engine::GameObject> right;

  static void reflect(engine::Fields<TutorialDim>& f) {
    f.add("hole", &TutorialDim::hole)
        .add("top", &TutorialDim::top)
        .add("bottom", &TutorialDim::bottom)
        .add("left", &TutorialDim::left)
        .add("right", &TutorialDim::right);
  }

 protected:
  void late_update() override;
};

}  // namespace game
