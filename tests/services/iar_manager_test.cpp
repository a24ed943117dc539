// The review request: the prompt is launched only after the flow was granted, and "Rated" is
// set only when the launch went through.

#include <gtest/gtest.h>

#include "platform/services/review.hpp"
#include "platform/store/settings_store.hpp"
#include "services/iar_manager.hpp"
#include "support/scene_harness.hpp"

namespace {

// The last two fields are what the run should end with: the number of launches tried, and the
// stored "Rated" flag as 0 or 1. In options the first switch refuses the request and the second
// makes the launch fail.
struct Case {
  const char* name;
  bool provided;
  engine::LocalReviewOptions options;
  int launches;
  int rated;
};

TEST(Review, RatedIsSetOnlyWhenThePromptWasShown) {
  const Case cases[] = {
      {"granted and shown", true, {}, 1, 1},
      {"request refused", true, {true, false}, 0, 0},
      {"launch failed", true, {false, true}, 1, 0},
      {"no review service", false, {}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::SceneHarness h;
    auto review = std::make_shared<engine::LocalReview>(c.options);
    // The service is provided or removed before the scene loads. The review object exists in every
    // case, so its counters can still be read when the world has no review service.
    if (c.provided)
      h.world().services().provide<engine::ReviewService>(review);
    else
      h.world().services().remove<engine::ReviewService>();
    h.load_scene(1);
    h.step();
    auto& manager = game::IARManager::Instance();
    EXPECT_FALSE(manager.Rated());
    manager.AskForReview();
    EXPECT_EQ(review->requests(), 0) << "the flow waits for the end of the frame";
    h.step(4);
    EXPECT_EQ(review->launches(), c.launches);
    // The default of 0 makes a setting that was never written count as not rated.
    EXPECT_EQ(h.settings().get_int("Rated", 0), c.rated);
    EXPECT_EQ(manager.Rated(), c.rated == 1);
  }
}

}  // namespace
