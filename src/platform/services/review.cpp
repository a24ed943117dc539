#include "platform/services/review.hpp"

#include "platform/services/log.hpp"

namespace engine {

std::shared_ptr<ReviewOperation> LocalReview::request_review_flow() {
  ++requests_;
  auto operation = std::make_shared<ReviewOperation>();
  if (options_.request_fails) {
    log::info("review: the request for a review flow was refused");
    operation->complete(ReviewError::request_failed);
  } else {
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
  } else {
    ++prompts_;
    log::info("review: the rating prompt was shown");
    operation->complete(ReviewError::none);
  }
  return operation;
}

}  // namespace engine
