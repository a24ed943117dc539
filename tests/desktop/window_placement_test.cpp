// The window opens where it fits: sized from the display the first time, as it was left after
// that, and never lost on a screen that is no longer there.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/desktop/window_placement.hpp"
#include "support/temp_dir.hpp"

namespace {
using engine::desktop::Area;
using engine::desktop::first_window;
using engine::desktop::restore_placement;
using engine::desktop::WindowPlacement;

TEST(WindowPlacement, TheFirstWindowIsTheLargest916WindowThatFitsTheUsableAreaWithRoomForItsFrame) {
  struct Case {
    Area usable;
    Area window;
  } cases[] = {
      // A 1366×768 laptop less a 32 px panel: 688 px tall, so the bottom row is on screen.
      {{0, 0, 1366, 736}, {498, 40, 369, 656}},
      {{0, 0, 1366, 768}, {489, 40, 387, 688}},
      {{0, 0, 1920, 1080}, {690, 60, 540, 960}},
      // A 4K screen in pixels (a high-DPI display without scaling): large, drawn at its pixels.
      {{0, 0, 3840, 2160}, {1375, 112, 1089, 1936}},
      // A second display to the right, with its panel on top.
      {{1920, 40, 1280, 984}, {2312, 92, 495, 880}},
      // A screen held upright, narrower than 9:16 of its height: the width decides.
      {{0, 0, 600, 1920}, {30, 480, 540, 960}},
  };
  for (const Case& c : cases) {
    const Area w = first_window(c.usable);
    EXPECT_EQ(w, c.window) << c.usable.w << "x" << c.usable.h;
    EXPECT_EQ(w.w * 16, w.h * 9) << "not 9:16";
    EXPECT_LE(w.h, c.usable.h * 9 / 10);
    EXPECT_GE(w.x, c.usable.x);
    EXPECT_GE(w.y, c.usable.y);
    EXPECT_LE(w.x + w.w, c.usable.x + c.usable.w);
    EXPECT_LE(w.y + w.h, c.usable.y + c.usable.h);
  }
}

TEST(WindowPlacement, ARememberedWindowComesBackAsLeftUnlessItsScreenIsGoneOrTooSmall) {
  const std::vector<Area> one_screen{{0, 0, 1366, 768}};
  const std::vector<Area> two_screens{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
  struct Case {
    const char* what;
    std::optional<WindowPlacement> remembered;
    std::vector<Area> displays;
    WindowPlacement expected;
  } cases[] = {
      {"nothing remembered", std::nullopt, one_screen, {{489, 40, 387, 688}, false}},
      {"as left", WindowPlacement{{100, 30, 300, 600}, false}, one_screen, {{100, 30, 300, 600}, false}},
      {"fullscreen, with its windowed size",
       WindowPlacement{{100, 30, 300, 600}, true},
       one_screen,
       {{100, 30, 300, 600}, true}},
      {"on the second screen",
       WindowPlacement{{2200, 100, 450, 800}, false},
       two_screens,
       {{2200, 100, 450, 800}, false}},
      {"its screen unplugged: centred on the first, shrunk to fit it",
       WindowPlacement{{2200, 100, 450, 800}, false},
       one_screen,
       {{489, 40, 387, 688}, false}},
      {"larger than any screen now: the first window's size",
       WindowPlacement{{0, 0, 1080, 1920}, false},
       one_screen,
       {{0, 0, 387, 688}, false}},
      {"its title bar above the screen",
       WindowPlacement{{100, -400, 300, 600}, false},
       one_screen,
       {{533, 84, 300, 600}, false}},
  };
  for (const Case& c : cases) EXPECT_EQ(restore_placement(c.remembered, c.displays), c.expected) << c.what;
}

TEST(WindowPlacement, TheFileKeepsWhatWasWrittenAndAnythingElseIsNotAPlacement) {
  test::TempDir dir;
  const WindowPlacement placement{{-20, 45, 412, 733}, true};
  ASSERT_TRUE(engine::desktop::write_placement(dir / "state/window.ini", placement));
  EXPECT_EQ(engine::desktop::read_placement(dir / "state/window.ini"), placement);
  EXPECT_FALSE(std::filesystem::exists(dir / "state/window.ini.partial"));

  EXPECT_EQ(engine::desktop::read_placement(dir / "missing.ini"), std::nullopt);
  for (const char* text : {"", "x=1\ny=2\nwidth=3\n", "x=1\ny=2\nwidth=3\nheight=4\nfullscreen=no\n",
                           "x=1\ny=2\nwidth=99999999999\nheight=4\nfullscreen=0\n"}) {
    std::ofstream(dir / "bad.ini") << text;
    EXPECT_EQ(engine::desktop::read_placement(dir / "bad.ini"), std::nullopt) << text;
  }
}

}  // namespace
