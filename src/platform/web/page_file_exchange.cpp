// Save files in and out of a page: an export becomes a download of the file's bytes, and an
// import opens the browser's file picker, whose file is copied into the page's file system and
// handed to the game on the next frame. The picker answers on the page's event loop, between
// frames; a pick is kept until a frame takes it, as web replies are.
#include <emscripten.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/world.hpp"
#include "platform/services/log.hpp"
#include "platform/services/save_file_exchange.hpp"
#include "platform/web/page.hpp"

namespace engine::web {
namespace {

// The picks the page's script has made and no frame has taken yet, by the number of the ask.
struct Picks {
  std::function<void(const std::filesystem::path&)> waiting;
  int asked = 0;
  std::deque<std::pair<int, std::filesystem::path>> arrived;
};

Picks& picks() {
  static Picks state;
  return state;
}

}  // namespace
}  // namespace engine::web

extern "C" EMSCRIPTEN_KEEPALIVE void ic_save_file_picked(int ask, const char* file) {
  engine::web::picks().arrived.emplace_back(ask, file);
}

// clang-format off
EM_JS(void, ic_download_file, (const char* file, const char* name), {
  const bytes = FS.readFile(UTF8ToString(file));
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
  link.download = UTF8ToString(name);
  document.body.appendChild(link);
  link.click();
  link.remove();
  // The download has its own copy once it starts; the page's is let go a moment later.
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
});

// A file input of its own for each ask; the page's scratch folder takes the picked file's
// bytes. A picker closed with nothing picked answers nothing.
EM_JS(void, ic_pick_file, (int ask, const char* accept), {
  const input = document.createElement("input");
  input.type = "file";
  input.accept = UTF8ToString(accept);
  input.style.display = "none";
  input.addEventListener("change", async () => {
    const file = input.files && input.files[0];
    input.remove();
    if (!file) return;
    try {
      const path = "/tmp/picked-" + ask + ".icsave";
      FS.writeFile(path, new Uint8Array(await file.arrayBuffer()));
      const size = lengthBytesUTF8(path) + 1;
      const buffer = _malloc(size);
      stringToUTF8(path, buffer, size);
      Module["_ic_save_file_picked"](ask, buffer);
      _free(buffer);
    } catch (e) {
      console.warn("the picked file could not be read: " + e);
    }
  });
  input.addEventListener("cancel", () => input.remove());
  document.body.appendChild(input);
  input.click();
});
// clang-format on

namespace engine::web {
namespace {

class PageFileExchange final : public SaveFileExchange {
 public:
  void hand_over(const std::filesystem::path& file, const std::string& name) override {
    ic_download_file(file.c_str(), name.c_str());
    log::info("the save file is offered as the download " + name);
  }

  // Only the latest ask is answered: a picker opened again replaces the one before.
  void ask_for_file(std::function<void(const std::filesystem::path&)> picked) override {
    Picks& state = picks();
    state.waiting = std::move(picked);
    ic_pick_file(++state.asked, ".icsave");
    log::info("the player is asked for a save file");
  }
};

void deliver_picks() {
  Picks& state = picks();
  while (!state.arrived.empty()) {
    auto [ask, file] = std::move(state.arrived.front());
    state.arrived.pop_front();
    if (ask != state.asked || !state.waiting) continue;
    auto picked = std::move(state.waiting);
    state.waiting = nullptr;
    log::info("the player picked a save file");
    picked(file);
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
  }
}

}  // namespace

std::shared_ptr<SaveFileExchange> open_save_file_exchange(World& world) {
  auto exchange = std::make_shared<PageFileExchange>();
  world.add_service_pump(exchange, deliver_picks);
  return exchange;
}

}  // namespace engine::web
