// The piggy bank on the first map: what each purchase drops in (and what the "bigger piggy bank"
// upgrade adds), the pig that pops with its oink, emptying into gold, and buying the bank.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/number_wrapper.hpp"
#include "gameplay_upgrades/gameplay_upgrades.hpp"
#include "side_income/piggy_bank.hpp"
#include "upgrades/map_fixture.hpp"

namespace {

using namespace maptest;
using game::PiggyBank;
using game::UpgradeType;

std::vector<std::string> ClipsPlayed() {
  std::vector<std::string> clips;
  for (auto& shot : Audio().audioSource->take_one_shots()) clips.push_back(shot.clip);
  return clips;
}

// Each level bought drops map number + look level + 1: on the first map 2 while the look stays,
// 3 for the purchase that reaches the next look. The upgrade adds its share of every drop. The
// bank is locked all the while and grows anyway.
TEST(PiggyBank, EveryPurchaseDropsMapPlusLookPlusOneAndTheUpgradeAddsItsShare) {
  struct Case {
    const char* name;
    int map;
    int upgradeLevel;
    std::vector<float> baseDrops;  // display levels 2, 3, 4 (the look change), 5
  };
  const Case cases[] = {
      {"first map", 1, 0, {2, 2, 3, 3}},
      {"first map, bigger piggy bank", 1, 2, {2, 2, 3, 3}},
      {"second map", 2, 0, {3, 3, 4, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::SceneHarness h;
    h.save().set_int("LastUnlockedScene", c.map);
    LoadMap(h);
    auto& upgrades = game::GamepPlayUpgradesManager::Instance();
    upgrades.Data().moreSpaceInPiggyBank.SetCurrentLevel(c.upgradeLevel);
    if (c.upgradeLevel > 0) {
      ASSERT_GT(upgrades.moreSpaceInPiggyBank(1), 0);
    }
    auto& bank = PiggyBank::Instance();
    ASSERT_FALSE(bank.Unlocked());
    float total = 0;
    for (float base : c.baseDrops) {
      const float before = bank.Amount();
      Upgrades().OnUpgrade(UpgradeType::skills, 0);
      const float drop = base + upgrades.moreSpaceInPiggyBank(base);
      EXPECT_FLOAT_EQ(bank.Amount() - before, drop)
          << "at display level " << Item(UpgradeType::skills, 0).currentLevelDisplay();
      total += drop;
    }
    EXPECT_FLOAT_EQ(h.save().get_float("PiggyBankAmount", -1), total);
    EXPECT_FLOAT_EQ(h.save().get_float("PiggyBankAllEarnedAmount", -1), total);
    EXPECT_FALSE(bank.Unlocked()) << "a locked bank grows all the same";
  }
}

// A drop shows the pig at nothing and grows it in; it oinks 0.4 s later and is gone after 1.2 s.
TEST(PiggyBank, ADropPopsThePigWithAnOink) {
  test::SceneHarness h;
  LoadMap(h);
  auto& pig = h.object("Canvas/Hud/PiggyIcon");
  EXPECT_FALSE(pig.active_in_hierarchy()) << "hidden until something drops in";
  ClipsPlayed();
  PiggyBank::Instance().Earn(5);
  EXPECT_TRUE(pig.active_in_hierarchy());
  EXPECT_FLOAT_EQ(pig.transform().scale.x, 0);
  h.set_step(0.05f);
  h.run_for(0.32f);
  EXPECT_FLOAT_EQ(pig.transform().scale.x, 1);
  EXPECT_TRUE(ClipsPlayed().empty()) << "no oink before 0.4 s";
  h.run_for(0.1f);
  EXPECT_EQ(ClipsPlayed(), std::vector<std::string>{Audio().pig});
  h.run_for(0.6f);
  EXPECT_TRUE(pig.active_in_hierarchy()) << "shrinking away";
  EXPECT_LT(pig.transform().scale.x, 1);
  h.run_for(0.3f);
  EXPECT_FALSE(pig.active_in_hierarchy());
}

// Emptying moves everything into gold with the earning sound; the earned total stays. An empty
// bank changes nothing and stays silent.
TEST(PiggyBank, EmptyingMovesTheContentIntoGold) {
  struct Case {
    const char* name;
    int drops;  // of 5 gold each
    float goldAfter;
    bool sound;
  };
  const Case cases[] = {
      {"three drops of 5", 3, 55, true},
      {"nothing in it", 0, 40, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::SceneHarness h;
    LoadMap(h);
    auto& bank = PiggyBank::Instance();
    for (int i = 0; i < c.drops; ++i) bank.Earn(5);
    EXPECT_FLOAT_EQ(bank.Amount(), 5.0f * c.drops);
    Money(game::CurrencyType::Gold).SetCurrencyAmount(40);
    Announcements gold(game::CurrencyManager::OnGoldTransaction);
    h.run_for(1.5f);  // the pops are over
    ClipsPlayed();

    bank.EmptyTheBank();
    EXPECT_FLOAT_EQ(Money(game::CurrencyType::Gold).amount, c.goldAfter);
    EXPECT_FLOAT_EQ(bank.Amount(), 0);
    EXPECT_FLOAT_EQ(bank.allEarnedAmount(), 5.0f * c.drops);
    EXPECT_EQ(gold.values, c.sound ? std::vector<float>{c.goldAfter} : std::vector<float>{});
    EXPECT_EQ(ClipsPlayed(), c.sound ? std::vector<std::string>{Audio().earningAudio} : std::vector<std::string>{});
  }
}

// The shop's widgets: the unlock button only while locked, the empty button only once bought,
// the figure in the number format; the purchase lasts across runs, and so does the content.
TEST(PiggyBank, BuyingTheBankLetsItBeEmptiedAndLastsAcrossRuns) {
  test::SceneHarness h;
  h.load_scene(1);
  auto& bank = PiggyBank::Instance();
  auto& shop = h.world().create_object("Shop");
  auto& unlock = h.world().create_object("Unlock", &shop).add_component<engine::Button>();
  auto& empty = h.world().create_object("Empty", &shop).add_component<engine::Button>();
  auto& figure = h.world().create_object("Figure", &shop).add_component<engine::Text>();
  bank.unlockBankButton = &unlock;
  bank.emptyBankButton = &empty;
  bank.goldAmountText = &figure;
  unlock.interactable = false;
  h.step();
  EXPECT_TRUE(unlock.interactable) << "a locked bank can be bought";

  bank.Earn(1234.5f);
  EXPECT_EQ(figure.text, game::NumberWrapperExtension::ToHumanFriendly(1234.5f));
  bank.SetUp();
  EXPECT_FALSE(empty.interactable) << "a locked bank cannot be emptied";
  ClipsPlayed();
  bank.Unlock();
  EXPECT_EQ(ClipsPlayed(), std::vector<std::string>{Audio().buttonsAudio});
  EXPECT_TRUE(h.save().get_bool("PiggyBankUnlocked", false));
  EXPECT_FALSE(unlock.interactable);
  EXPECT_TRUE(empty.interactable);

  h.reopen_stores();
  EXPECT_TRUE(bank.Unlocked());
  EXPECT_FLOAT_EQ(bank.Amount(), 1234.5f);
  const float gold = Money(game::CurrencyType::Gold).amount;
  empty.onClick.invoke();  // the empty button empties the bank
  EXPECT_FLOAT_EQ(Money(game::CurrencyType::Gold).amount, gold + 1234.5f);
  EXPECT_EQ(figure.text, game::NumberWrapperExtension::ToHumanFriendly(0));
}

// The development flag drops 1000 gold in on the next frame, once.
TEST(PiggyBank, TheEarnFlagDropsAThousandOnce) {
  test::SceneHarness h;
  LoadMap(h);
  auto& bank = PiggyBank::Instance();
  bank.earn = true;
  h.step(3);
  EXPECT_FALSE(bank.earn);
  EXPECT_FLOAT_EQ(bank.Amount(), 1000);
}

}  // namespace
