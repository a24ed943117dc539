/*
 * Holds the one component registry and one asset registry, each built on first use.
 */
#include "platform/content/registry.hpp"

namespace engine {

ComponentRegistry& ComponentRegistry::instance() {
  static ComponentRegistry registry;
  return registry;
}

AssetRegistry& AssetRegistry::instance() {
  static AssetRegistry registry;
  return registry;
}

}  // namespace engine
