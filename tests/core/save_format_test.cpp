// The save format: the names every key is stored under, and that no two keys of one store can
// meet under one name, whatever the shipped content names its items.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/save_format.hpp"
#include "core/save_keys.hpp"
#include "monetisation/save_keys.hpp"
#include "progress/save_keys.hpp"
#include "upgrades/map_fixture.hpp"
#include "upgrades/map_manager.hpp"
#include "ui/save_keys.hpp"
#include "upgrades/save_keys.hpp"
#include "statistics/tasks.hpp"

namespace {

using engine::KeyStore;

// Holds one line of the save format in a form that can be compared and printed. The first test
// copies game::SaveFormat() into these and compares them with a written-out list, then checks the
// functions that build family names. The second test walks the same format, expands each family it
// can over the loaded content, and claims every resulting name for its store, so that a second
// claim on a name fails.
struct Listed {
  std::string name;
  KeyStore store;
  // True when the name is a pattern with a part in angle brackets, such as "<currency>Key", that
  // stands for many stored names; false when the name is the stored key itself.
  bool family;
  bool operator==(const Listed&) const = default;
};

// gtest prints mismatched values through this operator; without it a failed comparison would show
// raw bytes instead of key names.
std::ostream& operator<<(std::ostream& out, const Listed& key) {
  return out << '"' << key.name << '"' << (key.store == KeyStore::settings ? " (settings)" : "")
             << (key.family ? " (family)" : "");
}

// Players' saves hold these names, blanks and spellings included: a key renamed in the code
// would read every stored game as new.
TEST(SaveFormat, EveryKeyKeepsTheNameSavesHoldItUnder) {
  const std::vector<Listed> expected = {
      {"LastUnlockedScene", KeyStore::save, false},
      {"<currency>Key", KeyStore::save, true},
      {"SaveKey", KeyStore::save, false},
      {"hasVip", KeyStore::save, false},
      {"lastRewardTime", KeyStore::settings, false},
      {"InternetTime", KeyStore::settings, false},
      {"subscriberProgressKey", KeyStore::save, false},
      {"<authored saveKey>", KeyStore::save, true},
      {"AllUpgrades", KeyStore::save, false},
      {"AllGotDonation", KeyStore::save, false},
      {"AllUsedBooster", KeyStore::save, false},
      {"AllGotBooster", KeyStore::save, false},
      {"AllWatchedAd", KeyStore::save, false},
      {"<taskName>", KeyStore::save, true},
      {"PlayTime", KeyStore::save, false},
      {"Rated", KeyStore::settings, false},
      {"Gender", KeyStore::save, false},
      {"hasSettedLanguage", KeyStore::save, false},
      {"Music", KeyStore::save, false},
      {"SFX", KeyStore::save, false},
      {"Vibration", KeyStore::save, false},
      {"QuickMuteSFX", KeyStore::settings, false},
      {"QuickMuteMusic", KeyStore::settings, false},
      {"Language", KeyStore::settings, false},
      {"<item>", KeyStore::save, true},
      {"<item>Look<map>", KeyStore::save, true},
      {"Review", KeyStore::save, false},
      {" money Earn Speed", KeyStore::save, false},
      {"tap Income Multiplier", KeyStore::save, false},
      {"bigger Gifts", KeyStore::save, false},
      {"bigger Donation", KeyStore::save, false},
      {"fire Boost Longer", KeyStore::save, false},
      {" Higher Rewards For Subscribers", KeyStore::save, false},
      {"higher Ad Revenue", KeyStore::save, false},
      {"faster Energey Restore", KeyStore::save, false},
      {"higher Energy Capsule", KeyStore::save, false},
      {"faster SubsGained", KeyStore::save, false},
      {"higher Task Rewards", KeyStore::save, false},
      {"higher Earning For FireBoost", KeyStore::save, false},
      {"higher Income", KeyStore::save, false},
      {"tap Income Bigger", KeyStore::save, false},
      {"cheaper Items", KeyStore::save, false},
      {"more Space In Piggy Bank", KeyStore::save, false},
      {"Energy DrinkKey", KeyStore::save, false},
      {"CoffeeKey", KeyStore::save, false},
      {"PizzaKey", KeyStore::save, false},
      {"Fire BoostKey", KeyStore::save, false},
      {"Small Time LeapKey", KeyStore::save, false},
      {"Medium Time LeapKey", KeyStore::save, false},
      {"Large Time LeapKey", KeyStore::save, false},
      {"noAds", KeyStore::settings, false},
      {"isWaitingForPrivacy", KeyStore::save, false},
      {"SetHasUserConsent", KeyStore::save, false},
      {"is16Down", KeyStore::settings, false},
      {"PiggyBankUnlocked", KeyStore::save, false},
      {"PiggyBankAmount", KeyStore::save, false},
      {"PiggyBankAllEarnedAmount", KeyStore::save, false},
      {"Tutorial", KeyStore::save, false},
      {"TutorialOverlay", KeyStore::save, false},
      {"<map>Active", KeyStore::save, true},
      {"<map>Active2CutScene", KeyStore::save, true},
      {"VIP", KeyStore::save, false},
      {"CreditedPurchase <transaction>", KeyStore::save, true},
      {"Notation", KeyStore::settings, false},
      {"SaveReplaced", KeyStore::settings, false},
  };
  std::vector<Listed> listed;
  for (const auto& key : game::SaveFormat()) listed.push_back({key.name, key.store, key.family});
  EXPECT_EQ(listed, expected);

  // The families build their names by the same rules as ever.
  EXPECT_EQ(game::save_keys::CurrencyBalance(game::CurrencyType::Subscriber).name(), "SubscriberKey");
  EXPECT_EQ(game::save_keys::ItemLevel("Laptop").name(), "Laptop");
  EXPECT_EQ(game::save_keys::TaskClaimed("Fan Club").name(), "Fan Club");
  EXPECT_EQ(game::save_keys::ItemLook("Laptop", 12).name(), "LaptopLook12");
  EXPECT_EQ(game::save_keys::FirstCutsceneSeen(1).name(), "1Active");
  EXPECT_EQ(game::save_keys::SecondCutsceneSeen(1).name(), "1Active2CutScene");
  EXPECT_EQ(game::save_keys::CreditedPurchase("local-7").name(), "CreditedPurchase local-7");
}

// Every name the game can write on the shipped content, family names built from the real
// catalogue and every map, is written by one key only: an item called "Music" or "Review", a
// new key spelt like an item, would share one stored value between two things.
TEST(SaveFormat, NoTwoKeysOfOneStoreShareANameOnTheShippedContent) {
  test::SceneHarness h;
  maptest::LoadMap(h);
  const int mapCount = static_cast<int>(game::MapManager::Instance().Data().maps.size());
  // These two checks keep the loops below from passing on nothing: with no items or a single map,
  // few names would be compared.
  ASSERT_GT(mapCount, 1);
  ASSERT_FALSE(maptest::Catalogue().skillUpgrade.ItemUpgradeList.empty());

  // Indexed by the numeric value of KeyStore, with room for 0 and 1 only. The stores are kept
  // apart because the same name in both is no clash.
  std::map<std::string, std::string> writers[2];  // per store: name -> what writes it
  // A failed emplace leaves the first entry in place, so the message can name both writers. An
  // item called "Music" would find the name already claimed by the fixed key "Music" and be
  // reported with it.
  auto claim = [&](KeyStore store, const std::string& name, const std::string& writer) {
    auto [it, fresh] = writers[static_cast<int>(store)].emplace(name, writer);
    EXPECT_TRUE(fresh) << '"' << name << "\" is written by " << it->second << " and by " << writer;
  };
  // Collects the family patterns met on the way, for the count at the end.
  std::set<std::string> expanded;
  for (const auto& key : game::SaveFormat()) {
    if (!key.family) {
      claim(key.store, key.name, "the key \"" + key.name + "\"");
      continue;
    }
    // Recorded before the branches, so a family that claims no names, such as the authored save
    // keys, is still counted.
    expanded.insert(key.name);
    if (key.name == "<currency>Key") {
      for (const auto& currency : game::kCurrencyTypes)
        claim(key.store, game::save_keys::CurrencyBalance(currency.value).name(),
              std::string(currency.name) + "'s balance");
    } else if (key.name == "<item>" || key.name == "<item>Look<map>") {
      // Each category row carries a pointer to member that picks its own list out of the
      // catalogue, so a category added to the table is covered without a change here.
      for (const auto& category : game::kUpgradeTypeTable)
        for (const auto& item : (maptest::Catalogue().*category.container).ItemUpgradeList) {
          if (key.name == "<item>") {
            claim(key.store, game::save_keys::ItemLevel(item.itemName).name(), item.itemName + "'s level");
          } else {
            // Maps are numbered from 1, so the last one is included. An item gets one look name
            // per map, such as "LaptopLook1" and "LaptopLook2", all checked against every other
            // name in the store.
            for (int map = 1; map <= mapCount; ++map)
              claim(key.store, game::save_keys::ItemLook(item.itemName, map).name(),
                    item.itemName + "'s look on map " + std::to_string(map));
          }
        }
    } else if (key.name == "<taskName>") {
      // Tasks come from the registry of the loaded map, which is why LoadMap must run before this
      // loop.
      for (const auto& task : maptest::Registry().taskManager->Tasks().taskItems)
        claim(key.store, game::save_keys::TaskClaimed(task.taskName).name(), "the task \"" + task.taskName + "\"");
    } else if (key.name == "<map>Active" || key.name == "<map>Active2CutScene") {
      // One loop serves both cutscene families, and the pattern decides which function builds the
      // name.
      for (int map = 1; map <= mapCount; ++map)
        claim(key.store,
              key.name == "<map>Active" ? game::save_keys::FirstCutsceneSeen(map).name()
                                        : game::save_keys::SecondCutsceneSeen(map).name(),
              key.name + " of map " + std::to_string(map));
    } else if (key.name == "<authored saveKey>") {
      // Level records name their keys in content; the shipped scenes author none.
    } else if (key.name == "CreditedPurchase <transaction>") {
      // Transaction ids come from the store; one stands for them all.
      claim(key.store, game::save_keys::CreditedPurchase("local-1").name(), "a credited purchase");
    } else {
      // A family with no branch fails instead of being skipped, because its names would otherwise
      // go unchecked.
      ADD_FAILURE() << "the family " << key.name << " is not expanded here: teach this test its names";
    }
  }
  // The branches only see families that are listed, so this count catches one that has dropped out
  // of the format. A new family needs both a branch above and a higher number here.
  EXPECT_EQ(expanded.size(), 8u);
}

}  // namespace
