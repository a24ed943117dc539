#pragma once
// Shortcuts for tests on the first map scene: its managers, its currencies, a point on the room
// that no interface element covers, and a recorder of what a currency notification announced.

#include <memory>
#include <vector>

#include "core/currency_manager.hpp"
#include "core/game_manager.hpp"
#include "income/income_manager.hpp"
#include "progress/subscriber_goals.hpp"
#include "ui/audio_manager.hpp"
#include "upgrades/upgrade_data.hpp"
#include "upgrades/upgrade_manager.hpp"
#include "platform/engine/event.hpp"
#include "platform/services/review.hpp"
#include "platform/services/vibrator.hpp"
#include "support/scene_harness.hpp"

namespace maptest {

inline constexpr engine::Vec2 kRoom{540, 1300};

inline game::GameManager& Registry() { return game::GameManager::Instance(); }
inline game::Currency& Money(game::CurrencyType type) { return *Registry().currencyManager->GetCurrency(type); }
inline game::Currency& Likes() { return Money(game::CurrencyType::Like); }
inline game::Currency& Dollars() { return Money(game::CurrencyType::Dollar); }
inline game::Currency& Subscribers() { return Money(game::CurrencyType::Subscriber); }
inline game::IncomeManager& Income() { return *Registry().incomeManager.get(); }
inline game::UpgradeManager& Upgrades() { return *Registry().upgradeManager.get(); }
inline game::SubscriberManager& Goals() { return *Registry().subscriberManager.get(); }
inline game::AudioManager& Audio() { return *Registry().audioManager.get(); }
inline const game::UpgradeData& Catalogue() { return *Registry().upgradeData; }
inline const game::ItemUpgrade& Item(game::UpgradeType type, int index) {
  return Catalogue().Container(type)->ItemUpgradeList.at(static_cast<std::size_t>(index));
}

// Loads map 1 at once (no boot bar) and runs its first frame, so every object has started.
inline void LoadMap(test::SceneHarness& h) {
  h.load_scene(1);
  h.step();
}

// Device services that a test can inspect; the harness provides none of these by itself.
struct Devices {
  std::shared_ptr<engine::LocalVibrator> vibrator = std::make_shared<engine::LocalVibrator>(true);
  std::shared_ptr<engine::LocalReview> review = std::make_shared<engine::LocalReview>();
  explicit Devices(test::SceneHarness& h) {
    h.world().services().provide<engine::Vibrator>(vibrator);
    h.world().services().provide<engine::ReviewService>(review);
  }
};

// Every amount one currency's notification announced, and the steps between them.
class Announcements {
 public:
  explicit Announcements(game::CurrencyManager::Transaction& transaction)
      : listener_(transaction.subscribe([this](float v) { values.push_back(v); })) {}
  Announcements(const Announcements&) = delete;
  Announcements& operator=(const Announcements&) = delete;

  std::vector<float> values;
  std::vector<float> steps(float from) const {
    std::vector<float> out;
    for (float v : values) {
      out.push_back(v - from);
      from = v;
    }
    return out;
  }

 private:
  engine::Connection listener_;
};

}  // namespace maptest
