// The local store: its switches, as the command line's --store passes them, and its ledger:
// ids unique for good, a damaged file set aside, a non-consumable sold once, a locked file that
// never makes the frame wait.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/engine/world.hpp"
#include "platform/services/game_services.hpp"
#include "platform/services/store.hpp"
#include "support/faulty_disk.hpp"
#include "support/temp_dir.hpp"

namespace {

TEST(LocalStoreOptions, EachSwitchTurnsOnItsFailureAndAnUnknownOneIsNamed) {
  struct Case {
    const char* text;
    bool init_fails, purchase_fails, cancel, no_answer, unavailable;
  };
  // Switches are separated by commas and the spaces around them are dropped, so the last case sets
  // both cancel and unavailable. An empty text and "ok" both turn on nothing.
  const Case cases[] = {
      {"", false, false, false, false, false},           {"ok", false, false, false, false, false},
      {"init-fails", true, false, false, false, false},  {"purchase-fails", false, true, false, false, false},
      {"cancel", false, false, true, false, false},      {"no-answer", false, false, false, true, false},
      {"unavailable", false, false, false, false, true}, {" cancel , unavailable ", false, false, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    const auto o = engine::parse_local_store_options(c.text, {}, &error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->init_fails, c.init_fails);
    EXPECT_EQ(o->purchase_fails, c.purchase_fails);
    EXPECT_EQ(o->cancel, c.cancel);
    EXPECT_EQ(o->no_answer, c.no_answer);
    EXPECT_EQ(o->unavailable, c.unavailable);
  }
  std::string error;
  // A known switch does not save a list that holds an unknown one: "cancel,refund" gives no
  // options at all rather than just cancel, and the error puts the unknown word in quotes.
  EXPECT_FALSE(engine::parse_local_store_options("cancel,refund", {}, &error));
  EXPECT_NE(error.find("\"refund\""), std::string::npos) << error;
}

}  // namespace

// --- the ledger -----------------------------------------------------------------------------------

namespace {

const std::string kVip = "com.example.vip";
const std::string kGold = "com.example.gold";

// One store over a ledger file, with the answers it raised.
struct Shop {
  explicit Shop(const std::filesystem::path& ledger) : store(std::make_shared<engine::LocalStore>(world, ledger)) {
    auto& events = store->events();
    delivered_ =
        events.purchase_delivered.subscribe([this](const engine::StoreTransaction& t) { delivered.push_back(t); });
    failed_ = events.purchase_failed.subscribe([this](const std::string& product, engine::PurchaseFailureReason why) {
      failed.push_back({product, why});
    });
    moved_ = events.ledger_moved_aside.subscribe(
        [this](const std::filesystem::path& aside) { movedAside.push_back(aside); });
    store->initialize({{kVip, engine::ProductType::non_consumable}, {kGold, engine::ProductType::consumable}});
    store->tick();
  }
  // Starts a purchase and raises its answer.
  void buy(const std::string& product) {
    store->initiate_purchase(product);
    store->tick();
  }

  engine::World world;
  std::shared_ptr<engine::LocalStore> store;
  std::vector<engine::StoreTransaction> delivered;
  std::vector<std::pair<std::string, engine::PurchaseFailureReason>> failed;
  std::vector<std::filesystem::path> movedAside;

