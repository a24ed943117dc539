#include "platform/services/local_services.hpp"

#include "platform/engine/world.hpp"
#include "platform/services/ads.hpp"
#include "platform/services/analytics.hpp"
#include "platform/services/game_services.hpp"
#include "platform/services/localizer.hpp"
#include "platform/services/review.hpp"
#include "platform/services/store.hpp"
#include "platform/services/vibrator.hpp"

namespace engine {

void provide_local_services(World& world, const LocalServiceOptions& options) {
  auto& services = world.services();
  services.provide<AnalyticsService>(std::make_shared<LocalAnalytics>(
      options.save_dir / "analytics-primary.jsonl", options.content_dir / "services" / "remote_config.json"));
  services.provide<SecondaryAnalyticsService>(
      std::make_shared<LocalSecondaryAnalytics>(options.save_dir / "analytics-secondary.jsonl"));
  services.provide<Localizer>(std::make_shared<Localizer>(options.content_dir / "i18n"));
  services.provide<Vibrator>(std::make_shared<LocalVibrator>(world.is_mobile_platform()));
  services.provide<ReviewService>(std::make_shared<LocalReview>(world, options.services.review));
  // The leaderboard keeps a database of its own beside the save, as a platform keeps its
  // players' scores apart from the game's progress.
  services.provide<GameServices>(
      std::make_shared<LocalGameServices>(world, options.save_dir / "leaderboard.db", options.services.games));
  services.provide<AdMediationService>(std::make_shared<LocalAdNetwork>(world, options.ads));
  // The store's ledger sits beside the save, as a platform store keeps its records apart from
  // the game's.
  services.provide<PurchaseService>(std::make_shared<LocalStore>(world, options.save_dir / "store.db", options.store));
}

}  // namespace engine
