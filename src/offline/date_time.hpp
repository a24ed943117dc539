#pragma once
// Instants and their texts for the offline income. Every time the game compares is an instant
// on one scale (UTC): the stored last-presence time keeps the zone offset it was written with,
// and a time service's answer is read in the zone that service is configured for, so a player
// who travels, or a service that answers in another zone, never shortens or lengthens an
// absence by a zone's hours.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// Ticks of 100 ns, the finest the round-trip text holds.
using TimeTicks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
using Instant = std::chrono::time_point<std::chrono::system_clock, TimeTicks>;

// The device's clock now.
Instant DeviceNow();
// The device's zone offset from UTC at that instant, in minutes (+120 at UTC+2).
int LocalOffsetMinutes(Instant at);

// Where DeviceNow and LocalOffsetMinutes get their answers. The real device by default; a
// recorded session writes down every answer, and its replay gives the same answers back, so an
// absence lasts as long in the replay as it did when the session was played.
class DeviceClockSource {
 public:
  virtual ~DeviceClockSource() = default;
  virtual Instant Now() = 0;
  virtual int OffsetMinutes(Instant at) = 0;
};
// The real device's clock and zone.
DeviceClockSource& RealDeviceClock();
// Answers from `source` from now on (not owned; it must outlive its use); nullptr: the device.
void SetDeviceClockSource(DeviceClockSource* source);

// "2024-05-01T12:34:56.7890123+02:00": the instant shown in the zone `offset_minutes` east of UTC.
std::string FormatRoundTrip(Instant at, int offset_minutes);
// The round-trip text back to its instant; nothing when it is not exactly that form (an offset
// or "Z" included).
std::optional<Instant> ParseRoundTrip(std::string_view text);

// A zone as the service list writes it: "UTC", "Z", "+02:00", "-0530", "UTC+2"…; minutes east.
std::optional<int> ParseZoneOffset(std::string_view zone);

// `text` read exactly in `pattern`: yyyy, MM, dd, HH, mm, ss, f… (that many fraction digits),
// zzz (an offset ±HH:MM), K (Z, an offset, or nothing), 'quoted' literals, and any other
// character standing for itself. A time without an offset of its own is in the zone
// `offset_minutes`. Nothing when the text does not match or names an impossible date.
std::optional<Instant> ParseWithPattern(std::string_view text, std::string_view pattern, int offset_minutes);

// Whether `pattern` (as ParseWithPattern reads it) has a seconds field; 'quoted' letters are
// literals, not fields.
bool PatternHasSeconds(std::string_view pattern);

// The calendar fields of an instant seen in a zone.
struct CivilTime {
  int year, month, day, hour, minute, second;
};
CivilTime CivilIn(Instant at, int offset_minutes);

}  // namespace game
