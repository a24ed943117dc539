// The fast amount formatter against the straightforward one it replaced, which went through printf: every
// amount must print the same characters. The reference copy below is the old code, kept here only.

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/number_format.hpp"
#include "core/number_wrapper.hpp"
#include "platform/content/assets.hpp"
#include "platform/engine/world.hpp"

namespace {

namespace reference {

double round_half_even(double value, int decimals) {
  if (!std::isfinite(value)) return value;
  const double scale = std::pow(10.0, decimals);
  const double scaled = value * scale;
  const int previous = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double rounded = std::nearbyint(scaled);
  std::fesetround(previous);
  return rounded / scale;
}

std::string format_general(float value) {
  char buffer[48];
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  const int n = std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(value));
  return std::string(buffer, static_cast<std::size_t>(n));
}

float min_value(const game::MertricPrefix& row) {
  if (row.power > game::MertricPrefix::kHighestPower) return std::numeric_limits<float>::infinity();
  if (row.power < game::MertricPrefix::kLowestPower) return 0;
  return std::strtof(("1e" + std::to_string(row.power)).c_str(), nullptr);
}

std::string row_to_string(const game::MertricPrefix& row, float value) {
  float q = value / min_value(row);
  q = static_cast<float>(round_half_even(static_cast<double>(q), 2));
  return format_general(q) + row.symbol;
}

std::string to_string(const std::vector<game::MertricPrefix>& prefixes, float value) {
  if (prefixes.empty() || value < min_value(prefixes.front())) return format_general(value);
  for (auto row = prefixes.rbegin(); row != prefixes.rend(); ++row)
    if (value >= min_value(*row)) return row_to_string(*row, value);
  return {};
}

}  // namespace reference

constexpr float kInf = std::numeric_limits<float>::infinity();

// Adds value and its `steps` float neighbours on either side.
void AddWithNeighbours(std::vector<float>& out, float value, int steps) {
  out.push_back(value);
  float up = value, down = value;
  for (int i = 0; i < steps; ++i) {
    up = std::nextafter(up, kInf);
    down = std::nextafter(down, -kInf);
    out.push_back(up);
    out.push_back(down);
  }
}

// The amounts where a fault would show: zero and the ends of the float range, every power of ten with its
// neighbours (the row thresholds and where the plain format turns to an exponent), the quotients that round
// across a hundredth (999.995 of a row rounds up into 1000 of it), and random floats over the whole range.
std::vector<float> Amounts() {
  std::vector<float> out = {0.0f,
                            -0.0f,
                            std::numeric_limits<float>::quiet_NaN(),
                            -std::numeric_limits<float>::quiet_NaN(),
                            kInf,
                            -kInf,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest(),
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min(),
                            -std::numeric_limits<float>::denorm_min()};
  for (int power = -45; power <= 38; ++power) {
    const float ten = std::strtof(("1e" + std::to_string(power)).c_str(), nullptr);
    for (float sign : {1.0f, -1.0f}) {
      AddWithNeighbours(out, sign * ten, 4);
      // Quotients at and beside the hundredths a row can round across, and the seven-digit roundings.
      for (double q : {1.005, 1.015, 1.125, 1.375, 2.5, 9.995, 9.9995, 99.995, 999.995, 999.9995, 9999.995, 9.9999995,
                       0.99999995, 1.0000005, 123.4565, 999999.5, 9999999.5})
        AddWithNeighbours(out, sign * static_cast<float>(q * static_cast<double>(ten)), 3);
    }
  }
  std::mt19937 random(20261223);
  std::uniform_int_distribution<std::uint32_t> any_bits;
  std::uniform_real_distribution<double> log_amount(-8, 39);
  for (int i = 0; i < 100000; ++i) {
    out.push_back(std::bit_cast<float>(any_bits(random)));
    const auto amount = static_cast<float>(std::pow(10.0, log_amount(random)));
    out.push_back(amount);
    out.push_back(-amount);
    // Whole amounts and amounts in hundredths, as balances and prices usually are.
    out.push_back(std::round(amount));
    out.push_back(static_cast<float>(std::round(static_cast<double>(amount) * 100) / 100));
  }
  return out;
}

const std::vector<float>& AllAmounts() {
  static const std::vector<float> amounts = Amounts();
  return amounts;
}

std::string Show(float value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.9g (bits %08x)", static_cast<double>(value), std::bit_cast<std::uint32_t>(value));
  return text;
}

// Counts the amounts that print differently and names the first few, so one fault does not flood the log.
template <typename Fast, typename Slow>
void ExpectSamePrint(const char* what, Fast fast, Slow slow) {
  int differences = 0;
  for (float value : AllAmounts()) {
    const std::string got = fast(value), want = slow(value);
    if (got == want) continue;
    if (++differences <= 10) ADD_FAILURE() << what << ": " << Show(value) << " prints " << got << ", was " << want;
  }
  EXPECT_EQ(differences, 0) << what << ": amounts that print differently";
}

