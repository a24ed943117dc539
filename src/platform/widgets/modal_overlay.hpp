#pragma once
// A dialog over everything else, for what the player must answer before going on: a simulated
// advert, a store purchase, a request for a review. It is made on first use as a root object
// kept across scene loads and moved to the end of that scene's roots whenever it is shown, so it
// is drawn last and is the topmost raycast target. Its full-screen backdrop catches every press,
// so nothing under it can be tapped (and the room behind sees the pointer as over the interface).
//
// The objects have fixed paths, so tests and scripts click them like any other button:
//   ModalOverlay                       the backdrop
//   ModalOverlay/Panel/Title, /Body, /Countdown
//   ModalOverlay/Panel/Buttons/Button1 … Button3   (each with a Label)
//   ModalOverlay/Panel/Close
//   ModalOverlay/Panel/Stars/Star1 … Star5           (a rating dialog only)
//
// The countdown runs on real time, so a game that stops its clock behind the dialog still
// counts down. Showing a dialog while one is showing replaces it (its callbacks are dropped).
//
// The back key (Escape) belongs to the dialog while it shows: nothing under it sees the key. It
// closes the dialog as its close button does (on_dismiss runs) when the dialog has that button
// and no countdown; a dialog with a countdown (an advert) is sat through and waits for its own
// buttons.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/key_focus.hpp"
#include "platform/engine/pointer_events.hpp"
#include "platform/widgets/button.hpp"

namespace engine {

class World;

struct ModalButton {
  std::string label;
  std::function<void()> callback;
  // Usable only once the countdown has run out (a reward that needs the whole advert).
  bool after_countdown = false;
  // The dialog closes before the callback runs, so the callback may show another one.
  bool closes = true;
};

struct ModalSpec {
  std::string title;
  std::string body;
  std::vector<ModalButton> buttons;  // up to three; more are left out (and logged)
  // Seconds before the close button (and the after_countdown buttons) can be used.
  std::optional<float> countdown;
  // The countdown line while it runs; "{s}" is replaced by the whole seconds left.
  std::string countdown_text = "{s}";
  // The countdown line once it has run out; empty hides the line.
  std::string countdown_done_text;
  // The corner close button. While the countdown runs it is absent, or shown disabled when
  // close_hidden_until_allowed is false.
  bool close_button = true;
  bool close_hidden_until_allowed = true;
  // The close button works while the countdown runs too (an advert the player may leave
  // early, giving up what the countdown would have earned).
  bool close_early = false;
  // The player closed the dialog with the close button.
  std::function<void()> on_dismiss;
  std::function<void()> on_countdown_done;
  // A row of star buttons under the body, for a rating (0: none, at most kMaxStars). Pressing
  // the n-th closes the dialog and passes n.
  int stars = 0;
  std::function<void(int stars)> on_stars;
  // The button Enter presses (an index into `buttons`), while it can be used; -1 for none, and
  // Enter presses the one button the dialog shows, if it shows only one.
  int main_button = -1;
};

class ModalOverlay : public Component, public BackKeyHandler, public MainButtonNamer {
 public:
  static constexpr int kMaxButtons = 3;
  static constexpr int kMaxStars = 5;
  static constexpr const char* kRootName = "ModalOverlay";

  // Shows the dialog (making it on first use) and returns it.
  static ModalOverlay& show(World& world, ModalSpec spec);
  // The world's dialog, shown or not; null before the first show.
  static ModalOverlay* find(World& world);
  static bool is_showing(World& world);
  // Closes the world's dialog without calling any callback; false when none was showing.
  static bool close(World& world);

  void close();
  bool showing() const { return showing_; }
  const ModalSpec& spec() const { return spec_; }
  // Seconds left on the countdown; 0 when it has run out or there is none.
  float countdown_left() const { return countdown_left_; }
  bool close_allowed() const { return showing_ && (countdown_left_ <= 0 || spec_.close_early); }

 protected:
  void update() override;
  bool on_back_key() override;
  GameObject* main_button() const override;

 private:
  void build();
  void refresh();
  void press_button(int index);
  void press_close();
  void press_star(int stars);

  ModalSpec spec_;
  bool showing_ = false;
  bool built_ = false;
  float countdown_left_ = 0;
  Ref<Text> title_, body_, countdown_;
  Ref<GameObject> close_object_;
  Ref<Button> close_button_;
  std::vector<Ref<GameObject>> button_objects_;
  std::vector<Ref<Button>> buttons_;
  std::vector<Ref<Text>> labels_;
  Ref<GameObject> stars_row_;
  std::vector<Ref<GameObject>> star_objects_;
};

}  // namespace engine
