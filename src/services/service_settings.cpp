/*
 * Loads the ServiceSettings asset and falls back to one shared set of defaults, so callers get a
 * non-null pointer even when the asset is missing or loading throws.
 */
#include "services/service_settings.hpp"

#include "platform/content/assets.hpp"
#include "platform/engine/world.hpp"
#include "platform/services/log.hpp"

namespace game {

std::shared_ptr<const ServiceSettings> ServiceSettings::Get() {
  try {
    if (auto settings = engine::World::current().assets().try_load<ServiceSettings>("ServiceSettings")) return settings;
  } catch (const std::exception& e) {
    engine::log::error(std::string("Service settings: ") + e.what());
  }
  static const auto defaults = std::make_shared<const ServiceSettings>();
  return defaults;
}

}  // namespace game
