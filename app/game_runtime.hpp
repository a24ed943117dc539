#pragma once
// Everything one run of the game needs, for both front ends: the log file, the content (checked
// before anything starts) and the engine with the boot scene loaded.

#include <filesystem>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/engine_runtime.hpp"
#include "platform/services/log.hpp"
#include "platform/services/web_requests.hpp"
#include "platform/store/folder_lock.hpp"

namespace app {

struct RuntimeOptions {
  std::filesystem::path save_dir;
  // The save folder's lock, taken before anything in the folder was opened; without one the
  // runtime takes it itself (throwing engine::SaveFolderInUse when another game holds it).
  std::shared_ptr<engine::SaveFolderLock> folder_lock;
  std::filesystem::path content_dir;
  bool deterministic = false;  // headless: every run of a script repeats frame for frame
  // Where idle-channel.log goes; empty: the save folder.
  std::filesystem::path log_dir;
  // The lowest level of the log copied to standard error; none: nothing (--quiet).
  std::optional<engine::log::Level> stderr_log_level = engine::log::Level::warning;
  // Ask the web time services for the time away (the window); off, the device clock is used
  // and nothing goes to the network (the headless runner).
  bool web_clock = false;
  std::string web_clock_ca_file;          // trusted roots for the web clock instead of the system's
  engine::LocalAdOptions ads;             // the local ad network's delays and switched-on failures
  engine::LocalServiceFailures services;  // the game services' and the review's failures
  engine::LocalStoreOptions store;        // the local store: its dialog (the window) and failures
  // The seed of the game's random source; without one, a fixed seed when deterministic (every
  // headless run alike) and a fresh one otherwise.
  std::optional<std::uint64_t> seed;
  // With the web clock on, the service it asks instead of the real web (a recorded session's).
  std::shared_ptr<engine::WebRequests> web_requests;
};

// The seed of every headless run that is not given one: one script on one save, one result.
inline constexpr std::uint64_t kHeadlessSeed = 0x1d1ec4a22e1ull;

std::filesystem::path default_save_dir();
// Where what belongs to this machine rather than to the player's game is kept (the log, the
// window's size and place): $XDG_STATE_HOME/idle-channel, by default ~/.local/state/idle-channel.
// A game given --save-dir keeps them in that folder instead (see kStateHelp).
std::filesystem::path default_state_dir();

inline constexpr const char* kStateHelp =
    "The log (idle-channel.log, debug lines included) and the window's size and place (window.ini) are kept in\n"
    "$XDG_STATE_HOME/idle-channel (default ~/.local/state/idle-channel); with --save-dir they are kept in that\n"
    "folder, beside the save, so that a throwaway folder holds all of one game. At 1 MB the log moves to\n"
    "idle-channel.log.1 (the last three are kept).";
// $IDLE_CHANNEL_CONTENT, else the installed content beside the executable's prefix (see
// installed_content_dir), else the source tree's content/.
std::filesystem::path default_content_dir();
// Where an installed executable's content lives: <prefix>/share/games/idle-channel/content for
// <prefix>/games/idle-channel (the layout of the Debian package).
std::filesystem::path installed_content_dir(const std::filesystem::path& executable);

class GameRuntime {
 public:
  // Throws std::runtime_error with a message for the user when content is broken or the save
  // folder cannot be used.
  explicit GameRuntime(const RuntimeOptions& options);
  ~GameRuntime();

  engine::World& world() { return engine_->world(); }
  engine::SaveStore& save_store() { return engine_->save_store(); }
  engine::SettingsStore& settings_store() { return engine_->settings_store(); }
  const std::filesystem::path& log_file() const { return log_file_; }
  const std::string& load_error() const { return engine_->load_error(); }
  std::uint64_t seed() const { return seed_; }

 private:
  std::shared_ptr<engine::SaveFolderLock> folder_lock_;  // held until every store has closed
  std::filesystem::path log_file_;
  std::unique_ptr<engine::EngineRuntime> engine_;
  std::uint64_t seed_ = 0;
};

}  // namespace app
