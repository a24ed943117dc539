#include "platform/services/review.hpp"

#include "platform/engine/world.hpp"
#include "platform/services/localizer.hpp"
#include "platform/services/log.hpp"
#include "platform/widgets/modal_overlay.hpp"

namespace engine {
namespace {

// has_term looks only in the current language, so a missing translation gives the English text
// passed in, not the localizer's own fallback table.
std::string text(World& world, const std::string& term, const char* english) {
  auto* localizer = world.services().find<Localizer>();
  return localizer && localizer->has_term(term) ? localizer->get(term) : std::string(english);
}

}  // namespace

std::shared_ptr<ReviewOperation> LocalReview::request_review_flow() {
  ++requests_;
  auto operation = std::make_shared<ReviewOperation>();
  if (options_.request_fails) {
    log::info("review: the request for a review flow was refused");
    operation->complete(ReviewError::request_failed);
  } else {
    // The counter was already raised, so the first request gives local-review-1; refused requests
    // use up a number too.
    operation->complete(ReviewError::none, ReviewInfo{"local-review-" + std::to_string(requests_)});
  }
  return operation;
}

std::shared_ptr<ReviewOperation> LocalReview::launch_review_flow(const ReviewInfo& info) {
  ++launches_;
  auto operation = std::make_shared<ReviewOperation>();
  if (info.token.empty()) {
    operation->complete(ReviewError::invalid_info);
  } else if (options_.launch_fails) {
    log::info("review: the rating prompt could not be shown");
    operation->complete(ReviewError::launch_failed);
  } else if (prompted_before()) {
    ++withheld_;
    log::info("review: the player was prompted before; no rating prompt this time");
    operation->complete(ReviewError::none);
  } else {
    ++prompts_;
    show_card();
    log::info("review: the rating prompt was shown");
    operation->complete(ReviewError::none);
  }
  return operation;
}

}  // namespace engine

namespace engine {

bool LocalReview::prompted_before() const {
  return world_ && options_.rated_key && options_.rated_key->get(world_->settings_store()) == 1;
}

void LocalReview::show_card() {
  *last_rating_ = 0;
  if (!world_ || !options_.card) return;
  ModalSpec spec;
  spec.title = text(*world_, "review.title", "Enjoying the game?");
  spec.body = text(*world_, "review.body", "Tap a star to rate the game.");
  spec.stars = 5;
  // Holds the shared rating rather than this, so a tap stays valid after the service is gone.
  spec.on_stars = [rating = last_rating_](int stars) {
    *rating = stars;
    log::info("review: the player gave " + std::to_string(stars) + " stars");
  };
  spec.on_dismiss = [] { log::info("review: the rating card was closed without a rating"); };
  ModalOverlay::show(*world_, std::move(spec));
}

}  // namespace engine
