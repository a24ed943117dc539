#include <SDL.h>
#include <SDL_image.h>
#include <SDL_opengl.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <optional>
#include <utility>
#include <vector>

#include "platform/content/assets.hpp"
#include "platform/desktop/audio.hpp"
#include "platform/desktop/desktop.hpp"
#include "platform/desktop/frame_stats.hpp"
#include "platform/desktop/input_collector.hpp"
#include "platform/desktop/scene_renderer.hpp"
#include "platform/desktop/window_icon.hpp"
#include "platform/desktop/window_placement.hpp"
#include "platform/engine/frame_driver.hpp"
#include "platform/engine/game_object.hpp"
#include "platform/engine/pointer_events.hpp"
#include "platform/engine/world.hpp"
#include "platform/services/log.hpp"

namespace engine::desktop {
namespace {

// As close to the program's start as a library can see: static initialisation.
const auto g_program_start = std::chrono::steady_clock::now();

// Set by SIGUSR1 when the window takes pictures on request (Options::shots_on_signal).
volatile std::sig_atomic_t g_shot_requested = 0;
extern "C" void request_shot(int) { g_shot_requested = 1; }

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
  Window() = default;
  Window(Window&& other) noexcept
      : window(std::exchange(other.window, nullptr)),
        renderer(std::exchange(other.renderer, nullptr)),
        sdl(std::exchange(other.sdl, false)) {}
  Window& operator=(Window&&) = delete;
  ~Window() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (sdl) {
      IMG_Quit();
      SDL_Quit();
    }
  }
};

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
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::string(info.name).rfind("opengl", 0) != 0)
    return {};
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

// Whether the machine has a graphics device OpenGL could run on. Without one every OpenGL is
// emulated, and creating a context only to learn that costs about 80 ms and 65 MB at start-up.
bool has_graphics_device() {
#ifdef __linux__
  std::error_code ec;
  for (const char* device : {"/dev/dri", "/dev/nvidia0", "/dev/nvidiactl"})
    if (std::filesystem::exists(device, ec)) return true;
  return false;
#else
  return true;
#endif
}

// Without a graphics card (a virtual display, a bare virtual machine) OpenGL is emulated on the
// processor, and SDL's own software renderer, which copies still sprites as plain memory, does
// the same work for a fraction of the time. With a device, OpenGL may still turn out emulated
// (a virtual display on a machine with a card), which is only known once it is created.
// SDL_RENDER_DRIVER still decides when it is set.
SDL_Renderer* create_renderer(SDL_Window* window) {
  const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  auto software = [window] {
    // Asked for by name, the software renderer would still present through OpenGL; it is
    // chosen for not needing it.
    if (!SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION)) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  };
  if (chosen && SDL_strcasecmp(chosen, "software") == 0) return software();
  if (!(chosen && *chosen) && !has_graphics_device()) {
    log::info("no graphics device here: drawing with the software renderer");
    return software();
  }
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
  if (!renderer) renderer = software();
  return renderer;
}

// The menu's icon, built into the program (window_icon.hpp).
void set_icon(SDL_Window* window) {
  SDL_RWops* rw = SDL_RWFromConstMem(kWindowIconSvg, static_cast<int>(kWindowIconSvgSize));
  if (!rw) return;
  if (SDL_Surface* icon = IMG_LoadSizedSVG_RW(rw, 64, 64)) {
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
  } else {
    log::warning(std::string("the window's icon cannot be drawn: ") + IMG_GetError());
  }
  SDL_RWclose(rw);
}

// The usable area (the screen less its panels) of every display, the first display first.
std::vector<Area> usable_areas() {
  std::vector<Area> areas;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect r{};
    if (SDL_GetDisplayUsableBounds(i, &r) == 0 || SDL_GetDisplayBounds(i, &r) == 0)
      areas.push_back({r.x, r.y, r.w, r.h});
  }
  return areas;
}

