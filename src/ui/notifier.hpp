#pragma once
// A short message to the player ("Purchase Successful"): a line that pops in over everything,
// stays for a moment and fades. A second message before the first has gone replaces its text
// and plays the pop again. The notifier's object is the last child of the canvas, so the line
// is drawn over every panel; it never catches the pointer.

#include <string>

#include "platform/engine/animator.hpp"
#include "platform/engine/component.hpp"
#include "platform/widgets/graphic.hpp"

namespace game {

class Notifier : public engine::Component {
 public:
  engine::Ref<engine::Text> notifText;
  // The pill behind the text; shown with the message and hidden once it has faded.
  engine::Ref<engine::GameObject> message;
  float showSeconds = 2.0f;  // game time from the pop to the end of the fade
  float fadeSeconds = 0.4f;

  void Notif(const std::string& msg);
  bool Showing() const { return shownFor_ >= 0; }

  static void reflect(engine::Fields<Notifier>& f) {
    f.add("notifText", &Notifier::notifText)
        .add("message", &Notifier::message)
        .optional()
        .add("showSeconds", &Notifier::showSeconds)
        .non_negative()
        .optional()
        .add("fadeSeconds", &Notifier::fadeSeconds)
        .non_negative()
        .optional();
  }

 protected:
  void start() override;
  void update() override;

 private:
  void SetAlpha(float alpha);

  engine::Ref<engine::Animator> animator_;
  float shownFor_ = -1;  // seconds since the message popped; negative while none shows
};

}  // namespace game
