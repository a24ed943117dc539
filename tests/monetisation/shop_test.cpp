// The shop on the real first map, buying through the local store: what each product pays, the
// start-up offers, what a failed purchase leaves, VIP, no-ads and the piggy bank sold once, and
// the store's ledger over restarts, kills, imports and damage: a transaction is credited exactly
// once, and confirmed only once the credit is saved.

#include <gtest/gtest.h>

#include <limits>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/save_keys.hpp"
#include "income/save_keys.hpp"
#include "monetisation/in_app_purchasing.hpp"
#include "monetisation/save_keys.hpp"
#include "monetisation/shop_panel.hpp"
#include "platform/engine/world.hpp"
#include "platform/services/store.hpp"
#include "platform/store/save_transfer.hpp"
#include "platform/widgets/modal_overlay.hpp"
#include "platform/services/localizer.hpp"
#include "saves/save_keys.hpp"
#include "game/save_tools.hpp"
#include "side_income/piggy_bank.hpp"
#include "support/temp_dir.hpp"
#include "upgrades/map_fixture.hpp"

namespace {

using game::CurrencyType;
using game::ShopPanel;

const std::string kCard = "Canvas/ShopPanel/Card/";
const std::string kSuccess = "Purchase Successful";
const std::string kFailure = "Purchase Failed try again later";

std::vector<std::string> ProductsOf(const std::vector<engine::StoreTransaction>& transactions) {
  std::vector<std::string> out;
  for (const auto& t : transactions) out.push_back(t.product_id);
  return out;
}

// The first map with its store ready. Each ShopMap is one run of the game; runs on one save
// folder share the save and the store's ledger, as restarts do.
struct ShopMap {
  explicit ShopMap(const std::filesystem::path& saveDir = {}, engine::LocalStoreOptions options = {},
                   bool startupOffers = false)
      : h(test::HarnessOptions{.save_dir = saveDir, .startup_offers = startupOffers}) {
    store().set_options(options);
    maptest::LoadMap(h);
    h.step(2);  // the store answers its initialisation on a later frame
    Sounds();
  }

  engine::LocalStore& store() {
    return dynamic_cast<engine::LocalStore&>(*h.world().services().find<engine::PurchaseService>());
  }
  ShopPanel& shop() { return *maptest::Registry().shopPanel; }
  game::InAppPurchasing& purchasing() { return *maptest::Registry().inAppPurchasing; }
  game::Currency& Gold() { return maptest::Money(CurrencyType::Gold); }
  game::Currency& Dollars() { return maptest::Money(CurrencyType::Dollar); }
  std::string Notice() { return h.text("Canvas/Notifier/Message/Text"); }
  bool NoticeShown() { return h.object("Canvas/Notifier/Message").active_in_hierarchy(); }
  std::string ProductId(game::ShopProduct p) { return purchasing().inAppProducts.at(static_cast<int>(p)).productID; }
  // The sound effects played since the last call.
  std::vector<std::string> Sounds() {
    std::vector<std::string> clips;
    for (auto& shot : maptest::Audio().audioSource->take_one_shots()) clips.push_back(shot.clip);
    return clips;
  }
  int EarnSounds() {
    int n = 0;
    for (auto& clip : Sounds()) n += clip == maptest::Audio().earningAudio;
    return n;
  }
  // Opens the shop from the HUD and presses one of its buttons; the store answers in frames.
  void Buy(const std::string& button) {
    if (!h.object("Canvas/ShopPanel").active_in_hierarchy()) h.click("Canvas/Hud/ShopButton");
    h.click(kCard + button);
    h.step(3);
  }

