#include "platform/desktop/input_collector.hpp"

#include <SDL.h>

namespace engine::desktop {
namespace {

std::optional<Key> key_of(SDL_Keycode code) {
  switch (code) {
    case SDLK_ESCAPE:
      return Key::escape;
    case SDLK_AC_HOME:
      return Key::home;
    case SDLK_MENU:
    case SDLK_APPLICATION:
      return Key::menu;
    case SDLK_AC_BACK:
      return Key::back;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::enter;
    case SDLK_BACKSPACE:
      return Key::backspace;
    case SDLK_LEFT:
      return Key::left;
    case SDLK_RIGHT:
      return Key::right;
    case SDLK_TAB:
      return Key::tab;
    case SDLK_SPACE:
      return Key::space;
    default:
      return std::nullopt;
  }
}

// Held keys repeat only where repeating means something to a text field.
bool repeats(Key key) { return key == Key::backspace || key == Key::left || key == Key::right; }

}  // namespace

void InputCollector::handle(const SDL_Event& e, const View& view) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Touches come in as finger events; SDL's mouse copies of them would press twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || finger_) return;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (down == source_held_) return;
      source_held_ = down;
      push_pointer(down ? Kind::down : Kind::up,
                   view.window_to_logical(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      return;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || finger_) return;
      push_pointer(Kind::move, view.window_to_logical(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      return;
    case SDL_FINGERDOWN:
      if (finger_ || source_held_) return;
      finger_ = e.tfinger.fingerId;
      source_held_ = true;
      push_pointer(Kind::down, view.normalized_to_logical(e.tfinger.x, e.tfinger.y));
      return;
    case SDL_FINGERMOTION:
      if (finger_ && *finger_ == e.tfinger.fingerId)
        push_pointer(Kind::move, view.normalized_to_logical(e.tfinger.x, e.tfinger.y));
      return;
    case SDL_FINGERUP:
      if (!finger_ || *finger_ != e.tfinger.fingerId) return;
      finger_.reset();
      source_held_ = false;
      push_pointer(Kind::up, view.normalized_to_logical(e.tfinger.x, e.tfinger.y));
      return;
    case SDL_KEYDOWN: {
      auto key = key_of(e.key.keysym.sym);
      if (!key) return;
      if (*key == Key::tab && (e.key.keysym.mod & KMOD_SHIFT)) key = Key::back_tab;
      if (e.key.repeat && !repeats(*key)) return;
      queue_.push_back({Kind::key, {}, {}, *key});
      keys_held_.insert(*key);
      return;
    }
    case SDL_KEYUP:
      if (const auto key = key_of(e.key.keysym.sym)) {
        keys_held_.erase(*key);
        if (*key == Key::tab) keys_held_.erase(Key::back_tab);
      }
      return;
    case SDL_TEXTINPUT:
      if (e.text.text[0] != '\0') queue_.push_back({Kind::text, {}, e.text.text, Key::escape});
      return;
    default:
      return;
  }
}

void InputCollector::release_all() {
  // The release goes through the queue, so a press still waiting there is delivered before it. It
  // uses the position the game last saw.
  if (source_held_) push_pointer(Kind::up, position_);
  source_held_ = false;
  finger_.reset();
  keys_held_.clear();
}

InputState InputCollector::next_frame() {
  InputState state;
  bool typed = false;
  while (!queue_.empty()) {
    const Event& e = queue_.front();
    const bool pressed_or_released = state.pointer_down || state.pointer_up;
    bool fits = true;
    switch (e.kind) {
      // A move after a press waits too, so that the press lands where it was made.
      case Kind::down:
        fits = !pressed_or_released && !typed;
        break;
      case Kind::up:
        // A release may join a press in the same frame: down, up, down gives one frame with both
        // flags set and leaves the second press queued.
        fits = !state.pointer_up && !typed;
        break;
      case Kind::move:
        fits = !pressed_or_released && !typed;
        break;
      case Kind::text:
        fits = state.keys_down.empty();
        break;
      case Kind::key:
        // Different keys share a frame, but keys_down is a set, so the same key twice would count
        // once.
        fits = state.keys_down.count(e.key) == 0;
        break;
    }
    // Stopping here rather than skipping ahead keeps the order. A fresh state accepts every kind,
    // so each call on a non-empty queue consumes at least one event.
    if (!fits) break;
    switch (e.kind) {
      case Kind::down:
        state.pointer_down = true;
        held_ = true;
        position_ = e.position;
        break;
      case Kind::up:
        state.pointer_up = true;
        held_ = false;
        position_ = e.position;
        break;
      case Kind::move:
        position_ = e.position;
        break;
      case Kind::text:
        state.text_typed += e.text;
        typed = true;
        break;
      case Kind::key:
        state.keys_down.insert(e.key);
        typed = true;
        break;
    }
    // e refers to the front element, so it is popped only after its last use.
    queue_.pop_front();
  }
  state.pointer_held = held_;
  state.pointer_position = position_;
  state.keys_held = keys_held_;
  // A key pressed and released within one frame is still held in it, as the game reads it.
  state.keys_held.insert(state.keys_down.begin(), state.keys_down.end());
  return state;
}

}  // namespace engine::desktop
