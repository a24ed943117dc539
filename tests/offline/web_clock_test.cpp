// The web clock against a local HTTPS server: which answers give a time, and that every other
// outcome (not JSON, no time value, the wrong pattern, too slow, a refused certificate, a
// dropped connection, an error status) is a failed attempt, retried and then given up on.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "offline/cloud_clock.hpp"
#include "offline/date_time.hpp"
#include "platform/engine/component.hpp"
#include "platform/engine/world.hpp"
#include "platform/services/web_requests.hpp"
#include "support/https_time_server.hpp"

namespace {

using game::CloudClock;
using game::CloudClockBuilder;
using game::Instant;
using State = game::CloudClockBuilder::State;

// The shapes of the shipped services' time values.
constexpr const char* kMicrosWithOffset = "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'ffffffzzz";
// The quoted Z is literal text, so this pattern yields no offset and the service's own zone has to
// supply it. It also carries no seconds.
constexpr const char* kMinutesUtc = "yyyy'-'MM'-'dd'T'HH':'mm'Z'";
constexpr const char* kPlain = "yyyy'-'MM'-'dd'T'HH':'mm':'ss";

Instant At(const char* round_trip) { return *game::ParseRoundTrip(round_trip); }

// Each test gets its own server and world, but the outcome is read from static members of
// CloudClockBuilder, which outlive a test and a fetch.
class WebClock : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip raised in SetUp also keeps the test body from running, so no test has to check the
    // server itself.
    if (!server.available()) GTEST_SKIP() << server.why_unavailable();
    engine::WebRequestOptions options;
    // Requests accept the server's certificate through this authority file; the cases on the other
    // two ports depend on verification staying on.
    options.ca_file = server.ca_file();
    // Short enough that the three-second reply of the slow case is cut off, and that its two
    // attempts end well within the limit in Fetch.
    options.timeout_seconds = 0.5;
    engine::provide_web_requests(world, std::make_shared<engine::CurlWebRequests>(options));
    owner = &world.create_object("Clock").add_component<engine::Component>();
    world.step(0);
  }

  // Runs frames until the fetch is over (real time: the requests run on their own thread).
  void Fetch(std::vector<CloudClock> clocks, int max_retries, Instant device_now) {
    auto done = CloudClockBuilder::InitializeCloudClock(*owner, std::move(clocks), max_retries, device_now);
    // The limit is wall time, since stepping the world advances only game time. It turns a fetch
    // that never finishes into a failure instead of a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done->is_done() && std::chrono::steady_clock::now() < deadline) {
      world.step(1.0f / 60.0f);
      // Gives the request thread real time to work between frames; without the pause the loop
      // would spin through game time far ahead of the network.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A fatal assertion in a helper returns from the helper only, so the caller's own expectations
    // still run after this fails.
    ASSERT_TRUE(done->is_done()) << "the fetch never ended";
  }

  CloudClock Service(int port, const std::string& path, const char* pattern, const char* zone = "UTC") {
    return {"local", test::HttpsTimeServer::url(port, path), pattern, zone};
  }

  // Declared before the world and therefore destroyed after it, so the server outlives the world
  // that sends it requests.
  test::HttpsTimeServer server;
  engine::World world;
  engine::Component* owner = nullptr;
  // A device clock at a whole minute adds no seconds to the service's time.
  const Instant whole_minute = At("2024-05-01T09:00:00.0000000Z");
};

