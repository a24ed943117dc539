// The window's events become frames the engine reads in its fixed order, and nothing is lost.
#include <SDL.h>
#include <gtest/gtest.h>

#include <set>

#include "platform/desktop/input_collector.hpp"

namespace {
using engine::Key;
using engine::desktop::InputCollector;
using engine::desktop::View;

// The logical screen is 1080 by 1920, so a window x of 225 becomes 225 / 0.4167 = 540 and a y of
// 400 becomes 960.
const View kView = View::fit(450, 800, 450, 800);  // 0.4167 output pixels per logical pixel

// A `which` of 0 stands for an ordinary mouse; SDL_TOUCH_MOUSEID marks the mouse event SDL makes
// up from a touch.
SDL_Event button(bool down, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}
// SDL gives finger positions as fractions of the window from 0 to 1, unlike the mouse's window
// units.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}
SDL_Event key(SDL_Keycode code, bool down = true, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = code;
  e.key.repeat = repeat;
  return e;
}
SDL_Event text(const char* t) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, t, sizeof e.text.text);
  return e;
}

TEST(InputCollector, ATapClicksInOneFrameAndASecondTapWaitsForTheNext) {
  InputCollector c;
  // All four events are queued before any frame is taken, so the collector alone decides where one
  // frame ends and the next begins.
  for (auto e : {button(true, 225, 400), button(false, 225, 400), button(true, 10, 10), button(false, 10, 10)})
    c.handle(e, kView);
  auto f1 = c.next_frame();
  EXPECT_TRUE(f1.pointer_down && f1.pointer_up);
  EXPECT_NEAR(f1.pointer_position.x, 540, 0.5);
  EXPECT_NEAR(f1.pointer_position.y, 960, 0.5);
  auto f2 = c.next_frame();
  EXPECT_TRUE(f2.pointer_down && f2.pointer_up);
  EXPECT_NEAR(f2.pointer_position.x, 24, 0.5);
  auto f3 = c.next_frame();
  EXPECT_FALSE(f3.pointer_down || f3.pointer_up || f3.pointer_held);
}

TEST(InputCollector, TouchIsThePointerAndItsMouseCopyAndOtherFingersAreIgnored) {
  InputCollector c;
  c.handle(finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), kView);
  // The copy lands where the finger did: 0.5 * 450 = 225 and 0.25 * 800 = 200.
  c.handle(button(true, 225, 200, SDL_TOUCH_MOUSEID), kView);
  c.handle(finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f), kView);
  auto f1 = c.next_frame();
  EXPECT_TRUE(f1.pointer_down && f1.pointer_held && !f1.pointer_up);
  // 0.25 of 1920 is 480; had finger 8 taken over the pointer, y would be 1728.
  EXPECT_NEAR(f1.pointer_position.y, 480, 0.5);
  c.handle(finger(SDL_FINGERUP, 8, 0.9f, 0.9f), kView);
  EXPECT_TRUE(c.next_frame().pointer_held) << "the second finger lifting is not the pointer lifting";
  c.handle(finger(SDL_FINGERUP, 7, 0.5f, 0.25f), kView);
  auto f3 = c.next_frame();
  EXPECT_TRUE(f3.pointer_up && !f3.pointer_held);
}

TEST(InputCollector, TypingKeepsItsOrderAcrossFrames) {
  InputCollector c;
  // "ab", Backspace, "c", Backspace Backspace, a click: the engine reads text before keys and
  // the pointer before both, so each boundary starts a new frame.
  for (auto e : {text("a"), text("b"), key(SDLK_BACKSPACE), text("c"), key(SDLK_BACKSPACE), key(SDLK_BACKSPACE),
                 button(true, 1, 1), button(false, 1, 1)})
    c.handle(e, kView);
  struct Frame {
    std::string text;
    int backspaces;
    bool pressed;
  };
  // The first Backspace shares a frame with "ab". "c" cannot follow a key within a frame, so it
  // opens the second and takes the next Backspace. The last Backspace repeats a key already down
  // in that frame, so it gets its own, and the click comes last.
  const std::vector<Frame> expected = {{"ab", 1, false}, {"c", 1, false}, {"", 1, false}, {"", 0, true}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    auto f = c.next_frame();
    EXPECT_EQ(f.text_typed, expected[i].text) << "frame " << i;
    EXPECT_EQ(static_cast<int>(f.key_down(Key::backspace)), expected[i].backspaces) << "frame " << i;
    EXPECT_EQ(f.pointer_down, expected[i].pressed) << "frame " << i;
  }
  EXPECT_EQ(c.pending(), 0u);
}

