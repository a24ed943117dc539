#include "offline/cloud_clock.hpp"

#include <cstdio>

#include "platform/content/content_error.hpp"
#include "platform/content/json_file.hpp"
#include "platform/content/json_value.hpp"
#include "platform/engine/component.hpp"
#include "platform/engine/world.hpp"
#include "platform/services/log.hpp"
#include "platform/services/web_requests.hpp"

namespace game {

std::optional<CloudClockResult> CloudClockResult::FromJson(const std::string& body) {
  engine::JsonDocument document;
  try {
    document = engine::parse_json_document(body, "time service reply");
  } catch (const std::exception&) {
    // A body that is not JSON, such as an HTML page, thus costs one attempt and no exception
    // reaches the routine.
    return std::nullopt;
  }
  const engine::JsonView root = document.view();
  if (!root.is_object()) return std::nullopt;
  CloudClockResult result;
  const auto text = [&](const char* key, std::string& out) {
    if (auto value = root.member(key); value.is_string()) out = value.as_string();
  };
  text("datetime", result.datetime);
  text("currentDateTime", result.currentDateTime);
  text("utcOffset", result.utcOffset);
  text("dayOfTheWeek", result.dayOfTheWeek);
  text("timeZoneName", result.timeZoneName);
  text("ordinalDate", result.ordinalDate);
  text("serviceResponse", result.serviceResponse);
  if (auto value = root.member("currentFileTime"); value.is_number()) result.currentFileTime = value.as_double();
  return result;
}

CloudClockBuilder::ReadResult CloudClockBuilder::ReadReply(const std::string& body, const CloudClock& clock) {
  const auto reply = CloudClockResult::FromJson(body);
  if (!reply) return {std::nullopt, "the reply is not a JSON object"};
  const std::string& value = reply->TimeValue();
  if (value.empty()) return {std::nullopt, "the reply has no time value"};
  // The configured zone must parse even when the time value carries its own offset; otherwise
  // every reply of that service is refused.
  const auto zone = ParseZoneOffset(clock.zone);
  if (!zone) return {std::nullopt, "the service's zone \"" + clock.zone + "\" is not a zone"};
  auto time = ParseWithPattern(value, clock.timeFormat, *zone);
  if (!time) return {std::nullopt, "the time \"" + value + "\" does not match \"" + clock.timeFormat + "\""};
  return {time, ""};
}

std::shared_ptr<CloudClockFetch> CloudClockBuilder::InitializeCloudClock(engine::Component& owner,
                                                                         std::vector<CloudClock> clocks, int maxRetries,
                                                                         Instant deviceNow) {
  auto done = std::make_shared<CloudClockFetch>();
  owner.start_routine(Fetch(&owner, std::move(clocks), maxRetries, deviceNow, done));
  return done;
}

engine::Routine CloudClockBuilder::Fetch(engine::Component* owner, std::vector<CloudClock> clocks, int maxRetries,
                                         Instant deviceNow, std::shared_ptr<CloudClockFetch> done) {
  currentState = State::Initializing;
  for (const CloudClock& clock : clocks) {
    if (currentState == State::Initialized) break;
    connectionRetries = 0;
    std::optional<Instant> time;
    while (connectionRetries < maxRetries) {
      std::string error;
      if (auto* requests = owner->world().services().find<engine::WebRequests>()) {
        auto request = requests->get(clock.url);
        co_await engine::wait_for(request);
        if (request->succeeded()) {
          auto read = ReadReply(request->body(), clock);
          if (read.time) {
            time = read.time;
            break;
          }
          error = read.error;
        } else {
          error = request->error();
        }
      } else {
        error = "no web request service";
      }
      ++connectionRetries;
      engine::log::warning("Error Loading Cloud Clock " + clock.url + ". Retrying connection " +
                           std::to_string(connectionRetries));
      errorMessage = error;
    }
    if (!time) {
      engine::log::error("Error Loading Cloud Clock: " + clock.url + " Error:" + errorMessage);
      currentState = State::FailedToInitialize;
      continue;
    }
    // A service that answers to the minute only gets the device's seconds, so that the time
    // ticks on between two starts within the same minute; one that gives seconds is taken as it is.
    cloudClockDate = *time;
    if (!PatternHasSeconds(clock.timeFormat))
      cloudClockDate += std::chrono::seconds(CivilIn(deviceNow, LocalOffsetMinutes(deviceNow)).second);
    const CivilTime shown = CivilIn(cloudClockDate, 0);
    char line[64];
    std::snprintf(line, sizeof line, "%04d/%02d/%02d %02d:%02d:%02d", shown.year, shown.month, shown.day, shown.hour,
                  shown.minute, shown.second);
    engine::log::info(std::string("Time Cloud Clock: ") + line);
    currentState = State::Initialized;
  }
  done->Finish();
}

}  // namespace game
