// Offline earnings on the first map: how long the player was away (zones converted, a clock set
// back paying nothing), when the panel opens, what it shows and pays, that one opening pays
// once however its buttons and the advertisement's answer arrive, and the web clock's answer
// and failure as the map sees them. The device clock is the test's own; the web clock is a
// local HTTPS server.

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "gameplay_upgrades/gameplay_upgrades.hpp"
#include "income/income_manager.hpp"
#include "offline/date_time.hpp"
#include "offline/idle_income.hpp"
#include "offline/save_keys.hpp"
#include "platform/services/localizer.hpp"
#include "platform/services/web_requests.hpp"
#include "support/https_time_server.hpp"
#include "upgrades/map_fixture.hpp"

namespace {

using namespace maptest;
using game::IdleIncome;
using game::IdleIncomePanel;
using game::Instant;

constexpr const char* kPanel = "Canvas/IdleIncomePanel/Panel";
constexpr const char* kCard = "Canvas/IdleIncomePanel/Panel/Card/";

Instant At(const char* round_trip) { return *game::ParseRoundTrip(round_trip); }

// Map 1 with the last presence stored as `stored` (nothing when null), the device clock at
// `device_now` in the zone `device_zone_minutes`, and the passive rate at 10 likes a second:
// the pizza boost's multiplier doubles the new game's 5. The earning routine is stopped so that
// every like that arrives is the offline income's.
class OfflineMap {
 public:
  explicit OfflineMap(const char* stored, Instant device_now, int device_zone_minutes = 0,
                      std::shared_ptr<engine::WebRequests> web = nullptr,
                      std::optional<std::vector<game::CloudClock>> clocks = std::nullopt, bool internet_time = true)
      : device_now_(device_now) {
    if (stored) game::save_keys::LastRewardTime.set(h.settings(), stored);
    game::save_keys::InternetTime.set(h.settings(), internet_time ? 1 : 0);
    if (web) engine::provide_web_requests(h.world(), web);
    h.load_scene(1);
    idle = h.world().find_first<IdleIncome>();
    idle->deviceClock = [this] { return device_now_; };
    idle->deviceZone = [device_zone_minutes](Instant) { return device_zone_minutes; };
    if (clocks) idle->cloudClockList = *clocks;
    Income().pizzaMultiplier = 2;
    h.step();
    Income().stop_all_routines();
  }

  IdleIncomePanel& panel() { return h.component<IdleIncomePanel>("Canvas/IdleIncomePanel"); }
  bool panel_open() { return h.object(kPanel).active_in_hierarchy(); }
  std::string stored() { return game::save_keys::LastRewardTime.get(h.settings()); }

  test::SceneHarness h;
  IdleIncome* idle = nullptr;

