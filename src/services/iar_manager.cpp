#include "services/iar_manager.hpp"

#include "platform/services/review.hpp"
#include "platform/store/settings_store.hpp"

namespace game {

bool IARManager::Rated() const { return world().settings_store().get_int(ratedKey, 0) == 1; }

void IARManager::AskForReview() { start_routine(StartReviewFlow()); }

engine::Routine IARManager::StartReviewFlow() {
  co_await engine::end_of_frame();
  auto* review = world().services().find<engine::ReviewService>();
  if (!review) co_return;
  auto request = review->request_review_flow();
  co_await engine::wait_for(request);
  if (request->error() != engine::ReviewError::none) co_return;
  review = world().services().find<engine::ReviewService>();
  if (!review) co_return;
  auto launch = review->launch_review_flow(request->info());
  co_await engine::wait_for(launch);
  if (launch->error() == engine::ReviewError::none) world().settings_store().set_int(ratedKey, 1);
}

}  // namespace game
