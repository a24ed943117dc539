#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <optional>
#include <utility>

#include "platform/content/assets.hpp"
#include "platform/desktop/audio.hpp"
#include "platform/desktop/input_collector.hpp"
#include "platform/desktop/scene_renderer.hpp"
#include "platform/desktop/view.hpp"
#include "platform/engine/frame_driver.hpp"
#include "platform/engine/world.hpp"
#include "platform/services/log.hpp"
#include "platform/web/page.hpp"

namespace engine::web {
namespace {

using desktop::current_view;
using desktop::View;

// The page's own lifecycle: hidden and shown (another tab, the phone's home screen), and left
// (closed, reloaded, navigated away; a page kept for the back button may be shown again).
struct PageState {
  bool hidden = false;
  std::function<void()> changed;
};

PageState& page_state() {
  static PageState state;
  return state;
}

extern "C" EMSCRIPTEN_KEEPALIVE void ic_page_hidden(int hidden) {
  PageState& state = page_state();
  if (state.hidden == (hidden != 0)) return;
  state.hidden = hidden != 0;
  if (state.changed) state.changed();
}

// clang-format off
EM_JS(void, ic_watch_page, (), {
  const report = () => Module["_ic_page_hidden"](document.visibilityState === "hidden" ? 1 : 0);
  document.addEventListener("visibilitychange", report);
  window.addEventListener("pagehide", () => Module["_ic_page_hidden"](1));
  window.addEventListener("pageshow", report);
});
// clang-format on

extern "C" EMSCRIPTEN_KEEPALIVE void ic_sound_started(int after_gesture) {
  log::info(after_gesture ? "sound started after the player's first gesture on the page"
                          : "sound started with the page (the browser lets it play at once)");
}

// A page may play sound only once the player has touched it (the browser's autoplay rule): the
// sound device's audio context starts suspended and is resumed on the first gesture. SDL resumes
// it on a key, a mouse press or a touch start, but a phone's browser counts a touch only when it
// ends (touchend), and a press only from the pointer events on: those resume it here too.
// clang-format off
EM_JS(void, ic_watch_sound, (), {
  const context = Module.SDL2 && Module.SDL2.audioContext;
  if (!context) return;
  let gesture = false;
  let reported = false;
  const gestures = ["pointerdown", "pointerup", "touchend", "mousedown", "keydown", "click"];
  const resume = () => {
    gesture = true;
    if (context.state === "suspended") context.resume();
  };
  const report = () => {
    if (reported || context.state !== "running") return;
    reported = true;
    for (const name of gestures) window.removeEventListener(name, resume, true);
    Module["_ic_sound_started"](gesture ? 1 : 0);
  };
  for (const name of gestures) window.addEventListener(name, resume, true);
  context.addEventListener("statechange", report);
  report();
});
// clang-format on

class PagePlatform final : public Platform {
 public:
  PagePlatform(const std::filesystem::path& content, SDL_Window* window, SDL_Renderer* renderer)
      : content_(content),
        window_(window),
        renderer_(renderer),
        scene_(renderer, content),
        view_(current_view(window, renderer)),
        start_ms_(emscripten_get_now()) {}

  ~PagePlatform() override {
    if (audio_) audio_->stop_all();
    audio_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  double clock() override { return (emscripten_get_now() - start_ms_) / 1000.0; }

  void poll_events(PlatformEvents& events) override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e, events);
    report_visibility(events);
  }

  // The browser sends no frames to a hidden page; the page's own event brings the loop here,
  // once when it is hidden and once when it is shown again. Nothing to wait for.
  void wait_while_hidden(PlatformEvents& events) override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      // Input made while hidden belongs to no frame.
      if (e.type == SDL_WINDOWEVENT || e.type == SDL_QUIT) handle(e, events);
    }
    report_visibility(events);
  }

  InputState begin_frame() override {
    view_ = current_view(window_, renderer_);
    return input_.next_frame();
  }

  void draw(World& world, const FrameInfo& frame) override {
    drawn_scene_ = world.active_scene().name;
    scene_.draw(world, view_, frame.clock);
  }

  void present(World& world, const FrameInfo&, PlatformEvents&) override {
    scene_.end_frame();
    if (scene_.changed()) {
      scene_.render(false);
      SDL_RenderPresent(renderer_);
    }
    if (drawn_scene_ != shown_scene_) {
      shown_scene_ = drawn_scene_;
      log::info("scene \"" + shown_scene_ + "\" is on screen");
    }
    if (!audio_) {
      log::info("first frame drawn " + std::to_string(static_cast<int>(clock() * 1000)) + " ms after the page start");
      show_started();
      // A page may play sound only once the player has touched it (ic_watch_sound).
      audio_.emplace(content_);
      ic_watch_sound();
      if (reported_hidden_) audio_->pause(true);
    }
    audio_->sync(world);
  }

 private:
  void handle(const SDL_Event& e, PlatformEvents& events) {
    switch (e.type) {
      case SDL_QUIT:
        // A page is closed by the browser, which the page's own event reports.
        return;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        scene_.invalidate();
        return;
      case SDL_WINDOWEVENT:
        scene_.invalidate();
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) events.focus_changed(true);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          input_.release_all();
          events.focus_changed(false);
        }
        return;
      default:
        input_.handle(e, view_);
    }
  }

  void report_visibility(PlatformEvents& events) {
    const bool hidden = page_state().hidden;
    if (hidden == reported_hidden_) return;
    reported_hidden_ = hidden;
    if (hidden) input_.release_all();
    if (audio_) audio_->pause(hidden);
    scene_.invalidate();
    events.visibility_changed(!hidden, hidden ? "page hidden" : "page shown");
  }

  const std::filesystem::path content_;
  SDL_Window* window_;
  SDL_Renderer* renderer_;
  desktop::SceneRenderer scene_;
  std::optional<desktop::AudioPlayer> audio_;
  desktop::InputCollector input_;
  View view_;
  const double start_ms_;
  bool reported_hidden_ = false;
  std::string drawn_scene_, shown_scene_;
};

}  // namespace

std::unique_ptr<Platform> open_page(World& world, const PageOptions& options, std::function<void()> page_event) {
  const std::filesystem::path content =
      options.content_dir.empty() ? world.assets().content_root() : options.content_dir;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    log::error(std::string("the page cannot draw: ") + SDL_GetError());
    return nullptr;
  }
  // The canvas fills the page (its style says so); SDL follows the browser window's size for a
  // resizable window, in device pixels.
  double css_w = 0, css_h = 0;
  emscripten_get_element_css_size("#canvas", &css_w, &css_h);
  SDL_Window* window =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                       css_w > 0 ? static_cast<int>(css_w) : 450, css_h > 0 ? static_cast<int>(css_h) : 800,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    log::error(std::string("the page cannot draw: ") + SDL_GetError());
    return nullptr;
  }
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    log::error(std::string("the page cannot draw: ") + SDL_GetError());
    SDL_DestroyWindow(window);
    return nullptr;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  log::info(std::string("page canvas ") + std::to_string(static_cast<int>(css_w)) + "x" +
            std::to_string(static_cast<int>(css_h)) + ", renderer " + (info.name ? info.name : "?"));
  SDL_StartTextInput();
  page_state().hidden = false;
  page_state().changed = std::move(page_event);
  ic_watch_page();
  return std::make_unique<PagePlatform>(content, window, renderer);
}

}  // namespace engine::web
