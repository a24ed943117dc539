#include "ui/notifier.hpp"

#include <algorithm>

#include "platform/engine/tween.hpp"
#include "platform/engine/world.hpp"
#include "platform/services/log.hpp"

namespace game {

void Notifier::start() {
  animator_ = game_object().get_component<engine::Animator>();
  // A message may arrive before this object starts; the check keeps it on the screen.
  if (!Showing() && message) message->set_active(false);
}

void Notifier::Notif(const std::string& msg) {
  engine::log::info(msg);
  if (!animator_) animator_ = game_object().get_component<engine::Animator>();
  if (animator_) animator_->set_trigger("Show");
  if (notifText) notifText->text = msg;
  shownFor_ = 0;
  SetAlpha(1);
  if (message) {
    message->set_active(true);
    message->set_scale({0.6f, 0.6f, 1});
    engine::tween_scale(*message, {1, 1, 1}, 0.25f)->set_ease(engine::Ease::out_back);
  }
}

void Notifier::update() {
  if (!Showing()) return;
  shownFor_ += world().time().delta_time;
  // With the defaults the fade starts at 2.0 - 0.4 = 1.6 seconds, and at 1.8 the alpha is 0.5. A
  // fade longer than the whole showing starts at zero, already partly through.
  const float fadeStart = std::max(0.0f, showSeconds - fadeSeconds);
  if (shownFor_ >= showSeconds) {
    shownFor_ = -1;
    if (message) message->set_active(false);
    return;
  }
  if (shownFor_ > fadeStart && fadeSeconds > 0) SetAlpha(1 - (shownFor_ - fadeStart) / fadeSeconds);
}

void Notifier::SetAlpha(float alpha) {
  if (notifText) notifText->color.a = alpha;
  if (message)
    if (auto* pill = message->get_component<engine::Image>()) pill->color.a = alpha * 0.85f;
}

}  // namespace game
