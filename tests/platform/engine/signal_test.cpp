#include "platform/engine/signal.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The only one allowed to raise its signal.
struct Radio {
  engine::Signal<Radio, int> onNumber;
  void broadcast(int n) { onNumber.emit(n); }
};

TEST(Signal, ListenersHearInOrderUntilTheirConnectionGoes) {
  Radio radio;
  std::vector<std::string> heard;
  engine::Connection first = radio.onNumber.subscribe([&](int n) { heard.push_back("a" + std::to_string(n)); });
  {
    engine::Connection second = radio.onNumber.subscribe([&](int n) { heard.push_back("b" + std::to_string(n)); });
    EXPECT_EQ(radio.onNumber.size(), 2u);
    radio.broadcast(1);
  }
  EXPECT_EQ(radio.onNumber.size(), 1u);
  radio.broadcast(2);
  // A moved connection keeps the subscription; moving another one over it ends it.
  engine::Connection moved = std::move(first);
  EXPECT_FALSE(first.connected());
  radio.broadcast(3);
  moved = radio.onNumber.subscribe([&](int n) { heard.push_back("c" + std::to_string(n)); });
  radio.broadcast(4);
  moved.disconnect();
  radio.broadcast(5);
  EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b1", "a2", "a3", "c4"}));
  EXPECT_EQ(radio.onNumber.size(), 0u);
}

TEST(Signal, DisconnectingDuringAnEmitSkipsTheDisconnectedAndSparesTheRest) {
  Radio radio;
  std::vector<std::string> heard;
  engine::Connection self, victim, last, late;
  self = radio.onNumber.subscribe([&](int) {
    heard.push_back("self");
    self.disconnect();    // ends itself while it runs
    victim.disconnect();  // and one still to come
    late = radio.onNumber.subscribe([&](int) { heard.push_back("late"); });
  });
  victim = radio.onNumber.subscribe([&](int) { heard.push_back("victim"); });
  last = radio.onNumber.subscribe([&](int) { heard.push_back("last"); });
  radio.broadcast(1);
  radio.broadcast(2);
  // Subscribed during the first emit: heard only from the second on.
  EXPECT_EQ(heard, (std::vector<std::string>{"self", "last", "last", "late"}));
}

TEST(Signal, AConnectionOutlivingItsSignalDoesNothing) {
  engine::Connection kept;
  {
    auto radio = std::make_unique<Radio>();
    kept = radio->onNumber.subscribe([](int) {});
    EXPECT_TRUE(kept.connected());
  }
  EXPECT_FALSE(kept.connected());
  kept.disconnect();
  kept = engine::Connection{};
}

TEST(Signal, AListenerMayDestroyTheSignalsOwnerWhileItIsHeard) {
  auto radio = std::make_unique<Radio>();
  std::vector<int> heard;
  engine::Connection a = radio->onNumber.subscribe([&](int n) {
    heard.push_back(n);
    radio.reset();
  });
  engine::Connection b = radio->onNumber.subscribe([&](int n) { heard.push_back(n * 10); });
  radio->broadcast(1);
  // The second listener still hears the emit that was under way.
  EXPECT_EQ(heard, (std::vector<int>{1, 10}));
  EXPECT_FALSE(a.connected());
}

}  // namespace
