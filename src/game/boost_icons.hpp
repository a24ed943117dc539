#pragma once
// The row of running boosts on the HUD: one badge per timed boost that runs now, with the time
// it has left as m:ss. A badge shows when its boost starts and goes when it ends; the badges
// that show are packed from the row's left end in a fixed order, so that none jumps past
// another when a boost comes or goes.

#include <string>
#include <vector>

#include "income/income_manager.hpp"
#include "platform/engine/component.hpp"
#include "platform/widgets/graphic.hpp"

namespace game {

// One badge of the row: which boost it stands for and the text that counts its time down.
class BoostIcon : public engine::Component {
 public:
  TimedBoost boost = TimedBoost::unlimitedTank;
  engine::Ref<engine::Text> timeText;

  static void reflect(engine::Fields<BoostIcon>& f) {
    f.add("boost", &BoostIcon::boost).add("timeText", &BoostIcon::timeText);
  }
};

class BoostIcons : public engine::Component {
 public:
  // In the order they take their places, left to right.
  std::vector<engine::Ref<BoostIcon>> icons;
  // From one badge's centre to the next.
  float spacing = 160;

  // "m:ss" of a time left, rounded up to the second so that it reads 0:00 only at the end.
  static std::string MinutesAndSeconds(engine::World& world, float seconds);

  static void reflect(engine::Fields<BoostIcons>& f) {
    f.add("icons", &BoostIcons::icons).add("spacing", &BoostIcons::spacing).non_negative();
  }

 protected:
  // After the routines of the frame, so that a boost that ended this frame is gone from it.
  void late_update() override;
};

}  // namespace game
