// The texts of instants: the stored round-trip form keeps its offset both ways, and a service's
// pattern reads exactly its own shape and nothing near it.

#include <gtest/gtest.h>

#include "offline/date_time.hpp"

namespace {

using game::Instant;
using game::ParseRoundTrip;
using game::ParseWithPattern;

// The instant sits one tick-precise second before the end of a leap day, so a positive offset
// pushes the local text into March while the instant itself must come back equal.
TEST(DateTime, TheStoredFormRoundTripsInEveryZone) {
  const Instant at = *ParseRoundTrip("2024-02-29T23:59:59.1234567Z");
  // Offsets are minutes east of UTC: 330 is a half-hour zone, and 840 and -720 are +14:00 and
  // -12:00.
  for (int offset : {0, 120, -300, 330, 840, -720}) {
    const std::string text = game::FormatRoundTrip(at, offset);
    EXPECT_EQ(ParseRoundTrip(text), at) << text;
  }
  EXPECT_EQ(game::FormatRoundTrip(at, 120), "2024-03-01T01:59:59.1234567+02:00");
  // The sign covers hours and minutes together: -330 is -05:30, so 23:59:59 becomes 18:29:59 on
  // the same day.
  EXPECT_EQ(game::FormatRoundTrip(at, -330), "2024-02-29T18:29:59.1234567-05:30");
}

TEST(DateTime, TextsThatAreNotExactlyTheirPatternAreNotTimes) {
  const char* plain = "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
  struct Case {
    const char* text;
    const char* pattern;
  };
  const Case cases[] = {
      {"2024-05-01T12:00:00", "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffzzz"},  // stored without its offset
      {"2024-05-01T12:00:00.0000000+02:00 ", "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffzzz"},
      {"2024-05-01T12:00:00Z", plain},
      {"2024-05-01T12:00", plain},
      {"2024-13-01T12:00:00", plain},
      {"2023-02-29T12:00:00", plain},
      {"2024-05-01T24:00:00", plain},
      {"2024-05-01T12:60:00", plain},
      {"2024/05/01T12:00:00", plain},
      {"２024-05-01T12:00:00", plain},
      {"", plain},
  };
  for (const auto& c : cases) EXPECT_FALSE(ParseWithPattern(c.text, c.pattern, 0)) << c.text;
  // Counterpart to the 2023-02-29 row: the same pattern accepts February 29 in 2024, so that row
  // fails for its year and not for its shape.
  EXPECT_TRUE(ParseWithPattern("2024-02-29T12:00:00", plain, 0)) << "a leap day is a day";
}

TEST(DateTime, ZonesAsTheServiceListWritesThem) {
  const std::pair<const char*, int> zones[] = {{"UTC", 0},      {"Z", 0},       {"+02:00", 120},
                                               {"-0530", -330}, {"UTC+2", 120}, {"GMT-05:00", -300}};
  for (const auto& [zone, minutes] : zones) EXPECT_EQ(game::ParseZoneOffset(zone), minutes) << zone;
  // Refusal is an empty result, distinct from the valid offset 0 that "UTC" and "Z" give.
  for (const char* zone : {"Europe/Madrid", "+25:00", "2", "+02:0x"}) EXPECT_FALSE(game::ParseZoneOffset(zone)) << zone;
}

// The web clock adds the device's seconds only to a service that answers without them.
TEST(DateTime, APatternHasSecondsOnlyWhenItReadsThemOutsideAQuotedLiteral) {
  const std::pair<const char*, bool> cases[] = {
      {"yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'ffffffzzz", true},
      {"yyyy'-'MM'-'dd'T'HH':'mm':'ss", true},
      {"yyyy-MM-ddTHH:mm:ssK", true},
      {"yyyy'-'MM'-'dd'T'HH':'mm'Z'", false},
      {"yyyy'-'MM'-'dd'T'HH':'mm", false},
      {"yyyy'-'MM'-'dd'T'HH':'mm' secs'", false},
      {"HH':'mm'.'fff", false},
      {"HH':'mm'ss", false},  // an unclosed quote is not a pattern that reads anything
      {"", false},
  };
  for (const auto& [pattern, has] : cases) EXPECT_EQ(game::PatternHasSeconds(pattern), has) << pattern;
}

}  // namespace
