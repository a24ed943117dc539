#include <SDL.h>
#include <SDL_image.h>
#include <SDL_opengl.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "platform/content/assets.hpp"
#include "platform/desktop/audio.hpp"
#include "platform/desktop/desktop.hpp"
#include "platform/desktop/frame_stats.hpp"
#include "platform/desktop/input_collector.hpp"
#include "platform/desktop/scene_renderer.hpp"
#include "platform/engine/world.hpp"
#include "platform/services/log.hpp"

namespace engine::desktop {
namespace {

// As close to the program's start as a library can see: static initialisation.
const auto g_program_start = std::chrono::steady_clock::now();

constexpr int kMinSide = 120;
constexpr int kMaxSide = 8192;

double ms_since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

bool parse_whole(std::string_view text, int& out) {
  if (text.empty() || text.size() > 6) return false;
  int v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  out = v;
  return true;
}

// The window and its renderer, released in the right order whatever path leaves run().
struct Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  bool sdl = false;
  ~Window() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (sdl) {
      IMG_Quit();
      SDL_Quit();
    }
  }
};

View current_view(SDL_Window* window, SDL_Renderer* renderer) {
  int ow = 0, oh = 0, ww = 0, wh = 0;
  SDL_GetRendererOutputSize(renderer, &ow, &oh);
  SDL_GetWindowSize(window, &ww, &wh);
  return View::fit(ow, oh, ww, wh);
}

bool save_screenshot(SDL_Renderer* renderer, const std::filesystem::path& file) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) return false;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
  if (!surface) return false;
  bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, surface->pixels, surface->pitch) == 0;
  // Written beside and moved into place, so that whoever waits for the file never reads half.
  const std::filesystem::path partial = file.string() + ".partial";
  if (ok) ok = IMG_SavePNG(surface, partial.string().c_str()) == 0;
  SDL_FreeSurface(surface);
  if (!ok) return false;
  std::error_code ec;
  std::filesystem::rename(partial, file, ec);
  return !ec;
}

// The GL implementation behind an OpenGL renderer, when there is one ("llvmpipe (LLVM 15…)").
std::string gl_renderer_name(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::string(info.name).rfind("opengl", 0) != 0) return {};
  using GetString = const GLubyte*(APIENTRY*)(GLenum);
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const GLubyte* name = get ? get(GL_RENDERER) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : std::string{};
}

bool is_software_gl(const std::string& name) {
  for (const char* s : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (name.find(s) != std::string::npos) return true;
  return false;
}

// Without a graphics card (a virtual display, a bare virtual machine) OpenGL is emulated on the
// processor, and SDL's own software renderer, which copies still sprites as plain memory, does
// the same work for a fraction of the time. SDL_RENDER_DRIVER still decides when it is set.
SDL_Renderer* create_renderer(SDL_Window* window) {
  const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  // Asked for by name, the software renderer would still present through OpenGL; it is chosen
  // for not needing it.
  if (chosen && SDL_strcasecmp(chosen, "software") == 0 && !SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION))
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (renderer && !(chosen && *chosen)) {
    const std::string gl = gl_renderer_name(renderer);
    if (is_software_gl(gl)) {
      log::info("OpenGL is emulated here (" + gl + "); drawing with the software renderer instead");
      SDL_DestroyRenderer(renderer);
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
  }
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  return renderer;
}

void set_icon(SDL_Window* window, const std::filesystem::path& svg) {
  SDL_RWops* rw = SDL_RWFromFile(svg.string().c_str(), "rb");
  if (!rw) return;
  if (SDL_Surface* icon = IMG_LoadSizedSVG_RW(rw, 64, 64)) {
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
  }
  SDL_RWclose(rw);
}

double display_interval_seconds(SDL_Window* window) {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate >= 30 && mode.refresh_rate <= 360)
    return 1.0 / mode.refresh_rate;
  return 1.0 / 60;
}

}  // namespace

