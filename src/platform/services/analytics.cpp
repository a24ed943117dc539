/*
 * Records analytics events as lines of JSON. A reporting call builds an object, event_line()
 * stamps and serialises it, and the service's JsonLinesWriter appends it to the file at once.
 * LocalAnalytics::initialize() also fills the map that remote_config() reads; before it, lookups
 * find nothing, though events are already written.
 */
#include "platform/services/analytics.hpp"

#include <chrono>
#include <ctime>

#include <nlohmann/json.hpp>

#include "platform/content/content_error.hpp"
#include "platform/content/json_internal.hpp"
#include "platform/services/log.hpp"

namespace engine {
namespace {

// UTC time with milliseconds, which strftime cannot print. Both parts come from the same clock
// reading; 7 ms past the second is padded to ".007Z".
std::string timestamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  char out[48];
  std::snprintf(out, sizeof out, "%s.%03dZ", text, static_cast<int>(millis));
  return out;
}

std::string event_line(nlohmann::json event) {
  event["time"] = timestamp();
  // dump() without an indent stays on one line and escapes line breaks inside texts, which keeps
  // one event to a line. Keys come out in alphabetical order.
  return event.dump();
}

}  // namespace

const char* to_string(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::start:
      return "start";
    case ProgressionStatus::complete:
      return "complete";
    case ProgressionStatus::fail:
      return "fail";
  }
  return "";
}
const char* to_string(AdAction action) { return action == AdAction::show ? "show" : "reward_received"; }
const char* to_string(AdType type) { return type == AdType::interstitial ? "interstitial" : "rewarded_video"; }

void JsonLinesWriter::append(const std::string& json_line) {
  // The file is opened by the first append, so creating a writer touches nothing on disk.
  if (!out_.is_open()) {
    std::error_code ec;
    // An error here is not reported by itself; the open below then fails and is caught by the
    // stream test.
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    out_.open(file_, std::ios::app);
  }
  out_ << json_line << '\n';
  // Flushing brings write errors out before the test below and hands the line to the system, so it
  // survives a crash of the game.
  out_.flush();
  if (!out_) {
    // Logged once per run of failures; a successful write arms the message again.
    if (!failed_) log::error("Analytics: cannot write " + file_.string());
    failed_ = true;
    // Closing and clearing lets the next append try to open the file afresh. The line that failed
    // is not kept.
    out_.close();
    out_.clear();
  } else {
    failed_ = false;
  }
}

LocalAnalytics::LocalAnalytics(std::filesystem::path events_file, std::filesystem::path remote_config_file)
    : writer_(std::move(events_file)), config_file_(std::move(remote_config_file)) {}

void LocalAnalytics::initialize() {
  if (initialized_) return;  // a second initialisation changes nothing
  // Set before the file is read, so a broken configuration still counts as ready, with whatever
  // was loaded.
  initialized_ = true;
  config_.clear();
  if (!config_file_.empty() && std::filesystem::exists(config_file_)) {
    try {
      const auto json = read_json_file(config_file_);
      if (!json.is_object()) throw ContentError(config_file_.string() + ": expected an object of texts");
      // Texts are stored without quotes, other values as their JSON text: "a" becomes a, 5 becomes
      // 5 and true becomes true.
      for (auto it = json.begin(); it != json.end(); ++it)
        config_[it.key()] = it.value().is_string() ? it.value().get<std::string>() : it.value().dump();
    } catch (const std::exception& e) {
      log::error(std::string("Analytics remote configuration: ") + e.what());
    }
  }
  writer_.append(event_line({{"event", "initialize"}}));
}

void LocalAnalytics::progression(ProgressionStatus status, const std::string& name) {
  writer_.append(event_line({{"event", "progression"}, {"status", to_string(status)}, {"name", name}}));
}

void LocalAnalytics::design(const std::string& event_name) {
  writer_.append(event_line({{"event", "design"}, {"name", event_name}}));
}

void LocalAnalytics::ad(AdAction action, AdType type, const std::string& network, const std::string& placement) {
  writer_.append(event_line({{"event", "ad"},
                             {"action", to_string(action)},
                             {"type", to_string(type)},
                             {"network", network},
                             {"placement", placement}}));
}

std::string LocalAnalytics::remote_config(const std::string& key) const {
  auto it = config_.find(key);
  // A missing key gives the same result as a key set to an empty text.
  return it == config_.end() ? std::string{} : it->second;
}

void LocalSecondaryAnalytics::initialize() { writer_.append(event_line({{"event", "initialize"}})); }

void LocalSecondaryAnalytics::progression(ProgressionStatus status, const std::string& environment,
                                          const std::string& stage) {
  writer_.append(event_line(
      {{"event", "progression"}, {"status", to_string(status)}, {"environment", environment}, {"stage", stage}}));
}

}  // namespace engine