// SDL's drivers that show nothing: without a display SDL falls back to them by itself.
bool draws_nowhere(const char* driver) {
  return driver && (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0 ||
                    SDL_strcasecmp(driver, "evdev") == 0);
}

double display_interval_seconds(SDL_Window* window) {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate >= 30 &&
      mode.refresh_rate <= 360)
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
    return fail("expected the window size as WIDTHxHEIGHT in whole pixels, such as 450x800, not \"" +
                std::string(text) + "\"");
  if (size.width < kSmallestSide || size.height < kSmallestSide || size.width > kLargestSide ||
      size.height > kLargestSide)
    return fail("the window must be from " + std::to_string(kSmallestSide) + "x" + std::to_string(kSmallestSide) +
                " to " + std::to_string(kLargestSide) + "x" + std::to_string(kLargestSide) + " pixels, not " +
                std::string(text));
  return size;
}

namespace {

// The window as the frame loop's platform. The frame loop decides what a frame is; this class
// only knows SDL: its events, its clock, its drawing and its sound.
class WindowPlatform final : public Platform {
 public:
  // `windowed`: the window's place and size out of fullscreen, for one that opens fullscreen.
  WindowPlatform(const Options& options, const std::filesystem::path& content, Window window, Area windowed)
      : options_(options),
        content_(content),
        w_(std::move(window)),
        scene_(w_.renderer, content),
        frame_interval_(display_interval_seconds(w_.window)),
        view_(current_view(w_.window, w_.renderer)),
        start_(std::chrono::steady_clock::now()) {
    // SDL's software renderer draws straight into the window's surface, which keeps its pixels
    // from one frame to the next; other renderers' back buffers do not.
    SDL_RendererInfo info{};
    keeps_pixels_ = SDL_GetRendererInfo(w_.renderer, &info) == 0 && info.name && std::string(info.name) == "software";
    windowed_ = windowed;
    note_windowed_placement();
    fullscreen_ = (SDL_GetWindowFlags(w_.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (options_.shots_on_signal) {
      std::error_code ec;
      std::filesystem::create_directories(*options_.shots_on_signal, ec);
      g_shot_requested = 0;
      std::signal(SIGUSR1, request_shot);
    }
  }

  ~WindowPlatform() override {
    if (audio_) audio_->stop_all();
    // A size asked for on the command line is for this start only.
    if (options_.placement_file && !options_.window) {
      if (write_placement(*options_.placement_file, {windowed_, fullscreen_}))
        log::info("window: its size and place are kept in " + options_.placement_file->string());
      else
        log::warning("cannot keep the window's size and place in " + options_.placement_file->string());
    }
    log::info("desktop: " + stats_.describe());
    if (options_.frame_stats && !stats_.write(*options_.frame_stats))
      log::warning("cannot write the frame statistics to " + options_.frame_stats->string());
  }

  double clock() override { return seconds_since(start_); }

  void poll_events(PlatformEvents& events) override {
    // Where the present does not wait for the display (a virtual one, or vsync refused), wait
    // here for the rest of the frame's interval: a game that redraws a still room 1000 times a
    // second only heats the machine.
    if (frame_started_) {
      const double left_ms = (frame_interval_ - (clock() - frame_start_)) * 1000;
      if (left_ms >= 1.5) SDL_Delay(static_cast<Uint32>(left_ms - 0.5));
    }
    // A picture asked for before this poll shows what the events sent before the asking did
    // (the pointer moved there, the click): they are in this poll, so the request is taken up
    // here, before it, and the picture taken at this frame's end.
    if (g_shot_requested) {
      g_shot_requested = 0;
      shot_due_ = true;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e, events);
    report_visibility(events);
  }

  void wait_while_hidden(PlatformEvents& events) override {
    // Waking twice a second costs nothing and notices a quit even if no event would wake us.
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, 500)) {
      handle(e, events);
      while (SDL_PollEvent(&e)) handle(e, events);
    }
    report_visibility(events);
  }