TEST(NumberFormatAgainstPrintf, GeneralFormatPrintsTheSameCharacters) {
  ExpectSamePrint(
      "format_general", [](float v) { return game::format_general(v); }, reference::format_general);
}

TEST(NumberFormatAgainstPrintf, RoundingToDecimalsGivesTheSameDoubles) {
  int differences = 0;
  for (float amount : AllAmounts())
    for (int decimals : {-3, -1, 0, 1, 2, 3, 7, 22, 23, 300}) {
      // The amounts themselves and quotients with all 53 bits in use, as a suffix row's are not.
      for (double value : {static_cast<double>(amount), static_cast<double>(amount) / 3}) {
        const double got = game::round_half_even(value, decimals);
        const double want = reference::round_half_even(value, decimals);
        if (std::bit_cast<std::uint64_t>(got) == std::bit_cast<std::uint64_t>(want) ||
            (std::isnan(got) && std::isnan(want)))
          continue;
        if (++differences <= 10)
          ADD_FAILURE() << value << " to " << decimals << " places gives " << got << ", was " << want;
      }
    }
  EXPECT_EQ(differences, 0);
}

TEST(NumberFormatAgainstPrintf, EveryRowThresholdIsTheFloatNearestItsPowerOfTen) {
  for (int power = game::MertricPrefix::kLowestPower - 2; power <= game::MertricPrefix::kHighestPower + 2; ++power) {
    const game::MertricPrefix row{"X", power};
    EXPECT_EQ(std::bit_cast<std::uint32_t>(row.MinValue()), std::bit_cast<std::uint32_t>(reference::min_value(row)))
        << power;
  }
}

// A suffix row writes a quotient below 10^4 from its count of hundredths, without printf; every such count is
// tried here, so that shortcut is checked for all the quotients it serves.
TEST(NumberFormatAgainstPrintf, EveryHundredthARowWritesDirectlyPrintsAsBefore) {
  const game::MertricPrefix units{"", 0};  // divides by 1, so the quotient is the amount
  int differences = 0;
  for (std::uint32_t hundredths = 0; hundredths <= 1'000'100; ++hundredths) {
    const auto quotient = static_cast<float>(hundredths / 100.0);
    ASSERT_EQ(std::nearbyint(static_cast<double>(quotient) * 100), hundredths) << "the amount must give this count";
    const std::string got = units.ToString(quotient);
    const std::string want =
        reference::format_general(static_cast<float>(reference::round_half_even(static_cast<double>(quotient), 2)));
    if (got == want) continue;
    if (++differences <= 10) ADD_FAILURE() << hundredths << " hundredths print " << got << ", was " << want;
  }
  EXPECT_EQ(differences, 0);
}

TEST(NumberFormatAgainstPrintf, SuffixTablesPrintTheSameCharacters) {
  struct Table {
    const char* name;
    std::vector<game::MertricPrefix> prefixes;
  } tables[] = {
      {"the shipped rows",
       {{"K", 3},
        {"M", 6},
        {"B", 9},
        {"T", 12},
        {"Qa", 15},
        {"Qi", 18},
        {"Sx", 21},
        {"Sp", 24},
        {"Oc", 27},
        {"No", 30},
        {"Dc", 33},
        {"Ud", 36}}},
      {"no rows", {}},
      {"rows out of order", {{"K", 3}, {"B", 9}, {"M", 6}}},
      {"scaling from a billion, so millions print plain", {{"B", 9}, {"T", 12}}},
      {"fractions of a unit", {{"m", -3}, {"", 0}, {"k", 3}}},
      {"the ends of the float range", {{"tiny", -37}, {"huge", 38}}},
      {"powers a float cannot hold", {{"below", -40}, {"above", 40}}},
      {"a long symbol", {{" thousand of them, give or take", 3}}},
  };
  for (const auto& table : tables) {
    game::NumberWrapper wrapper;
    wrapper.prefixes = table.prefixes;
    ExpectSamePrint(
        table.name, [&](float v) { return wrapper.ToString(v); },
        [&](float v) { return reference::to_string(table.prefixes, v); });
  }
}

TEST(NumberFormatAgainstPrintf, ShippedFormatterPrintsTheSameCharacters) {
  engine::AssetDatabase assets(IC_CONTENT_DIR);
  engine::World world;
  world.set_assets(&assets);
  const auto table = game::NumberWrapperExtension::NumberWrapper();
  ASSERT_TRUE(table);
  ExpectSamePrint("ToHumanFriendly", game::NumberWrapperExtension::ToHumanFriendly,
                  [&](float v) { return reference::to_string(table->prefixes, v); });
}

}  // namespace
