// The game's enumerations are each one table: the content reads a value by the name the table
// gives it (or by its number), and the texts and logs show that same name.

#include <gtest/gtest.h>

#include <string>

#include "core/currency_type.hpp"
#include "upgrades/upgrade_data.hpp"

namespace {

using game::CurrencyType;
using game::UpgradeType;

struct Pick {
  UpgradeType category = UpgradeType::skills;
  CurrencyType currency = CurrencyType::Like;
  static void reflect(engine::Fields<Pick>& f) { f.add("category", &Pick::category).add("currency", &Pick::currency); }
};

Pick Read(const std::string& category, const std::string& currency) {
  return engine::record_from_json<Pick>(R"({"category": )" + category + R"(, "currency": )" + currency + "}", "a pick");
}

TEST(EnumTables, ContentReadsEachValueByItsShownNameOrNumber) {
  for (UpgradeType type : game::kUpgradeTypes)
    for (CurrencyType currency : game::ValuesOf<game::kCurrencyTypes>) {
      const std::string category = game::UpgradeTypeName(type);
      const std::string money = game::CurrencyName(currency);
      SCOPED_TRACE(category + " " + money);
      const Pick byName = Read('"' + category + '"', '"' + money + '"');
      EXPECT_EQ(byName.category, type);
      EXPECT_EQ(byName.currency, currency);
      const Pick byNumber = Read(std::to_string(static_cast<int>(type)), std::to_string(static_cast<int>(currency)));
      EXPECT_EQ(byNumber.category, type);
      EXPECT_EQ(byNumber.currency, currency);
    }
  EXPECT_THROW(Read(R"("Dog")", R"("Like")"), std::exception) << "names are read as written";
  EXPECT_THROW(Read("5", R"("Like")"), std::exception) << "a number outside the table";
  EXPECT_STREQ(game::UpgradeTypeName(static_cast<UpgradeType>(7)), "");
}

}  // namespace
