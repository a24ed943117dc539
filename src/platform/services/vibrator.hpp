#pragma once
// The device vibrator. The game initialises it once and asks for pulses of a number of
// milliseconds. Phones and tablets buzz; every other device ignores the request.
//
// The local implementation stands in for the device: it counts what it was asked for and what
// a handheld device would have felt, so tests and the desktop build can see the pulses.

#include <string>

namespace engine {

class Vibrator {
 public:
  virtual ~Vibrator() = default;
  virtual void initialize() = 0;
  virtual void vibrate(int milliseconds) = 0;
};

class LocalVibrator final : public Vibrator {
 public:
  // handheld: whether this device is a phone or tablet (it then feels the pulses).
  explicit LocalVibrator(bool handheld = false) : handheld_(handheld) {}

  void initialize() override;
  void vibrate(int milliseconds) override;

  bool handheld() const { return handheld_; }
  bool initialized() const { return initialized_; }
  int pulses_requested() const { return requested_; }
  // Pulses a handheld device buzzed for, and how long in all.
  int pulses_felt() const { return felt_; }
  long long milliseconds_felt() const { return felt_ms_; }
  int last_pulse_milliseconds() const { return last_ms_; }

 private:
  bool handheld_;
  bool initialized_ = false;
  int requested_ = 0;
  int felt_ = 0;
  long long felt_ms_ = 0;
  int last_ms_ = 0;
};

}  // namespace engine
