// Idle Channel in a browser page: the same game on the page's canvas. The saves live in the
// browser's storage; the local ad network's, store's and game services' failures are switched
// on from the page address, as the command line does on the desktop (?ads=load-fails,
// ?store=cancel, ?game-services=sign-in-fails, ?web-clock=off).

#include <memory>
#include <stdexcept>
#include <string>

#include "../game_runtime.hpp"
#include "game/register_types.hpp"
#include "platform/engine/frame_driver.hpp"
#include "platform/engine/world.hpp"
#include "platform/services/ads.hpp"
#include "platform/services/game_services.hpp"
#include "platform/services/log.hpp"
#include "platform/services/save_file_exchange.hpp"
#include "platform/services/store.hpp"
#include "platform/web/page.hpp"

namespace {

constexpr const char* kSaveDir = "/saves";
constexpr const char* kContentDir = "/content";

struct Game {
  std::unique_ptr<app::GameRuntime> runtime;
  std::unique_ptr<engine::Platform> page;
  std::unique_ptr<engine::FrameLoop> loop;
};

Game& the_game() {
  static Game game;
  return game;
}

// One turn of the frame loop (a frame, or the page hidden or shown), then whatever it committed
// goes to the browser's storage.
void turn() {
  Game& game = the_game();
  if (!game.loop || !game.loop->running()) return;
  game.loop->step();
  engine::web::keep_saves();
  if (!game.loop->running())
    engine::web::show_failure(game.loop->exit_code() == 0
                                  ? "The game has ended. Reload the page to play again."
                                  : "The game stopped on an error; the browser's console says why. Reload the "
                                    "page to play again.");
}

template <typename Parse>
auto switched_on(const std::string& name, Parse parse) {
  const std::string text = engine::web::query_parameter(name);
  std::string why;
  auto options = parse(text, &why);
  if (!options) throw std::runtime_error("the page address's " + name + "=" + text + " is not understood: " + why);
  return *options;
}

void start(const std::string& storage_problem) {
  try {
    app::RuntimeOptions options;
    options.save_dir = kSaveDir;
    options.content_dir = kContentDir;
    // The log stays out of the stored folder: a log line must not make the page copy its saves
    // to the browser's storage (the console shows the log).
    options.log_dir = "/tmp";
    // The browser's console is where a page's log is read (its tests wait on it): what the game
    // did goes there too; the debug lines (each click's target, as the window's --verbose) only
    // with ?verbose=1 in the address.
    options.stderr_log_level =
        engine::web::query_parameter("verbose").empty() ? engine::log::Level::info : engine::log::Level::debug;
    options.web_clock = engine::web::query_parameter("web-clock") != "off";
    options.ads = switched_on(
        "ads", [](const std::string& t, std::string* why) { return engine::parse_local_ad_options(t, {}, why); });
    options.services = switched_on("game-services", [](const std::string& t, std::string* why) {
      return engine::parse_local_service_failures(t, {}, why);
    });
    options.services.review.card = true;
    options.store = switched_on(
        "store", [](const std::string& t, std::string* why) { return engine::parse_local_store_options(t, {}, why); });
    options.store.dialog = true;

    Game& game = the_game();
    game.runtime = std::make_unique<app::GameRuntime>(options);
    if (!storage_problem.empty())
      engine::log::warning("the browser keeps no saves here (" + storage_problem +
                           "): progress lasts until the page is closed");
    game.runtime->world().services().provide<engine::SaveFileExchange>(
        engine::web::open_save_file_exchange(game.runtime->world()));
    game.page = engine::web::open_page(game.runtime->world(), {kContentDir}, [] { turn(); });
    if (!game.page) {
      engine::web::show_failure("This browser cannot draw the game: it needs WebGL or a canvas.");
      return;
    }
    engine::FrameLoopOptions loop;
    loop.fatal_error = [] { return the_game().runtime->load_error(); };
    game.loop = std::make_unique<engine::FrameLoop>(game.runtime->world(), *game.page, loop);
    engine::web::run_frames_on_page(turn);
  } catch (const std::exception& e) {
    engine::web::show_failure(std::string("The game cannot start: ") + e.what());
  }
}

}  // namespace

int main() {
  game::register_game_types();
  // The saves are read from the browser's storage before anything starts.
  engine::web::open_save_storage(kSaveDir, start);
  return 0;
}
