// Adverts on the real first map, through our local ad network: the events each way an advert
// can go raises and what the requester gets from them, which request an answer belongs to, the
// load retries, the privacy panel that gates the SDK, the forced interstitials and how they make
// way for a rewarded advert, and the back key on an advert.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ads_manager.hpp"
#include "ads/mediation_ad_system.hpp"
#include "platform/services/ads.hpp"
#include "platform/widgets/input_field.hpp"
#include "platform/widgets/modal_overlay.hpp"
#include "support/ad_events.hpp"
#include "support/scene_harness.hpp"
#include "support/temp_dir.hpp"

namespace {

using engine::AdErrorCode;
using engine::LocalAdNetwork;
using engine::LocalAdOptions;
using game::AdsManager;
using game::MediationAdSystem;

const std::string kRewarded = "idle-channel-rewarded";
const std::string kInterstitial = "idle-channel-interstitial";
// The text comes with every answer delivered after the request has returned, a success included,
// so the tests tell outcomes apart by the flag. An answer given inside ShowRewarded has an empty
// message instead.
const std::string kCantConnect = "Could not connect to ad services";
const std::string kPanel = "Canvas/PrivacyPanel";

// Short delays that the waits below are built on: a load takes half a second, a rewarded advert
// pays after 2 seconds and an interstitial lasts 1.
LocalAdOptions Quick() {
  LocalAdOptions o;
  o.load_seconds = 0.5f;
  o.rewarded_seconds = 2;
  o.interstitial_seconds = 1;
  return o;
}

struct Answer {
  bool success;
  std::string message;
  unsigned long long frame;
  // The frame is left out, so expected answers can write 0 for it; the one test that cares about
  // the frame compares it separately.
  bool operator==(const Answer& o) const { return success == o.success && message == o.message; }
};
// Lets a failed comparison print the answers in readable form.
std::ostream& operator<<(std::ostream& out, const Answer& a) {
  return out << "(" << (a.success ? "true" : "false") << ", \"" << a.message << "\")";
}

// The first map with the ad service on a network of the test's own, and everything that
// network raises written down per unit.
struct AdMap {
  explicit AdMap(LocalAdOptions options = Quick(), test::HarnessOptions harness = {}) : h(harness) {
    network = std::make_shared<LocalAdNetwork>(h.world(), options);
    // Provided before the scene loads, so that the game's ad service starts on this network and
    // not on another.
    h.world().services().provide<engine::AdMediationService>(network);
    // Listening begins before the scene exists, so the very first load is logged too.
    Record(network->rewarded_events(), rewarded);
    Record(network->interstitial_events(), interstitial);
    h.load_scene(1);
    h.step();
  }

  MediationAdSystem& wrapper() { return *AdsManager::Instance().mediationAdSystem; }
  // Waits for both units, at most 10 seconds of game time; false means that one of them did not
  // load in time.
  bool WaitReady() {
    return h.run_until([&] { return wrapper().IsRewardedAdReady() && wrapper().IsInterstitialReady(); }, 10);
  }
  void ShowRewarded() {
    wrapper().ShowRewarded(
        [this](bool success, std::string message) {
          // Stamps the answer with the frame it arrives in, which shows how long after the reward
          // event it was delivered.
          answers.push_back({success, message, h.world().frame()});
        },
        "IdleIncome");
  }

  // Asks for a rewarded advert on behalf of `who`; its answers are written down as "who paid",
  // "who refused" or, when refused before the request returned, "who refused at once".
  void Ask(const std::string& who) {
    auto returned = std::make_shared<bool>(false);
    wrapper().ShowRewarded(
        [this, who, returned](bool success, std::string) {
          told.push_back(who + (success ? " paid" : *returned ? " refused" : " refused at once"));
        },
        who);
    *returned = true;
  }

  // Asks for an interstitial; its completion is written down, with whether the advert was still
  // on screen then.
  void AskInterstitial() {
    wrapper().ShowInterstitial([this] {
      told.push_back(engine::ModalOverlay::is_showing(h.world()) ? "interstitial completed while on screen"
                                                                 : "interstitial completed");
    });
  }

