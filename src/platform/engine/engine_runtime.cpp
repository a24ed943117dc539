/*
 * Builds the stores, assets, services and scene source around one world, and can swap both stores
 * while that world lives on. The world is handed raw pointers to stores and assets owned here, so
 * it has to be detached or destroyed before the stores go. Scene load failures come back through a
 * callback and are kept for the caller to read.
 */
#include "platform/engine/engine_runtime.hpp"

#include "platform/content/scene_files.hpp"
#include "platform/engine/scene_manager.hpp"
#include "platform/services/local_services.hpp"

namespace engine {

EngineRuntime::EngineRuntime(const EngineOptions& options) : options_(options) {
  save_ = SaveStore::open(options.save_dir / "save.db");
  settings_ = SettingsStore::open(options.save_dir / "settings.db");
  assets_ = std::make_unique<AssetDatabase>(options.content_dir);
  world_ = std::make_unique<World>();
  world_->attach_stores(save_.get(), settings_.get());
  world_->set_assets(assets_.get());
  provide_local_services(*world_,
                         {options.save_dir, options.content_dir, options.ads, options.services, options.store});
  world_->scenes().set_source(std::make_shared<SceneFiles>(options.content_dir, *assets_));
  world_->scenes().set_deterministic(options.deterministic);
  // The handler captures this, which works because the runtime cannot be copied or moved. Later
  // failures are dropped.
  world_->scenes().on_load_error = [this](const std::string& message) {
    if (load_error_.empty()) load_error_ = message;
  };
}

EngineRuntime::~EngineRuntime() {
  world_->flush_stores();
  world_.reset();  // components go before the stores they write to
  settings_.reset();
  save_.reset();
}

void EngineRuntime::reopen_stores() {
  // Flushing needs the stores still attached. Detaching comes next so the world never holds a
  // pointer to a destroyed store, and both close before either file is reopened.
  world_->flush_stores();
  world_->attach_stores(nullptr, nullptr);
  save_.reset();
  settings_.reset();
  save_ = SaveStore::open(options_.save_dir / "save.db");
  settings_ = SettingsStore::open(options_.save_dir / "settings.db");
  world_->attach_stores(save_.get(), settings_.get());
}

}  // namespace engine
