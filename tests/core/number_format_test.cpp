// Amounts as the player sees them.

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>

#include "core/number_format.hpp"
#include "core/number_wrapper.hpp"
#include "platform/content/assets.hpp"
#include "platform/engine/world.hpp"
#include "support/temp_dir.hpp"

namespace {

using game::NumberWrapperExtension;

// The fixture joins the shipped content to a world, and the static NumberWrapperExtension calls in
// its tests then work on the suffix table found there. Tests declared with TEST_F therefore check
// the real rows, while those declared with plain TEST build or write rows of their own, so a
// content change can only affect the first group.
class NumberFormat : public ::testing::Test {
 protected:
  NumberFormat() : assets(IC_CONTENT_DIR) { world.set_assets(&assets); }
  // Declared before the world, which is handed its address: members are destroyed in reverse
  // order, so the world goes first and its pointer does not outlive the database.
  engine::AssetDatabase assets;
  engine::World world;
};

TEST_F(NumberFormat, ShippedTableFormatsTheAmountsPlayersSee) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {
      {0, "0"},          {-250, "-250"},      {12, "12"},
      {12.5f, "12.5"},   {999.25f, "999.25"}, {12.3456789f, "12.34568"},
      {999, "999"},      {1000, "1K"},        {1234, "1.23K"},
      {1500, "1.5K"},    {999999, "1000K"},   {2500000, "2.5M"},
      {1125, "1.12K"},   {1375, "1.38K"},     {1e9f, "1B"},
      {4.2e12f, "4.2T"}, {3.0e38f, "300Ud"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberWrapperExtension::ToHumanFriendly(c.value), c.text) << c.value;
}

TEST_F(NumberFormat, ShippedTableCoversEveryFloatTheGameCanReach) {
  auto table = NumberWrapperExtension::NumberWrapper();
  ASSERT_TRUE(table);
  ASSERT_FALSE(table->prefixes.empty());
  for (std::size_t i = 1; i < table->prefixes.size(); ++i)
    EXPECT_LT(table->prefixes[i - 1].power, table->prefixes[i].power) << "rows must ascend";
  // The largest float still gets a suffix with at most three digits before the point.
  const std::string largest = NumberWrapperExtension::ToHumanFriendly(std::numeric_limits<float>::max());
  // The index of the first non-digit equals the number of leading digits, 3 for "340.28Ud". A text
  // of digits alone gives npos and fails too, so a missing suffix is also caught.
  EXPECT_LE(largest.find_first_not_of("0123456789"), 3u) << largest;
}

TEST_F(NumberFormat, EveryRowStartsExactlyAtItsPowerOfTen) {
  // The value nearest 10^power as a float, the float just below it and the one just above.
  struct Row {
    float at;
    const char* symbol;
    const char* below;  // the row the float just below falls in ("" for plain numbers)
  } rows[] = {{1e3f, "K", ""},     {1e6f, "M", "K"},    {1e9f, "B", "M"},    {1e12f, "T", "B"},
              {1e15f, "Qa", "T"},  {1e18f, "Qi", "Qa"}, {1e21f, "Sx", "Qi"}, {1e24f, "Sp", "Sx"},
              {1e27f, "Oc", "Sp"}, {1e30f, "No", "Oc"}, {1e33f, "Dc", "No"}, {1e36f, "Ud", "Dc"}};
  // An empty symbol asks for digits and points only. Otherwise a digit must stand right before the
  // symbol, so a longer suffix with the same ending does not match; the size test comes first to
  // keep that index valid.
  const auto ends_with = [](const std::string& text, const std::string& symbol) {
    if (symbol.empty()) return text.find_first_not_of("0123456789.") == std::string::npos;
    return text.size() > symbol.size() && text.compare(text.size() - symbol.size(), symbol.size(), symbol) == 0 &&
           std::isdigit(static_cast<unsigned char>(text[text.size() - symbol.size() - 1]));
  };
  for (const auto& row : rows) {
    EXPECT_EQ(NumberWrapperExtension::ToHumanFriendly(row.at), std::string("1") + row.symbol) << row.at;
    const float above = std::nextafter(row.at, std::numeric_limits<float>::infinity());
    EXPECT_EQ(NumberWrapperExtension::ToHumanFriendly(above), std::string("1") + row.symbol) << above;
    // One float below 1e6 is about 999999.94, which still belongs to K and shows as "1000K". Only
    // the suffix is compared here, because the rounded digits alone look like the next row's
    // start.
    const float below = std::nextafter(row.at, 0.0f);
    const std::string text = NumberWrapperExtension::ToHumanFriendly(below);
    EXPECT_TRUE(ends_with(text, row.below)) << below << " shows as " << text;
  }
}

TEST(NumberWrapperRows, APowerOutsideTheFloatRangeIsAContentError) {
  test::TempDir content;
  std::filesystem::create_directories(content / "assets");
  for (const auto& [power, accepted] : {std::pair{38, true}, {-37, true}, {39, false}, {-38, false}}) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load. A new database per power keeps an earlier load from answering for the rewritten file.
    std::ofstream(content / "assets/Suffixes.json")
        << R"({ "type": "NumberWrapper", "prefixes": [ { "symbol": "X", "power": )" << power << " } ] }";
    engine::AssetDatabase assets(content.path());
    // Both outcomes are checked: a load that returns must be an accepted power, and a ContentError
    // must be a refused one.
    try {
      const auto table = assets.load<game::NumberWrapper>("Suffixes");
      EXPECT_TRUE(accepted) << power;
      EXPECT_EQ(table->prefixes.at(0).MinValue(), std::strtof(("1e" + std::to_string(power)).c_str(), nullptr));
    } catch (const engine::ContentError& e) {
      EXPECT_FALSE(accepted) << power;
      EXPECT_NE(std::string(e.what()).find("Suffixes.json: prefixes[0].power: must be from -37 to 38, found " +
                                           std::to_string(power)),
                std::string::npos)
          << e.what();
    }
  }
}

TEST(NumberWrapperRows, OutOfOrderRowsLetTheLastReachedRowWinAndNaNPrintsNothing) {
  game::NumberWrapper table;
  table.prefixes = {{"K", 3}, {"B", 9}, {"M", 6}};
  EXPECT_EQ(table.ToString(2e9f), "2000M") << "scanning from the end, M is reached first";
  // NaN fails every threshold comparison, so no row is reached and the text stays empty.
  EXPECT_EQ(table.ToString(std::nanf("")), "");
  EXPECT_EQ(game::MertricPrefix({"K", 3}).ToString(1000), "1K");
  EXPECT_TRUE(game::MertricPrefix({"K", 3}).HasReached(1000));
  EXPECT_FALSE(game::MertricPrefix({"K", 3}).HasReached(999.99f));
}

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
  struct Case {
    float in, out;
  } cases[] = {{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {0.5f, 0}, {1.5f, 2}, {2.4f, 2}, {2.6f, 3}};
  for (auto c : cases) EXPECT_EQ(game::round_half_even(c.in), c.out) << c.in;
  // 1.125 and 1.375 are exact in binary, so scaling gives true halves: 112.5 goes to 112 and 137.5
  // to 138.
  EXPECT_DOUBLE_EQ(game::round_half_even(1.125, 2), 1.12);
  EXPECT_DOUBLE_EQ(game::round_half_even(1.375, 2), 1.38);
}

}  // namespace