TEST_F(WebClock, AnswersThatGiveATime) {
  struct Case {
    const char* name;
    std::string path;
    const char* pattern;
    const char* zone;
    const char* expected;  // UTC
  };
  // %2B is an encoded plus sign, which a query string could otherwise turn into a space. Zones are
  // subtracted to reach UTC: 14:34:10 at +02:00 gives 12:34:10, and 07:04:10 at -05:30 gives the
  // same. In the second row the reply's +02:00 is used; the service's -05:00 would have given
  // 19:34:56.
  const Case cases[] = {
      {"microseconds with the reply's own offset", "/time?datetime=2024-05-01T12:34:56.123456%2B00:00",
       kMicrosWithOffset, "UTC", "2024-05-01T12:34:56.1234560Z"},
      {"an offset in the reply wins over the service's zone", "/time?datetime=2024-05-01T14:34:56.000000%2B02:00",
       kMicrosWithOffset, "-05:00", "2024-05-01T12:34:56.0000000Z"},
      {"only currentDateTime", "/time?currentDateTime=2024-05-01T12:34Z", kMinutesUtc, "UTC",
       "2024-05-01T12:34:00.0000000Z"},
      {"only datetime", "/time?datetime=2024-05-01T12:34:10", kPlain, "UTC", "2024-05-01T12:34:10.0000000Z"},
      {"both: currentDateTime wins", "/time?datetime=1999-01-01T00:00:00&currentDateTime=2024-05-01T12:34:10", kPlain,
       "UTC", "2024-05-01T12:34:10.0000000Z"},
      {"a service that answers at UTC+2", "/time?currentDateTime=2024-05-01T14:34:10", kPlain, "+02:00",
       "2024-05-01T12:34:10.0000000Z"},
      {"a service that answers at UTC-05:30", "/time?currentDateTime=2024-05-01T07:04:10", kPlain, "UTC-05:30",
       "2024-05-01T12:34:10.0000000Z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fetch({Service(server.trusted_port(), c.path, c.pattern, c.zone)}, 3, whole_minute);
    EXPECT_EQ(CloudClockBuilder::currentState, State::Initialized) << CloudClockBuilder::errorMessage;
    EXPECT_EQ(CloudClockBuilder::cloudClockDate, At(c.expected));
    // An answer at the first attempt leaves the count at zero, although up to three were allowed.
    EXPECT_EQ(CloudClockBuilder::connectionRetries, 0);
  }
}

TEST_F(WebClock, TheDeviceSecondsAreAddedOnlyToAServiceTimeWithoutSeconds) {
  struct Case {
    const char* name;
    std::string path;
    const char* pattern;
    const char* expected;  // UTC, with the device at 09:00:37
  };
  const Case cases[] = {
      {"to the minute: the device's seconds", "/time?currentDateTime=2024-05-01T12:34Z", kMinutesUtc,
       "2024-05-01T12:34:37.0000000Z"},
      {"with seconds: as the service said", "/time?datetime=2024-05-01T02:15:28", kPlain,
       "2024-05-01T02:15:28.0000000Z"},
      {"with seconds and a fraction: as the service said", "/time?datetime=2024-05-01T02:15:28.250000%2B00:00",
       kMicrosWithOffset, "2024-05-01T02:15:28.2500000Z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fetch({Service(server.trusted_port(), c.path, c.pattern)}, 3, At("2024-05-01T09:00:37.0000000Z"));
    ASSERT_EQ(CloudClockBuilder::currentState, State::Initialized) << CloudClockBuilder::errorMessage;
    EXPECT_EQ(CloudClockBuilder::cloudClockDate, At(c.expected));
  }
}

TEST_F(WebClock, EveryOtherOutcomeIsAFailedAttemptRetriedThenGivenUp) {
  struct Case {
    const char* name;
    // The port selects which certificate the server presents, so the certificate cases differ from
    // a good request by port alone.
    int port;
    std::string path;
    const char* pattern;
    const char* error_contains;
  };
  // The slow, error-status and certificate rows all carry a well-formed time, so each can fail
  // only for the reason it names and not because the value was unreadable.
  const Case cases[] = {
      {"not JSON", server.trusted_port(), "/garbage", kPlain, "not a JSON object"},
      {"no time value", server.trusted_port(), "/time?utcOffset=%2B00:00", kPlain, "no time value"},
      {"the wrong pattern", server.trusted_port(), "/time?datetime=01.05.2024%2012:34", kPlain, "does not match"},
      {"an impossible date", server.trusted_port(), "/time?datetime=2023-02-29T12:34:10", kPlain, "does not match"},
      {"slower than the time-out", server.trusted_port(), "/slow?seconds=3&datetime=2024-05-01T12:34:10", kPlain,
       "timed out"},
      {"a connection closed without a reply", server.trusted_port(), "/close", kPlain, "reply"},
      {"an error status", server.trusted_port(), "/status/503?datetime=2024-05-01T12:34:10", kPlain, "HTTP status 503"},
      {"a certificate for another host", server.wrong_host_port(), "/time?datetime=2024-05-01T12:34:10", kPlain,
       "host name"},
      {"a certificate no authority signed", server.untrusted_port(), "/time?datetime=2024-05-01T12:34:10", kPlain,
       "certificate"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The message is static, and neighbouring rows expect the same words, such as "does not
    // match"; text left from one row could otherwise satisfy the next.
    CloudClockBuilder::errorMessage.clear();
    Fetch({Service(c.port, c.path, c.pattern)}, 2, whole_minute);
    EXPECT_EQ(CloudClockBuilder::currentState, State::FailedToInitialize);
    EXPECT_EQ(CloudClockBuilder::connectionRetries, 2) << "each attempt is made and counted";
    EXPECT_NE(CloudClockBuilder::errorMessage.find(c.error_contains), std::string::npos)
        << CloudClockBuilder::errorMessage;
  }
}

TEST_F(WebClock, TheFirstServiceThatAnswersWinsAndTheRestAreNotAsked) {
  // Each service would give a different year, so the resulting date tells which one was used: 2000
  // would mean the refused certificate was ignored, 2030 that the search went on past the first
  // good answer. Two failures ahead of it do not keep the third service from being reached, even
  // with a limit of 2.
  Fetch({Service(server.untrusted_port(), "/time?datetime=2000-01-01T00:00:00", kPlain),
         Service(server.trusted_port(), "/garbage", kPlain),
         Service(server.trusted_port(), "/time?datetime=2024-05-01T12:34:10", kPlain),
         Service(server.trusted_port(), "/time?datetime=2030-01-01T00:00:00", kPlain)},
        2, whole_minute);
  EXPECT_EQ(CloudClockBuilder::currentState, State::Initialized);
  EXPECT_EQ(CloudClockBuilder::cloudClockDate, At("2024-05-01T12:34:10.0000000Z"));

  // The previous fetch ended as Initialized, so reading Initializing here shows that a new fetch
  // resets the state even with nothing to ask. Fetch also requires the routine to finish, so a
  // caller that waits on the state alone would wait forever.
  Fetch({}, 2, whole_minute);
  EXPECT_EQ(CloudClockBuilder::currentState, State::Initializing) << "an empty list leaves the fetch unanswered";
}

}  // namespace
