// The gameplay upgrade panel on the real first map and the sentences that describe each
// upgrade's current level: rows sell levels for gold, stop at the last level, and speak the
// player's language while the save keys stay as they are.

#include <gtest/gtest.h>

#include <string>

#include "core/number_wrapper.hpp"
#include "game/gameplay_upgrade_panel.hpp"
#include "gameplay_upgrades/upgrade_descriptions.hpp"
#include "platform/store/save_store.hpp"
#include "upgrades/map_fixture.hpp"

namespace {

using game::GamePlayUpgrade;
using game::UpgradeCategorty;
using game::UpgradeDescriptionHelper;
using maptest::LoadMap;

// Clicks through the upgrade panel in a loaded map and compares what a row shows with the gold
// left and the level stored. The sentence table follows the order of the list of all upgrades, so
// one position picks an upgrade, its row and its sentence. Prices and description values are read
// from the loaded tables, which lets the tests hold the rules while the numbers change. Each test
// loads the map before it touches the gold or the upgrade data.
game::Currency& Gold() { return maptest::Money(game::CurrencyType::Gold); }
game::GamePlayUpgradeData& Data() { return game::GamepPlayUpgradesManager::Instance().Data(); }
// Rows are named from one while list positions start at zero: position 12 is Row13.
std::string RowPath(int position) { return "Canvas/GamePlayUpgradePanel/Card/Row" + std::to_string(position + 1); }
// Expected prices go through the game's own formatter, so a change of number format does not break
// the price checks.
std::string H(float amount) { return game::NumberWrapperExtension::ToHumanFriendly(amount); }

// The order matters: the tab sits inside the booster panel, which the click on the gold opens.
void OpenPanel(test::SceneHarness& h) {
  h.click("Canvas/Hud/Gold");
  h.click("Canvas/BoosterPanel/Card/UpgradesTab");
}

// Each sentence with the current level's description value V between its two parts.
struct Sentence {
  // The one category that yields this sentence; the same position asked under another category
  // must give an empty string.
  UpgradeCategorty category;
  const char* lead;
  // Empty where the value ends the sentence. The parts are joined with no separator, so the blanks
  // around the value belong to lead and closing.
  const char* closing;
};
// The order must match the list of all upgrades, four entries to a category: entry 3 is the bigger
// donation, entry 12 the higher income.
const Sentence kSentences[] = {
    {UpgradeCategorty::Beginner, "Money is Earned ", " Faster"},
    {UpgradeCategorty::Beginner, "Tap income is ", " Faster"},
    {UpgradeCategorty::Beginner, "Gifts Are ", " Bigger"},
    {UpgradeCategorty::Beginner, "Viewer Donations are ", " Bigger"},
    {UpgradeCategorty::Intermediate, "FireBoost Works ", " Longer"},
    {UpgradeCategorty::Intermediate, "Rewards For Subs Are ", " Bigger"},
    {UpgradeCategorty::Intermediate, "Ad Revenue Is ", " Higher"},
    {UpgradeCategorty::Intermediate, "Energy Is Restored ", " Quicker"},
    {UpgradeCategorty::Advanced, "Energy Is Multiplied By ", ""},
    {UpgradeCategorty::Advanced, "New Subs are Gained ", " Quicker"},
    {UpgradeCategorty::Advanced, "Task Rewards Are ", " Bigger"},
    {UpgradeCategorty::Advanced, "FireBoost Is ", " More Profitable"},
    {UpgradeCategorty::Expert, "Income Is Increased By ", ""},
    {UpgradeCategorty::Expert, "Tap Income Is ", " Bigger"},
    {UpgradeCategorty::Expert, "Items Are ", " Cheaper"},
    {UpgradeCategorty::Expert, "Piggy Bank Holds ", " more Money"},
};

TEST(UpgradeDescriptions, EachSentenceQuotesTheCurrentLevelsValueAndAWrongCategoryGivesNone) {
  test::SceneHarness h;
  LoadMap(h);
  auto& all = Data().GetAllUpgradeLists();
  // Stops here on a wrong size, because the loops index the list up to position 15.
  ASSERT_EQ(all.size(), 16u);
  // Two levels, so a sentence that kept quoting the first row would fail wherever the rows differ.
  for (int level : {0, 2}) {
    for (int i = 0; i < 16; ++i) {
      const GamePlayUpgrade& upgrade = *all[static_cast<std::size_t>(i)];
      upgrade.SetCurrentLevel(level);
      SCOPED_TRACE(upgrade.KeyName() + " at level " + std::to_string(level));
      const std::string value = upgrade.currentDescriptionHelper();
      // With an empty value the comparison below could still pass on a sentence with a gap in it.
      ASSERT_FALSE(value.empty());
      const Sentence& s = kSentences[i];
      EXPECT_EQ(UpgradeDescriptionHelper::GetDescription(s.category, i), s.lead + value + s.closing);
      for (UpgradeCategorty other : {UpgradeCategorty::Beginner, UpgradeCategorty::Intermediate,
                                     UpgradeCategorty::Advanced, UpgradeCategorty::Expert})
        if (other != s.category) {
          EXPECT_EQ(UpgradeDescriptionHelper::GetDescription(other, i), "");
        }
    }
  }
  // One position before the first and one past the last, each with the category at that end of the
  // table.
  EXPECT_EQ(UpgradeDescriptionHelper::GetDescription(UpgradeCategorty::Beginner, -1), "");
  EXPECT_EQ(UpgradeDescriptionHelper::GetDescription(UpgradeCategorty::Expert, 16), "");
  // Position 0 is valid, so only the category, which is none of the four, can cause the empty
  // result.
  EXPECT_EQ(UpgradeDescriptionHelper::GetDescription(static_cast<UpgradeCategorty>(7), 0), "");
}

TEST(GamePlayUpgradePanel, ANewGameShowsEveryRowAtLevelOneWithItsFirstPriceAndSentence) {
  test::SceneHarness h;
  LoadMap(h);
  OpenPanel(h);
  auto& all = Data().GetAllUpgradeLists();
  for (int i = 0; i < 16; ++i) {
    const GamePlayUpgrade& upgrade = *all[static_cast<std::size_t>(i)];
    SCOPED_TRACE(upgrade.KeyName());
    auto& row = h.component<game::GamePlayUpgradeUIItem>(RowPath(i));
    ASSERT_TRUE(row.game_object().active_self());
    // Compares addresses: the row must point at the manager's own upgrade, not at a copy.
    EXPECT_EQ(row.gamePlayUpgrade, &upgrade);
    EXPECT_EQ(row.index, i);
    // The slider counts levels from 1, so stored level 0 shows as 1, and a table of five rows
    // would run from 1 to 5.
    EXPECT_FLOAT_EQ(row.slider->min_value(), 1);
    EXPECT_FLOAT_EQ(row.slider->max_value(), static_cast<float>(upgrade.upgradeStats.size()));
    EXPECT_FLOAT_EQ(row.slider->value(), 1);
    // The row at the current level holds the price of leaving that level, so level 0 shows the
    // price of row 0.
    EXPECT_EQ(h.text(RowPath(i) + "/Buy/Price"), H(upgrade.upgradeStats[0].price));
    EXPECT_EQ(h.text(RowPath(i) + "/Description"),
              kSentences[i].lead + upgrade.upgradeStats[0].descriptionHelper + kSentences[i].closing);
    EXPECT_EQ(row.upgradeImage->sprite, upgrade.upgradeItemSprite);
  }
  EXPECT_EQ(h.text(RowPath(0) + "/Name"), "Money Earn Speed") << "named from its key, without the blank";
}

TEST(GamePlayUpgradePanel, BuyingWithExactlyThePriceLeavesNoGoldAndMovesTheRowOn) {
  test::SceneHarness h;
  LoadMap(h);
  OpenPanel(h);
  const GamePlayUpgrade& donation = Data().biggerDonation;
  const std::string row = RowPath(3);
  // Gold equal to the price is the edge case: the purchase must accept it and leave zero.
  Gold().SetCurrencyAmount(donation.upgradeStats[0].price);
  h.click(row + "/Buy");
  EXPECT_FLOAT_EQ(Gold().amount, 0);
  // The default of 0 makes a level that was never written fail the check.
  EXPECT_EQ(h.save().get_int("bigger Donation", 0), 1);
  EXPECT_FLOAT_EQ(h.component<game::GamePlayUpgradeUIItem>(row).slider->value(), 2);
  EXPECT_EQ(h.text(row + "/Buy/Price"), H(donation.upgradeStats[1].price));
  EXPECT_EQ(h.text(row + "/Description"),
            "Viewer Donations are " + donation.upgradeStats[1].descriptionHelper + " Bigger");
}

TEST(GamePlayUpgradePanel, TooLittleGoldBuysNothing) {
  test::SceneHarness h;
  LoadMap(h);
  OpenPanel(h);
  const GamePlayUpgrade& gifts = Data().biggerGifts;
  // One gold short of the price, the nearest whole amount that must be refused.
  Gold().SetCurrencyAmount(gifts.CurrentPrice() - 1);
  h.click(RowPath(2) + "/Buy");
  EXPECT_EQ(gifts.CurrentLevel(), 0);
  // The price is read again after the click; it is still the old one because the level has not
  // moved.
  EXPECT_FLOAT_EQ(Gold().amount, gifts.CurrentPrice() - 1);
  EXPECT_FALSE(h.object("Canvas/GamePlayUpgradePanel").active_self()) << "the shop takes the panel's place";
  EXPECT_TRUE(h.object("Canvas/ShopPanel").active_self()) << "too little gold opens the shop";
}

TEST(GamePlayUpgradePanel, TheLevelBeforeTheLastIsTheLastOneSold) {
  test::SceneHarness h;
  LoadMap(h);
  const GamePlayUpgrade& income = Data().higherIncome;
  const int rows = static_cast<int>(income.upgradeStats.size());
  // The last purchase starts at the last row but one: with five rows, level 3 is sold and leads to
  // level 4, the final row.
  income.SetCurrentLevel(rows - 2);
  Gold().SetCurrencyAmount(1e6f);
  OpenPanel(h);
  const std::string path = RowPath(12);
  h.click(path + "/Buy");
  EXPECT_EQ(income.CurrentLevel(), rows - 1);
  EXPECT_EQ(h.text(path + "/Buy/Price"), "Max Level");
  EXPECT_FALSE(h.component<engine::Button>(path + "/Buy").interactable);
  const float gold = Gold().amount;
  // Calls the method directly, past the disabled button, since the row itself must also refuse to
  // sell.
  h.component<game::GamePlayUpgradeUIItem>(path).UpgradeItem();
  EXPECT_EQ(income.CurrentLevel(), rows - 1) << "the last row's price is never charged";
  EXPECT_FLOAT_EQ(Gold().amount, gold);
}

TEST(GamePlayUpgradePanel, SpeaksSpanishWhileTheSaveKeysStayTheSame) {
  test::SceneHarness h;
  // Set before the map loads, so the panel's texts are built in Spanish from the start.
  h.settings().set_string("Language", "es");
  LoadMap(h);
  OpenPanel(h);
  const GamePlayUpgrade& income = Data().higherIncome;
  EXPECT_EQ(h.text(RowPath(12) + "/Name"), "Más ingresos");
  EXPECT_EQ(h.text(RowPath(12) + "/Description"), "Ingresos aumentados un " + income.currentDescriptionHelper());
  EXPECT_EQ(h.text("Canvas/GamePlayUpgradePanel/Card/UpgradesTab/Label"), "Mejoras");
  Gold().SetCurrencyAmount(1e6f);
  // The level changes while the panel is already open, and the purchase must still start from it.
  income.SetCurrentLevel(static_cast<int>(income.upgradeStats.size()) - 2);
  h.click(RowPath(12) + "/Buy");
  EXPECT_EQ(h.text(RowPath(12) + "/Buy/Price"), "Nivel máximo");
  // The level is still found under the English key, which keeps saves valid across a change of
  // language.
  EXPECT_EQ(h.save().get_int("higher Income", 0), static_cast<int>(income.upgradeStats.size()) - 1);
}

}  // namespace
