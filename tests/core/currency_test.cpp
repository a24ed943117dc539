// Balances: every change is announced, loading and saving follow the stored values, and a
// balance that changed in a frame reaches the save at that frame's end.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <random>

#include "core/currency_manager.hpp"
#include "core/game_manager.hpp"
#include "core/number_format.hpp"
#include "platform/store/save_store.hpp"
#include "support/scene_harness.hpp"

namespace {

using game::CurrencyManager;
using game::CurrencyType;
using game::GameManager;

CurrencyManager& currencies() { return *GameManager::Instance().currencyManager.get(); }
game::Currency& dollars() { return *currencies().GetCurrency(CurrencyType::Dollar); }

// Records what one notification announced.
struct Heard {
  explicit Heard(CurrencyManager::Transaction& t) : listener(t.subscribe([this](float v) { values.push_back(v); })) {}
  std::vector<float> values;
  engine::Connection listener;
};

TEST(Currencies, LoadOnStartAnnouncesStoredOrAuthoredBalancesInOrder) {
  test::SceneHarness h;
  h.save().set_float("DollarKey", 42);
  std::vector<std::string> order;
  std::vector<engine::Connection> listeners;
  for (auto type : {CurrencyType::Like, CurrencyType::Dollar, CurrencyType::Subscriber, CurrencyType::Gold})
    listeners.push_back(CurrencyManager::TransactionOf(type).subscribe([&order, type](float v) {
      order.push_back(std::string(game::CurrencyName(type)) + "=" + game::format_general(v));
    }));
  h.load_scene(1);
  h.step();
  listeners.clear();
  // The HUD first announces the authored balances again (dollars, likes, subscribers, gold);
  // then the registry loads subscriber, dollars, gold, likes, the dollars from the save.
  EXPECT_EQ(order, (std::vector<std::string>{"Dollar=0", "Like=0", "Subscriber=0", "Gold=10", "Subscriber=0",
                                             "Dollar=42", "Gold=10", "Like=0"}));
  for (auto* c : currencies().Currencies()) EXPECT_TRUE(c->isLoaded);
}

TEST(Currencies, EarnSpendAndHasAmount) {
  test::SceneHarness h;
  h.load_scene(1);
  h.step();
  auto& d = dollars();
  d.SetCurrencyAmount(10);
  const float earned_before = d.allEarnedAmount;
  Heard heard(CurrencyManager::OnDollarTransaction);
  d.EarnCurrency(5);
  EXPECT_EQ(heard.values, (std::vector<float>{15}));
  EXPECT_FLOAT_EQ(d.AllEarnedAmount(), 15) << "reads the balance, not the earned total";
  EXPECT_FLOAT_EQ(d.allEarnedAmount, earned_before + 5);
  EXPECT_TRUE(d.HasAmount(15));
  EXPECT_FALSE(d.HasAmount(15.01f));
  d.SetCurrencyAmount(15);
  EXPECT_EQ(heard.values.size(), 2u) << "an unchanged value is announced too";
  d.SpendCurrency(20);
  EXPECT_FLOAT_EQ(d.amount, -5) << "spending is not refused; the callers test first";
  EXPECT_EQ(currencies().GetCurrency(static_cast<CurrencyType>(7)), nullptr);
}

TEST(Currencies, SavingBeforeTheFirstLoadKeepsTheStoredBalance) {
  test::SceneHarness h;
  h.save().set_float("LikeKey", 77);
  h.load_scene(1);  // not started yet: nothing loaded
  auto* manager = h.world().find_first<CurrencyManager>();
  ASSERT_NE(manager, nullptr);
  auto* likes = manager->GetCurrency(CurrencyType::Like);
  ASSERT_FALSE(likes->isLoaded);
  Heard heard(CurrencyManager::OnLikeTransaction);
  likes->SaveCurrency();
  EXPECT_EQ(heard.values, (std::vector<float>{77})) << "the stored value is read (and announced) first";
  EXPECT_FLOAT_EQ(h.save().get_float("LikeKey", 0), 77);
}

TEST(Currencies, AChangedBalanceReachesTheFileAtTheEndOfItsFrame) {
  test::SceneHarness h;
  h.load_scene(1);
  h.step();
  dollars().SetCurrencyAmount(123);
  h.reopen_stores();  // what a killed process would leave: only committed frames
  EXPECT_NE(h.save().get_float("DollarKey", 0), 123) << "not before the frame ends";
  dollars().SetCurrencyAmount(123);
  h.step();
  h.reopen_stores();
  EXPECT_FLOAT_EQ(h.save().get_float("DollarKey", 0), 123);
}

TEST(Currencies, PauseFocusQuitAndHeldSystemKeysStoreEveryBalance) {
  test::SceneHarness h;
  h.load_scene(1);
  h.step();
  auto set_all = [](float v) {
    for (auto* c : currencies().Currencies()) c->amount = v;  // no announcement, no frame-end store
  };
  struct Trigger {
    const char* name;
    std::function<void(test::SceneHarness&)> fire;
  } triggers[] = {
      {"pause",
       [](auto& hh) {
         hh.world().set_paused(true);
         hh.world().set_paused(false);
       }},
      {"focus", [](auto& hh) { hh.world().set_focused(false); }},
      {"back key on a phone",
       [](auto& hh) {
         hh.world().set_mobile_platform(true);
         hh.key(engine::Key::escape);
         hh.step();
         hh.world().set_mobile_platform(false);
       }},
      {"quit", [](auto& hh) { hh.world().quit(); }},
  };
  float value = 1;
  for (auto& t : triggers) {
    set_all(value);
    t.fire(h);
    h.reopen_stores();
    for (const char* key : {"LikeKey", "DollarKey", "SubscriberKey", "GoldKey"})
      EXPECT_FLOAT_EQ(h.save().get_float(key, -1), value) << t.name << " " << key;
    value += 1;
  }
  // The same key on the desktop is only a key.
  set_all(99);
  h.key(engine::Key::escape);
  h.step();
  h.reopen_stores();
  EXPECT_NE(h.save().get_float("GoldKey", -1), 99);
}

// A purchase and its payment land together or not at all, however the process dies.
TEST(Currencies, ASpendAndAnotherKeyOfTheSameFrameSurviveAKillTogether) {
  test::TempDir dir("idle-channel-kill");
  std::random_device device;
  const unsigned seed = device();
  std::mt19937 random(seed);
  std::cout << "kill seed " << seed << '\n';
  constexpr float start = 1'000'000;
  for (int round = 0; round < 4; ++round) {
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipe_fds[0]);
      {
        test::HarnessOptions options;
        options.save_dir = dir.path();
        test::SceneHarness h(options);
        h.load_scene(1);
        h.step();
        if (!h.save().has_key("Purchases")) {
          dollars().SetCurrencyAmount(start);
          h.step();
        }
        for (;;) {
          // One frame: pay one dollar and count the purchase, as a shop would.
          dollars().SpendCurrency(1);
          h.save().set_int("Purchases", h.save().get_int("Purchases", 0) + 1);
          h.step();
          const char tick = 1;
          if (write(pipe_fds[1], &tick, 1) != 1) _exit(3);
        }
      }
      _exit(0);
    }
    close(pipe_fds[1]);
    // Let it get going, then kill it at a random moment.
    char tick;
    ASSERT_EQ(read(pipe_fds[0], &tick, 1), 1);
    usleep(std::uniform_int_distribution<int>(0, 80'000)(random));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(pipe_fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;

    auto save = engine::SaveStore::open(dir.path() / "save.db");
    const int purchases = save->get_int("Purchases", 0);
    EXPECT_GT(purchases, 0);
    EXPECT_FLOAT_EQ(save->get_float("DollarKey", -1), start - static_cast<float>(purchases)) << "round " << round;
  }
}

}  // namespace
