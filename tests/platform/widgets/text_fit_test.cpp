// The fit rule of single-line texts, on a made-up font whose glyphs are 0.6 of the size wide
// and whose lines are 1.2 of it high (plus a hinting wobble where a case asks for one).

#include <gtest/gtest.h>

#include <cmath>

#include "platform/widgets/graphic.hpp"

namespace {

struct Case {
  const char* name;
  int chars, lines, size, min;
  float box_w, box_h;
  bool wobble;   // every third size measures 3 px wider than proportional
  int expected;  // -1: the largest size that fits, checked against the measure itself
};

engine::TextExtent Measure(const Case& c, int px) {
  float w = std::ceil(0.6f * static_cast<float>(c.chars * px));
  if (c.wobble && px % 3 == 0) w += 3;
  return {w, 1.2f * static_cast<float>(c.lines * px)};
}

bool Fits(const Case& c, int px) {
  const auto e = Measure(c, px);
  return e.width <= c.box_w && e.height <= c.box_h;
}

TEST(TextFit, ATextShrinksToTheLargestSizeThatFitsItsBoxAndNeverBelowItsMinimum) {
  const Case cases[] = {
      {"fits as authored", 4, 1, 40, 18, 170, 60, false, 40},
      {"a long balance in a pill", 8, 1, 40, 18, 170, 60, false, -1},
      {"the same with hinting wobble", 8, 1, 40, 18, 170, 60, true, -1},
      {"too tall for its box", 3, 1, 60, 18, 900, 48, false, -1},
      {"two lines of their own", 12, 2, 30, 18, 600, 60, false, -1},
      {"hopeless: the minimum", 60, 1, 40, 18, 170, 60, false, 18},
      {"minimum above the size", 4, 1, 14, 18, 170, 60, false, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int calls = 0;
    const int px = engine::fit_pixel_size(c.size, c.min, c.box_w, c.box_h, [&](int size) {
      ++calls;
      return Measure(c, size);
    });
    if (c.expected >= 0) {
      EXPECT_EQ(px, c.expected);
      continue;
    }
    EXPECT_LT(px, c.size);
    EXPECT_GE(px, c.min);
    EXPECT_TRUE(Fits(c, px)) << px;
    EXPECT_FALSE(Fits(c, px + 1)) << "a size larger would have fitted: " << px + 1;
    EXPECT_LE(calls, 6) << "the proportional guess lands near the answer";
  }
}

}  // namespace
