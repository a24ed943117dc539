// The leaderboard and the review card through the local game services: the score a dollar
// amount reports, sign-in a few seconds into the map, the board that still opens signed out,
// the board's database across a restart, and the rating card the rate button brings up.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/game_manager.hpp"
#include "upgrades/upgrade_data.hpp"
#include "platform/services/game_services.hpp"
#include "platform/services/review.hpp"
#include "platform/widgets/modal_overlay.hpp"
#include "services/iar_manager.hpp"
#include "services/leaderboard.hpp"
#include "ui/notation_choice.hpp"
#include "support/scene_harness.hpp"
#include "support/temp_dir.hpp"

namespace {

constexpr const char* kBoard = "top_channels";  // the map scene's leaderboard

// Looks the currency up afresh on each call, so it follows the current GameManager. A map must be
// loaded first, because the lookup is dereferenced unchecked.
game::Currency& Dollars() {
  return *game::GameManager::Instance().currencyManager->GetCurrency(game::CurrencyType::Dollar);
}

// Keeps the order in which the services list the scores, best first, so the tests can compare
// whole lists.
std::vector<std::int64_t> Scores(engine::LocalGameServices& services) {
  std::vector<std::int64_t> out;
  for (const auto& s : services.scores(kBoard)) out.push_back(s.score);
  return out;
}

// Map 1 with game services of the test's own, switched as the test says.
struct Map {
  // The harness is built first because the services need its world and save folder. The services
  // go in before the scene loads, and one step then runs the first frame, so every test starts
  // with the sign-in delay barely begun.
  explicit Map(engine::LocalGameServicesOptions options = {}, test::HarnessOptions harness = {}) : h(harness) {
    services = std::make_shared<engine::LocalGameServices>(h.world(), h.save_dir() / "leaderboard.db", options);
    h.world().services().provide<engine::GameServices>(services);
    h.load_scene(1);
    h.step();
  }
  // Declared before services, so it is built first and the services member is released before the
  // harness goes.
  test::SceneHarness h;
  std::shared_ptr<engine::LocalGameServices> services;
};

TEST(Leaderboard, DollarsBecomeAScoreRoundedHalvesToEvenAndHeldToTheRange) {
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct Case {
    float dollars;
    // An empty value means the amount gives no score at all, which is different from a score of 0.
    std::optional<std::int64_t> score;
  };
  // 2.4999998 and 2.5000002 are the floats right next to 2.5. They round to 2 and 3 by plain
  // nearness, while 2.5 itself is a tie and goes to the even 2, as 3.5 goes to 4.
  const Case cases[] = {
      {2.5f, 2},
      {3.5f, 4},
      {0.5f, 0},
      {2.4999998f, 2},
      {2.5000002f, 3},
      {-2.5f, -2},
      {16777216.0f, 16777216},
      // The largest float below 2^63 is a whole number and converts exactly; from 2^63 on,
      // and past it up to the largest float, the score stays at the top of the range.
      {9223371487098961920.0f, 9223371487098961920},
      {9223372036854775808.0f, kMax},
      {std::numeric_limits<float>::max(), kMax},
      {-std::numeric_limits<float>::max(), kMin},
      {kInf, std::nullopt},
      {-kInf, std::nullopt},
      {std::numeric_limits<float>::quiet_NaN(), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dollars);
    EXPECT_EQ(game::ScoreOfDollars(c.dollars), c.score);
  }
}

TEST(Leaderboard, SignsInFiveSecondsIntoTheMapAndReportsTheDollars) {
  Map m;
  Dollars().SetCurrencyAmount(2.5f);
  // Stops 0.2 s short of the delay. The 0.4 s run below then ends about 0.2 s past it, so the two
  // checks bracket the moment of sign-in.
  m.h.run_for(game::Leaderboard::kLogInDelay - 0.2f);
  EXPECT_EQ(m.services->sign_in_attempts(), 0);
  EXPECT_TRUE(m.services->activated()) << "the services are activated at once";
  m.h.run_for(0.4f);
  EXPECT_EQ(m.services->sign_in_attempts(), 1);
  EXPECT_TRUE(m.services->is_authenticated());
  // The sign-in itself brings the first report: 2.5 dollars become a score of 2.
  EXPECT_EQ(Scores(*m.services), (std::vector<std::int64_t>{2}));

  // The leaderboard button reports again before it opens the board, best first.
  Dollars().SetCurrencyAmount(3.5f);
  m.h.click("Canvas/Hud/LeaderboardButton");
  // 3.5 rounds to 4, and the earlier 2 stays on the board as an entry of its own.
  EXPECT_EQ(Scores(*m.services), (std::vector<std::int64_t>{4, 2}));
  ASSERT_TRUE(engine::ModalOverlay::is_showing(m.h.world()));
  const std::string board = m.h.text("ModalOverlay/Panel/Body");
  EXPECT_LT(board.find("1.  $4"), board.find("2.  $2")) << board;
  m.h.click("ModalOverlay/Panel/Close");
  EXPECT_FALSE(engine::ModalOverlay::is_showing(m.h.world()));
}

// The board writes a score as the HUD writes the dollars, and follows the settings' notation.
TEST(Leaderboard, TheBoardWritesScoresInThePlayersNotation) {
  struct Case {
    game::Notation notation;
    const char* line;
  };
  const Case cases[] = {
      {game::Notation::suffixes, "1.  $146.4K"},
      {game::Notation::scientific, "1.  $1.46e5"},
      {game::Notation::engineering, "1.  $146.4e3"},
  };
  Map m;
  Dollars().SetCurrencyAmount(146399);
  m.h.run_for(game::Leaderboard::kLogInDelay + 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    game::ChooseNotation(m.h.world(), c.notation);
    m.h.click("Canvas/Hud/LeaderboardButton");
    ASSERT_TRUE(engine::ModalOverlay::is_showing(m.h.world()));
    const std::string board = m.h.text("ModalOverlay/Panel/Body");
    EXPECT_EQ(board.rfind(c.line, 0), 0u) << board;
    EXPECT_EQ(board.find("146,399"), std::string::npos) << board;
    m.h.click("ModalOverlay/Panel/Close");
  }
  game::ChooseNotation(m.h.world(), game::Notation::suffixes);
}

TEST(Leaderboard, SignedOutReportsNothingButTheBoardStillOpens) {
  Map m({.sign_in_fails = true});
  Dollars().SetCurrencyAmount(1200);
  m.h.run_for(game::Leaderboard::kLogInDelay + 1);
  EXPECT_EQ(m.services->sign_in_attempts(), 1);
  EXPECT_FALSE(m.services->is_authenticated());
  // Waits several times the sign-in delay again, so a repeated attempt would show up in the count.
  m.h.run_for(30);
  EXPECT_EQ(m.services->sign_in_attempts(), 1) << "no retry";

  m.h.click("Canvas/Hud/LeaderboardButton");
  // The click opens the board without trying a report, so the count stays at 0 although there are
  // 1200 dollars to report.
  EXPECT_EQ(m.services->reports(), 0);
  EXPECT_EQ(m.services->boards_shown(), 1);
  ASSERT_TRUE(engine::ModalOverlay::is_showing(m.h.world()));
  EXPECT_NE(m.h.text("ModalOverlay/Panel/Body").find("Not signed in"), std::string::npos);
}

TEST(Leaderboard, AFailedReportOrAnAmountThatIsNoNumberLeavesTheBoardAsItWas) {
  Map m({.report_fails = true});
  Dollars().SetCurrencyAmount(50);
  m.h.run_for(game::Leaderboard::kLogInDelay + 1);
  EXPECT_TRUE(m.services->is_authenticated());
  // reports() counts attempts, failed ones included: one was made with the sign-in, yet the board
  // is empty.
  EXPECT_EQ(m.services->reports(), 1);
  EXPECT_TRUE(Scores(*m.services).empty());

  // An infinite balance is reported as nothing at all, not as some converted number.
  m.services->set_options({});
  Dollars().amount = std::numeric_limits<float>::infinity();
  m.h.component<game::Leaderboard>("Systems").OnAddScoreToLeaderBorad();
  // Still the one attempt from the sign-in: the infinite amount never reached the services.
  EXPECT_EQ(m.services->reports(), 1);
  Dollars().amount = 50;
  m.h.component<game::Leaderboard>("Systems").OnAddScoreToLeaderBorad();
  // The score is read after a frame has passed, which gives the report time to be answered.
  m.h.step();
  EXPECT_EQ(Scores(*m.services), (std::vector<std::int64_t>{50}));
}

TEST(Leaderboard, TheBoardKeepsItsScoresAndTheirFirstDatesAcrossARestart) {
  // Lives outside the inner block, so the folder and its database outlast the first run. The
  // block's end destroys the first Map before the second opens the same save folder.
  test::TempDir saves;
  std::vector<engine::LeaderboardScore> before;
  {
    Map m({}, {.save_dir = saves.path()});
    Dollars().SetCurrencyAmount(10);
    m.h.run_for(game::Leaderboard::kLogInDelay + 1);
    // With the 10 from the sign-in, four reports are made but three different scores remain,
    // because 30 comes twice.
    for (float dollars : {30.0f, 20.0f, 30.0f}) {
      Dollars().SetCurrencyAmount(dollars);
      game::GameManager::Instance().leaderboard->OnAddScoreToLeaderBorad();
    }
    m.h.step();
    before = m.services->scores(kBoard);
  }
  Map again({}, {.save_dir = saves.path()});
  const auto after = again.services->scores(kBoard);
  // Stops the test on a size mismatch, since the loop below indexes both lists with the same i.
  ASSERT_EQ(after.size(), before.size());
  std::vector<std::int64_t> scores;
  for (std::size_t i = 0; i < after.size(); ++i) {
    scores.push_back(after[i].score);
    // The dates must come back from the database as they were, not be set anew when it is opened.
    EXPECT_EQ(after[i].reached_at, before[i].reached_at);
  }
  // 10 came with the sign-in; the second 30 is no new entry.
  EXPECT_EQ(scores, (std::vector<std::int64_t>{30, 20, 10}));
  EXPECT_NE(again.services->board_text(kBoard).find("Not signed in"), std::string::npos)
      << "a new run is signed out until its own sign-in";
}

TEST(Leaderboard, ABoardThatCannotBeOpenedSaysSoAndNeverStopsTheGame) {
  test::SceneHarness h;
  // A folder where the database file should be: SQLite cannot open it.
  std::filesystem::create_directories(h.save_dir() / "blocked.db");
  auto services = std::make_shared<engine::LocalGameServices>(h.world(), h.save_dir() / "blocked.db");
  services->activate();
  // success starts as true, the opposite of what is expected, so the false below must have been
  // written by the callback.
  bool answered = false, success = true;
  services->authenticate([](bool) {});
  services->report_score(5, kBoard, [&](bool ok) { answered = true, success = ok; });
  // The callbacks are given a frame to run before the answer is checked.
  h.step();
  EXPECT_TRUE(answered);
  EXPECT_FALSE(success);
  EXPECT_EQ(services->board_text(kBoard), "The leaderboard is not available.");
}

TEST(GameServiceSwitches, ReadTheCommandLinesList) {
  struct Case {
    const char* text;
    bool ok;
    // The switches expected to be on, in the order of the four checks at the end of the loop.
    bool sign_in, report, request, launch;
  };
  // The third row shows that spaces around a name and a trailing comma are accepted. In the last
  // row one unknown name rejects the whole list, although sign-in-fails before it is valid.
  const Case cases[] = {
      {"", true, false, false, false, false},
      {"sign-in-fails", true, true, false, false, false},
      {" report-fails , review-launch-fails,", true, false, true, false, true},
      {"review-request-fails", true, false, false, true, false},
      {"sign-in-fails,bogus", false, false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    const auto parsed = engine::parse_local_service_failures(c.text, {}, &error);
    // An assertion, because the checks below dereference parsed. Rejected lists leave through the
    // continue, after the error has been seen to name the unknown word.
    ASSERT_EQ(parsed.has_value(), c.ok);
    if (!c.ok) {
      EXPECT_NE(error.find("bogus"), std::string::npos) << error;
      continue;
    }
    EXPECT_EQ(parsed->games.sign_in_fails, c.sign_in);
    EXPECT_EQ(parsed->games.report_fails, c.report);
    EXPECT_EQ(parsed->review.request_fails, c.request);
    EXPECT_EQ(parsed->review.launch_fails, c.launch);
  }
}

TEST(ReviewCard, TheRateButtonShowsTheCardAndAStarClosesIt) {
  test::SceneHarness h;
  // Given the world, the local review can put its card up in the modal overlay.
  auto review = std::make_shared<engine::LocalReview>(h.world(), engine::LocalReviewOptions{});
  h.world().services().provide<engine::ReviewService>(review);
  h.load_scene(1);
  h.step();
  h.click("Canvas/Hud/RateButton");
  // The review flow runs over later frames, so the card is not looked for straight after the
  // click.
  h.step(2);
  ASSERT_TRUE(engine::ModalOverlay::is_showing(h.world()));
  EXPECT_EQ(h.settings().get_int("Rated", 0), 1) << "the card is up: the launch went without error";
  for (int star = 1; star <= engine::ModalOverlay::kMaxStars; ++star)
    EXPECT_TRUE(h.object("ModalOverlay/Panel/Stars/Star" + std::to_string(star)).active_in_hierarchy());
  EXPECT_FALSE(h.object("ModalOverlay/Panel/Buttons/Button1").active_self()) << "stars only, and the close button";
  EXPECT_TRUE(h.object("ModalOverlay/Panel/Close").active_in_hierarchy());
  h.click("ModalOverlay/Panel/Stars/Star4");
  // Star objects are numbered from one, so Star4 stands for a rating of 4.
  EXPECT_EQ(review->last_rating(), 4);
  EXPECT_FALSE(engine::ModalOverlay::is_showing(h.world()));
}

TEST(ReviewCard, BuyingTheHouseUpToLevelThreeBringsUpTheCardOnce) {
  test::SceneHarness h({.review_card = true});
  h.load_scene(1);
  h.step();
  // Enough money for the purchase below, so the price cannot stop it.
  Dollars().SetCurrencyAmount(1e6f);
  const auto& house =
      game::GameManager::Instance().upgradeData->Container(game::UpgradeType::property)->ItemUpgradeList.at(0);
  ASSERT_EQ(house.itemName, "House");
  // Starts one level short, so the single purchase below is the one that reaches level 3.
  house.set_currentLevel(2);
  h.click("Canvas/Hud/Property");
  h.step();
  h.click("Canvas/UpgradePanel/Card/Row1/Buy");
  h.step(3);
  EXPECT_EQ(house.currentLevel(), 3);
  ASSERT_TRUE(engine::ModalOverlay::is_showing(h.world()));
  EXPECT_TRUE(h.object("ModalOverlay/Panel/Stars/Star1").active_in_hierarchy());
  h.click("ModalOverlay/Panel/Close");
  EXPECT_EQ(h.settings().get_int("Rated", 0), 1) << "closing without a star still counts: the card was shown";
  // Moves the level from 2 to 3 a second time, the same change that brought up the card before.
  house.set_currentLevel(2);
  house.set_currentLevel(3);
  h.step(3);
  EXPECT_FALSE(engine::ModalOverlay::is_showing(h.world())) << "the item levels ask only once";
}

TEST(ReviewCard, AFailedLaunchShowsNoCardAndLeavesRatedAtZero) {
  // Exactly one of the two failures is switched on in each pass: true refuses the request, false
  // lets it through and fails the launch.
  for (const bool request_fails : {true, false}) {
    SCOPED_TRACE(request_fails ? "request refused" : "launch failed");
    test::SceneHarness h;
    auto review = std::make_shared<engine::LocalReview>(
        h.world(), engine::LocalReviewOptions{.request_fails = request_fails, .launch_fails = !request_fails});
    h.world().services().provide<engine::ReviewService>(review);
    h.load_scene(1);
    h.step();
    game::IARManager::Instance().AskForReview();
    h.step(3);
    EXPECT_FALSE(engine::ModalOverlay::is_showing(h.world()));
    // A failed launch still counts in launches(), but prompts_shown() stays at 0 because no card
    // came up.
    EXPECT_EQ(review->prompts_shown(), 0);
    EXPECT_EQ(h.settings().get_int("Rated", 0), 0);
    EXPECT_FALSE(game::IARManager::Instance().Rated());
  }
}

}  // namespace
