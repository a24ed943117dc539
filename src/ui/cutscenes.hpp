#pragma once
// The story of each map, told in full-screen pictures with one line of dialogue each: a first
// cutscene the first time the player plays the map, and on some maps a second one once the
// channel reaches a number of subscribers. The player steps through with Next or leaves with
// Skip; the music rests while a picture shows and comes back (only if the player has music on)
// when the story ends. Each map keeps its own pair of "seen" flags under its build index.
//
// CutsceneManager decides at start whether the first cutscene is due; the HUD starts it once a
// language has been chosen. CutscenePanel shows both cutscenes and watches the subscribers.

#include <memory>
#include <string>
#include <vector>

#include "platform/content/asset.hpp"
#include "platform/content/fields.hpp"
#include "platform/engine/animator.hpp"
#include "platform/engine/component.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/graphic.hpp"

namespace game {

class CutsceneData : public engine::Asset {
 public:
  std::vector<engine::SpriteRef> allSprites;
  bool hasSusbcriberCondition = false;
  float subscriberCondition = 0;
  std::vector<engine::SpriteRef> allSprites2;

  static void reflect(engine::Fields<CutsceneData>& f) {
    f.add("allSprites", &CutsceneData::allSprites)
        .add("hasSusbcriberCondition", &CutsceneData::hasSusbcriberCondition)
        .optional()
        .add("subscriberCondition", &CutsceneData::subscriberCondition)
        .non_negative()
        .optional()
        .add("allSprites2", &CutsceneData::allSprites2)
        .optional();
  }
};

class CutscenePanel;

class CutsceneManager : public engine::Component {
 public:
  std::shared_ptr<const CutsceneData> cutsceneData;
  engine::Ref<CutscenePanel> cutscenePanel;

  // The map's store key and dialogue prefix: its build index and "Active" ("1Active").
  std::string keyName() const;

  // Called by the HUD once a language is chosen: reports the start, hands the data to the
  // panel, and plays the first cutscene unless this map's was seen.
  void Init();
  // The first cutscene is over (or skipped): reported and stored.
  void OnDoneShowCutscene();

  static void reflect(engine::Fields<CutsceneManager>& f) {
    f.add("cutsceneData", &CutsceneManager::cutsceneData).add("cutscenePanel", &CutsceneManager::cutscenePanel);
  }
};

class CutscenePanel : public engine::Component {
 public:
  engine::Ref<engine::Text> dialougeText;
  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::Image> cutsceneImage;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Button> nextButton;
  engine::Ref<engine::Button> skipButton;
  std::shared_ptr<const CutsceneData> cutsceneData;
  bool showedCutscene2 = false;
  int index = 0;
  bool cutsceneActive1 = false;
  bool cutsceneActive2 = false;

  // The save key that marks the second story of this map as seen.
  std::string key2() const;
  // The save key that marks the first story of this map as seen; also the stem of its text keys.
  std::string tranlastionSceneKey() const;
  float subscriberAmount() const;
  // A cutscene is on the screen.
  bool Playing() const { return cutsceneActive1 || cutsceneActive2; }

  void SetUp(std::shared_ptr<const CutsceneData> data);
  void ShowPanelFirstCutscene();
  void ShowPanelSecondCutscene();
  void SetCutscene1();
  void SetCutscene2();
  void DeactiveCutscene();
  void DeactiveCutscene2();
  void ShowAnimation();
  void NextCutScene();
  void Skip();

  static void reflect(engine::Fields<CutscenePanel>& f) {
    f.add("dialougeText", &CutscenePanel::dialougeText)
        .optional()
        .add("panel", &CutscenePanel::panel)
        .add("cutsceneImage", &CutscenePanel::cutsceneImage)
        .add("animator", &CutscenePanel::animator)
        .optional()
        .add("nextButton", &CutscenePanel::nextButton)
        .optional()
        .add("skipButton", &CutscenePanel::skipButton)
        .optional();
  }

 protected:
  void awake() override;
  void update() override;

 private:
  // One step of a cutscene: the next picture and its line, or the end.
  bool ShowPicture(const std::vector<engine::SpriteRef>& pictures, int cutscene);
  CutsceneManager* Manager() const;
  bool listening_ = false;
};

// True while a cutscene of the scene's story is on the screen.
bool CutscenePlaying();

}  // namespace game
