// What the page's own script offers the game: the address's query, the notices over the
// canvas, and the browser's frames.
#include <emscripten.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "platform/web/page.hpp"

// clang-format off
EM_JS(char*, ic_query_parameter, (const char* name), {
  const value = new URLSearchParams(location.search).get(UTF8ToString(name)) || "";
  const size = lengthBytesUTF8(value) + 1;
  const buffer = _malloc(size);
  stringToUTF8(value, buffer, size);
  return buffer;
});

EM_JS(void, ic_show_failure, (const char* message), {
  const text = UTF8ToString(message);
  if (typeof Module.icShowFailure === "function") Module.icShowFailure(text);
  else console.error(text);
});

EM_JS(void, ic_show_started, (), {
  if (typeof Module.icShowStarted === "function") Module.icShowStarted();
});

// The game's own work in each frame the browser asked for (input, update, drawing, the saves'
// commit), in milliseconds, for whoever measures it (bench/, the browser tests): the newest
// frames, with the time each began.
EM_JS(void, ic_note_frame_work, (double began_ms, double work_ms), {
  const frames = Module.icFrames || (Module.icFrames = { began: [], work: [], count: 0 });
  if (frames.work.length === 4096) { frames.began.shift(); frames.work.shift(); }
  frames.began.push(began_ms);
  frames.work.push(work_ms);
  frames.count++;
});
// clang-format on

namespace engine::web {
namespace {

std::function<void()>& frame_callback() {
  static std::function<void()> callback;
  return callback;
}

}  // namespace

std::string query_parameter(const std::string& name) {
  char* value = ic_query_parameter(name.c_str());
  std::string text = value ? value : "";
  std::free(value);
  return text;
}

void show_failure(const std::string& message) { ic_show_failure(message.c_str()); }

void show_started() { ic_show_started(); }

void run_frames_on_page(std::function<void()> frame) {
  frame_callback() = std::move(frame);
  // 0 frames a second: the browser's own rate (requestAnimationFrame), which stops while the
  // tab is hidden.
  emscripten_set_main_loop(
      [] {
        const double began = emscripten_get_now();
        frame_callback()();
        ic_note_frame_work(began, emscripten_get_now() - began);
      },
      0, 0);
}

}  // namespace engine::web
