#pragma once
// The platform's in-app review service: first request a review flow, which ends with an error
// code and, without error, a review info; then launch the flow with that info, which shows the
// rating prompt and ends with an error code of its own. Both steps are asynchronous
// operations that a routine can wait for.
//
// The local implementation answers at once. Given the world, its prompt is a rating card on the
// modal overlay (five stars and a close button); the launch ends without error once the card
// is up, as a platform's launch does, whatever the player then taps. A store shows its prompt
// to a player once: the game's record that the prompt was shown (rated_key, in the settings)
// holding 1, the launch ends without error and shows nothing. Its failures can be
// switched on (set_options, --game-services), so that the game's handling of a refused request
// or a failed launch can be seen.

#include <memory>
#include <optional>
#include <string>

#include "platform/engine/async_operation.hpp"
#include "platform/store/keys.hpp"

namespace engine {

class World;

enum class ReviewError { none = 0, request_failed = 1, launch_failed = 2, invalid_info = 3 };

struct ReviewInfo {
  std::string token;  // empty: no flow was granted
};

class ReviewOperation final : public AsyncOperation {
 public:
  ReviewError error() const { return error_; }
  const ReviewInfo& info() const { return info_; }
  // Ends the operation; the service calls it once, on the main thread.
  void complete(ReviewError error, ReviewInfo info = {}) {
    error_ = error;
    info_ = std::move(info);
    finish();
  }

 private:
  ReviewError error_ = ReviewError::none;
  ReviewInfo info_;
};

class ReviewService {
 public:
  virtual ~ReviewService() = default;
  virtual std::shared_ptr<ReviewOperation> request_review_flow() = 0;
  virtual std::shared_ptr<ReviewOperation> launch_review_flow(const ReviewInfo& info) = 0;
};

struct LocalReviewOptions {
  bool request_fails = false;
  bool launch_fails = false;
  // Draw the rating card. The window does; a headless run has nobody to tap it, and a card that
  // came up by itself (an item reaching level 3) would cover what its script plays.
  bool card = true;
  // The settings key in which the game records (as 1) that its player was shown the prompt;
  // none: the card comes at every launch.
  std::optional<SettingsKey<int>> rated_key;
};

class LocalReview final : public ReviewService {
 public:
  // Without a world (or with card off) the prompt is counted as shown but nothing is drawn.
  explicit LocalReview(LocalReviewOptions options = {}) : options_(options) {}
  LocalReview(World& world, LocalReviewOptions options) : world_(&world), options_(options) {}

  std::shared_ptr<ReviewOperation> request_review_flow() override;
  std::shared_ptr<ReviewOperation> launch_review_flow(const ReviewInfo& info) override;

  void set_options(LocalReviewOptions options) { options_ = options; }
  int requests() const { return requests_; }
  int launches() const { return launches_; }
  // Rating prompts the player actually saw.
  int prompts_shown() const { return prompts_; }
  // Launches that showed nothing because the player had been prompted already.
  int prompts_withheld() const { return withheld_; }
  // The stars the player gave on the last card (0: none yet, or closed without rating).
  int last_rating() const { return *last_rating_; }

 private:
  void show_card();
  bool prompted_before() const;

  World* world_ = nullptr;
  LocalReviewOptions options_;
  // Shared with the card's callbacks, which may outlive the service.
  std::shared_ptr<int> last_rating_ = std::make_shared<int>(0);
  int requests_ = 0;
  int launches_ = 0;
  int prompts_ = 0;
  int withheld_ = 0;
};

}  // namespace engine
