#pragma once
// Listens to every event of one ad unit and hands each to `heard` with the event's name, the
// show it answers (0 for the load events, which carry none) and, for a failure, its error. The tests of the ad network
// and of the game's advert flow write down what they heard through this.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/ads.hpp"

namespace test {

using AdEventHeard = std::function<void(const char* event, engine::AdRequest, std::optional<engine::AdErrorCode>)>;

inline std::vector<engine::Connection> listen_to_ad_events(engine::AdUnitEvents& e, AdEventHeard heard) {
  std::vector<engine::Connection> connections;
  using engine::AdErrorCode;
  using engine::AdRequest;
  auto plain = [&](auto& signal, const char* name) {
    connections.push_back(signal.subscribe([heard, name](const std::string&, AdRequest r) { heard(name, r, {}); }));
  };
  auto failure = [&](auto& signal, const char* name) {
    connections.push_back(
        signal.subscribe([heard, name](const std::string&, AdRequest r, AdErrorCode code) { heard(name, r, code); }));
  };
  connections.push_back(e.loaded.subscribe([heard](const std::string&) { heard("loaded", 0, {}); }));
  connections.push_back(
      e.load_failed.subscribe([heard](const std::string&, AdErrorCode code) { heard("load failed", 0, code); }));
  failure(e.display_failed, "display failed");
  plain(e.displayed, "displayed");
  plain(e.clicked, "clicked");
  plain(e.hidden, "hidden");
  plain(e.reward_received, "reward received");
  plain(e.revenue_paid, "revenue paid");
  return connections;
}

}  // namespace test
