#include "platform/widgets/modal_overlay.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/world.hpp"
#include "platform/services/log.hpp"

namespace engine {
namespace {

// The game's dialog colours (content/sprites/STYLE.md): ink on paper, the deep accent for the
// first choice and the deep blue for the others, both dark enough for white labels (4.5:1).
constexpr Color kBackdrop{0.02f, 0.03f, 0.08f, 0.72f};
constexpr Color kInk{0.114f, 0.137f, 0.251f, 1};
constexpr Color kSoftInk{0.29f, 0.32f, 0.45f, 1};
constexpr Color kAccent{0.784f, 0.196f, 0.31f, 1};      // #c8324f
constexpr Color kSecondary{0.275f, 0.329f, 0.851f, 1};  // #4654d9

constexpr float kPanelWidth = 920, kPanelHeight = 900;
constexpr float kButtonRowWidth = 840, kButtonGap = 24, kButtonHeight = 140;
constexpr float kStarSize = 120, kStarGap = 28;

GameObject& child(World& world, GameObject& parent, const char* name, Rect rect) {
  GameObject& o = world.create_object(name, &parent);
  o.set_rect({rect.x, rect.y}, {rect.w, rect.h});
  return o;
}

Text& add_text(GameObject& o, float size, bool bold, Color colour) {
  Text& t = o.add_component<Text>();
  t.fontSize = size;
  t.bold = bold;
  t.color = colour;
  return t;
}

Image& add_image(GameObject& o, const char* sprite, Color colour, bool catches = true) {
  Image& image = o.add_component<Image>();
  image.sprite = sprite;
  image.color = colour;
  image.raycastTarget = catches;
  return image;
}

// Rounds up, so 2.1 seconds left reads 3 and the line never shows 0 while time remains.
std::string countdown_line(const std::string& format, float left) {
  const std::string seconds = std::to_string(static_cast<int>(std::ceil(left)));
  std::string out = format;
  for (std::size_t at = out.find("{s}"); at != std::string::npos; at = out.find("{s}", at + seconds.size()))
    out.replace(at, 3, seconds);
  return out;
}

}  // namespace

ModalOverlay* ModalOverlay::find(World& world) {
  GameObject* root = world.find_by_path(kRootName);
  return root ? root->get_component<ModalOverlay>() : nullptr;
}

bool ModalOverlay::is_showing(World& world) {
  const ModalOverlay* overlay = find(world);
  return overlay && overlay->showing();
}

bool ModalOverlay::close(World& world) {
  ModalOverlay* overlay = find(world);
  if (!overlay || !overlay->showing()) return false;
  overlay->close();
  return true;
}

ModalOverlay& ModalOverlay::show(World& world, ModalSpec spec) {
  ModalOverlay* overlay = find(world);
  if (!overlay) {
    GameObject& root = world.create_object(kRootName);
    root.set_rect({540, 960}, {1080, 1920});
    root.set_active(false);
    world.keep_across_loads(root);
    overlay = &root.add_component<ModalOverlay>();
  }
  if (!overlay->built_) overlay->build();
  if (spec.buttons.size() > kMaxButtons) {
    log::warning("a dialog has " + std::to_string(spec.buttons.size()) + " buttons; only the first " +
                 std::to_string(kMaxButtons) + " are shown (\"" + spec.title + "\")");
    spec.buttons.resize(kMaxButtons);
  }
  if (spec.countdown && !(std::isfinite(*spec.countdown) && *spec.countdown > 0)) spec.countdown.reset();
  spec.stars = std::clamp(spec.stars, 0, kMaxStars);
  overlay->spec_ = std::move(spec);
  overlay->countdown_left_ = overlay->spec_.countdown.value_or(0);
  overlay->showing_ = true;
  GameObject& root = overlay->game_object();
  // Last of the kept roots, which the world draws last of all: on top of whatever was kept since.
  root.set_sibling_index(std::numeric_limits<std::size_t>::max());
  overlay->refresh();
  root.set_active(true);
  // For whoever watches the log (the screenshot script checks which dialog it shows).
  log::info("dialog \"" + overlay->spec_.title + "\" is shown");
  return *overlay;
}

// Creates the fixed objects for the largest dialog, with every button and star; refresh() later
// hides the ones a spec doesn't use. The listeners pass only an index, so they act on whatever
// spec is current when pressed.
void ModalOverlay::build() {
  World& w = world();
  GameObject& root = game_object();
  add_image(root, "ui/panel_dim", kBackdrop);

  GameObject& panel = child(w, root, "Panel", {0, 0, kPanelWidth, kPanelHeight});
  add_image(panel, "ui/modal_panel", Color{});
  title_ = &add_text(child(w, panel, "Title", {0, -330, 760, 120}), 60, true, kInk);
  body_ = &add_text(child(w, panel, "Body", {0, -90, 800, 320}), 42, false, kSoftInk);
  body_->singleLine = false;  // a paragraph: it wraps
  countdown_ = &add_text(child(w, panel, "Countdown", {0, 130, 800, 90}), 48, true, kAccent);

  GameObject& row = child(w, panel, "Buttons", {0, 300, kButtonRowWidth, kButtonHeight});
  for (int i = 0; i < kMaxButtons; ++i) {
    const std::string name = "Button" + std::to_string(i + 1);
    // The position and width here are provisional: refresh() sets both from the number of buttons
    // in use.
    GameObject& o = child(w, row, name.c_str(), {0, 0, 240, kButtonHeight});
    add_image(o, "ui/modal_button", i == 0 ? kAccent : kSecondary);
    Button& button = o.add_component<Button>();
    button.onClick.add([this, i] { press_button(i); });
    Text& label = add_text(child(w, o, "Label", {0, -4, 220, kButtonHeight - 20}), 44, true, Color{});
    button_objects_.emplace_back(&o);
    buttons_.emplace_back(&button);
    labels_.emplace_back(&label);
  }

  GameObject& stars = child(w, panel, "Stars", {0, 130, kMaxStars * kStarSize + (kMaxStars - 1) * kStarGap, kStarSize});
  for (int i = 0; i < kMaxStars; ++i) {
    const std::string name = "Star" + std::to_string(i + 1);
    // Centres the five stars on the row: with a step of 148 they land at -296, -148, 0, 148 and
    // 296.
    const float x = (static_cast<float>(i) - (kMaxStars - 1) / 2.0f) * (kStarSize + kStarGap);
    GameObject& o = child(w, stars, name.c_str(), {x, 0, kStarSize, kStarSize});
    add_image(o, "ui/modal_star", Color{});
    o.add_component<Button>().onClick.add([this, i] { press_star(i + 1); });
    star_objects_.emplace_back(&o);
  }
  stars_row_ = &stars;

  GameObject& close_object = child(w, panel, "Close", {kPanelWidth / 2 - 70, -kPanelHeight / 2 + 70, 104, 104});
  add_image(close_object, "ui/modal_close", Color{});
  Button& close_button = close_object.add_component<Button>();
  close_button.onClick.add([this] { press_close(); });
  close_object_ = &close_object;
  close_button_ = &close_button;
  built_ = true;
}

void ModalOverlay::refresh() {
  if (!built_) return;
  if (auto* t = title_.get()) t->text = spec_.title;
  if (auto* t = body_.get()) t->text = spec_.body;
  const bool counting = countdown_left_ > 0;
  if (auto* t = countdown_.get()) {
    t->text = !spec_.countdown ? std::string{}
              : counting       ? countdown_line(spec_.countdown_text, countdown_left_)
                               : spec_.countdown_done_text;
    t->game_object().set_active(!t->text.empty());
  }
  // The buttons share the row evenly, centred, however many there are.
  const int count = static_cast<int>(spec_.buttons.size());
  const float width =
      count > 0
          ? std::min(400.0f, (kButtonRowWidth - kButtonGap * static_cast<float>(count - 1)) / static_cast<float>(count))
          : 0;
  const float span = width * static_cast<float>(count) + kButtonGap * static_cast<float>(std::max(count - 1, 0));
  for (int i = 0; i < kMaxButtons; ++i) {
    GameObject* o = button_objects_[static_cast<std::size_t>(i)].get();
    if (!o) continue;
    const bool used = i < count;
    if (used) {
      const ModalButton& b = spec_.buttons[static_cast<std::size_t>(i)];
      o->set_position({-span / 2 + width / 2 + static_cast<float>(i) * (width + kButtonGap), 0, 0});
      o->set_size({width, kButtonHeight});
      if (auto* label = labels_[static_cast<std::size_t>(i)].get()) {
        label->text = b.label;
        label->game_object().set_size({width - 24, kButtonHeight - 20});
        // Long labels on narrow buttons step down a size rather than overflow.
        label->fontSize = b.label.size() * 24 > width ? 36 : 44;
      }
      if (auto* button = buttons_[static_cast<std::size_t>(i)].get())
        button->interactable = !(b.after_countdown && counting);
    }
    o->set_active(used);
  }
  if (GameObject* row = stars_row_.get()) row->set_active(spec_.stars > 0);
  for (int i = 0; i < kMaxStars; ++i)
    if (GameObject* star = star_objects_[static_cast<std::size_t>(i)].get()) star->set_active(i < spec_.stars);
  if (GameObject* c = close_object_.get()) {
    c->set_active(spec_.close_button && (!counting || spec_.close_early || !spec_.close_hidden_until_allowed));
    if (auto* b = close_button_.get()) b->interactable = !counting || spec_.close_early;
  }
}

void ModalOverlay::update() {
  if (!showing_ || countdown_left_ <= 0) return;
  // Stopping at exactly 0 lets the refresh below unlock the buttons and switch to the done text
  // before the callback runs.
  countdown_left_ = std::max(0.0f, countdown_left_ - world().time().unscaled_delta_time);
  refresh();
  if (countdown_left_ <= 0 && spec_.on_countdown_done) {
    // Runs once per countdown, as the next update returns at the top. The copy keeps the function
    // alive if it shows another dialog and so replaces spec_.
    auto done = spec_.on_countdown_done;
    done();
  }
}

bool ModalOverlay::on_back_key() {
  if (!showing_) return false;
  if (spec_.close_button && !spec_.countdown) press_close();
  return true;
}

GameObject* ModalOverlay::main_button() const {
  if (!showing_ || spec_.main_button < 0 || spec_.main_button >= static_cast<int>(button_objects_.size()))
    return nullptr;
  return button_objects_[static_cast<std::size_t>(spec_.main_button)].get();
}

// Runs no callback itself. Clearing the countdown also means that on_countdown_done won't fire for
// a dialog closed early.
void ModalOverlay::close() {
  if (!showing_) return;
  showing_ = false;
  countdown_left_ = 0;
  game_object().set_active(false);
}

// Checks the countdown itself instead of relying on the disabled state that refresh() gave the
// button.
void ModalOverlay::press_button(int index) {
  if (!showing_ || index >= static_cast<int>(spec_.buttons.size())) return;
  const ModalButton b = spec_.buttons[static_cast<std::size_t>(index)];
  if (b.after_countdown && countdown_left_ > 0) return;
  // Closing has to come first: done after the callback, it would close a dialog the callback had
  // just shown.
  if (b.closes) close();
  if (b.callback) b.callback();
}

void ModalOverlay::press_star(int stars) {
  if (!showing_ || stars > spec_.stars) return;
  auto rated = spec_.on_stars;
  close();
  if (rated) rated(stars);
}

void ModalOverlay::press_close() {
  // Also false when nothing is showing, so a second press can't dismiss twice.
  if (!close_allowed()) return;
  auto dismissed = spec_.on_dismiss;
  close();
  if (dismissed) dismissed();
}

}  // namespace engine
