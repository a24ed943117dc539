#pragma once
// A notification only its owner can raise. Anyone may subscribe; subscribing gives a Connection
// that ends the subscription when it is destroyed, so a listener keeps the connection as a
// member and never removes anything by hand.
//
//   class Bank { public: static inline engine::Signal<Bank, float> OnDeposit; ... };
//   connection_ = Bank::OnDeposit.subscribe([this](float amount) { ... });   // anyone
//   OnDeposit.emit(amount);                                                  // Bank only
//
// Listeners are called in the order they subscribed. A listener subscribed during an emit is
// not called by it; one disconnected during an emit (by itself or another listener) is skipped.
// A connection may outlive its signal: it then does nothing.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace signal_detail {

// The listeners, shared with the connections through weak pointers so that either side may go
// first.
struct SlotsBase {
  virtual ~SlotsBase() = default;
  virtual void disconnect(std::uint64_t id) = 0;
};

}  // namespace signal_detail

// Ends its subscription when destroyed, moved over or disconnected. Movable, not copyable.
class Connection {
 public:
  Connection() = default;
  Connection(std::weak_ptr<signal_detail::SlotsBase> slots, std::uint64_t id) : slots_(std::move(slots)), id_(id) {}
  ~Connection() { disconnect(); }
  Connection(Connection&& other) noexcept : slots_(std::move(other.slots_)), id_(std::exchange(other.id_, 0)) {}
  Connection& operator=(Connection&& other) noexcept {
    if (this != &other) {
      disconnect();
      slots_ = std::move(other.slots_);
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void disconnect() {
    if (id_ == 0) return;
    if (auto slots = slots_.lock()) slots->disconnect(id_);
    slots_.reset();
    id_ = 0;
  }
  bool connected() const { return id_ != 0 && !slots_.expired(); }

 private:
  std::weak_ptr<signal_detail::SlotsBase> slots_;
  std::uint64_t id_ = 0;
};

template <class Owner, class... Args>
class Signal {
 public:
  using Listener = std::function<void(Args...)>;

  Signal() : slots_(std::make_shared<Slots>()) {}
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  [[nodiscard]] Connection subscribe(Listener listener) {
    slots_->entries.push_back({++slots_->last_id, std::move(listener)});
    return Connection(slots_, slots_->last_id);
  }

  // How many subscriptions are live.
  std::size_t size() const {
    std::size_t n = 0;
    for (const auto& entry : slots_->entries) n += entry.id != 0;
    return n;
  }

 private:
  friend Owner;

  void emit(Args... args) {
    // Held for the whole emit: a listener may end the last reference to the signal's owner.
    const std::shared_ptr<Slots> slots = slots_;
    ++slots->depth;
    const std::size_t count = slots->entries.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (slots->entries[i].id == 0) continue;
      Listener listener = slots->entries[i].listener;  // a copy: the listener may disconnect itself
      listener(args...);
    }
    if (--slots->depth == 0) slots->compact();
  }

  struct Entry {
    std::uint64_t id;
    Listener listener;
  };
  struct Slots final : signal_detail::SlotsBase {
    std::vector<Entry> entries;
    std::uint64_t last_id = 0;
    int depth = 0;
    void disconnect(std::uint64_t id) override {
      for (auto& entry : entries)
        if (entry.id == id) entry.id = 0;
      if (depth == 0) compact();
    }
    void compact() {
      std::erase_if(entries, [](const Entry& e) { return e.id == 0; });
    }
  };

  std::shared_ptr<Slots> slots_;
};

}  // namespace engine
