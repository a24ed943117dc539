#include "offline/date_time.hpp"

#include <cstdio>
#include <ctime>

namespace game {

namespace {

using namespace std::chrono;

// Takes exactly `count` digits; `at` and `out` change only on success.
bool ReadDigits(std::string_view text, std::size_t& at, std::size_t count, int& out) {
  if (at + count > text.size()) return false;
  int value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const char c = text[at + i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  at += count;
  out = value;
  return true;
}

// "+HH:MM", "-HHMM", "+HH" from `at`; "Z" too when `allow_z`.
bool ReadOffset(std::string_view text, std::size_t& at, bool allow_z, int& minutes) {
  if (at >= text.size()) return false;
  if (allow_z && text[at] == 'Z') {
    ++at;
    minutes = 0;
    return true;
  }
  const char sign = text[at];
  if (sign != '+' && sign != '-') return false;
  ++at;
  int hours = 0, mins = 0;
  if (!ReadDigits(text, at, 2, hours)) return false;
  if (at < text.size() && text[at] == ':') ++at;
  if (at < text.size() && text[at] >= '0' && text[at] <= '9' && !ReadDigits(text, at, 2, mins)) return false;
  if (hours > 14 || mins > 59) return false;
  // The sign covers hours and minutes together: "-05:30" gives -(5 * 60 + 30) = -330.
  minutes = (sign == '-' ? -1 : 1) * (hours * 60 + mins);
  return true;
}

// At least 1 for a position inside the pattern, which keeps the parser's loop moving forward.
std::size_t RunLength(std::string_view pattern, std::size_t at) {
  std::size_t end = at;
  while (end < pattern.size() && pattern[end] == pattern[at]) ++end;
  return end - at;
}

}  // namespace

namespace {

class RealClock final : public DeviceClockSource {
 public:
  Instant Now() override { return time_point_cast<TimeTicks>(system_clock::now()); }
  int OffsetMinutes(Instant at) override {
    const std::time_t seconds = system_clock::to_time_t(time_point_cast<system_clock::duration>(at));
    std::tm local{};
    // The offset is the one in force at `at`, daylight saving included, so it can differ between
    // two instants on the same device.
    localtime_r(&seconds, &local);
    return static_cast<int>(local.tm_gmtoff / 60);
  }
};

DeviceClockSource* g_device_clock = nullptr;

}  // namespace

DeviceClockSource& RealDeviceClock() {
  static RealClock clock;
  return clock;
}

void SetDeviceClockSource(DeviceClockSource* source) { g_device_clock = source; }

Instant DeviceNow() { return (g_device_clock ? *g_device_clock : RealDeviceClock()).Now(); }

int LocalOffsetMinutes(Instant at) { return (g_device_clock ? *g_device_clock : RealDeviceClock()).OffsetMinutes(at); }

CivilTime CivilIn(Instant at, int offset_minutes) {
  const auto shifted = at + minutes(offset_minutes);
  // Rounds down, not towards zero, so the time of day stays positive before 1970: one second
  // before the epoch is 23:59:59 of the previous day.
  const auto day = floor<days>(shifted);
  const year_month_day date{day};
  const hh_mm_ss clock{floor<seconds>(shifted - day)};
  return {int(date.year()),           int(unsigned(date.month())),  int(unsigned(date.day())),
          int(clock.hours().count()), int(clock.minutes().count()), int(clock.seconds().count())};
}

std::string FormatRoundTrip(Instant at, int offset_minutes) {
  const CivilTime civil = CivilIn(at, offset_minutes);
  const auto shifted = at + minutes(offset_minutes);
  const long long fraction = (shifted - floor<seconds>(shifted)).count();
  // Split without its sign, or both parts would print a minus: -330 becomes '-', 05 and 30.
  const int magnitude = offset_minutes < 0 ? -offset_minutes : offset_minutes;
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld%c%02d:%02d", civil.year, civil.month,
                civil.day, civil.hour, civil.minute, civil.second, fraction, offset_minutes < 0 ? '-' : '+',
                magnitude / 60, magnitude % 60);
  return text;
}

std::optional<Instant> ParseRoundTrip(std::string_view text) {
  // Always written with its offset; a text without one did not come from this game.
  if (auto at = ParseWithPattern(text, "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffzzz", 0)) return at;
  // The zzz of the first pattern does not accept "Z", so texts ending in it need this second
  // pattern, read at offset 0.
  return ParseWithPattern(text, "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffff'Z'", 0);
}

// An empty zone, or a bare "UTC" or "GMT", is 0. "UTC+2" loses its prefix, is padded to "+02" and
// gives 120; anything left over after the offset makes the zone invalid.
std::optional<int> ParseZoneOffset(std::string_view zone) {
  if (zone.starts_with("UTC") || zone.starts_with("GMT")) zone.remove_prefix(3);
  if (zone.empty() || zone == "Z") return 0;
  std::string offset(zone);
  // "+2" and "-5:30" as well as "+02:00".
  if (offset.size() == 2 || (offset.size() > 2 && offset[2] == ':')) offset.insert(1, "0");
  std::size_t at = 0;
  int minutes = 0;
  if (ReadOffset(offset, at, false, minutes) && at == offset.size()) return minutes;
  return std::nullopt;
}

std::optional<Instant> ParseWithPattern(std::string_view text, std::string_view pattern, int offset_minutes) {
  // Fields the pattern does not name keep these values; month and day start at 1 because a 0 would
  // fail the date check below.
  int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  long long fraction_ticks = 0;
  int offset = offset_minutes;
  std::size_t at = 0;
  for (std::size_t p = 0; p < pattern.size();) {
    const char c = pattern[p];
    const std::size_t run = RunLength(pattern, p);
    bool ok = true;
    switch (c) {
      // Each date and time letter is accepted in one width only, so a pattern with "yy" or a
      // single "M" matches no text.
      case 'y':
        ok = run == 4 && ReadDigits(text, at, 4, year);
        break;
      case 'M':
        ok = run == 2 && ReadDigits(text, at, 2, month);
        break;
      case 'd':
        ok = run == 2 && ReadDigits(text, at, 2, day);
        break;
      case 'H':
        ok = run == 2 && ReadDigits(text, at, 2, hour);
        break;
      case 'm':
        ok = run == 2 && ReadDigits(text, at, 2, minute);
        break;
      case 's':
        ok = run == 2 && ReadDigits(text, at, 2, second);
        break;
      case 'f': {
        int digits = 0;
        ok = run <= 7 && ReadDigits(text, at, run, digits);
        long long ticks = digits;
        // Scales the digits up to 100 ns ticks: "123" under fff becomes 1,230,000 ticks, or 0.123
        // s. The limit of seven digits also keeps the value within an int.
        for (std::size_t i = run; i < 7; ++i) ticks *= 10;
        fraction_ticks = ticks;
        break;
      }
      case 'z':
        ok = run == 3 && ReadOffset(text, at, false, offset);
        break;
      case 'K':
        // At the end of the text K matches nothing and the caller's offset stays in force.
        ok = run == 1 && (at == text.size() || ReadOffset(text, at, true, offset));
        break;
      case '\'': {
        const std::size_t close = pattern.find('\'', p + 1);
        if (close == std::string_view::npos) return std::nullopt;
        const std::string_view literal = pattern.substr(p + 1, close - p - 1);
        ok = text.substr(at).starts_with(literal);
        at += literal.size();
        // Moves past the closing quote itself, hence the `continue`: the step by `run` at the
        // loop's end would skip further pattern characters.
        p = close + 1;
        if (!ok) return std::nullopt;
        continue;
      }
      default:
        ok = true;
        for (std::size_t i = 0; i < run && ok; ++i) ok = at < text.size() && text[at++] == c;
        break;
    }
    if (!ok) return std::nullopt;
    p += run;
  }
  // Text left over after the pattern is a mismatch, not ignored.
  if (at != text.size()) return std::nullopt;
  const year_month_day date{std::chrono::year(year), std::chrono::month(unsigned(month)),
                            std::chrono::day(unsigned(day))};
  // Digits alone allow 30 February or hour 24; both are refused here, as is a leap second written
  // as 60.
  if (!date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  const auto local = time_point_cast<TimeTicks>(sys_days(date)) + hours(hour) + minutes(minute) + seconds(second) +
                     TimeTicks(fraction_ticks);
  // The fields are local to `offset`, the text's own if it had one: 12:34 at +120 is the instant
  // 10:34 UTC.
  return local - minutes(offset);
}

}  // namespace game

namespace game {

bool PatternHasSeconds(std::string_view pattern) {
  for (std::size_t p = 0; p < pattern.size(); ++p) {
    if (pattern[p] == '\'') {
      const std::size_t close = pattern.find('\'', p + 1);
      if (close == std::string_view::npos) return false;
      p = close;
    } else if (pattern[p] == 's') {
      return true;
    }
  }
  return false;
}

}  // namespace game
