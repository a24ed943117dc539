#pragma once
// The only way the game reports to analytics: progression events for purchases and map
// unlocks, design events for story moments, and advertisement events. AnalyticsHandler
// reads the primary service's remote configuration.

#include <string>

#include "core/generic_singleton.hpp"
#include "platform/services/analytics.hpp"

namespace game {

class AnalyticsHelper : public GenericSingleton<AnalyticsHelper> {
 public:
  void LogEventStart(const std::string& itemName, int levelNumber);
  void LogEventComplete(const std::string& itemName, int levelNumber);
  void LogDesignEvent(const std::string& eventName);
  void LogAdEventRewarded(const std::string& adName, const std::string& placementID);
  void LogAdEventInterstitial(const std::string& adName, const std::string& placementID);
  void LogEvent(engine::ProgressionStatus progressionStatus, const std::string& environment, const std::string& stage);

  static void reflect(engine::Fields<AnalyticsHelper>& f) { reflect_singleton(f); }

 protected:
  void start() override;

 private:
  engine::AnalyticsService* primary() const;
};

class AnalyticsHandler : public engine::Component {
 public:
  void Initialize();
  bool IsRemoteConfigsReady() const;
  std::string GetRemoteConfigsValueAsString(const std::string& key) const;

 protected:
  void awake() override { Initialize(); }
};

}  // namespace game
