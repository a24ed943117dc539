/*
 * Runs the review prompt as a coroutine that requests the flow, waits, launches it and waits
 * again. A missing service or a failed step ends it quietly and leaves Rated as it was, so a
 * caller testing Rated() may ask again.
 */
#include "services/iar_manager.hpp"

#include "platform/services/review.hpp"
#include "services/save_keys.hpp"

namespace game {

bool IARManager::Rated() const { return save_keys::Rated.get(world().settings_store()) == 1; }

void IARManager::AskForReview() { start_routine(StartReviewFlow()); }

engine::Routine IARManager::StartReviewFlow() {
  co_await engine::end_of_frame();
  auto* review = world().services().find<engine::ReviewService>();
  if (!review) co_return;
  auto request = review->request_review_flow();
  co_await engine::wait_for(request);
  if (request->error() != engine::ReviewError::none) co_return;
  // Looked up again because the wait can span frames, during which the service may have been
  // removed.
  review = world().services().find<engine::ReviewService>();
  if (!review) co_return;
  auto launch = review->launch_review_flow(request->info());
  co_await engine::wait_for(launch);
  if (launch->error() == engine::ReviewError::none) save_keys::Rated.set(world().settings_store(), 1);
}

}  // namespace game
