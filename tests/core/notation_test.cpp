// The three ways of writing large amounts, on the shipped suffix table: the same amounts in the
// suffixes, in scientific and in engineering notation.

#include <gtest/gtest.h>

#include <limits>

#include "core/number_wrapper.hpp"
#include "platform/content/assets.hpp"
#include "platform/engine/world.hpp"

namespace {

using game::Notation;
using game::NumberWrapperExtension;

class NotationTest : public ::testing::Test {
 protected:
  NotationTest() : assets(IC_CONTENT_DIR) { world.set_assets(&assets); }
  ~NotationTest() override { NumberWrapperExtension::SetNotation(Notation::suffixes); }
  engine::AssetDatabase assets;
  engine::World world;
};

TEST_F(NotationTest, EveryAmountIsWrittenInTheChosenNotation) {
  struct Case {
    float value;
    const char* suffixes;
    const char* scientific;
    const char* engineering;
  } cases[] = {
      // Below the first row every notation prints the number as it is.
      {0, "0", "0", "0"},
      {-2500, "-2500", "-2500", "-2500"},
      {999.25f, "999.25", "999.25", "999.25"},
      {1000, "1K", "1e3", "1e3"},
      {1234, "1.23K", "1.23e3", "1.23e3"},
      {12345, "12.35K", "1.23e4", "12.35e3"},
      // An exact half in the second decimal goes to the even neighbour in all three.
      {1125, "1.12K", "1.12e3", "1.12e3"},
      {1375, "1.38K", "1.38e3", "1.38e3"},
      // A mantissa that rounds up to the next power moves to it; the suffixes keep their row.
      {9999, "10K", "1e4", "10e3"},
      {999999, "1000K", "1e6", "1e6"},
      {2500000, "2.5M", "2.5e6", "2.5e6"},
      {123456789.0f, "123.46M", "1.23e8", "123.46e6"},
      {4.2e12f, "4.2T", "4.2e12", "4.2e12"},
      {3.0e38f, "300Ud", "3e38", "300e36"},
      {std::numeric_limits<float>::max(), "340.28Ud", "3.4e38", "340.28e36"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    NumberWrapperExtension::SetNotation(Notation::suffixes);
    EXPECT_EQ(NumberWrapperExtension::ToHumanFriendly(c.value), c.suffixes);
    NumberWrapperExtension::SetNotation(Notation::scientific);
    EXPECT_EQ(NumberWrapperExtension::ToHumanFriendly(c.value), c.scientific);
    NumberWrapperExtension::SetNotation(Notation::engineering);
    EXPECT_EQ(NumberWrapperExtension::ToHumanFriendly(c.value), c.engineering);
  }
}

}  // namespace