  test::SceneHarness h;
};

TEST(Shop, TheFiveThousandGoldPackPaysFiveThousandOnceWithOneEarnSoundAndANotice) {
  ShopMap m;
  const float gold = m.Gold().amount, earned = m.Gold().allEarnedAmount;
  m.Buy("Gold5000");
  EXPECT_EQ(m.Gold().amount, gold + 5000);
  EXPECT_EQ(m.Gold().allEarnedAmount, earned + 5000);
  EXPECT_EQ(m.EarnSounds(), 1);
  EXPECT_EQ(m.Notice(), kSuccess);
  EXPECT_TRUE(m.NoticeShown());
  // The notice fades on its own; the purchase is in the save and confirmed to the store.
  m.h.run_for(3);
  EXPECT_FALSE(m.NoticeShown());
  EXPECT_EQ(m.h.save().get_float("GoldKey", 0), gold + 5000);
  EXPECT_TRUE(m.store().pending_purchases().empty());
  EXPECT_EQ(ProductsOf(m.store().confirmed_purchases()),
            std::vector<std::string>{m.ProductId(game::ShopProduct::gold5000)});
  EXPECT_FALSE(m.shop().PendingProduct());
}

// Every handler, through the store, pays exactly what its product pays; the dollar buttons'
// names promise more than they pay.
TEST(Shop, EachProductPaysItsOwnAmount) {
  struct Case {
    const char* handler;
    void (ShopPanel::*buy)();
    float gold, dollars;
    int earnSounds;
    bool noAds, vip, bank;
  };
  const Case cases[] = {
      {"GetVIP", &ShopPanel::GetVIP, 5000, 0, 1, true, true, false},
      {"BuyNoAds", &ShopPanel::BuyNoAds, 0, 0, 0, true, false, false},
      {"Earn100Gold", &ShopPanel::Earn100Gold, 100, 0, 1, false, false, false},
      {"Earn500Gold", &ShopPanel::Earn500Gold, 500, 0, 1, false, false, false},
      {"Earn1000Gold", &ShopPanel::Earn1000Gold, 1000, 0, 1, false, false, false},
      {"Earn2000Gold", &ShopPanel::Earn2000Gold, 2000, 0, 1, false, false, false},
      {"Earn5000Gold", &ShopPanel::Earn5000Gold, 5000, 0, 1, false, false, false},
      {"Earn100kDolloar", &ShopPanel::Earn100kDolloar, 0, 100000, 1, false, false, false},
      {"Earn200kDolloar", &ShopPanel::Earn200kDolloar, 0, 200000, 1, false, false, false},
      {"Earn1MDolloar", &ShopPanel::Earn1MDolloar, 0, 1000000, 1, false, false, false},
      {"Earn5MDolloar", &ShopPanel::Earn5MDolloar, 0, 5000000, 1, false, false, false},
      {"GetPiggyBank", &ShopPanel::GetPiggyBank, 0, 0, 1, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handler);
    ShopMap m;
    game::save_keys::noAds.set(m.h.settings(), 0);
    const float gold = m.Gold().amount, dollars = m.Dollars().amount;
    (m.shop().*c.buy)();
    m.h.step(3);
    EXPECT_EQ(m.Gold().amount - gold, c.gold);
    EXPECT_EQ(m.Dollars().amount - dollars, c.dollars);
    EXPECT_EQ(m.EarnSounds(), c.earnSounds);
    EXPECT_EQ(game::save_keys::noAds.get(m.h.settings()), c.noAds ? 1 : 0);
    EXPECT_EQ(game::save_keys::HasVip.get(m.h.save()), c.vip);
    EXPECT_EQ(game::PiggyBank::Instance().Unlocked(), c.bank);
    EXPECT_EQ(m.Notice(), kSuccess);
    EXPECT_EQ(m.store().confirmed_purchases().size(), 1u);
  }
}

// The shop holds the piggy bank's figure and buttons: opening it shows what the bank holds,
// buying the bank there unlocks it, and its gold can then be taken out from the shop.
TEST(Shop, ThePiggyBankIsShownBoughtAndEmptiedInTheShop) {
  ShopMap m;
  auto& bank = game::PiggyBank::Instance();
  bank.SetCurrencyAmount(15);
  m.Gold().SetCurrencyAmount(40);
  m.h.click("Canvas/Hud/ShopButton");
  const std::string piggy = kCard + "Piggy/";
  EXPECT_EQ(m.h.text(piggy + "Amount"), "15");
  EXPECT_TRUE(m.h.component<engine::Button>(piggy + "Unlock").interactable);
  EXPECT_FALSE(m.h.component<engine::Button>(piggy + "Empty").interactable) << "a locked bank stays shut";
  m.Buy("Piggy/Unlock");
  EXPECT_TRUE(bank.Unlocked());
  EXPECT_FALSE(m.h.component<engine::Button>(piggy + "Unlock").interactable);
  ASSERT_TRUE(m.h.component<engine::Button>(piggy + "Empty").interactable);
  m.h.click(piggy + "Empty");
  EXPECT_EQ(m.Gold().amount, 55);
  EXPECT_EQ(bank.Amount(), 0);
  EXPECT_EQ(m.h.text(piggy + "Amount"), "0");
}

TEST(Shop, VipFromItsOfferPaysStopsForcedAdvertsAndIsNeverOfferedAgain) {
  test::TempDir dir;
  {
    ShopMap m(dir.path());
    game::save_keys::noAds.set(m.h.settings(), 0);
    m.shop().OpenVIPPanel();
    m.h.step();
    const float gold = m.Gold().amount;
    m.h.click("Canvas/VipPanel/Card/Purchase");
    m.h.step(3);
    EXPECT_EQ(m.Gold().amount, gold + 5000);
    EXPECT_EQ(game::save_keys::noAds.get(m.h.settings()), 1);
    EXPECT_TRUE(game::save_keys::HasVip.get(m.h.save()));
    EXPECT_TRUE(maptest::Income().hasVip) << "the tank is unlimited at once";
    EXPECT_FALSE(m.h.object("Canvas/VipPanel").active_in_hierarchy());
  }
  // The following starts: the counter's even starts would offer VIP, and now offer nothing;
  // the odd ones still offer no-ads.
  for (int start = 2; start <= 5; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    ShopMap m(dir.path(), {}, true);
    m.h.run_for(5);
    EXPECT_EQ(m.shop().vip, start);
    EXPECT_FALSE(m.h.object("Canvas/VipPanel").active_in_hierarchy());
    EXPECT_EQ(m.h.object("Canvas/NoAdsPanel").active_in_hierarchy(), start % 2 == 1);
  }
}

TEST(Shop, StartsAfterTheTutorialOfferNoAdsAndVipInTurnFourSecondsIn) {
  struct Case {
    int storedCounter;
    bool hasVip;
    const char* opens;  // "" for nothing
  };
  const Case cases[] = {
      {0, false, "NoAdsPanel"}, {1, false, "VipPanel"}, {2, false, "NoAdsPanel"},
      {3, false, "VipPanel"},   {1, true, ""},          {2, true, "NoAdsPanel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("counter " + std::to_string(c.storedCounter) + (c.hasVip ? ", VIP owned" : ""));
    test::SceneHarness h(test::HarnessOptions{.startup_offers = true});
    h.save().set_int("VIP", c.storedCounter);
    game::save_keys::HasVip.set(h.save(), c.hasVip);
    maptest::LoadMap(h);
    EXPECT_EQ(h.save().get_int("VIP", 0), c.storedCounter + 1);
    h.run_for(3.8f);
    for (const char* panel : {"Canvas/VipPanel", "Canvas/NoAdsPanel"})
      EXPECT_FALSE(h.object(panel).active_in_hierarchy()) << panel << " opened early";
    h.run_for(0.4f);
    for (const char* panel : {"VipPanel", "NoAdsPanel"})
      EXPECT_EQ(h.object(std::string("Canvas/") + panel).active_in_hierarchy(), std::string(c.opens) == panel) << panel;
  }
}

TEST(Shop, ANewPlayerInTheTutorialIsOfferedNothingAndTheCounterWaits) {
  test::SceneHarness h(test::HarnessOptions{.tutorial_done = false, .startup_offers = true});
  h.save().set_int("VIP", 3);
  maptest::LoadMap(h);
  h.run_for(5);
  EXPECT_EQ(h.save().get_int("VIP", 0), 3);
  for (const char* panel : {"Canvas/VipPanel", "Canvas/NoAdsPanel"})
    EXPECT_FALSE(h.object(panel).active_in_hierarchy());
}

// The offer counter stops at the top of its range: a save that brought it there (or past it,
// from before the range was kept) never wraps it round.
TEST(Shop, TheOfferCounterStopsAtTheTopOfItsRange) {
  const int top = static_cast<int>(game::save_keys::StartupOffersShown.range().max);
  for (int stored : {top - 1, top, std::numeric_limits<int>::max()}) {
    SCOPED_TRACE(stored);
    test::SceneHarness h(test::HarnessOptions{.startup_offers = true});
    h.save().set_int("VIP", stored);
    maptest::LoadMap(h);
    EXPECT_EQ(h.save().get_int("VIP", 0), stored == top - 1 ? top : stored);
  }
}

// A purchase the store refuses pays nothing, in this run or the next. Refused or cancelled,
// the player is told; one the store never answers, or cannot sell, stays silent and pending.
TEST(Shop, APurchaseThatDoesNotGoThroughCreditsNothing) {
  struct Case {
    const char* switches;
    const char* notice;  // "" for none
    bool staysPending;
  };
  const Case cases[] = {
      {"purchase-fails", "Purchase Failed try again later", false},
      {"cancel", "Purchase Failed try again later", false},
      {"no-answer", "", true},
      {"unavailable", "", true},
      {"init-fails", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.switches);
    test::TempDir dir;
    float gold = 0, dollars = 0;
    {
      ShopMap m(dir.path(), *engine::parse_local_store_options(c.switches, {}, nullptr));
      EXPECT_EQ(m.purchasing().IsInitialized(), std::string(c.switches) != "init-fails");
      gold = m.Gold().amount;
      dollars = m.Dollars().amount;
      m.Buy("Dollars1M");
      m.Buy("Dollars1M");  // a second press while the first is unanswered
      EXPECT_EQ(m.Dollars().amount, dollars);
      EXPECT_EQ(m.Notice(), c.notice);
      EXPECT_EQ(m.shop().PendingProduct().has_value(), c.staysPending);
      EXPECT_EQ(m.EarnSounds(), 0);
      EXPECT_TRUE(m.store().pending_purchases().empty());
      if (std::string(c.switches) == "init-fails") {
        EXPECT_EQ(m.store().purchases_started(), 0) << "each press only starts the store again";
      }
    }
    // Nothing was bought, so the next start has nothing to deliver.
    ShopMap next(dir.path());
    next.h.run_for(1);
    EXPECT_EQ(next.Dollars().amount, dollars);
    EXPECT_EQ(next.Gold().amount, gold);
    EXPECT_EQ(next.Notice(), "");
  }
}

// In the window the store asks on its own dialog: the product, a pretend price, Buy and Cancel.
// Only Buy pays; Cancel and the close button are a failed purchase.
TEST(Shop, TheStoresDialogNamesTheProductAndItsPriceAndOnlyBuyPays) {
  engine::LocalStoreOptions dialog;
  dialog.dialog = true;
  ShopMap m({}, dialog);
  const float gold = m.Gold().amount;
  struct Case {
    const char* press;
    float paid;
    const std::string& notice;
  };
  const Case cases[] = {{"ModalOverlay/Panel/Buttons/Button2", 0, kFailure},
                        {"ModalOverlay/Panel/Close", 0, kFailure},
                        {"ModalOverlay/Panel/Buttons/Button1", 100, kSuccess}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.press);
    m.Buy("Gold100");
    ASSERT_TRUE(m.h.object("ModalOverlay").active_in_hierarchy());
    EXPECT_EQ(m.h.text("ModalOverlay/Panel/Title"), "100 gold");
    EXPECT_NE(m.h.text("ModalOverlay/Panel/Body").find("$0.99"), std::string::npos);
    EXPECT_NE(m.h.text("ModalOverlay/Panel/Body").find("charges nothing"), std::string::npos);
    EXPECT_EQ(m.Gold().amount, gold) << "nothing before an answer";
    m.h.click(c.press);
    m.h.step(3);
    EXPECT_EQ(m.Gold().amount, gold + c.paid);
    EXPECT_EQ(m.Notice(), c.notice);
  }
  // A forced advert that takes the overlay from an unanswered dialog cancels the purchase.
  m.Buy("Gold100");
  engine::ModalOverlay::show(m.h.world(), engine::ModalSpec{.title = "Advertisement"});
  m.h.step(3);
  EXPECT_EQ(m.Gold().amount, gold + 100);
  EXPECT_EQ(m.Notice(), kFailure);
  EXPECT_FALSE(m.shop().PendingProduct());
}

TEST(Shop, TwoButtonsPressedInARowCreditBothPurchases) {
  ShopMap m;
  const float gold = m.Gold().amount;
  m.h.click("Canvas/Hud/ShopButton");
  m.h.click(kCard + "Gold100");
  m.h.click(kCard + "Gold500");
  m.h.step(3);
  EXPECT_EQ(m.Gold().amount, gold + 600);
  EXPECT_EQ(m.EarnSounds(), 2);
  EXPECT_EQ(
      ProductsOf(m.store().confirmed_purchases()),
      (std::vector<std::string>{m.ProductId(game::ShopProduct::gold100), m.ProductId(game::ShopProduct::gold500)}));
  EXPECT_FALSE(m.shop().PendingProduct());
}

// A purchase the store completed while the game was not there to credit it (killed, or gone to
// another scene) is delivered at the next start and credited then, once.
TEST(ShopLedger, ATransactionDeliveredInAnEarlierRunIsCreditedOnceAtTheNextStart) {
  test::TempDir dir;
  float gold = 0;
  {
    ShopMap first(dir.path());
    gold = first.Gold().amount;
  }
  {
    // Between two runs the store sold the pack, and the game never heard of it.
    test::SceneHarness h(test::HarnessOptions{.save_dir = dir.path()});
    auto store = std::make_shared<engine::LocalStore>(h.world(), dir / "store.db");
    store->initialize({{"com.idlechannel.gold5000"}});
    store->tick();
    store->initiate_purchase("com.idlechannel.gold5000");
    store->tick();
    ASSERT_EQ(store->pending_purchases().size(), 1u);
  }
  {
    ShopMap m(dir.path());
    EXPECT_EQ(m.Gold().amount, gold + 5000);
    EXPECT_EQ(m.Notice(), kSuccess);
    EXPECT_TRUE(m.store().pending_purchases().empty());
  }
  ShopMap again(dir.path());
  again.h.run_for(1);
  EXPECT_EQ(again.Gold().amount, gold + 5000);
  EXPECT_EQ(again.store().confirmed_purchases().size(), 1u);
}

// The store's ledger is the platform's, not the save's: a save imported over the game (here an
// empty one) loses VIP, no-ads and the piggy bank, and the next start applies every bought
// non-consumable again from the ledger. Nothing is paid twice: a pack bought is not repeated.
TEST(ShopLedger, AnImportedSaveGetsBackEveryOwnedNonConsumableAndNoPackAgain) {
  test::TempDir dir;
  {
    ShopMap first(dir.path());
    first.shop().GetVIP();
    first.h.step(3);
    first.shop().GetPiggyBank();
    first.h.step(3);
    first.shop().Earn100Gold();
    first.h.step(3);
    ASSERT_EQ(first.store().confirmed_purchases().size(), 3u);
  }
  {
    auto save = engine::SaveStore::open_in_memory();
    auto settings = engine::SettingsStore::open_in_memory();
    save->set_int("Gender", 0);
    engine::export_save_file(*save, *settings, dir / "other.icsave");
  }
  test::SceneHarness h(test::HarnessOptions{.save_dir = dir.path()});
  game::ImportSave(h.save(), h.settings(), dir / "other.icsave");
  maptest::LoadMap(h);
  h.step(3);
  EXPECT_TRUE(game::save_keys::HasVip.get(h.save()));
  EXPECT_EQ(game::save_keys::noAds.get(h.settings()), 1);
  EXPECT_TRUE(game::PiggyBank::Instance().Unlocked());
  EXPECT_EQ(maptest::Money(CurrencyType::Gold).amount, 10) << "the imported save's own gold, no pack or VIP gold again";
}

// Pressing a button whose product has a transaction pending credits that one before the new
// purchase starts: it is never confirmed unpaid.
TEST(ShopLedger, APendingTransactionOfTheProductIsCreditedBeforeItsNextPurchase) {
  ShopMap m;
  const std::string gold100 = m.ProductId(game::ShopProduct::gold100);
  // Left by the store in this run, behind the game's back (a second connection to the ledger).
  auto other = std::make_shared<engine::LocalStore>(m.h.world(), m.h.save_dir() / "store.db");
  other->initialize({{gold100}});
  other->tick();
  other->initiate_purchase(gold100);
  other->tick();
  ASSERT_EQ(m.store().pending_purchases().size(), 1u);
  const float gold = m.Gold().amount;
  m.Buy("Gold100");
  EXPECT_EQ(m.Gold().amount, gold + 200) << "the pending pack and the new one";
  EXPECT_TRUE(m.store().pending_purchases().empty());
  EXPECT_EQ(m.store().confirmed_purchases().size(), 2u);
}

// A component whose only job is to own a commit hook in a child that is about to die.
class Killer : public engine::Component {
 public:
  static void reflect(engine::Fields<Killer>&) {}
};

enum class KillAt { beforeTheCommit, afterTheCommit };

// In a child process: one run that buys VIP and is killed with SIGKILL at the chosen moment of
// its purchase. Returns the child's wait status.
int BuyVipAndDie(const std::filesystem::path& dir, KillAt at) {
  const pid_t pid = fork();
  if (pid == 0) {
    {
      test::SceneHarness h(test::HarnessOptions{.save_dir = dir});
      auto* store = h.world().services().find<engine::PurchaseService>();
      engine::GameObject& object = h.world().create_hidden_object("Killer");
      Killer& killer = object.add_component<Killer>();
      // Subscribed before the shop's own listener, so it runs first and its commit hook comes
      // before the shop's confirmation.
      bool credited = false;
      engine::Connection kill = store->events().purchase_delivered.subscribe([&](const engine::StoreTransaction&) {
        if (at == KillAt::beforeTheCommit)
          credited = true;
        else
          h.world().after_stores_commit(killer, [] { raise(SIGKILL); });
      });
      // Frame-end hooks run just before the frame's commit: the credit is made, not yet saved.
      h.world().add_frame_end_hook(killer, [&] {
        if (credited) raise(SIGKILL);
      });
      maptest::LoadMap(h);
      h.step(2);
      maptest::Registry().shopPanel->GetVIP();
      h.step(5);
    }
    _exit(0);  // not killed: the test fails on the status
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

TEST(ShopLedger, AKillBeforeTheCommitCreditsAtTheNextStartAndAKillAfterItNeverCreditsTwice) {
  for (KillAt at : {KillAt::beforeTheCommit, KillAt::afterTheCommit}) {
    const bool after = at == KillAt::afterTheCommit;
    SCOPED_TRACE(after ? "killed after the commit" : "killed before the commit");
    test::TempDir dir;
    float gold = 0;
    {
      ShopMap first(dir.path());
      gold = first.Gold().amount;
      game::save_keys::noAds.set(first.h.settings(), 0);
    }
    const int status = BuyVipAndDie(dir.path(), at);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    {
      // What the kill left: the store delivered the purchase and never heard it was credited.
      auto save = engine::SaveStore::open(dir / "save.db");
      EXPECT_EQ(save->get_bool("hasVip", false), after);
      EXPECT_EQ(save->get_float("GoldKey", 0), after ? gold + 5000 : gold);
    }
    ShopMap next(dir.path());
    next.h.run_for(1);
    EXPECT_EQ(next.Gold().amount, gold + 5000);
    EXPECT_TRUE(game::save_keys::HasVip.get(next.h.save()));
    EXPECT_EQ(game::save_keys::noAds.get(next.h.settings()), 1);
    EXPECT_TRUE(next.store().pending_purchases().empty());
    EXPECT_EQ(next.store().confirmed_purchases().size(), 1u);
    // Only a first credit tells the player.
    EXPECT_EQ(next.Notice(), after ? "" : kSuccess);
  }
}

// VIP, no-ads and the piggy bank are sold once. Bought (here on the store's dialog, as in the
// window), the offer it came from closes, and every button that sells it reads "Owned", cannot
// be pressed, and opens no dialog again, in this run and the next, in either language; nothing
// is paid twice, and the store itself refuses to sell it again.
TEST(Shop, VipNoAdsAndThePiggyBankAreSoldOnceAndThenShownAsOwned) {
  struct Case {
    const char* name;
    std::function<void(ShopMap&)> open;  // shows the button that buys it
    std::string buy;
    std::string offer;  // the panel the purchase closes, or ""
    std::vector<std::string> ownedButtons;
    void (ShopPanel::*buyAgain)();
    game::ShopProduct product;
  };
  const Case cases[] = {
      {"VIP from its offer",
       [](ShopMap& m) { m.shop().OpenVIPPanel(); },
       "Canvas/VipPanel/Card/Purchase",
       "Canvas/VipPanel",
       {kCard + "Vip", "Canvas/VipPanel/Card/Purchase"},
       &ShopPanel::GetVIP,
       game::ShopProduct::vip},
      {"no-ads from its offer",
       [](ShopMap& m) { m.shop().OpenNoAds(); },
       "Canvas/NoAdsPanel/Card/Purchase",
       "Canvas/NoAdsPanel",
       {kCard + "NoAds", "Canvas/NoAdsPanel/Card/Purchase"},
       &ShopPanel::BuyNoAds,
       game::ShopProduct::noAds},
      {"the piggy bank in the shop",
       [](ShopMap& m) { m.shop().OpenPanel(); },
       kCard + "Piggy/Unlock",
       "",
       {kCard + "Piggy/Unlock"},
       &ShopPanel::GetPiggyBank,
       game::ShopProduct::piggyBank},
  };
  engine::LocalStoreOptions dialog;
  dialog.dialog = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    {
      ShopMap m(dir.path(), dialog);
      game::save_keys::noAds.set(m.h.settings(), 0);
      c.open(m);
      m.h.step();
      ASSERT_TRUE(m.h.component<engine::Button>(c.buy).interactable);
      m.h.click(c.buy);
      ASSERT_TRUE(m.h.object("ModalOverlay").active_in_hierarchy());
      m.h.click("ModalOverlay/Panel/Buttons/Button1");
      m.h.step(3);
      ASSERT_EQ(m.store().confirmed_purchases().size(), 1u);
      EXPECT_EQ(m.Notice(), kSuccess);
      if (!c.offer.empty()) {
        EXPECT_FALSE(m.h.object(c.offer).active_in_hierarchy()) << "the offer stayed open";
      }
      m.shop().OpenPanel();
      c.open(m);
      m.h.step();
      for (const std::string& button : c.ownedButtons) {
        SCOPED_TRACE(button);
        EXPECT_EQ(m.h.text(button + "/Label"), "Owned");
        EXPECT_FALSE(m.h.component<engine::Button>(button).interactable);
      }
      const float gold = m.Gold().amount;
      const int started = m.store().purchases_started();
      (m.shop().*c.buyAgain)();
      m.h.step(3);
      EXPECT_FALSE(m.h.object("ModalOverlay").active_in_hierarchy()) << "the store's dialog opened again";
      EXPECT_EQ(m.store().purchases_started(), started);
      EXPECT_FALSE(m.shop().PendingProduct());
      // Asked directly, the store refuses it with a reason.
      const std::string id = m.ProductId(c.product);
      EXPECT_FALSE(m.store().find_product(id)->available_to_purchase);
      m.store().initiate_purchase(id);
      m.h.step(3);
      EXPECT_FALSE(m.h.object("ModalOverlay").active_in_hierarchy());
      EXPECT_EQ(m.Notice(), kFailure);
      EXPECT_EQ(m.Gold().amount, gold);
      EXPECT_EQ(m.store().confirmed_purchases().size(), 1u);
      EXPECT_TRUE(m.store().pending_purchases().empty());
    }
    ShopMap next(dir.path(), dialog);
    next.h.world().services().find<engine::Localizer>()->set_language("es");
    next.shop().OpenPanel();
    c.open(next);
    next.h.step();
    for (const std::string& button : c.ownedButtons) {
      SCOPED_TRACE(button);
      EXPECT_EQ(next.h.text(button + "/Label"), "Comprado");
      EXPECT_FALSE(next.h.component<engine::Button>(button).interactable);
    }
  }
}

// A credit mark travels with the save, the ledger stays in its folder: after the ledger is lost,
// or with a save brought from another folder, a new purchase must never take an id the save
// already marks as credited, or it would be confirmed and never paid.
TEST(ShopLedger, ANewPurchaseIsPaidAfterTheLedgerIsLostOrWithASaveFromAnotherFolder) {
  struct Case {
    const char* name;
    bool imported;  // false: the ledger beside the save is lost
  };
  for (const Case& c : {Case{"the ledger lost", false}, Case{"a save from another folder", true}}) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const auto game = dir / "game", other = dir / "other";
    {
      ShopMap first(c.imported ? other : game);
      first.Buy("Gold100");
      ASSERT_EQ(first.store().confirmed_purchases().size(), 1u);
      if (c.imported) {
        first.h.step();
        engine::export_save_file(first.h.save(), first.h.settings(), dir / "moved.icsave");
      }
    }
    if (c.imported) {
      test::SceneHarness h(test::HarnessOptions{.save_dir = game});
      game::ImportSave(h.save(), h.settings(), dir / "moved.icsave");
    } else {
      for (const char* file : {"store.db", "store.db-wal", "store.db-shm"}) std::filesystem::remove(game / file);
    }
    ShopMap m(game);
    const float gold = m.Gold().amount;
    m.Buy("Gold100");
    EXPECT_EQ(m.Gold().amount, gold + 100);
    EXPECT_EQ(m.Notice(), kSuccess);
    EXPECT_TRUE(m.store().pending_purchases().empty());
  }
}

// A store.db that is not a ledger any more does not stop the game: it is moved aside, the
// player is told, and a fresh ledger takes new purchases. Nothing credited is paid again: not
// by the fresh ledger, and not when the old one comes back (its unconfirmed VIP is marked
// credited in the save).
TEST(ShopLedger, ADamagedLedgerIsSetAsideWithANoticeAndNothingCreditedIsPaidAgain) {
  test::TempDir dir;
  float gold = 0;
  {
    ShopMap first(dir.path());
    gold = first.Gold().amount;
    game::save_keys::noAds.set(first.h.settings(), 0);
  }
  // VIP credited and saved, the store never told: it stays delivered in the ledger.
  const int status = BuyVipAndDie(dir.path(), KillAt::afterTheCommit);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
  std::filesystem::create_directory(dir / "kept");
  for (const char* file : {"store.db", "store.db-wal"})
    if (std::filesystem::exists(dir / file)) std::filesystem::copy_file(dir / file, dir / "kept" / file);
  for (const char* file : {"store.db-wal", "store.db-shm"}) std::filesystem::remove(dir / file);
  std::ofstream(dir / "store.db", std::ios::binary | std::ios::trunc) << "scribbled over by another program";
  {
    ShopMap m(dir.path());
    EXPECT_EQ(m.Notice(), "Purchase records damaged; nothing bought is lost");
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      aside += entry.path().filename().string().rfind("store.db.corrupt-", 0) == 0;
    EXPECT_EQ(aside, 1);
    m.h.run_for(1);
    EXPECT_EQ(m.Gold().amount, gold + 5000);
    EXPECT_TRUE(game::save_keys::HasVip.get(m.h.save()));
    EXPECT_TRUE(m.shop().Owns(game::ShopProduct::vip)) << "the save still says so";
    m.Buy("Gold100");
    EXPECT_EQ(m.Gold().amount, gold + 5100);
  }
  for (const char* file : {"store.db", "store.db-wal", "store.db-shm"}) std::filesystem::remove(dir / file);
  for (const char* file : {"store.db", "store.db-wal"})
    if (std::filesystem::exists(dir / "kept" / file)) std::filesystem::copy_file(dir / "kept" / file, dir / file);
  ShopMap back(dir.path());
  back.h.run_for(1);
  EXPECT_EQ(back.Gold().amount, gold + 5100);
  EXPECT_TRUE(back.store().pending_purchases().empty()) << "the old VIP is confirmed, not paid";
  EXPECT_EQ(back.Notice(), "");
}

}  // namespace
