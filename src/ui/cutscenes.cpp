#include "ui/cutscenes.hpp"

#include <utility>

#include "core/game_manager.hpp"
#include "platform/engine/world.hpp"
#include "platform/services/log.hpp"
#include "services/analytics_helper.hpp"
#include "ui/audio_manager.hpp"
#include "ui/save_keys.hpp"
#include "core/texts.hpp"

namespace game {

namespace {
AudioManager* Audio() { return GameManager::Instance().audioManager.get(); }
// The audio manager checks the player's music setting itself, so the end of a cutscene can call
// this without bringing back music that was turned off.
void PlayMusic() {
  if (auto* audio = Audio()) audio->PlayMusic();
}
void StopMusic() {
  if (auto* audio = Audio()) audio->StopMusic();
}
// How long after SetUp the presenter's animation starts over from its entry state.
constexpr float kAnimationRestartDelay = 0.1f;
}  // namespace

// A scene without a cutscene manager or panel counts as not playing, so its music starts at once.
bool CutscenePlaying() {
  auto* manager = GameManager::Instance().cutsceneManager.get();
  auto* panel = manager ? manager->cutscenePanel.get() : nullptr;
  return panel && panel->Playing();
}

// --- CutsceneManager ------------------------------------------------------------------------------

std::string CutsceneManager::keyName() const {
  return save_keys::FirstCutsceneSeen(world().active_scene().build_index).name();
}

void CutsceneManager::Init() {
  AnalyticsHelper::Instance().LogDesignEvent("Cutscene started");
  auto* panel = cutscenePanel.get();
  if (panel) panel->SetUp(cutsceneData);
  if (save_keys::FirstCutsceneSeen(world().active_scene().build_index).get(world().save_store())) {
    PlayMusic();
  } else if (panel) {
    panel->ShowPanelFirstCutscene();
  }
}

void CutsceneManager::OnDoneShowCutscene() {
  AnalyticsHelper::Instance().LogDesignEvent("Cutscene Finished");
  save_keys::FirstCutsceneSeen(world().active_scene().build_index).set(world().save_store(), true);
}

// --- CutscenePanel --------------------------------------------------------------------------------

CutsceneManager* CutscenePanel::Manager() const { return GameManager::Instance().cutsceneManager.get(); }

std::string CutscenePanel::tranlastionSceneKey() const {
  return save_keys::FirstCutsceneSeen(world().active_scene().build_index).name();
}
std::string CutscenePanel::key2() const {
  return save_keys::SecondCutsceneSeen(world().active_scene().build_index).name();
}

// Without a subscriber currency the amount reads as 0, which keeps any condition above zero unmet.
float CutscenePanel::subscriberAmount() const {
  auto* currencies = GameManager::Instance().currencyManager.get();
  auto* subscribers = currencies ? currencies->GetCurrency(CurrencyType::Subscriber) : nullptr;
  return subscribers ? subscribers->Amount() : 0;
}

void CutscenePanel::awake() {
  // The HUD may start the story before this object has started; the buttons answer from the
  // scene's first frame.
  if (std::exchange(listening_, true)) return;
  // The handlers hold a reference and resolve it at each press, so a press does nothing once it
  // yields null.
  const engine::Ref<CutscenePanel> self{this};
  if (auto* next = nextButton.get())
    next->onClick.add([self] {
      if (auto* p = self.get()) p->NextCutScene();
    });
  if (auto* skip = skipButton.get())
    skip->onClick.add([self] {
      if (auto* p = self.get()) p->Skip();
    });
}

void CutscenePanel::SetUp(std::shared_ptr<const CutsceneData> data) {
  cutsceneData = std::move(data);
  showedCutscene2 = save_keys::SecondCutsceneSeen(world().active_scene().build_index).get(world().save_store());
  invoke("ShowAnimation", kAnimationRestartDelay, [this] { ShowAnimation(); });
}

void CutscenePanel::ShowAnimation() {
  auto* a = animator.get();
  if (!a) return;
  a->set_enabled(false);
  a->set_enabled(true);
  // The first state in the list serves as the entry state; front() on an empty list would be
  // undefined, hence the check.
  if (a->controller && !a->controller->states.empty()) a->play(a->controller->states.front().name);
}

void CutscenePanel::ShowPanelFirstCutscene() {
  if (panel) panel->set_active(true);
  cutsceneActive1 = true;
  // Both cutscenes count through this one index, so each has to start it over.
  index = 0;
  SetCutscene1();
  StopMusic();
}

void CutscenePanel::ShowPanelSecondCutscene() {
  if (panel) panel->set_active(true);
  cutsceneActive2 = true;
  index = 0;
  SetCutscene2();
  StopMusic();
}

bool CutscenePanel::ShowPicture(const std::vector<engine::SpriteRef>& pictures, int cutscene) {
  if (index >= static_cast<int>(pictures.size())) return false;
  if (auto* image = cutsceneImage.get()) image->sprite = pictures[static_cast<std::size_t>(index)];
  const std::string key =
      "Map" + tranlastionSceneKey() + "Cutscene" + std::to_string(cutscene) + "Dialouge" + std::to_string(index + 1);
  engine::log::debug("translationKey " + key);
  if (auto* text = dialougeText.get()) text->text = Tr(world(), key);
  ++index;
  return true;
}

void CutscenePanel::SetCutscene1() {
  static const std::vector<engine::SpriteRef> kNone;
  if (!ShowPicture(cutsceneData ? cutsceneData->allSprites : kNone, 1)) DeactiveCutscene();
}

void CutscenePanel::SetCutscene2() {
  static const std::vector<engine::SpriteRef> kNone;
  if (!ShowPicture(cutsceneData ? cutsceneData->allSprites2 : kNone, 2)) DeactiveCutscene2();
}

void CutscenePanel::NextCutScene() {
  if (cutsceneActive1) SetCutscene1();
  if (cutsceneActive2) SetCutscene2();
}

void CutscenePanel::DeactiveCutscene() {
  PlayMusic();
  if (panel) panel->set_active(false);
  cutsceneActive1 = false;
  if (auto* manager = Manager()) manager->OnDoneShowCutscene();
}

void CutscenePanel::DeactiveCutscene2() {
  PlayMusic();
  if (panel) panel->set_active(false);
  cutsceneActive2 = false;
  // This flag keeps update from opening the cutscene again on the next frame; the stored one does
  // the same for later runs, when SetUp reads it back.
  showedCutscene2 = true;
  save_keys::SecondCutsceneSeen(world().active_scene().build_index).set(world().save_store(), true);
}

void CutscenePanel::Skip() {
  PlayMusic();
  if (panel) panel->set_active(false);
  if (cutsceneActive1) DeactiveCutscene();
  if (cutsceneActive2) DeactiveCutscene2();
  cutsceneActive1 = false;
  cutsceneActive2 = false;
  if (auto* manager = Manager()) manager->OnDoneShowCutscene();
}

void CutscenePanel::update() {
  if (!cutsceneData || !cutsceneData->hasSusbcriberCondition || cutsceneActive2 || showedCutscene2) return;
  // Reaching the number exactly is enough: a condition of 1000 is met at 1000.
  if (cutsceneData->subscriberCondition <= subscriberAmount()) ShowPanelSecondCutscene();
}

}  // namespace game
