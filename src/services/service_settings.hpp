#pragma once
// Settings of the outside services that the game sends along: the ad network's name for the
// analytics events, and (as they arrive) the ad units and store products.

#include <memory>
#include <string>

#include "platform/content/registry.hpp"

namespace game {

class ServiceSettings : public engine::Asset {
 public:
  std::string adNetworkName = "IdleChannelLocalAds";

  static void reflect(engine::Fields<ServiceSettings>& f) { f.add("adNetworkName", &ServiceSettings::adNetworkName); }
  // The shipped settings, or the defaults above when the asset is missing.
  static std::shared_ptr<const ServiceSettings> Get();
};

}  // namespace game