TEST(InputCollector, KeysMapRepeatOnlyWhereItMattersAndLosingFocusLetsGo) {
  InputCollector c;
  c.handle(key(SDLK_ESCAPE), kView);
  c.handle(key(SDLK_ESCAPE, true, true), kView);
  // The letter key adds nothing to keys_down, which holds Escape alone; letters arrive as text
  // events.
  c.handle(key(SDLK_a), kView);
  auto f1 = c.next_frame();
  EXPECT_TRUE(f1.key_down(Key::escape) && f1.key_held(Key::escape));
  EXPECT_EQ(f1.keys_down.size(), 1u);
  EXPECT_TRUE(c.next_frame().keys_down.empty()) << "a held Escape does not repeat";
  // Left counts as pressed even from a repeat event with no first press before it.
  c.handle(key(SDLK_LEFT, true, true), kView);
  EXPECT_TRUE(c.next_frame().key_down(Key::left));
  c.handle(button(true, 100, 100), kView);
  // Takes the press out first, so the next frame shows only what release_all does.
  c.next_frame();
  c.release_all();
  auto f = c.next_frame();
  EXPECT_TRUE(f.pointer_up);
  EXPECT_FALSE(f.pointer_held || f.key_held(Key::escape));
}

// Shift+Tab is a key of its own; Space stays held until its release, its repeats unseen.
TEST(InputCollector, ShiftTabIsBackTabAndSpaceIsHeldUntilReleasedWithoutRepeats) {
  struct Case {
    const char* name;
    SDL_Keycode code;
    Uint16 mod;
    Key key;
  };
  const Case cases[] = {{"Tab", SDLK_TAB, KMOD_NONE, Key::tab},
                        {"Shift+Tab", SDLK_TAB, KMOD_LSHIFT, Key::back_tab},
                        {"Space", SDLK_SPACE, KMOD_NONE, Key::space}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputCollector collector;
    SDL_Event down = key(c.code);
    down.key.keysym.mod = c.mod;
    collector.handle(down, kView);
    auto first = collector.next_frame();
    EXPECT_EQ(first.keys_down, std::set<Key>{c.key});
    EXPECT_TRUE(first.key_held(c.key));
    SDL_Event repeat = down;
    repeat.key.repeat = 1;
    collector.handle(repeat, kView);
    auto held = collector.next_frame();
    EXPECT_TRUE(held.keys_down.empty()) << "a repeat is no new press";
    EXPECT_TRUE(held.key_held(c.key));
    SDL_Event up = key(c.code, false);
    up.key.keysym.mod = KMOD_NONE;  // Shift may be let go first
    collector.handle(up, kView);
    EXPECT_FALSE(collector.next_frame().key_held(c.key));
  }
}

TEST(InputCollector, TheLetterboxMapsOutsideTheScreen) {
  // The scale is 600 / 1920 = 0.3125, so x = 100 maps to (100 - 231.25) / 0.3125 = -420, left of
  // the screen and not clamped to 0.
  const View wide = View::fit(800, 600, 800, 600);  // the screen is 337.5 wide, from x = 231
  InputCollector c;
  c.handle(button(true, 100, 300), wide);
  auto f = c.next_frame();
  EXPECT_LT(f.pointer_position.x, 0);
  // The output is twice the window's size: 225 window units are 450 pixels, and 450 / 0.8333 =
  // 540. Without the doubling the result would be 270.
  const View hidpi = View::fit(900, 1600, 450, 800);
  c.handle(button(false, 225, 400), hidpi);
  EXPECT_NEAR(c.next_frame().pointer_position.x, 540, 0.5) << "window units are not pixels on a high-DPI display";
}

}  // namespace