  InputState begin_frame() override {
    view_ = current_view(w_.window, w_.renderer);
    return input_.next_frame();
  }

  void draw(World& world, const FrameInfo& frame) override {
    const double draw_start = clock();
    // A scene loaded during a frame comes up at its end: this frame draws the one active now.
    drawn_scene_ = world.active_scene().name;
    scene_.draw(world, view_, frame.clock);
    draw_ms_ = (clock() - draw_start) * 1000;
  }

  void present(World& world, const FrameInfo& frame, PlatformEvents& events) override {
    frame_start_ = frame.clock;
    frame_started_ = true;
    const double step_ms = (clock() - frame.clock) * 1000;
    scene_.end_frame();

    const bool time_is_up = options_.run_seconds && frame.clock >= *options_.run_seconds;
    std::optional<std::filesystem::path> shot;
    if (time_is_up && options_.screenshot) shot = *options_.screenshot;
    if (options_.shots_on_signal && std::exchange(shot_due_, false)) {
      shot = *options_.shots_on_signal / ("shot-" + std::to_string(++shots_taken_) + ".png");
    }
    // A frame that looks like the last one is neither drawn nor presented; a screenshot reads
    // the frame just drawn, so its frame is always drawn.
    const bool shown = scene_.changed() || shot;
    std::optional<PixelArea> area;
    if (shown) area = scene_.render(keeps_pixels_);
    if (shot) {
      if (save_screenshot(w_.renderer, *shot))
        log::info("screenshot written to " + shot->string() + "; under the pointer: " + topmost_under_pointer(world));
      else
        events.failed("cannot write the screenshot " + shot->string() + ": " + SDL_GetError());
    }
    const double work_ms = (clock() - frame.clock) * 1000;
    // A frame the player can feel: say where the time went.
    if (work_ms > 100 && !first_frame_pending_)
      log::info("slow frame: " + std::to_string(static_cast<int>(work_ms)) + " ms, of which the world's step " +
                std::to_string(static_cast<int>(step_ms - draw_ms_)) + " ms, drawing " +
                std::to_string(static_cast<int>(draw_ms_)) + " ms");
    if (shown) present_pixels(area);
    stats_.record(frame.step * 1000, work_ms, (clock() - frame.clock) * 1000 - work_ms, shown);
    // Said once per scene, once it is on screen, for whoever watches the log (the end-to-end
    // tests wait for it).
    if (drawn_scene_ != shown_scene_) {
      shown_scene_ = drawn_scene_;
      log::info("scene \"" + shown_scene_ + "\" is on screen");
    }
    if (first_frame_pending_) {
      first_frame_pending_ = false;
      stats_.set_first_frame_ms(ms_since(g_program_start));
      log::info("first frame drawn " + std::to_string(static_cast<int>(ms_since(g_program_start))) + " ms after start");
      // Opening the sound device can take a moment (and fails slowly where there is none);
      // the player sees the first frame before it.
      audio_.emplace(content_);
      if (paused_sound_) audio_->pause(true);
    }
    audio_->sync(world);
    if (time_is_up) events.quit_requested();
  }

 private:
  static double seconds_since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
  }

  // What a press at the pointer would hit first, so that whoever takes a screenshot can tell
  // which panel or dialog it shows without judging pixels ("the room": no interface there).
  // The mouse is read where it is now, not where the game's input last saw it: a move waiting
  // behind a release in the input queue is where the pointer already is.
  std::string topmost_under_pointer(World& world) const {
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    const Vec2 pointer = view_.window_to_logical(static_cast<float>(x), static_cast<float>(y));
    const std::vector<GameObject*> hits = world.pointer_events().raycast(world, pointer);
    return hits.empty() ? std::string("the room") : hits.front()->path();
  }

