#include "ui/small_widgets.hpp"

#include "platform/engine/world.hpp"
#include "ui/button_sound.hpp"

namespace game {

void HideablePanel::start() {
  if (auto* a = animator.get()) a->set_bool("isOpen", isOpen);
  if (toggleButton) toggleButton->onClick.add([this] { OnPanelStateChanged(); });
}

void HideablePanel::OnPanelStateChanged() {
  isOpen = !isOpen;
  PlayButtonSound();
  if (auto* a = animator.get()) a->set_bool("isOpen", isOpen);
}

void TextAmountAnimationController::awake() {
  // The offsets only need to differ from text to text; drawn from the game's random source,
  // a run's seed repeats them (headless runs and replays alike).
  animator = game_object().get_component<engine::Animator>();
  if (auto* a = animator.get()) a->set_float("Cycle", world().random().between(kMinCycle, kMaxCycle));
}

void InspectorEvent::Invoke() const {
  for (const auto& step : steps) {
    engine::GameObject* target = step.target.get();
    if (!target) continue;
    switch (step.action) {
      case InspectorAction::show:
        target->set_active(true);
        break;
      case InspectorAction::hide:
        target->set_active(false);
        break;
      case InspectorAction::toggle:
        target->set_active(!target->active_self());
        break;
      case InspectorAction::click:
        // The button's own action, as its press would run it, also while its panel is shut.
        if (auto* button = target->get_component<engine::Button>(); button && button->interactable)
          button->onClick.invoke();
        break;
      case InspectorAction::trigger:
        if (auto* a = target->get_component<engine::Animator>()) a->set_trigger(step.parameter);
        break;
    }
  }
}

void InspectorEventItem::awake() {
  if (button) button->onClick.add([this] { OnEvent(); });
}

void InspectorEventItem::OnEvent() { inspectorEvent.Invoke(); }

}  // namespace game
