#pragma once
// Provides every outside service with its local implementation: the desktop game, the headless
// runner and the scene tests all get the same set.

#include <filesystem>

#include "platform/services/ads.hpp"
#include "platform/services/game_services.hpp"
#include "platform/services/store.hpp"

namespace engine {

class World;

struct LocalServiceOptions {
  std::filesystem::path save_dir;     // event files and local service state
  std::filesystem::path content_dir;  // remote configuration and service settings
  LocalAdOptions ads;                 // the local ad network's delays and switched-on failures
  LocalServiceFailures services;      // the game services' and the review's switched-on failures
  LocalStoreOptions store;            // the local store's dialog and switched-on failures
};

void provide_local_services(World& world, const LocalServiceOptions& options);

}  // namespace engine
