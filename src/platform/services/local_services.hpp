#pragma once
// Provides every outside service with its local implementation: the desktop game, the headless
// runner and the scene tests all get the same set.

#include <filesystem>

namespace engine {

class World;

struct LocalServiceOptions {
  std::filesystem::path save_dir;     // event files and local service state
  std::filesystem::path content_dir;  // remote configuration and service settings
};

void provide_local_services(World& world, const LocalServiceOptions& options);

}  // namespace engine
