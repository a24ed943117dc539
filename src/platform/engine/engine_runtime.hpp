#pragma once
// One running engine: the save and settings stores in a save folder, the content's assets and
// scenes, the local services, and the world that ties them together. The game's front ends and
// the scene tests each build one.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/content/assets.hpp"
#include "platform/engine/scene_manager.hpp"
#include "platform/engine/world.hpp"
#include "platform/services/ads.hpp"
#include "platform/services/game_services.hpp"
#include "platform/services/store.hpp"
#include "platform/store/save_store.hpp"
#include "platform/store/settings_store.hpp"

namespace engine {

struct EngineOptions {
  std::filesystem::path save_dir;
  std::filesystem::path content_dir;
  // Scene preparation finishes within the next frame, so runs repeat frame for frame.
  bool deterministic = false;
  // The local ad network's delays and failures (the --ads option).
  LocalAdOptions ads;
  // The game services' and the review's failures (the --game-services option).
  LocalServiceFailures services;
  // The local store's dialog and failures (the --store option).
  LocalStoreOptions store;
};

class EngineRuntime {
 public:
  // Throws StoreError when the save folder cannot hold a save, ContentError when the build
  // index is broken.
  explicit EngineRuntime(const EngineOptions& options);
  ~EngineRuntime();
  EngineRuntime(const EngineRuntime&) = delete;
  EngineRuntime& operator=(const EngineRuntime&) = delete;

  World& world() { return *world_; }
  SaveStore& save_store() { return *save_; }
  SettingsStore& settings_store() { return *settings_; }
  AssetDatabase& assets() { return *assets_; }
  const EngineOptions& options() const { return options_; }

  // Commits and reopens both stores from their files, as the next run of the game would.
  void reopen_stores();
  // The first scene load failure (broken content found late), if any.
  const std::string& load_error() const { return load_error_; }

 private:
  EngineOptions options_;
  std::unique_ptr<SaveStore> save_;
  std::unique_ptr<SettingsStore> settings_;
  std::unique_ptr<AssetDatabase> assets_;
  std::unique_ptr<World> world_;
  std::string load_error_;
};

}  // namespace engine
