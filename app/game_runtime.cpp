#include "game_runtime.hpp"

#include <cstdlib>
#include <ctime>
#include <stdexcept>

#include "platform/content/content_check.hpp"
#include "platform/engine/world.hpp"
#include "platform/services/log.hpp"
#include "platform/services/web_requests.hpp"
#include "platform/widgets/save_notice.hpp"
#include "services/save_keys.hpp"

namespace app {

std::filesystem::path default_save_dir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "idle-channel";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "idle-channel";
  return std::filesystem::current_path() / "idle-channel-data";
}

std::filesystem::path default_state_dir() {
  if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "idle-channel";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "state" / "idle-channel";
  return std::filesystem::current_path() / "idle-channel-state";
}

std::filesystem::path default_content_dir() {
  if (const char* dir = std::getenv("IDLE_CHANNEL_CONTENT"); dir && *dir) return dir;
  // An installed game keeps its content beside its own prefix: /usr/games/idle-channel reads
  // /usr/share/games/idle-channel/content, wherever the prefix was moved to. A build that was
  // never installed finds the source tree's through the link the build put beside it, so no
  // builder's path is written into the program.
  std::error_code ec;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "content";
  std::filesystem::path installed = installed_content_dir(executable);
  if (std::filesystem::is_directory(installed, ec)) return installed;
  std::filesystem::path built = executable.parent_path() / "content";
  if (std::filesystem::is_directory(built, ec)) {
    std::filesystem::path real = std::filesystem::canonical(built, ec);
    return ec ? built : real;
  }
  // Neither: the installed place is the one to name when the content is missing.
  return installed;
}

std::filesystem::path installed_content_dir(const std::filesystem::path& executable) {
  return (executable.parent_path() / ".." / "share" / "games" / "idle-channel" / "content").lexically_normal();
}

GameRuntime::GameRuntime(const RuntimeOptions& options) {
  engine::log::set_stderr_level(options.stderr_log_level);
  // Also makes the folder. Before the log: a game turned away writes not even a log line.
  folder_lock_ = options.folder_lock ? options.folder_lock : engine::SaveFolderLock::acquire(options.save_dir);
  log_file_ = (options.log_dir.empty() ? options.save_dir : options.log_dir) / "idle-channel.log";
  engine::log::open_file(log_file_);
  const std::time_t now = std::time(nullptr);
  char stamp[64];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
  engine::log::info(std::string("--- Idle Channel ") + IDLE_CHANNEL_VERSION + " started " + stamp);

  // Broken content stops the game before it starts rather than half-way through a scene. Only
  // what a start needs is checked here; the scenes are checked by their loader as they load,
  // and the full check (--check-content) is for whoever edits the content.
  const auto errors = engine::check_content_at_start(options.content_dir);
  if (!errors.empty()) {
    std::string message = "the content in " + options.content_dir.string() + " is broken:";
    for (auto& e : errors) message += "\n  " + e;
    throw std::runtime_error(message);
  }

  engine::LocalServiceFailures services = options.services;
  // A store prompts a player for a rating once; the local one learns that from the game's record.
  services.review.rated_key = game::save_keys::Rated;
  engine_ = std::make_unique<engine::EngineRuntime>(engine::EngineOptions{
      options.save_dir, options.content_dir, options.deterministic, options.ads, services, options.store});
  // Seeded once, before the first scene: every random choice of the run follows from the seed.
  seed_ = options.seed ? *options.seed : options.deterministic ? kHeadlessSeed : engine::fresh_seed();
  world().random().reseed(seed_);
  engine::log::info("random seed " + std::to_string(seed_));
  if (options.web_clock) {
    if (options.web_requests) {
      engine::provide_web_requests(world(), options.web_requests);
    } else {
      engine::WebRequestOptions web;
      web.ca_file = options.web_clock_ca_file;
      engine::provide_web_requests(world(), engine::open_web_requests(web));
    }
  }
  // Before any scene, so that it watches the stores from the first frame and outlives loads.
  engine::SaveNotice::install(world());
  world().scenes().load(0);
  // The boot scene is the one scene every start builds: broken, it stops the start too.
  if (!load_error().empty()) throw std::runtime_error(load_error());
}

GameRuntime::~GameRuntime() {
  engine_.reset();
  engine::log::close_file();
}

}  // namespace app