std::optional<WindowSize> parse_window_size(std::string_view text, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<WindowSize> {
    if (error) *error = why;
    return std::nullopt;
  };
  std::size_t split = text.find_first_of("xX");
  std::size_t split_len = 1;
  if (split == std::string_view::npos && (split = text.find("\xC3\x97")) != std::string_view::npos) split_len = 2;
  WindowSize size;
  if (split == std::string_view::npos || !parse_whole(text.substr(0, split), size.width) ||
      !parse_whole(text.substr(split + split_len), size.height))
    return fail("expected the window size as WIDTHxHEIGHT in whole pixels, such as 450x800, not \"" + std::string(text) + "\"");
  if (size.width < kMinSide || size.height < kMinSide || size.width > kMaxSide || size.height > kMaxSide)
    return fail("the window must be from " + std::to_string(kMinSide) + "x" + std::to_string(kMinSide) + " to " +
                std::to_string(kMaxSide) + "x" + std::to_string(kMaxSide) + " pixels, not " + std::string(text));
  return size;
}

int run(World& world, const Options& options, const Hooks& hooks) {
  const std::filesystem::path content = options.content_dir.empty() ? world.assets().content_root() : options.content_dir;

  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_SetHint(SDL_HINT_APP_NAME, options.title.c_str());
  // The first click on a window in the background is a tap like any other.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");

  Window w;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::cerr << "error: cannot open a window: " << SDL_GetError() << " (run with --headless to play without one)\n";
    log::error(std::string("cannot open a window: ") + SDL_GetError());
    return 1;
  }
  w.sdl = true;
  w.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.window.width,
                              options.window.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w.window) {
    std::cerr << "error: cannot open a window: " << SDL_GetError() << '\n';
    log::error(std::string("cannot open a window: ") + SDL_GetError());
    return 1;
  }
  SDL_SetWindowMinimumSize(w.window, kMinSide, kMinSide);
  set_icon(w.window, content / "sprites" / "ui" / "logo.svg");
  w.renderer = create_renderer(w.window);
  if (!w.renderer) {
    std::cerr << "error: cannot draw in the window: " << SDL_GetError() << '\n';
    log::error(std::string("cannot draw in the window: ") + SDL_GetError());
    return 1;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(w.renderer, &info);
  log::info(std::string("window ") + std::to_string(options.window.width) + "x" + std::to_string(options.window.height) +
            ", renderer " + (info.name ? info.name : "?") +
            ((info.flags & SDL_RENDERER_PRESENTVSYNC) ? " with vsync" : " without vsync"));
  // Text input stays on: a field that has just been clicked gets the keys typed in the same
  // instant, and the engine hands typed text to the focused field alone.
  SDL_StartTextInput();

  int exit_code = 0;
  {
    SceneRenderer scene(w.renderer, content);
    AudioPlayer audio(content / "audio");
    InputCollector input;
    FrameStats stats;
    const double frame_interval = display_interval_seconds(w.window);

    using clock = std::chrono::steady_clock;
    const auto loop_start = clock::now();
    auto last_frame = loop_start;
    bool running = true;
    bool minimized = false, hidden = false;
    bool first_frame = true;
    std::string shown_scene;
    View view = current_view(w.window, w.renderer);

    auto handle = [&](const SDL_Event& e) {
      switch (e.type) {
        case SDL_QUIT: running = false; return;
        case SDL_WINDOWEVENT:
          switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED: world.set_focused(true); return;
            case SDL_WINDOWEVENT_FOCUS_LOST:
              input.release_all();
              world.set_focused(false);
              return;
            case SDL_WINDOWEVENT_MINIMIZED: minimized = true; return;
            case SDL_WINDOWEVENT_HIDDEN: hidden = true; return;
            case SDL_WINDOWEVENT_SHOWN: hidden = false; return;
            // Window managers differ in what they say on the way back; any of these means the
            // window can be seen again, and a game stuck paused would be worse than a frame
            // drawn for nobody.
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_EXPOSED:
              minimized = false;
              hidden = false;
              return;
            case SDL_WINDOWEVENT_CLOSE: running = false; return;
            default: return;
          }
        case SDL_KEYDOWN:
          // Ctrl+Q closes the game as closing the window does; on a phone there is no such key.
          if (e.key.keysym.sym == SDLK_q && (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI))) {
            running = false;
            return;
          }
          break;
        default: break;
      }
      input.handle(e, view);
    };

    while (running) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) handle(e);
      if (!running) break;

      if (minimized || hidden) {
        // Away from the game: no frames, the sound waits, and the world hears of it. Waking
        // twice a second costs nothing and notices a quit even if no event would wake us.
        world.set_paused(true);
        audio.pause(true);
        log::info(std::string("window ") + (minimized ? "minimised" : "hidden") + ": the game is paused");
        auto mark = clock::now();
        const auto away_since = mark;
        while (running && (minimized || hidden)) {
          if (SDL_WaitEventTimeout(&e, 500)) {
            handle(e);
            while (SDL_PollEvent(&e)) handle(e);
          }
          const auto now = clock::now();
          world.advance_real_time(std::chrono::duration<double>(now - mark).count());
          mark = now;
        }
        // Closed while away: the quit below is the last thing the game hears.
        if (!running) break;
        audio.pause(false);
        world.set_paused(false);
        log::info("window back after " + std::to_string(std::chrono::duration<double>(clock::now() - away_since).count()) +
                  " s: the game goes on");
        // The time away has been given to the world already; it is not the next frame's step.
        last_frame = clock::now();
        continue;
      }

      const auto frame_start = clock::now();
      const double dt = std::chrono::duration<double>(frame_start - last_frame).count();
      last_frame = frame_start;
      view = current_view(w.window, w.renderer);
      const double clock_seconds = std::chrono::duration<double>(frame_start - loop_start).count();

      // A scene loaded during a frame comes up at its end: this frame draws the one active now.
      const std::string drawn_scene = world.active_scene().name;
      double draw_ms = 0;
      world.step(static_cast<float>(dt), input.next_frame(), [&] {
        const auto draw_start = clock::now();
        scene.draw(world, view, clock_seconds);
        draw_ms = ms_since(draw_start);
      });
      const double step_ms = ms_since(frame_start);
      audio.sync(world);
      scene.end_frame();

      const bool time_is_up = options.run_seconds && clock_seconds >= *options.run_seconds;
      if (time_is_up && options.screenshot) {
        if (save_screenshot(w.renderer, *options.screenshot)) {
          log::info("screenshot written to " + options.screenshot->string());
        } else {
          std::cerr << "error: cannot write the screenshot " << options.screenshot->string() << ": " << SDL_GetError() << '\n';
          log::error("cannot write the screenshot " + options.screenshot->string() + ": " + SDL_GetError());
          exit_code = 1;
        }
      }
      const double work_ms = ms_since(frame_start);
      // A frame the player can feel: say where the time went.
      if (work_ms > 100 && !first_frame)
        log::info("slow frame: " + std::to_string(static_cast<int>(work_ms)) + " ms, of which the world's step " +
                  std::to_string(static_cast<int>(step_ms - draw_ms)) + " ms, drawing " +
                  std::to_string(static_cast<int>(draw_ms)) + " ms");
      SDL_RenderPresent(w.renderer);
      stats.record(dt * 1000, work_ms, ms_since(frame_start) - work_ms);
      // Said once per scene, once it is on screen, for whoever watches the log (the end-to-end
      // tests wait for it).
      if (drawn_scene != shown_scene) {
        shown_scene = drawn_scene;
        log::info("scene \"" + shown_scene + "\" is on screen");
      }
      if (first_frame) {
        first_frame = false;
        stats.set_first_frame_ms(ms_since(g_program_start));
        log::info("first frame drawn " + std::to_string(static_cast<int>(ms_since(g_program_start))) + " ms after start");
      }

      if (time_is_up || world.quit_requested()) running = false;
      if (hooks.fatal_error) {
        if (const std::string message = hooks.fatal_error(); !message.empty()) {
          std::cerr << "error: " << message << '\n';
          exit_code = 1;
          running = false;
        }
      }

      // Where the present does not wait for the display (a virtual one, or vsync refused),
      // wait here instead: a game that redraws a still room 1000 times a second only heats the
      // machine.
      const double spent = std::chrono::duration<double>(clock::now() - frame_start).count();
      const double left_ms = (frame_interval - spent) * 1000;
      if (running && left_ms >= 1.5) SDL_Delay(static_cast<Uint32>(left_ms - 0.5));
    }

    world.quit();
    audio.stop_all();
    log::info("desktop: " + stats.describe());
    if (options.frame_stats && !stats.write(*options.frame_stats))
      log::warning("cannot write the frame statistics to " + options.frame_stats->string());
  }
  return exit_code;
}

}  // namespace engine::desktop
