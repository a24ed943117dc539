/*
 * Forwards progression, design and advertisement events to the analytics services registered with
 * the world, and reads remote configuration values. Services are looked up on each call and no
 * pointer is stored, so an event whose service is missing is dropped without an error. LogEvent
 * goes to the secondary service, the other event methods to the primary one.
 */
#include "services/analytics_helper.hpp"

#include "services/service_settings.hpp"

namespace game {

engine::AnalyticsService* AnalyticsHelper::primary() const {
  return world().services().find<engine::AnalyticsService>();
}

void AnalyticsHelper::start() {
  if (auto* secondary = world().services().find<engine::SecondaryAnalyticsService>()) secondary->initialize();
  if (auto* p = primary()) p->initialize();
}

// Name and number are joined without a separator: "car" and 3 are sent as "car3". LogEventComplete
// must build the same string, or a start and its completion no longer match.
void AnalyticsHelper::LogEventStart(const std::string& itemName, int levelNumber) {
  if (auto* p = primary()) p->progression(engine::ProgressionStatus::start, itemName + std::to_string(levelNumber));
}

void AnalyticsHelper::LogEventComplete(const std::string& itemName, int levelNumber) {
  if (auto* p = primary()) p->progression(engine::ProgressionStatus::complete, itemName + std::to_string(levelNumber));
}

void AnalyticsHelper::LogDesignEvent(const std::string& eventName) {
  if (auto* p = primary()) p->design(eventName);
}

void AnalyticsHelper::LogAdEventRewarded(const std::string& adName, const std::string& placementID) {
  auto* p = primary();
  if (!p) return;
  // A rewarded advert is reported twice: as an ad event with network and placement, then as a
  // design event carrying the ad's name.
  p->ad(engine::AdAction::reward_received, engine::AdType::rewarded_video, ServiceSettings::Get()->adNetworkName,
        placementID);
  p->design(adName);
}

void AnalyticsHelper::LogAdEventInterstitial(const std::string&, const std::string& placementID) {
  if (auto* p = primary())
    p->ad(engine::AdAction::show, engine::AdType::interstitial, ServiceSettings::Get()->adNetworkName, placementID);
}

void AnalyticsHelper::LogEvent(engine::ProgressionStatus progressionStatus, const std::string& environment,
                               const std::string& stage) {
  if (auto* secondary = world().services().find<engine::SecondaryAnalyticsService>())
    secondary->progression(progressionStatus, environment, stage);
}

// AnalyticsHelper::start() calls initialize() on the same service, so it can be called more than
// once.
void AnalyticsHandler::Initialize() {
  if (auto* p = world().services().find<engine::AnalyticsService>()) p->initialize();
}

// False means either that there is no service or that its configuration has not arrived yet.
bool AnalyticsHandler::IsRemoteConfigsReady() const {
  auto* p = world().services().find<engine::AnalyticsService>();
  return p && p->remote_configs_ready();
}

std::string AnalyticsHandler::GetRemoteConfigsValueAsString(const std::string& key) const {
  auto* p = world().services().find<engine::AnalyticsService>();
  return p ? p->remote_config(key) : std::string{};
}

}  // namespace game
