#pragma once
// The quick mute on the main screen: one tap turns sound and music both off, and the next gives
// back the two switches as they were before (music the player had switched off stays off). What
// it turned off is kept in the settings, so a restart while muted still gives it back; with
// nothing kept (both switched off in the settings panel) the tap turns both on. It goes through
// the audio manager's own toggles, so the stored settings and the settings panel's toggle
// images follow, and its icon is shown by the same rule as theirs (dimmed while off).

#include "platform/engine/component.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/graphic.hpp"

namespace game {

class QuickMute : public engine::Component {
 public:
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Image> icon;

  // Both off while either is on; back as they were (or both on) when both are off.
  void Toggle();
  // True while sound or music is on.
  bool Audible() const;

  static void reflect(engine::Fields<QuickMute>& f) {
    f.add("button", &QuickMute::button).add("icon", &QuickMute::icon);
  }

 protected:
  void awake() override;
  void update() override;
};

}  // namespace game