  void handle(const SDL_Event& e, PlatformEvents& events) {
    switch (e.type) {
      case SDL_QUIT:
        events.quit_requested();
        return;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        scene_.invalidate();
        return;
      case SDL_WINDOWEVENT:
        // Uncovered, resized, shown again: what the window holds may not be the last frame.
        scene_.invalidate();
        switch (e.window.event) {
          case SDL_WINDOWEVENT_MOVED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            note_windowed_placement();
            return;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            events.focus_changed(true);
            return;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            input_.release_all();
            events.focus_changed(false);
            return;
          case SDL_WINDOWEVENT_MINIMIZED:
            minimized_ = true;
            return;
          case SDL_WINDOWEVENT_HIDDEN:
            hidden_ = true;
            return;
          case SDL_WINDOWEVENT_SHOWN:
            hidden_ = false;
            return;
          // Window managers differ in what they say on the way back; any of these means the
          // window can be seen again, and a game stuck paused would be worse than a frame
          // drawn for nobody.
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_EXPOSED:
            minimized_ = false;
            hidden_ = false;
            return;
          case SDL_WINDOWEVENT_CLOSE:
            events.quit_requested();
            return;
          default:
            return;
        }
      case SDL_KEYDOWN:
        // Ctrl+Q closes the game as closing the window does; on a phone there is no such key.
        if (e.key.keysym.sym == SDLK_q && (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI))) {
          events.quit_requested();
          return;
        }
        // F11 and Alt+Enter, as in desktop games; neither reaches the game.
        if (e.key.keysym.sym == SDLK_F11 ||
            ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT))) {
          if (!e.key.repeat) set_fullscreen(!fullscreen_);
          return;
        }
        break;
      default:
        break;
    }
    input_.handle(e, view_);
  }

  void set_fullscreen(bool on) {
    if (SDL_SetWindowFullscreen(w_.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
      log::warning(std::string("cannot switch fullscreen: ") + SDL_GetError());
      return;
    }
    fullscreen_ = on;
    scene_.invalidate();
    log::info(on ? "window: fullscreen" : "window: fullscreen off");
  }

  // What is remembered is the window as the player sized it, not fullscreen or maximised.
  void note_windowed_placement() {
    if (SDL_GetWindowFlags(w_.window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
    SDL_GetWindowPosition(w_.window, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(w_.window, &windowed_.w, &windowed_.h);
  }

  // Only the changed area goes to the window where the renderer draws straight into it.
  void present_pixels(const std::optional<PixelArea>& area) {
    if (!area) {
      SDL_RenderPresent(w_.renderer);
      return;
    }
    SDL_RenderFlush(w_.renderer);
    const SDL_Rect rect{area->x, area->y, area->w, area->h};
    SDL_Rect inside{};
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(w_.window, &w, &h);
    const SDL_Rect window{0, 0, w, h};
    if (SDL_IntersectRect(&rect, &window, &inside)) SDL_UpdateWindowSurfaceRects(w_.window, &inside, 1);
  }

  // Said once all the events of a poll are in: a window minimised and restored within one poll
  // never left the player.
  void report_visibility(PlatformEvents& events) {
    const bool visible = !(minimized_ || hidden_);
    if (visible == reported_visible_) return;
    reported_visible_ = visible;
    // Away from the game: the sound waits with it.
    paused_sound_ = !visible;
    if (audio_) audio_->pause(!visible);
    events.visibility_changed(visible, visible ? "window back" : minimized_ ? "window minimised" : "window hidden");
  }

  const Options options_;
  const std::filesystem::path content_;
  Window w_;
  SceneRenderer scene_;
  std::optional<AudioPlayer> audio_;
  InputCollector input_;
  FrameStats stats_;
  const double frame_interval_;
  View view_;
  const std::chrono::steady_clock::time_point start_;
  bool minimized_ = false, hidden_ = false, reported_visible_ = true, paused_sound_ = false;
  bool first_frame_pending_ = true;
  bool fullscreen_ = false;
  Area windowed_;  // the window's last place and size while it was neither fullscreen nor maximised
  bool keeps_pixels_ = false;
  int shots_taken_ = 0;    // pictures taken on request so far
  bool shot_due_ = false;  // one was asked for before this frame's events were read
  bool frame_started_ = false;
  double frame_start_ = 0, draw_ms_ = 0;
  std::string drawn_scene_, shown_scene_;
};

}  // namespace

std::unique_ptr<Platform> open_window(World& world, const Options& options) {
  const std::filesystem::path content =
      options.content_dir.empty() ? world.assets().content_root() : options.content_dir;

  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_SetHint(SDL_HINT_APP_NAME, options.title.c_str());
  // The first click on a window in the background is a tap like any other.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");

  Window w;
  auto fail = [](const std::string& what) -> std::unique_ptr<Platform> {
    std::cerr << "error: " << what << '\n';
    log::write_to_file(log::Level::error, what);
    return nullptr;
  };
  const std::string no_window = "cannot open a window: ";
  const std::string headless_instead = "; run with --headless to play without one";
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail(no_window + SDL_GetError() + headless_instead);
  w.sdl = true;
  // Without a display SDL carries on with a driver that shows nothing, and the game would play
  // unseen for ever. Asked for by name (a test, a screenshot script), such a driver is meant.
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (draws_nowhere(SDL_GetCurrentVideoDriver()) && !(asked && *asked))
    return fail(no_window + "there is no display here (DISPLAY and WAYLAND_DISPLAY are unset)" + headless_instead);

  std::optional<WindowPlacement> remembered;
  if (options.placement_file) remembered = read_placement(*options.placement_file);
  WindowPlacement placement = restore_placement(remembered, usable_areas());
  int x = placement.window.x, y = placement.window.y;
  if (options.window) {
    placement = {{0, 0, options.window->width, options.window->height}, false};
    x = y = static_cast<int>(SDL_WINDOWPOS_CENTERED);
  }
  w.window = SDL_CreateWindow(options.title.c_str(), x, y, placement.window.w, placement.window.h,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w.window) return fail(no_window + SDL_GetError());
  SDL_SetWindowMinimumSize(w.window, kSmallestSide, kSmallestSide);
  // A window manager puts its frame where the window was asked to be, so the inside lands
  // lower by the title bar at each start; once the frame is known, SDL moves the inside itself.
  if (!options.window) {
    int top = 0;
    SDL_PumpEvents();
    if (SDL_GetWindowBordersSize(w.window, &top, nullptr, nullptr, nullptr) == 0 && top > 0)
      SDL_SetWindowPosition(w.window, x, y);
  }
  // Fullscreen only once the window is where it goes: leaving fullscreen, the window manager
  // puts it back where it was before.
  if (placement.fullscreen && SDL_SetWindowFullscreen(w.window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    log::warning(std::string("cannot switch fullscreen: ") + SDL_GetError());
  set_icon(w.window);
  w.renderer = create_renderer(w.window);
  if (!w.renderer) return fail(std::string("cannot draw in the window: ") + SDL_GetError());
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(w.renderer, &info);
  int output_w = 0, output_h = 0;
  SDL_GetRendererOutputSize(w.renderer, &output_w, &output_h);
  log::info("window " + std::to_string(placement.window.w) + "x" + std::to_string(placement.window.h) +
            (options.window ? " (asked for)"
             : remembered   ? " (as last closed)"
                            : " (from the display)") +
            (placement.fullscreen ? ", fullscreen" : "") + ", drawn at " + std::to_string(output_w) + "x" +
            std::to_string(output_h) + " pixels, renderer " + (info.name ? info.name : "?") +
            ((info.flags & SDL_RENDERER_PRESENTVSYNC) ? " with vsync" : " without vsync"));
  // Text input stays on: a field that has just been clicked gets the keys typed in the same
  // instant, and the engine hands typed text to the focused field alone.
  SDL_StartTextInput();
  return std::make_unique<WindowPlatform>(options, content, std::move(w), placement.window);
}

bool show_error_box(const std::string& title, const std::string& message) {
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) == 0;
}

}  // namespace engine::desktop