 private:
  engine::Connection delivered_, failed_, moved_;
};

void Sql(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// The game keys its credit on the transaction id and keeps that mark in the save, which
// outlives the ledger (lost, or the save brought from another folder). So no ledger may hand
// out an id that any other ledger, or an earlier life of itself, has handed out.
TEST(LocalStoreLedger, TransactionIdsNeverRepeatAcrossLedgersOrALedgerMadeAgain) {
  test::TempDir dir;
  std::set<std::string> ids;
  int bought = 0;
  for (const char* folder : {"a", "a", "b"}) {  // "a" twice: its ledger deleted in between
    std::filesystem::remove_all(dir / folder);
    Shop shop(dir / folder / "store.db");
    for (int i = 0; i < 20; ++i) shop.buy(kGold);
    ASSERT_EQ(shop.delivered.size(), 20u);
    for (const auto& t : shop.delivered) {
      ids.insert(t.id);
      EXPECT_FALSE(std::regex_match(t.id, std::regex("local-[0-9]+"))) << t.id << " has an earlier build's form";
    }
    bought += 20;
  }
  EXPECT_EQ(ids.size(), static_cast<std::size_t>(bought));
}

// Ledgers of earlier builds numbered their ids; saves hold credit marks for those numbers.
TEST(LocalStoreLedger, ALedgerWithNumberedIdsKeepsThemAndItsOwnedProducts) {
  test::TempDir dir;
  const auto file = dir / "store.db";
  Sql(file,
      "CREATE TABLE transactions (number INTEGER PRIMARY KEY AUTOINCREMENT, id TEXT NOT NULL UNIQUE,"
      " product TEXT NOT NULL, state TEXT NOT NULL CHECK (state IN ('delivered', 'confirmed')));"
      "INSERT INTO transactions (number, id, product, state) VALUES"
      " (1, 'local-1', 'com.example.vip', 'confirmed'), (2, 'local-2', 'com.example.gold', 'delivered');");
  Shop shop(file);
  ASSERT_EQ(shop.delivered.size(), 1u) << "the unconfirmed one comes again";
  EXPECT_EQ(shop.delivered[0].id, "local-2");
  ASSERT_EQ(shop.store->confirmed_purchases().size(), 1u);
  EXPECT_EQ(shop.store->confirmed_purchases()[0].id, "local-1");
  EXPECT_TRUE(shop.store->find_product(kVip)->owned);
  shop.buy(kGold);
  ASSERT_EQ(shop.delivered.size(), 2u);
  EXPECT_NE(shop.delivered[1].id, "local-3");
  EXPECT_TRUE(shop.movedAside.empty());
}

// A ledger that cannot be read does not stop the game: it is moved aside as it was, under a
// dated name, the game hears of it once, and a fresh ledger takes purchases.
TEST(LocalStoreLedger, ADamagedLedgerIsMovedAsideAndAFreshOneStarted) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> damage;
  };
  const Case cases[] = {
      {"not a database", [](const auto& f) { std::ofstream(f, std::ios::binary) << "this is no ledger\n"; }},
      {"a database of another program", [](const auto& f) { Sql(f, "CREATE TABLE transactions (x INTEGER);"); }},
      {"a cut-off ledger",
       [](const auto& f) {
         {
           Shop shop(f);
           for (int i = 0; i < 200; ++i) shop.buy(kGold);
         }
         std::filesystem::remove(f.string() + "-wal");
         std::filesystem::resize_file(f, 4096 + 100);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const auto file = dir / "store.db";
    c.damage(file);
    const std::string bytes = Bytes(file);
    std::unique_ptr<Shop> shop;
    ASSERT_NO_THROW(shop = std::make_unique<Shop>(file));
    const auto aside = shop->store->moved_aside();
    EXPECT_EQ(aside.parent_path(), dir.path());
    EXPECT_EQ(aside.filename().string().rfind("store.db.corrupt-", 0), 0u) << aside;
    EXPECT_TRUE(Bytes(aside) == bytes) << "not kept as it was";
    EXPECT_EQ(shop->movedAside, std::vector<std::filesystem::path>{aside});
    EXPECT_TRUE(shop->store->confirmed_purchases().empty());
    shop->buy(kVip);
    EXPECT_EQ(shop->delivered.size(), 1u);
    // Told once, not at every initialisation.
    shop->store->initialize({{kVip, engine::ProductType::non_consumable}});
    shop->store->tick();
    EXPECT_EQ(shop->movedAside.size(), 1u);
  }
}

// A ledger turned away goes aside with exactly the companions it had, each as it was found:
// nothing that SQLite would make while looking at a file that is no database (an index for the
// log beside it) joins them.
TEST(LocalStoreLedger, ATurnedAwayLedgerGoesAsideWithOnlyTheCompanionsItHad) {
  struct Case {
    const char* name;
    std::string main;
  };
  const Case cases[] = {{"not a database", "this is no ledger\n"}, {"an empty page", std::string(4096, '\0')}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const auto file = dir / "store.db";
    const std::string wal(5000, 'w');
    std::ofstream(file, std::ios::binary) << c.main;
    std::ofstream(file.string() + "-wal", std::ios::binary) << wal;
    Shop shop(file);
    const auto aside = shop.store->moved_aside();
    ASSERT_FALSE(aside.empty());
    EXPECT_TRUE(Bytes(aside) == c.main);
    EXPECT_TRUE(Bytes(aside.string() + "-wal") == wal);
    EXPECT_FALSE(std::filesystem::exists(aside.string() + "-shm")) << "an index the ledger never had";
    shop.buy(kGold);
    EXPECT_EQ(shop.delivered.size(), 1u) << "the fresh ledger takes purchases";
  }
}

// A non-consumable is sold once: owned, it is not available to purchase, and a purchase of it
// fails, also one started before the first was answered and one in a later run.
TEST(LocalStoreLedger, ANonConsumableIsSoldOnceAndAConsumableAgainAndAgain) {
  test::TempDir dir;
  const auto file = dir / "store.db";
  {
    Shop shop(file);
    EXPECT_TRUE(shop.store->find_product(kVip)->available_to_purchase);
    shop.store->initiate_purchase(kVip);
    shop.store->initiate_purchase(kVip);  // pressed twice before the store answered
    shop.store->tick();
    ASSERT_EQ(shop.delivered.size(), 1u);
    EXPECT_EQ(shop.failed, (std::vector<std::pair<std::string, engine::PurchaseFailureReason>>{
                               {kVip, engine::PurchaseFailureReason::product_unavailable}}));
    shop.store->confirm_pending_purchase(shop.delivered[0].id);
    shop.buy(kGold);
    shop.buy(kGold);
    EXPECT_EQ(shop.delivered.size(), 3u);
    for (const auto& t : shop.delivered) shop.store->confirm_pending_purchase(t.id);
  }
  Shop again(file);
  const engine::StoreProduct* vip = again.store->find_product(kVip);
  EXPECT_TRUE(vip->owned);
  EXPECT_FALSE(vip->available_to_purchase);
  EXPECT_FALSE(again.store->find_product(kGold)->owned);
  again.buy(kVip);
  EXPECT_TRUE(again.delivered.empty());
  EXPECT_EQ(again.failed.size(), 1u);
  EXPECT_EQ(again.store->confirmed_purchases().size(), 3u) << "one VIP and the two packs";
  EXPECT_TRUE(again.store->pending_purchases().empty());
}

namespace {

// Counts the waits SQLite makes on this thread for a lock (its busy handler sleeps through the
// VFS), and returns at once instead of sleeping. Installed as the default VFS for its life.
class CountedSleeps {
 public:
  CountedSleeps() {
    real_ = sqlite3_vfs_find(nullptr);
    counting_ = *real_;
    counting_.zName = "counted-sleeps";
    counting_.xSleep = [](sqlite3_vfs*, int microseconds) {
      if (std::this_thread::get_id() == thread_) ++count_;
      return microseconds;
    };
    thread_ = std::this_thread::get_id();
    count_ = 0;
    sqlite3_vfs_register(&counting_, 1);
  }
  ~CountedSleeps() {
    sqlite3_vfs_unregister(&counting_);
    sqlite3_vfs_register(real_, 1);
  }
  int count() const { return count_; }

 private:
  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs counting_{};
  static inline std::thread::id thread_;
  static inline std::atomic<int> count_{0};
};

}  // namespace

// Another program holding the ledger's lock never makes the frame wait: a purchase fails at
// once (the player may try again), a confirmation waits for a later start, and both go
// through once the lock is let go.
TEST(LocalStoreLedger, ALockedLedgerFailsAtOnceAndNeverMakesTheFrameWait) {
  test::TempDir dir;
  const auto file = dir / "store.db";
  CountedSleeps sleeps;
  Shop shop(file);
  shop.buy(kGold);
  ASSERT_EQ(shop.delivered.size(), 1u);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.string().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  shop.buy(kVip);
  shop.store->confirm_pending_purchase(shop.delivered[0].id);
  EXPECT_EQ(sleeps.count(), 0) << "the frame waited for the lock";
  EXPECT_EQ(shop.delivered.size(), 1u);
  EXPECT_EQ(shop.failed, (std::vector<std::pair<std::string, engine::PurchaseFailureReason>>{
                             {kVip, engine::PurchaseFailureReason::unknown}}));
  EXPECT_EQ(shop.store->pending_purchases().size(), 1u) << "read while locked";
  EXPECT_TRUE(shop.store->find_product(kVip)->available_to_purchase) << "a failed purchase owns nothing";

  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  shop.store->confirm_pending_purchase(shop.delivered[0].id);
  shop.buy(kVip);
  EXPECT_EQ(shop.delivered.size(), 2u);
  EXPECT_EQ(shop.store->confirmed_purchases().size(), 1u);
}

// A purchase and its confirmation, and a leaderboard report, are committed without a sync to the
// disk on the frame's thread (the write-ahead log is synced on a thread of its own): on a slow
// disk each sync held a frame. What they commit is still there when the files are opened again.
TEST(FrameThreadSyncs, PurchasesConfirmationsAndScoresNeverSyncOnTheFrameThread) {
  test::FaultyDisk disk;
  test::TempDir dir;
  {
    Shop shop(dir / "store.db");
    engine::LocalGameServices services(shop.world, dir / "leaderboard.db");
    services.activate();
    services.authenticate({});
    const int before = disk.syncs_on_this_thread();
    for (int i = 0; i < 20; ++i) {
      shop.buy(kGold);
      services.report_score(100 + i, "top_channels", {});
    }
    shop.buy(kVip);
    for (const auto& t : shop.delivered) shop.store->confirm_pending_purchase(t.id);
    EXPECT_EQ(disk.syncs_on_this_thread() - before, 0);
    ASSERT_EQ(shop.delivered.size(), 21u);
  }
  Shop again(dir / "store.db");
  EXPECT_EQ(again.store->confirmed_purchases().size(), 21u);
  engine::LocalGameServices services(again.world, dir / "leaderboard.db");
  EXPECT_EQ(services.scores("top_channels", 100).size(), 20u);
}