 private:
  Instant device_now_;
};

TEST(OfflineIncome, TheTimeAwayDecidesThePanelAndItsFigures) {
  struct Case {
    const char* name;
    const char* stored;
    const char* now;  // the device clock
    int device_zone;  // minutes east of UTC
    bool opens;
    const char* away_text;
    float likes;
  };
  const Case cases[] = {
      {"an hour at 10 a second", "2024-05-01T11:00:00.0000000+00:00", "2024-05-01T12:00:00.0000000Z", 0, true,
       "You were away for 01:00:00", 720},
      {"59 minutes", "2024-05-01T11:01:00.0000000+00:00", "2024-05-01T12:00:00.0000000Z", 0, false, "", 0},
      {"a day and two hours: the days are not shown but paid", "2024-04-30T10:00:00.0000000+00:00",
       "2024-05-01T12:00:00.0000000Z", 0, true, "You were away for 02:00:00", 10.0f * 26 * 3600 / 50},
      {"left at UTC+2, back in UTC an hour later", "2024-05-01T13:00:00.0000000+02:00", "2024-05-01T12:00:00.0000000Z",
       0, true, "You were away for 01:00:00", 720},
      {"left in UTC, back at UTC+2: the zone is not an absence", "2024-05-01T11:30:00.0000000+00:00",
       "2024-05-01T12:00:00.0000000Z", 120, false, "", 0},
      {"1 h 5 min 9 s", "2024-05-01T10:54:51.0000000Z", "2024-05-01T12:00:00.0000000Z", 0, true,
       "You were away for 01:05:09", 782},
      {"the clock was set back a day", "2024-05-02T12:00:00.0000000+00:00", "2024-05-01T12:00:00.0000000Z", 0, false,
       "", 0},
      {"a stored time that is not one counts as a first run", "yesterday", "2024-05-01T12:00:00.0000000Z", 0, false, "",
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OfflineMap map(c.stored, At(c.now), c.device_zone);
    ASSERT_EQ(map.panel_open(), c.opens);
    if (!c.opens) continue;
    EXPECT_EQ(map.h.text(std::string(kCard) + "Away"), c.away_text);
    EXPECT_FLOAT_EQ(map.panel().amountEarned, c.likes);
    const float before = Likes().amount;
    map.h.click(std::string(kCard) + "Claim");
    EXPECT_FLOAT_EQ(Likes().amount - before, c.likes);
    EXPECT_FALSE(map.panel_open());
  }
}

TEST(OfflineIncome, ThePanelShowsTheLikesInTheFormatOfEveryAmountInEachLanguage) {
  const std::pair<const char*, const char*> languages[] = {{"en", "You have earned \n720Likes"},
                                                           {"es", "Has ganado \n720 Likes"}};
  for (const auto& [language, text] : languages) {
    SCOPED_TRACE(language);
    OfflineMap map("2024-05-01T11:00:00.0000000+00:00", At("2024-05-01T12:00:00.0000000Z"));
    ASSERT_TRUE(map.h.world().services().find<engine::Localizer>()->set_language(language));
    map.panel().OpenPanel(3600, "01:00:00");
    EXPECT_EQ(map.h.text(std::string(kCard) + "Earned"), text);
  }
}

// The panel has no close: the back key claims the single amount, never throws it away.
TEST(OfflineIncome, TheBackKeyClaimsTheSingleAmount) {
  for (engine::Key key : {engine::Key::escape, engine::Key::back}) {
    OfflineMap map("2024-05-01T11:00:00.0000000+00:00", At("2024-05-01T12:00:00.0000000Z"));
    ASSERT_TRUE(map.panel_open());
    const float before = Likes().amount;
    map.h.key(key);
    map.h.step(2);
    EXPECT_FALSE(map.panel_open());
    EXPECT_FLOAT_EQ(Likes().amount - before, 720);
    map.h.key(key);
    map.h.step(2);
    EXPECT_FLOAT_EQ(Likes().amount - before, 720) << "paid once";
  }
}

// The start-up offer waits for the welcome-back panel, so the back key always answers the
// panel the player sees on top: first the panel (its income claimed), then the offer.
TEST(OfflineIncome, TheStartUpOfferComesAfterTheWelcomeBackPanel) {
  test::SceneHarness h(test::HarnessOptions{.startup_offers = true});
  h.save().set_int("VIP", 0);  // this start offers no-ads
  game::save_keys::LastRewardTime.set(h.settings(), "2024-05-01T11:00:00.0000000+00:00");
  h.load_scene(1);
  auto* idle = h.world().find_first<IdleIncome>();
  idle->deviceClock = [] { return At("2024-05-01T12:00:00.0000000Z"); };
  idle->deviceZone = [](Instant) { return 0; };
  h.step();
  Income().stop_all_routines();
  ASSERT_TRUE(h.object(kPanel).active_in_hierarchy());
  const char* offer = "Canvas/NoAdsPanel";
  h.run_for(6);
  EXPECT_FALSE(h.object(offer).active_in_hierarchy()) << "the offer waits while the income is unclaimed";
  EXPECT_TRUE(h.object(kPanel).active_in_hierarchy());

  const float before = Likes().amount;
  h.key(engine::Key::escape);
  h.step(2);
  EXPECT_FALSE(h.object(kPanel).active_in_hierarchy());
  EXPECT_GT(Likes().amount, before) << "the back key claimed the income";
  ASSERT_TRUE(h.run_until([&] { return h.object(offer).active_in_hierarchy(); }, 2)) << "then the offer comes";
  const float paid = Likes().amount;
  h.key(engine::Key::escape);
  h.step(2);
  EXPECT_FALSE(h.object(offer).active_in_hierarchy()) << "and the next back key closes it";
  EXPECT_FLOAT_EQ(Likes().amount, paid);
}

TEST(OfflineIncome, TheLastPresenceIsStoredWithItsZoneEveryFifteenSecondsAndAfterTheCheck) {
  {
    // A first run stores nothing until the first save.
    OfflineMap first(nullptr, At("2024-05-01T12:00:00.0000000Z"), 120);
    EXPECT_EQ(first.stored(), "");
    first.h.run_for(14);
    EXPECT_EQ(first.stored(), "");
    first.h.run_for(2);
    EXPECT_EQ(first.stored(), "2024-05-01T14:00:00.0000000+02:00");
  }

  // A set-back clock and a stored time that does not parse are both replaced by the device's time.
  for (const char* stored : {"2030-01-01T00:00:00.0000000+00:00", "yesterday"}) {
    OfflineMap map(stored, At("2024-05-01T12:00:00.0000000Z"));
    map.h.run_for(16);
    EXPECT_EQ(map.stored(), "2024-05-01T12:00:00.0000000+00:00") << stored;
  }
  OfflineMap away("2024-05-01T10:00:00.0000000+00:00", At("2024-05-01T12:00:00.0000000Z"));
  EXPECT_EQ(away.stored(), "2024-05-01T12:00:00.0000000+00:00") << "renewed at the check, before any claim";
}

TEST(OfflineIncome, OneOpeningPaysOnceHoweverItsClaimsArrive) {
  struct Case {
    const char* name;
    void (*act)(OfflineMap&);
    float paid;
    bool still_open;
  };
  const Case cases[] = {
      {"claim", [](OfflineMap& m) { m.h.click(std::string(kCard) + "Claim"); }, 720, false},
      {"claim twice in one frame", [](OfflineMap& m) { m.panel().OnGetIncome(), m.panel().OnGetIncome(); }, 720, false},
      {"the advertisement's reward", [](OfflineMap& m) { m.panel().OnDone(true, ""); }, 1440, false},
      {"the reward after a plain claim",
       [](OfflineMap& m) {
         m.panel().OnGetIncome();
         m.panel().OnDone(true, "");
       },
       720, false},
      {"a claim after the reward",
       [](OfflineMap& m) {
         m.panel().OnDone(true, "");
         m.panel().OnGetIncome();
       },
       1440, false},
      {"both buttons in one frame",
       [](OfflineMap& m) {
         m.panel().OnGetIncome2X();
         m.panel().OnGetIncome();
       },
       720, false},
      {"the reward twice", [](OfflineMap& m) { m.panel().OnDone(true, ""), m.panel().OnDone(true, ""); }, 1440, false},
      {"an advertisement that fails", [](OfflineMap& m) { m.panel().OnDone(false, "no fill"); }, 0, true},
      {"claim x2 with no advertisement to show", [](OfflineMap& m) { m.h.click(std::string(kCard) + "Claim2X"); }, 0,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OfflineMap map("2024-05-01T11:00:00.0000000+00:00", At("2024-05-01T12:00:00.0000000Z"));
    ASSERT_TRUE(map.panel_open());
    const float before = Likes().amount;
    c.act(map);
    map.h.step();
    EXPECT_FLOAT_EQ(Likes().amount - before, c.paid);
    EXPECT_EQ(map.panel_open(), c.still_open);
  }
}

TEST(OfflineIncome, HigherAdRevenueRaisesTheAdvertisedPayment) {
  // Level 3 of the upgrade, bought before the advertisement pays.
  OfflineMap map("2024-05-01T11:00:00.0000000+00:00", At("2024-05-01T12:00:00.0000000Z"));
  auto& upgrade = game::GamepPlayUpgradesManager::Instance().Data().higherAdRevenue;
  upgrade.SetCurrentLevel(3);
  const float multiplier = upgrade.CurrentMultiplierValue();
  ASSERT_GT(multiplier, 0) << "the upgrade's level 3 raises something";
  ASSERT_TRUE(map.panel_open());
  const float before = Likes().amount;
  map.panel().OnDone(true, "");
  EXPECT_FLOAT_EQ(Likes().amount - before, 1440 + 1440 * multiplier);
}

// The shipped services, read from the map: each is HTTPS and its pattern reads the time value
// that service answers with (samples of their replies' shape).
TEST(OfflineIncome, TheShippedTimeServicesReadTheirOwnReplies) {
  const std::map<std::string, std::string> samples = {
      {"worldtimeapi.org", R"({"datetime":"2024-05-01T12:34:56.123456+00:00","utc_offset":"+00:00"})"},
      {"worldclockapi.com", R"({"currentDateTime":"2024-05-01T12:34Z","utcOffset":"00:00:00"})"},
  };
  OfflineMap map(nullptr, At("2024-05-01T12:00:00.0000000Z"));
  ASSERT_FALSE(map.idle->cloudClockList.empty());
  EXPECT_TRUE(map.idle->useCloudClock);
  for (const auto& clock : map.idle->cloudClockList) {
    SCOPED_TRACE(clock.url);
    ASSERT_TRUE(clock.url.starts_with("https://"));
    const std::string host = clock.url.substr(8, clock.url.find('/', 8) - 8);
    ASSERT_TRUE(samples.contains(host)) << "a sample reply of every shipped service";
    const auto read = game::CloudClockBuilder::ReadReply(samples.at(host), clock);
    ASSERT_TRUE(read.time) << read.error;
    EXPECT_EQ(game::CivilIn(*read.time, 0).minute, 34);
  }
}

// The whole chain with the web clock: a service in UTC, a player who left at UTC+2.
TEST(OfflineIncome, TheWebClockDecidesTheTimeAwayAndItsFailurePaysNothing) {
  test::HttpsTimeServer server;
  if (!server.available()) GTEST_SKIP() << server.why_unavailable();
  engine::WebRequestOptions options;
  options.ca_file = server.ca_file();
  options.timeout_seconds = 1;
  const auto service = [&](const std::string& path) {
    return std::vector<game::CloudClock>{
        {"local", test::HttpsTimeServer::url(server.trusted_port(), path), "yyyy'-'MM'-'dd'T'HH':'mm':'ss", "UTC"}};
  };
  const auto wait_for_the_clock = [](OfflineMap& map) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (game::CloudClockBuilder::currentState == game::CloudClockBuilder::State::Initializing &&
           std::chrono::steady_clock::now() < deadline) {
      map.h.step();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    map.h.step();
  };

  // The device clock says a week later: the web clock's hour is what counts.
  const Instant device = At("2024-05-08T12:00:00.0000000Z");
  {
    OfflineMap map("2024-05-01T13:00:00.0000000+02:00", device, 120, std::make_shared<engine::CurlWebRequests>(options),
                   service("/time?datetime=2024-05-01T12:00:00"));
    wait_for_the_clock(map);
    ASSERT_EQ(game::CloudClockBuilder::currentState, game::CloudClockBuilder::State::Initialized);
    ASSERT_TRUE(map.panel_open());
    EXPECT_EQ(map.h.text(std::string(kCard) + "Away"), "You were away for 01:00:00");
    EXPECT_FLOAT_EQ(map.panel().amountEarned, 720);
  }
  {
    OfflineMap map("2024-05-01T13:00:00.0000000+02:00", device, 120, std::make_shared<engine::CurlWebRequests>(options),
                   service("/garbage"));
    wait_for_the_clock(map);
    EXPECT_EQ(game::CloudClockBuilder::currentState, game::CloudClockBuilder::State::FailedToInitialize);
    EXPECT_TRUE(map.idle->isErrorConnect);
    EXPECT_FALSE(map.panel_open()) << "no fallback to the device's week";
    map.h.run_for(16);
    EXPECT_EQ(map.stored(), "2024-05-08T14:00:00.0000000+02:00") << "the absence is forfeited";
  }
}

// A time service that answers at once and keeps the address of every request.
class AnsweringTimeService final : public engine::WebRequests {
 public:
  explicit AnsweringTimeService(std::string reply) : reply_(std::move(reply)) {}
  std::shared_ptr<engine::WebRequestOperation> get(const std::string& url) override {
    asked.push_back(url);
    auto request = std::make_shared<engine::WebRequestOperation>(url);
    pending_.push_back(request);
    return request;
  }
  void deliver_completed() override {
    for (auto& request : pending_) request->complete(200, reply_, "");
    pending_.clear();
  }
  std::vector<std::string> asked;

 private:
  std::string reply_;
  std::vector<std::shared_ptr<engine::WebRequestOperation>> pending_;
};

// The player's internet time switch: on, a start asks the time service and pays the hour away;
// off, it asks nothing and pays nothing, as a start without a network.
TEST(OfflineIncome, ThePlayersInternetTimeSwitchOffAsksNoServiceAndPaysNothing) {
  const std::vector<game::CloudClock> clocks = {
      {"local", "https://time.test/now", "yyyy'-'MM'-'dd'T'HH':'mm':'ss", "UTC"}};
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on ? "switch on" : "switch off");
    auto service = std::make_shared<AnsweringTimeService>(R"({"datetime":"2024-05-01T12:00:00"})");
    // The device clock says a week later: only the service's hour could pay.
    OfflineMap map("2024-05-01T11:00:00.0000000Z", At("2024-05-08T12:00:00.0000000Z"), 0, service, clocks, on);
    // The answer is handed over in the frame after the request.
    for (int frame = 0;
         frame < 10 && game::CloudClockBuilder::currentState == game::CloudClockBuilder::State::Initializing; ++frame)
      map.h.step();
    map.h.step();
    if (on) {
      EXPECT_EQ(service->asked, std::vector<std::string>{"https://time.test/now"});
      EXPECT_TRUE(map.panel_open()) << "an hour away by the service's clock";
      EXPECT_FLOAT_EQ(map.panel().amountEarned, 720);
    } else {
      EXPECT_TRUE(service->asked.empty()) << "a request left the game";
      EXPECT_FALSE(map.panel_open()) << "offline income without the internet time";
      map.h.run_for(16);
      EXPECT_EQ(map.stored(), "2024-05-08T12:00:00.0000000+00:00") << "the absence is forfeited";
    }
  }
}

}  // namespace
