#pragma once
// Small interface helpers used across the screens:
// - HideablePanel slides a panel open and shut with one button.
// - TextAmountAnimationController starts a floating amount's idle animation at a random point
//   of its cycle, so that many floating texts do not bob in step.
// - InspectorEventItem runs a list of actions written in the scene (show or hide an object,
//   press a button, fire an animation trigger) when a button or an animation calls it.

#include <string>
#include <vector>

#include "core/enum_table.hpp"
#include "platform/content/fields.hpp"
#include "platform/engine/animator.hpp"
#include "platform/engine/component.hpp"
#include "platform/engine/game_object.hpp"
#include "platform/widgets/button.hpp"

namespace game {

class HideablePanel : public engine::Component {
 public:
  bool isOpen = false;  // the scene sets the panel's first pose
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Button> toggleButton;

  // The toggle button: flips the panel with a click.
  void OnPanelStateChanged();

  static void reflect(engine::Fields<HideablePanel>& f) {
    f.add("isOpen", &HideablePanel::isOpen)
        .add("animator", &HideablePanel::animator)
        .add("toggleButton", &HideablePanel::toggleButton)
        .optional();
  }

 protected:
  void start() override;
};

class TextAmountAnimationController : public engine::Component {
 public:
  // The range of the "Cycle" offset, both ends included.
  static constexpr float kMinCycle = 0.1f;
  static constexpr float kMaxCycle = 10.0f;

  engine::Ref<engine::Animator> animator;  // taken from its own object

  static void reflect(engine::Fields<TextAmountAnimationController>&) {}

 protected:
  void awake() override;
};

// What one action of an InspectorEvent does to its target.
enum class InspectorAction { show = 0, hide = 1, toggle = 2, click = 3, trigger = 4 };
struct InspectorActionEntry {
  InspectorAction value;
  const char* name;
};
inline constexpr InspectorActionEntry kInspectorActions[] = {{InspectorAction::show, "show"},
                                                             {InspectorAction::hide, "hide"},
                                                             {InspectorAction::toggle, "toggle"},
                                                             {InspectorAction::click, "click"},
                                                             {InspectorAction::trigger, "trigger"}};
static_assert(ListsEachValueInOrder(kInspectorActions));

}  // namespace game

template <>
struct engine::EnumNames<game::InspectorAction> : game::EnumNamesFrom<game::kInspectorActions> {};

namespace game {

struct InspectorEventStep {
  InspectorAction action = InspectorAction::show;
  engine::Ref<engine::GameObject> target;
  // The trigger's name, for `trigger` (on the target's animator).
  std::string parameter;

  static void reflect(engine::Fields<InspectorEventStep>& f) {
    f.add("action", &InspectorEventStep::action)
        .add("target", &InspectorEventStep::target)
        .add("parameter", &InspectorEventStep::parameter)
        .optional();
  }
};

// A parameterless list of actions written in the scene, run in the order written.
struct InspectorEvent {
  std::vector<InspectorEventStep> steps;

  void Invoke() const;
  static void reflect(engine::Fields<InspectorEvent>& f) { f.add("steps", &InspectorEvent::steps); }
};

class InspectorEventItem : public engine::Component {
 public:
  // Left out of the scene (or empty): the item does nothing when called.
  InspectorEvent inspectorEvent;
  engine::Ref<engine::Button> button;  // optional: a button that calls OnEvent

  void OnEvent();

  static void reflect(engine::Fields<InspectorEventItem>& f) {
    f.add("inspectorEvent", &InspectorEventItem::inspectorEvent)
        .optional()
        .add("button", &InspectorEventItem::button)
        .optional();
  }

 protected:
  void awake() override;
};

}  // namespace game
