#pragma once
// The web clock: asks public time services, in order, what time it is, so that a device clock
// moved forward cannot lengthen an absence. Each service is tried a few times at once; the first
// that answers with a time in its configured pattern wins. A service that cannot be reached,
// refuses its certificate, times out, or answers with something that is not its time is a
// failed attempt. The fetch is one routine at a time, and its state is shared by the game.

#include <memory>
#include <string>
#include <vector>

#include "offline/date_time.hpp"
#include "platform/content/fields.hpp"
#include "platform/engine/async_operation.hpp"
#include "platform/engine/routine.hpp"

namespace engine {
class Component;
}

namespace game {

// One time service of the list: where it is, the exact pattern of its time value, and the zone
// its times are in (a time value that carries its own offset uses that instead).
struct CloudClock {
  std::string name;
  std::string url;
  std::string timeFormat;
  std::string zone = "UTC";

  static void reflect(engine::Fields<CloudClock>& f) {
    f.add("name", &CloudClock::name)
        .add("url", &CloudClock::url)
        .add("timeFormat", &CloudClock::timeFormat)
        .add("zone", &CloudClock::zone)
        .optional();
  }
};

// A time service's JSON reply. Only currentDateTime and datetime are used; absent keys stay empty.
struct CloudClockResult {
  std::string datetime;
  std::string currentDateTime;
  std::string utcOffset;
  std::string dayOfTheWeek;
  std::string timeZoneName;
  double currentFileTime = 0;
  std::string ordinalDate;
  std::string serviceResponse;

  // The reply read as a JSON object; nothing when it is not one. A key of the wrong type
  // is left empty.
  static std::optional<CloudClockResult> FromJson(const std::string& body);
  // currentDateTime, or datetime when that is empty.
  const std::string& TimeValue() const { return currentDateTime.empty() ? datetime : currentDateTime; }
};

// Done once a fetch has tried what it could.
class CloudClockFetch final : public engine::AsyncOperation {
 public:
  void Finish() { finish(); }
};

class CloudClockBuilder {
 public:
  enum class State { NotInitialized = 0, Initializing = 1, Initialized = 2, FailedToInitialize = 3 };

  static inline std::string errorMessage;
  static inline Instant cloudClockDate{};
  static inline State currentState = State::NotInitialized;
  static inline int connectionRetries = 0;

  // Starts the fetch as a routine on `owner` (it ends with it) and returns what the caller waits
  // for; then read currentState, cloudClockDate and errorMessage. `deviceNow` is the device's
  // clock, whose seconds are added to the time of a service whose pattern has none. Without a web request service every
  // attempt fails.
  static std::shared_ptr<CloudClockFetch> InitializeCloudClock(engine::Component& owner, std::vector<CloudClock> clocks,
                                                               int maxRetries, Instant deviceNow);

  // A reply's time, or why it is not one (a failed attempt).
  struct ReadResult {
    std::optional<Instant> time;
    std::string error;
  };
  static ReadResult ReadReply(const std::string& body, const CloudClock& clock);

 private:
  static engine::Routine Fetch(engine::Component* owner, std::vector<CloudClock> clocks, int maxRetries,
                               Instant deviceNow, std::shared_ptr<CloudClockFetch> done);
};

}  // namespace game