  void Record(engine::AdUnitEvents& e, std::vector<std::string>& log) {
    for (auto& c : test::listen_to_ad_events(
             e, [&log](const char*event, engine::AdRequest, std::optional<engine::AdErrorCode> error) {
               log.push_back(error ? std::string(event) + " " + engine::to_string(*error) : std::string(event));
             }))
      connections.push_back(std::move(c));
  }

  test::SceneHarness h;
  std::shared_ptr<LocalAdNetwork> network;
  std::vector<std::string> rewarded, interstitial;
  std::vector<Answer> answers;
  std::vector<std::string> told;
  int interstitialsCompleted = 0;
  std::vector<engine::Connection> connections;  // last: they end before what they write to
};

TEST(AdEvents, EachWayAnAdvertGoesRaisesItsEventsAndAnswersTheRequester) {
  using Events = std::vector<std::string>;
  struct Case {
    const char* name;
    std::function<void(LocalAdOptions&)> options;
    std::function<void(AdMap&)> play;
    Events rewarded;
    Events interstitial;
    std::vector<Answer> answers;
    int interstitialsCompleted;
  };
  auto watch_rewarded = [](AdMap& m) {
    ASSERT_TRUE(m.WaitReady());
    m.ShowRewarded();
  };
  auto show_interstitial = [](AdMap& m) { m.wrapper().ShowInterstitial([&m] { ++m.interstitialsCompleted; }); };
  const Case cases[] = {
      {"a rewarded advert watched to its reward",
       {},
       [&](AdMap& m) {
         watch_rewarded(m);
         m.h.run_for(2.5f);
         m.h.click("ModalOverlay/Panel/Close");
         m.h.step(2);
       },
       {"loaded", "displayed", "revenue paid", "loaded", "reward received", "hidden"},
       {"loaded"},
       {{true, kCantConnect, 0}},
       0},
      {"a rewarded advert clicked, then closed before its reward",
       {},
       [&](AdMap& m) {
         watch_rewarded(m);
         m.h.click("ModalOverlay/Panel/Buttons/Button1");
         m.h.run_for(1);
         m.h.click("ModalOverlay/Panel/Close");
         m.h.step(2);
       },
       {"loaded", "displayed", "revenue paid", "clicked", "loaded", "hidden"},
       {"loaded"},
       {{false, kCantConnect, 0}},
       0},
      {"a rewarded advert that fails to show",
       [](LocalAdOptions& o) { o.display_fails = true; },
       [&](AdMap& m) {
         watch_rewarded(m);
         m.h.run_for(1);
       },
       {"loaded", "display failed DisplayFailed", "loaded"},
       {"loaded"},
       {{false, kCantConnect, 0}},
       0},
      {"loads that fail, with nothing asked",
       [](LocalAdOptions& o) { o.load_fails = true; },
       [](AdMap& m) { m.h.run_for(1); },
       {"load failed NoFill"},
       {"load failed NoFill"},
       {},
       0},
      {"loads never answered, and a rewarded advert asked for",
       [](LocalAdOptions& o) { o.never_loads = true; },
       [](AdMap& m) {
         m.h.run_for(3);
         m.ShowRewarded();
         m.h.run_for(1);
       },
       {},
       {},
       {{false, "", 0}},
       0},
      {"an interstitial watched and closed",
       {},
       [&](AdMap& m) {
         ASSERT_TRUE(m.WaitReady());
         show_interstitial(m);
         m.h.run_for(1.5f);
         m.h.click("ModalOverlay/Panel/Close");
         m.h.step(2);
       },
       {"loaded"},
       {"loaded", "displayed", "revenue paid", "loaded", "hidden"},
       {},
       1},
      {"an interstitial asked for before any has loaded",
       [](LocalAdOptions& o) { o.never_loads = true; },
       [&](AdMap& m) {
         show_interstitial(m);
         m.h.step(3);
       },
       {},
       {"display failed AdNotReady"},
       {},
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LocalAdOptions options = Quick();
    if (c.options) c.options(options);
    AdMap m(options);
    c.play(m);
    EXPECT_EQ(m.rewarded, c.rewarded);
    EXPECT_EQ(m.interstitial, c.interstitial);
    EXPECT_EQ(m.answers, c.answers);
    EXPECT_EQ(m.interstitialsCompleted, c.interstitialsCompleted);
    EXPECT_FALSE(engine::ModalOverlay::is_showing(m.h.world()));
  }
}

// Each unit counts its own failures in a row; the reload waits 2, 4, 8, 16, 32, then 64 seconds
// of game time, and one successful load starts the count again.
TEST(AdLoads, AFailedLoadIsRetriedAfterADoublingWaitThatStopsAt64Seconds) {
  LocalAdOptions never = Quick();
  never.never_loads = true;  // the network never answers: only the wrapper's reloads count
  test::HarnessOptions harness;
  // The reload is looked for once a step, so a measured wait can be off by one step of 0.25
  // seconds; the tolerance of 0.26 allows for that.
  harness.step = 0.25f;
  AdMap m(never, harness);
  auto& wrapper = m.wrapper();
  auto time = [&] { return m.h.world().time().time; };
  // Seconds from a failure to the reload it schedules.
  auto wait_after = [&](const std::string& unit, const std::function<void()>& fail) {
    const int before = m.network->load_requests(unit);
    const double failed_at = time();
    fail();
    if (!m.h.run_until([&] { return m.network->load_requests(unit) > before; }, 100)) return -1.0;
    return time() - failed_at;
  };
  // Failures are passed straight to the wrapper, so the test decides when each one happens.
  auto rewarded_fails = [&] { wrapper.OnRewardedAdFailedEvent(kRewarded, AdErrorCode::no_fill); };
  auto interstitial_fails = [&] { wrapper.OnInterstitialFailedEvent(kInterstitial, AdErrorCode::no_fill); };

  // Five failures at once would wait 2, 4, 8, 16 and 32 seconds. The eight rewarded waits below
  // add up to 254 seconds, so those reloads are over before the interstitial's sixth failure is
  // timed and cannot be mistaken for its reload.
  for (int i = 0; i < 5; ++i) interstitial_fails();  // the other unit is well into its own count
  const double expected[] = {2, 4, 8, 16, 32, 64, 64, 64};
  for (double seconds : expected) EXPECT_NEAR(wait_after(kRewarded, rewarded_fails), seconds, 0.26);
  EXPECT_NEAR(wait_after(kInterstitial, interstitial_fails), 64, 0.26) << "its sixth failure in a row";

  // Only the rewarded count goes back to the start; the interstitial's seventh failure must still
  // wait 64 seconds.
  wrapper.OnRewardedAdLoadedEvent(kRewarded);
  EXPECT_NEAR(wait_after(kRewarded, rewarded_fails), 2, 0.26) << "a success starts the count again";
  EXPECT_NEAR(wait_after(kInterstitial, interstitial_fails), 64, 0.26) << "the other unit's success is not its own";
}

TEST(AdRequests, WithNothingLoadedTheRewardedAnswerIsFalseBeforeTheRequestReturnsAndNothingIsReported) {
  LocalAdOptions never = Quick();
  never.never_loads = true;
  AdMap m(never);
  m.h.run_for(1);
  const auto analytics = m.h.save_dir() / "analytics-primary.jsonl";
  // Counts the lines of the analytics log that mention "ad"; a log that does not exist yet counts
  // as none.
  auto ad_events = [&] {
    std::ifstream in(analytics);
    int n = 0;
    for (std::string line; std::getline(in, line);) n += line.find("\"ad\"") != std::string::npos;
    return n;
  };
  const int loads = m.network->load_requests(kRewarded);
  m.ShowRewarded();
  // No step is run between the request and this check, so an answer delivered a frame later would
  // fail it.
  ASSERT_EQ(m.answers.size(), 1u) << "answered inside ShowRewarded";
  EXPECT_EQ(m.answers[0], (Answer{false, "", 0}));
  EXPECT_EQ(ad_events(), 0);
  // The two runs bracket the 4 seconds: nothing new at 3.9, exactly one more load at 4.1.
  m.h.run_for(3.9f);
  EXPECT_EQ(m.network->load_requests(kRewarded), loads);
  m.h.run_for(0.2f);
  EXPECT_EQ(m.network->load_requests(kRewarded), loads + 1) << "a reload 4 seconds later";
}

// A load failure while nobody waits answers nobody, neither then nor at the player's next
// request: the advert they then watch pays, on the frame after its reward.
TEST(AdRequests, AnOldFailureDoesNotAnswerTheNextRequestAndTheRewardArrivesOneFrameAfterItsEvent) {
  LocalAdOptions failing = Quick();
  failing.load_fails = true;
  AdMap m(failing);
  ASSERT_TRUE(m.h.run_until([&] { return !m.rewarded.empty(); }, 5));
  ASSERT_EQ(m.rewarded.front(), "load failed NoFill");
  m.network->set_options(Quick());
  ASSERT_TRUE(m.WaitReady());

  std::optional<unsigned long long> reward_frame;
  auto connection = m.network->rewarded_events().reward_received.subscribe(
      [&](const std::string&, engine::AdRequest) { reward_frame = m.h.world().frame(); });
  m.ShowRewarded();
  m.h.step(3);
  EXPECT_TRUE(m.answers.empty()) << "the old failure is nobody's answer";
  ASSERT_TRUE(m.h.run_until([&] { return !m.answers.empty(); }, 5));
  ASSERT_TRUE(reward_frame.has_value());
  EXPECT_EQ(m.answers[0], (Answer{true, kCantConnect, 0}));
  EXPECT_EQ(m.answers[0].frame, *reward_frame + 1);
  m.h.click("ModalOverlay/Panel/Close");
  m.h.run_for(1);
  EXPECT_EQ(m.answers.size(), 1u) << "delivered once";
}

// While an advert is on screen the next one is loading, and the player may ask again: each
// answer goes to the request whose advert it is about, once.
TEST(AdRequests, EachAnswerGoesToTheRequestWhoseAdvertItIsAbout) {
  struct Case {
    const char* name;
    std::function<void(AdMap&)> play;
    std::vector<std::string> told;
  };
  auto close = [](AdMap& m) {
    m.h.click("ModalOverlay/Panel/Close");
    m.h.step(2);
  };
  auto loads_fail_from_now = [](AdMap& m) {
    LocalAdOptions failing = Quick();
    failing.load_fails = true;
    m.network->set_options(failing);
  };
  const Case cases[] = {
      {"the next rewarded advert fails to load during the countdown",
       [&](AdMap& m) {
         ASSERT_TRUE(m.WaitReady());
         loads_fail_from_now(m);
         m.Ask("watched");
         m.h.run_for(1.5f);  // the next one's load has failed by now
         EXPECT_TRUE(m.told.empty()) << "no answer before the countdown runs out";
         m.h.run_for(1);
         close(m);
         m.Ask("next");
         m.h.run_for(5);
       },
       {"watched paid", "next refused at once"}},
      {"a second request while the first advert is on screen",
       [&](AdMap& m) {
         ASSERT_TRUE(m.WaitReady());
         m.Ask("first");
         m.h.run_for(1);  // the next advert is in
         m.Ask("second");
         m.h.run_for(1.5f);
         close(m);
       },
       {"second refused", "first paid"}},
      {"an advert closed before its reward, then another watched",
       [&](AdMap& m) {
         ASSERT_TRUE(m.WaitReady());
         m.Ask("closed early");
         m.h.run_for(1);
         close(m);
         ASSERT_TRUE(m.WaitReady());
         m.Ask("watched");
         m.h.run_for(2.5f);
         close(m);
       },
       {"closed early refused", "watched paid"}},
      {"the next interstitial fails to load during the countdown",
       [&](AdMap& m) {
         ASSERT_TRUE(m.WaitReady());
         loads_fail_from_now(m);
         m.AskInterstitial();
         m.h.run_for(1.5f);
         close(m);
       },
       {"interstitial completed"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AdMap m;
    c.play(m);
    EXPECT_EQ(m.told, c.told);
  }
}

// Runs of the game on one save folder for a player who has chosen the host and the language but
// not yet answered the privacy panel.
struct PrivacyRuns {
  test::TempDir folder{"idle-channel-privacy"};
  std::optional<AdMap> map;
  AdMap& next(LocalAdOptions options = Quick()) {
    // The running game must end before the next one opens the same folder. References returned by
    // earlier calls are invalid from here on.
    map.reset();
    test::HarnessOptions harness;
    harness.save_dir = folder.path();
    // Set for later runs too, so it is the folder's contents that decide whether the panel appears
    // again.
    harness.first_run = true;
    harness.step = 0.1f;
    map.emplace(options, harness);
    return *map;
  }
};

// The host and language questions of a first run are answered before the map loads.
void AnsweredFirstRunQuestions(const test::TempDir& folder) {
  test::HarnessOptions harness;
  harness.save_dir = folder.path();
  harness.first_run = true;
  // No scene is loaded here: the harness only writes the two answers, and it is gone before the
  // first real run opens the folder.
  test::SceneHarness h(harness);
  h.save().set_int("Gender", 0);
  h.save().set_bool("hasSettedLanguage", true);
}

bool Shown(AdMap& m, const std::string& path) { return m.h.object(path).active_in_hierarchy(); }

TEST(PrivacyGate, TheSdkIsUntouchedUntilTheAnswerWhichStartsItInTheSameRunAndInEveryLaterOne) {
  struct Case {
    const char* button;
    const char* is16Down;
    bool consent;
  };
  // Declining is stored as is16Down "true", and the network must then see both no consent and an
  // age-restricted user.
  const Case cases[] = {{"Accept", "false", true}, {"Decline", "true", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    PrivacyRuns runs;
    AnsweredFirstRunQuestions(runs.folder);
    {
      AdMap& m = runs.next();
      EXPECT_TRUE(Shown(m, kPanel));
      // A full minute with the panel open must not cause a single call to the network.
      m.h.run_for(60);
      EXPECT_EQ(m.network->calls(), 0);
    }
    AdMap& m = runs.next();  // quit with the panel open: it is asked again
    EXPECT_TRUE(Shown(m, kPanel));
    m.h.run_for(5);
    EXPECT_EQ(m.network->calls(), 0);
    m.h.click(kPanel + "/Card/" + c.button);
    EXPECT_FALSE(Shown(m, kPanel));
    // The fallback here and in the next check is the opposite of the expected value, so a key that
    // was not saved fails the test instead of passing by default.
    EXPECT_FALSE(m.h.save().get_bool("isWaitingForPrivacy", true));
    EXPECT_EQ(m.h.save().get_bool("SetHasUserConsent", !c.consent), c.consent);
    EXPECT_EQ(m.h.settings().get_string("is16Down", ""), c.is16Down);
    EXPECT_EQ(m.network->has_user_consent(), c.consent);
    EXPECT_EQ(m.network->is_age_restricted_user(), !c.consent);
    EXPECT_TRUE(m.network->initialize_requested()) << "in the same run";
    EXPECT_TRUE(m.WaitReady());

    // Ends the run that m refers to, so only the new run may be used below.
    AdMap& later = runs.next();
    EXPECT_FALSE(Shown(later, kPanel));
    EXPECT_TRUE(later.network->initialize_requested());
    EXPECT_EQ(later.network->has_user_consent(), c.consent);
    EXPECT_EQ(later.network->is_age_restricted_user(), !c.consent);
  }
}

TEST(PrivacyGate, TheAgeFieldKeepsOnlyAWholeNumber) {
  struct Case {
    const char* typed;
    const char* kept;
  };
  // Letters, mixed text, a decimal point and a leading space all empty the field. So does the last
  // entry, whose eleven digits do not fit a 32-bit integer.
  const Case cases[] = {{"17", "17"}, {"7", "7"},  {"a", ""}, {"1a", ""},
                        {"4.5", ""},  {" 16", ""}, {"", ""},  {"99999999999", ""}};
  PrivacyRuns runs;
  AnsweredFirstRunQuestions(runs.folder);
  AdMap& m = runs.next();
  auto& field = m.h.component<engine::InputField>(kPanel + "/Card/Age");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Cleared first, so that text kept from the previous case cannot pass for this one's result.
    field.set_text("");
    field.set_text(c.typed);
    EXPECT_EQ(field.text(), c.kept);
    EXPECT_TRUE(Shown(m, kPanel)) << "the age alone answers nothing";
  }
}

// Forced interstitials come after every two minutes of play, counted from the last one's end.
TEST(ForcedInterstitials, OneComesAfterEveryTwoMinutesOfPlayCountedFromTheLastOnesEnd) {
  test::HarnessOptions harness;
  harness.forced_ads = true;
  harness.step = 0.1f;
  AdMap m(Quick(), harness);
  auto& ads = AdsManager::Instance();
  // Stops half a second before the two minutes; the next second crosses them.
  m.h.run_for(119.5f);
  EXPECT_EQ(m.network->shows(), 0);
  m.h.run_for(1);
  EXPECT_EQ(m.network->shows(), 1);
  EXPECT_TRUE(ads.isShowingAd);
  m.h.run_for(5);  // the player looks at it for a while: the count goes on meanwhile
  // The count stands at about 125.5 seconds: showing the advert does not reset it.
  EXPECT_GT(ads.interstitialShowTimeHolder, 125);
  m.h.click("ModalOverlay/Panel/Close");
  m.h.step(2);
  EXPECT_FALSE(ads.isShowingAd);
  // Closing does reset it, leaving only the moment since the advert ended.
  EXPECT_LT(ads.interstitialShowTimeHolder, 1);
  // With the two steps after closing this makes about 118.7 seconds, still too early; the 2
  // seconds that follow pass 120.
  m.h.run_for(118.5f);
  EXPECT_EQ(m.network->shows(), 1);
  m.h.run_for(2);
  EXPECT_EQ(m.network->shows(), 2);
}

// Play before the privacy answer is not counted: the first forced interstitial comes two minutes
// after the answer, however long the first-run screens took, and nothing reaches the ad network
// before it, not even a rewarded advert asked for meanwhile.
TEST(ForcedInterstitials, TheFirstComesTwoMinutesAfterThePrivacyAnswerHoweverLongTheFirstRunScreensTook) {
  struct Case {
    const char* name;
    float lingered;  // seconds on the privacy panel; below 0: answered in an earlier run
  };
  const Case cases[] = {
      {"answered after 5 seconds", 5}, {"answered after 300 seconds", 300}, {"answered in an earlier run", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PrivacyRuns runs;
    AnsweredFirstRunQuestions(runs.folder);
    if (c.lingered < 0) runs.next().h.click(kPanel + "/Card/Accept");
    AdMap& m = runs.next();
    if (c.lingered >= 0) {
      m.h.run_for(c.lingered / 2);
      m.Ask("asked before the answer");
      m.h.run_for(c.lingered / 2);
      EXPECT_EQ(m.told, std::vector<std::string>{"asked before the answer refused at once"});
      EXPECT_EQ(m.network->calls(), 0) << "the ad network was asked before the privacy answer";
      m.h.click(kPanel + "/Card/Accept");
    }
    auto time = [&] { return m.h.world().time().time; };
    const double answered = time();
    ASSERT_TRUE(m.h.run_until([&] { return m.network->shows() > 0; }, 200)) << "no forced interstitial came";
    EXPECT_NEAR(time() - answered, 120, 0.15);
    EXPECT_TRUE(AdsManager::Instance().isShowingAd) << "the advert on screen is the forced one";
  }
}

// A player whose stored age answer was lost does not start the ad network in this run; the forced
// interstitials asked for meanwhile complete with nothing shown instead of waiting for good.
TEST(ForcedInterstitials, AskedForBeforeTheNetworkHasStartedTheyCompleteAndTheCycleGoesOn) {
  PrivacyRuns runs;
  AnsweredFirstRunQuestions(runs.folder);
  {
    AdMap& answered = runs.next();
    answered.h.click(kPanel + "/Card/Accept");
    answered.h.settings().delete_key("is16Down");
  }
  AdMap& m = runs.next();
  auto& ads = AdsManager::Instance();
  ASSERT_FALSE(m.network->initialize_requested());
  const int at_start = m.network->calls();  // the stored consent, passed on at start
  for (int cycle = 1; cycle <= 2; ++cycle) {
    SCOPED_TRACE(cycle);
    ASSERT_TRUE(m.h.run_until([&] { return ads.isShowingAd; }, 125));
    EXPECT_TRUE(m.h.run_until([&] { return !ads.isShowingAd; }, 1)) << "the request stays pending";
    EXPECT_LT(ads.interstitialShowTimeHolder, 1);
  }
  EXPECT_EQ(m.network->calls(), at_start) << "a request reached the ad network before it was started";
}

// The forced timer waits while a rewarded advert the player asked for is on screen; a rewarded
// request made while a forced advert is on screen gets its own failure, and the forced one goes on.
TEST(ForcedInterstitials, NeitherKindOfAdvertTakesTheOthersPlace) {
  struct Case {
    const char* name;
    std::function<void(AdMap&)> play;
    std::vector<std::string> told;
    std::vector<std::string> interstitial;
  };
  auto close = [](AdMap& m) {
    m.h.click("ModalOverlay/Panel/Close");
    m.h.step(2);
  };
  const Case cases[] = {
      {"a rewarded advert on screen when the forced one is due",
       [&](AdMap& m) {
         m.h.run_for(119);
         m.Ask("rewarded");
         m.h.run_for(5);
         EXPECT_EQ(m.network->shows(), 1);
         close(m);
         EXPECT_TRUE(m.h.run_until([&] { return m.network->shows() == 2; }, 2))
             << "the forced advert comes once the rewarded one is gone";
         m.h.run_for(1.5f);
         close(m);
       },
       {"rewarded paid"},
       {"loaded", "displayed", "revenue paid", "loaded", "hidden"}},
      {"a forced advert on screen when a rewarded one is asked for",
       [&](AdMap& m) {
         ASSERT_TRUE(m.h.run_until([&] { return m.network->shows() == 1; }, 125));
         m.Ask("rewarded");
         m.h.run_for(1.5f);
         close(m);
         EXPECT_FALSE(AdsManager::Instance().isShowingAd);
       },
       {"rewarded refused"},
       {"loaded", "displayed", "revenue paid", "loaded", "hidden"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::HarnessOptions harness;
    harness.forced_ads = true;
    harness.step = 0.1f;
    AdMap m(Quick(), harness);
    c.play(m);
    EXPECT_EQ(m.told, c.told);
    EXPECT_EQ(m.interstitial, c.interstitial);
  }
}

// Escape and the back key never take an advert away before its countdown allows: a forced one
// stays until it may be closed, and a rewarded one pays only if it stays until its reward.
TEST(AdvertOverlay, TheBackKeyNeverEndsAnAdvertBeforeItsCountdownAllows) {
  struct Case {
    const char* name;
    bool rewarded;
    engine::Key key;
  };
  const Case cases[] = {{"a forced advert, Escape", false, engine::Key::escape},
                        {"a forced advert, back", false, engine::Key::back},
                        {"a rewarded advert, Escape", true, engine::Key::escape},
                        {"a rewarded advert, back", true, engine::Key::back}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AdMap m;
    ASSERT_TRUE(m.WaitReady());
    if (c.rewarded)
      m.Ask("rewarded");
    else
      m.AskInterstitial();
    m.h.run_for(0.3f);
    m.h.key(c.key);
    m.h.step(2);
    const bool stayed = engine::ModalOverlay::is_showing(m.h.world());
    if (!c.rewarded) {
      EXPECT_TRUE(stayed) << "a forced advert was closed before its countdown ran out";
      EXPECT_TRUE(m.told.empty());
      m.h.run_for(1);
    }
    m.h.run_for(2);
    if (stayed) {
      m.h.click("ModalOverlay/Panel/Close");
      m.h.step(2);
    }
    // A rewarded advert closed by the key is refused, as one closed by its button.
    const std::string outcome = !c.rewarded ? "interstitial completed" : stayed ? "rewarded paid" : "rewarded refused";
    EXPECT_EQ(m.told, std::vector<std::string>{outcome});
  }
}

TEST(ForcedInterstitials, NoAdsStopsThemForGoodWhileRewardedAdvertsStillPay) {
  test::TempDir folder("idle-channel-noads");
  test::HarnessOptions harness;
  harness.save_dir = folder.path();
  harness.forced_ads = true;
  harness.step = 0.1f;
  {
    AdMap m(Quick(), harness);
    // Half way to the first forced advert, so the switch is made before any has been shown.
    m.h.run_for(60);
    AdsManager::Instance().BypassForceAds();
    EXPECT_EQ(m.h.settings().get_int("noAds", 0), 1);
    // Brings the run to 260 seconds, past two moments when an advert would have been due.
    m.h.run_for(200);
    EXPECT_EQ(m.network->shows(), 0);
  }
  AdMap m(Quick(), harness);
  auto& ads = AdsManager::Instance();
  EXPECT_TRUE(ads.bypassForceAds) << "read back at the next start";
  m.h.run_for(200);
  EXPECT_EQ(m.network->shows(), 0);
  bool completed = false;
  ads.ShowInterstitial([&] { completed = true; });
  // Checked with no step in between, so the completion must run inside the call itself.
  EXPECT_TRUE(completed) << "completed at once, with nothing shown";
  EXPECT_FALSE(engine::ModalOverlay::is_showing(m.h.world()));

  bool paid = false;
  // The same switch must leave rewarded adverts alone: this one is watched past its 2 seconds and
  // has to pay.
  ads.ShowRewarded([&](bool success, std::string) { paid = success; }, "SuperBooster");
  m.h.run_for(2.5f);
  m.h.click("ModalOverlay/Panel/Close");
  m.h.step(2);
  EXPECT_TRUE(paid);
}

// A new player answers the privacy panel and watches a rewarded advert to its end, all through
// the interface, on the network's own delays.
TEST(AdScript, APlayerAnswersThePrivacyPanelAndWatchesARewardedAdvertToItsReward) {
  PrivacyRuns runs;
  AnsweredFirstRunQuestions(runs.folder);
  // Uses the network's default delays in place of the quick ones, so the countdown starts at 5
  // seconds.
  AdMap& m = runs.next(LocalAdOptions{});
  // Replaces the coarse step of PrivacyRuns with 60 frames a second.
  m.h.set_step(1.0f / 60.0f);
  m.h.click(kPanel + "/Card/Accept");
  ASSERT_TRUE(m.WaitReady());

  std::optional<bool> paid;
  AdsManager::Instance().ShowRewarded([&](bool success, std::string) { paid = success; }, "DonationPanel");
  m.h.step();
  EXPECT_EQ(m.h.text("ModalOverlay/Panel/Title"), "Advertisement");
  EXPECT_EQ(m.h.text("ModalOverlay/Panel/Countdown"), "Reward in 5 s");
  // Just past the 5 seconds, after which the countdown gives way to the earned message.
  m.h.run_for(5.1f);
  EXPECT_EQ(m.h.text("ModalOverlay/Panel/Countdown"), "Reward earned");
  m.h.click("ModalOverlay/Panel/Close");
  m.h.step();
  ASSERT_TRUE(paid.has_value());
  EXPECT_TRUE(*paid);

  // The game is still running here, so the report must already have reached the file.
  std::ifstream in(m.h.save_dir() / "analytics-primary.jsonl");
  // The extra parentheses keep this from being parsed as a function declaration.
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(all.find(kRewarded), std::string::npos) << "the advert was reported with its unit";
  EXPECT_NE(all.find("DonationPanel"), std::string::npos) << "and the requester's placement";
}

}  // namespace
