// The desktop renderer on the real first map, drawing into memory as SDL's software renderer
// draws into the window: a frame redrawn only where it changed looks exactly like one drawn
// whole, a frame like the last is not drawn again, and a panel's one-colour dimmer is a plain
// filled rectangle rather than a scaled copy of a window-sized texture.

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/desktop/scene_renderer.hpp"
#include "platform/desktop/sprite_cache.hpp"
#include "platform/engine/world.hpp"
#include "support/temp_dir.hpp"
#include "upgrades/map_fixture.hpp"
#include "upgrades/map_manager.hpp"

namespace {

using engine::desktop::DrawCommand;
using engine::desktop::SceneRenderer;
using engine::desktop::View;

constexpr int kWidth = 450, kHeight = 800;

// A renderer that draws into memory and, like the window's surface, keeps its pixels.
struct OffscreenRenderer {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  std::unique_ptr<SceneRenderer> scene = renderer ? std::make_unique<SceneRenderer>(renderer, IC_CONTENT_DIR) : nullptr;
  const View view = View::fit(kWidth, kHeight, kWidth, kHeight);
  ~OffscreenRenderer() {
    scene.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  std::vector<Uint32> pixels() {
    SDL_RenderFlush(renderer);
    std::vector<Uint32> out(static_cast<std::size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
      std::memcpy(&out[static_cast<std::size_t>(y) * kWidth],
                  static_cast<const Uint8*>(surface->pixels) + y * surface->pitch, kWidth * sizeof(Uint32));
    return out;
  }
};

// Pixels where any channel differs by more than `tolerance`.
int differing_pixels(const std::vector<Uint32>& a, const std::vector<Uint32>& b, int tolerance) {
  int count = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    for (int shift : {0, 8, 16, 24})
      if (std::abs(static_cast<int>((a[i] >> shift) & 0xff) - static_cast<int>((b[i] >> shift) & 0xff)) > tolerance) {
        ++count;
        break;
      }
  return count;
}

TEST(SceneRenderer, ARoomRedrawnWhereItChangedLooksAsIfDrawnWhole) {
  OffscreenRenderer r;
  ASSERT_TRUE(r.scene) << SDL_GetError();
  test::SceneHarness h;
  maptest::LoadMap(h);
  maptest::Dollars().SetCurrencyAmount(500);

  int partial = 0, whole = 0, skipped = 0;
  double clock = 0;
  auto frame = [&] {
    h.step();
    clock += 1.0 / 60;
    r.scene->draw(h.world(), r.view, clock);
    if (!r.scene->changed()) {
      ++skipped;
    } else if (r.scene->render(true)) {
      ++partial;
    } else {
      ++whole;
    }
    r.scene->end_frame();
  };
  // What the window holds now, pieced together from partial redraws, against the same frame
  // drawn whole. A whole redraw (a panel opening) would paint over an earlier fault, so each
  // stretch of play is compared before the next one.
  auto expect_same_as_drawn_whole = [&](const char* after) {
    SCOPED_TRACE(after);
    const std::vector<Uint32> pieced = r.pixels();
    r.scene->invalidate();
    ASSERT_TRUE(r.scene->changed()) << "after invalidate the next frame is drawn whatever it holds";
    EXPECT_FALSE(r.scene->render(true)) << "and drawn whole";
    EXPECT_EQ(differing_pixels(pieced, r.pixels(), 0), 0);
  };
  // The room breathing and counting, a long press on it, a panel opening over it and closing.
  for (int i = 0; i < 60; ++i) frame();
  expect_same_as_drawn_whole("the room on its own");
  h.press({540, 1300});
  for (int i = 0; i < 90; ++i) frame();
  h.release();
  for (int i = 0; i < 30; ++i) frame();
  expect_same_as_drawn_whole("a long press on the room");
  maptest::Upgrades().OpenPanel(game::UpgradeType::skills);
  for (int i = 0; i < 40; ++i) frame();
  expect_same_as_drawn_whole("a panel open over the room");
  h.key(engine::Key::escape);
  for (int i = 0; i < 40; ++i) frame();
  expect_same_as_drawn_whole("the panel closed again");
  EXPECT_GT(partial, 100) << "most frames change a small part of the room";
  EXPECT_GE(whole, 2) << "a panel opening or closing is drawn whole";

  // The same world drawn again looks the same: nothing to draw.
  r.scene->draw(h.world(), r.view, clock);
  EXPECT_FALSE(r.scene->changed());
}

TEST(SceneRenderer, APanelsDimmerIsAFilledRectangle) {
  OffscreenRenderer r;
  ASSERT_TRUE(r.scene) << SDL_GetError();
  engine::desktop::SpriteCache sprites(r.renderer, IC_CONTENT_DIR);
  const auto* dim = sprites.get("ui/panel_dim", kWidth, kHeight);
  ASSERT_TRUE(dim);
  EXPECT_TRUE(dim->flat);
  EXPECT_EQ(dim->colour, (engine::Color{1, 1, 1, 1}));
  const auto* logo = sprites.get("ui/logo", 200, 200);
  ASSERT_TRUE(logo);
  EXPECT_FALSE(logo->flat);

  test::SceneHarness h;
  maptest::LoadMap(h);
  maptest::Upgrades().OpenPanel(game::UpgradeType::skills);
  h.step();
  r.scene->draw(h.world(), r.view, 0);
  const auto& commands = r.scene->commands();
  // The dimmer is authored black at 0xb0 over the whole screen.
  const bool dimmed = std::any_of(commands.begin(), commands.end(), [](const DrawCommand& c) {
    return c.kind == DrawCommand::Kind::fill && c.a == 0xb0 && c.r == 0 && c.w >= kWidth - 1 && c.h >= kHeight - 1;
  });
  EXPECT_TRUE(dimmed);
  const bool copied_whole_window = std::any_of(commands.begin(), commands.end(), [](const DrawCommand& c) {
    return c.texture && c.a == 0xb0 && c.w >= kWidth - 1 && c.h >= kHeight - 1;
  });
  EXPECT_FALSE(copied_whole_window);
}

// A sprite the renderer cannot use as content is drawn as the placeholder, at once: one that
// leads out of the content folder (its file, or the sprites folder itself) and one that is
// a pipe nobody writes to, which a plain read would wait on for good.
TEST(SpriteCache, ASpriteThatIsNoPlainFileInsideTheContentIsThePlaceholder) {
  namespace fs = std::filesystem;
  OffscreenRenderer r;
  ASSERT_TRUE(r.scene) << SDL_GetError();
  const fs::path logo = fs::path(IC_CONTENT_DIR) / "sprites" / "ui" / "logo.svg";
  struct Case {
    const char* what;
    void (*put)(const fs::path& content, const fs::path& outside, const fs::path& logo);
  } cases[] = {
      {"a link out of the content folder",
       [](const fs::path& content, const fs::path& outside, const fs::path& logo) {
         fs::create_directories(content / "sprites" / "ui");
         fs::copy_file(logo, outside / "logo.svg");
         fs::create_symlink(outside / "logo.svg", content / "sprites" / "ui" / "logo.svg");
       }},
      {"the sprites folder a link out of the content folder",
       [](const fs::path& content, const fs::path& outside, const fs::path& logo) {
         fs::create_directories(outside / "sprites" / "ui");
         fs::copy_file(logo, outside / "sprites" / "ui" / "logo.svg");
         fs::create_symlink(outside / "sprites", content / "sprites");
       }},
      {"a pipe",
       [](const fs::path& content, const fs::path&, const fs::path&) {
         fs::create_directories(content / "sprites" / "ui");
         ASSERT_EQ(mkfifo((content / "sprites" / "ui" / "logo.svg").c_str(), 0600), 0);
       }},
  };
  for (const auto& c : cases) {
    test::TempDir content("idle-channel-content"), outside("idle-channel-elsewhere");
    c.put(content.path(), outside.path(), logo);
    engine::desktop::SpriteCache sprites(r.renderer, content.path());
    EXPECT_EQ(sprites.get("ui/logo", 200, 200), nullptr) << c.what;
  }
  // The same file inside the content folder is drawn.
  test::TempDir content("idle-channel-content");
  fs::create_directories(content / "sprites" / "ui");
  fs::copy_file(logo, content.path() / "sprites" / "ui" / "logo.svg");
  engine::desktop::SpriteCache sprites(r.renderer, content.path());
  EXPECT_NE(sprites.get("ui/logo", 200, 200), nullptr);
}

}  // namespace
