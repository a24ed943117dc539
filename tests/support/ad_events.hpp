#pragma once
// Listens to every event of one ad unit and hands each to `heard` with the event's name, the
// request it answers and, for a failure, its error. The tests of the ad network and of the
// game's advert flow write down what they heard through this.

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
  plain(e.loaded, "loaded");
  failure(e.load_failed, "load failed");
  failure(e.display_failed, "display failed");
  plain(e.displayed, "displayed");
  plain(e.clicked, "clicked");
  plain(e.hidden, "hidden");
  plain(e.reward_received, "reward received");
  plain(e.revenue_paid, "revenue paid");
  return connections;
}

}  // namespace test
