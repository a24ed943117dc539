#include "platform/services/vibrator.hpp"

#include "platform/services/log.hpp"

namespace engine {

void LocalVibrator::initialize() {
  if (initialized_) return;
  initialized_ = true;
  log::info(handheld_ ? "vibrator ready" : "vibrator: not a handheld device, pulses are ignored");
}

void LocalVibrator::vibrate(int milliseconds) {
  ++requested_;
  last_ms_ = milliseconds;
  // A pulse asked for before initialisation, or on a desktop, does nothing.
  if (!initialized_ || !handheld_ || milliseconds <= 0) return;
  ++felt_;
  felt_ms_ += milliseconds;
}

}  // namespace engine
