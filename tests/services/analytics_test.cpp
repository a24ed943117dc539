// What the game sends to the analytics services, as the local services write it down.

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "services/analytics_helper.hpp"
#include "support/scene_harness.hpp"

namespace {

// Drives the helper through its logging calls and reads back the two files the local services
// write, one JSON object a line, in the order sent. Every entry is checked by its position, so an
// added or dropped event shifts all that follow. A file that can't be opened yields an empty list,
// which the size checks catch, while a malformed line throws from the parser. The remote
// configuration test needs no files and asks the handler directly.
std::vector<nlohmann::json> events(const std::filesystem::path& file) {
  std::vector<nlohmann::json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

TEST(Analytics, HelperSendsProgressionDesignAndAdEventsWithTheConfiguredNetwork) {
  test::SceneHarness h;
  auto& helper = h.world().create_object("Analytics").add_component<game::AnalyticsHelper>();
  h.step();  // starts: both services initialise
  helper.LogEventStart("Car", 2);
  helper.LogEventComplete("Car", 3);
  helper.LogDesignEvent("Cutscene started");
  helper.LogAdEventRewarded("IdleIncome", "rewarded-unit");
  helper.LogAdEventInterstitial("InterstitialShown", "interstitial-unit");
  // This overload goes to the secondary service alone: it appears there as the entry after the
  // first one and adds nothing to the primary file.
  helper.LogEvent(engine::ProgressionStatus::complete, "map", "1");

  const auto primary = events(h.save_dir() / "analytics-primary.jsonl");
  // Six entries come from the five calls before LogEvent, as the rewarded advert writes two, and
  // the initialisation makes seven.
  ASSERT_EQ(primary.size(), 7u);
  EXPECT_EQ(primary[0]["event"], "initialize");
  EXPECT_EQ(primary[1]["status"], "start");
  // The event's name and number are joined without a separator: "Car" and 2 give "Car2".
  EXPECT_EQ(primary[1]["name"], "Car2");
  EXPECT_EQ(primary[2]["status"], "complete");
  EXPECT_EQ(primary[2]["name"], "Car3");
  EXPECT_EQ(primary[3]["name"], "Cutscene started");
  EXPECT_EQ(primary[4]["action"], "reward_received");
  EXPECT_EQ(primary[4]["type"], "rewarded_video");
  EXPECT_EQ(primary[4]["network"], "IdleChannelLocalAds");
  EXPECT_EQ(primary[4]["placement"], "rewarded-unit");
  EXPECT_EQ(primary[5]["event"], "design");
  EXPECT_EQ(primary[5]["name"], "IdleIncome") << "a rewarded ad also sends its placement name";
  EXPECT_EQ(primary[6]["action"], "show");
  EXPECT_EQ(primary[6]["type"], "interstitial");
  EXPECT_FALSE(primary[6].contains("name")) << "the interstitial's name is not sent";
  for (auto& e : primary) EXPECT_TRUE(e.contains("time"));

  const auto secondary = events(h.save_dir() / "analytics-secondary.jsonl");
  ASSERT_EQ(secondary.size(), 2u);
  EXPECT_EQ(secondary[1]["environment"], "map");
  EXPECT_EQ(secondary[1]["stage"], "1");
}

TEST(Analytics, HandlerReadsTheRemoteConfiguration) {
  test::SceneHarness h;
  auto& handler = h.world().create_object("Handler").add_component<game::AnalyticsHandler>();
  EXPECT_TRUE(handler.IsRemoteConfigsReady());
  EXPECT_EQ(handler.GetRemoteConfigsValueAsString("interstitial_interval"), "120");
  // An unknown key gives an empty string, not an error.
  EXPECT_EQ(handler.GetRemoteConfigsValueAsString("missing"), "");
}

}  // namespace
