// The review request: the prompt is launched only after the flow was granted, and "Rated" is
// set only when the launch went through; a player prompted once sees no card again.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/services/review.hpp"
#include "platform/store/settings_store.hpp"
#include "platform/widgets/modal_overlay.hpp"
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

// A store shows its rating prompt to a player once: after "Rated" is 1 the game still asks (from
// the star button or an item reaching level 3), and the local card no longer comes up over the
// game, whether the player was prompted in this run or an earlier one.
TEST(Review, APlayerPromptedOnceIsAskedAgainButSeesNoCard) {
  struct Case {
    const char* name;
    std::function<void(test::SceneHarness&)> before;
  };
  const std::vector<Case> cases = {
      {"rated on an earlier run", [](test::SceneHarness& h) { h.settings().set_int("Rated", 1); }},
      {"rated four stars from the star button in this run",
       [](test::SceneHarness& h) {
         game::IARManager::Instance().AskForReview();
         h.step(4);
         ASSERT_TRUE(engine::ModalOverlay::is_showing(h.world()));
         h.click("ModalOverlay/Panel/Stars/Star4");
         ASSERT_FALSE(engine::ModalOverlay::is_showing(h.world()));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::HarnessOptions options;
    options.review_card = true;
    test::SceneHarness h(options);
    h.load_scene(1);
    h.step();
    auto& review = dynamic_cast<engine::LocalReview&>(*h.world().services().find<engine::ReviewService>());
    c.before(h);
    const int requests = review.requests(), shown = review.prompts_shown();
    EXPECT_TRUE(game::IARManager::Instance().Rated());

    game::IARManager::Instance().AskForReview();
    h.step(4);
    EXPECT_EQ(review.requests(), requests + 1) << "the game still asks";
    EXPECT_EQ(review.prompts_shown(), shown);
    EXPECT_EQ(review.prompts_withheld(), 1);
    EXPECT_FALSE(engine::ModalOverlay::is_showing(h.world())) << "no card over the game";
    EXPECT_EQ(h.settings().get_int("Rated", 0), 1);
  }
}

}  // namespace
