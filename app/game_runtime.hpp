#pragma once
// Everything one run of the game needs, for both front ends: the log file, the save and
// settings stores, the content (checked before anything starts), and the world with the boot
// scene loaded.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/content/assets.hpp"
#include "platform/content/scene_files.hpp"
#include "platform/engine/world.hpp"
#include "platform/store/save_store.hpp"
#include "platform/store/settings_store.hpp"

namespace app {

struct RuntimeOptions {
  std::filesystem::path save_dir;
  std::filesystem::path content_dir;
  bool deterministic = false;  // headless: scene preparation finishes within the next frame
  bool log_to_stderr = true;
};

std::filesystem::path default_save_dir();
std::filesystem::path default_content_dir();

class GameRuntime {
 public:
  // Throws std::runtime_error with a message for the user when content is broken or the save
  // folder cannot be used.
  explicit GameRuntime(const RuntimeOptions& options);
  ~GameRuntime();

  engine::World& world() { return *world_; }
  engine::SaveStore& save_store() { return *save_; }
  const std::filesystem::path& log_file() const { return log_file_; }
  // The first scene load failure, if any (broken content found late).
  const std::string& load_error() const { return load_error_; }

 private:
  std::filesystem::path log_file_;
  std::unique_ptr<engine::SaveStore> save_;
  std::unique_ptr<engine::SettingsStore> settings_;
  std::unique_ptr<engine::AssetDatabase> assets_;
  std::unique_ptr<engine::World> world_;
  std::string load_error_;
};

}  // namespace app
