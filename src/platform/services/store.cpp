#include "platform/services/switch_list.hpp"
#include "platform/services/store.hpp"

#include <sqlite3.h>
#include <sys/random.h>

#include <array>
#include <cerrno>
#include <fstream>
#include <set>
#include <stdexcept>
#include <utility>

#include "platform/engine/component.hpp"
#include "platform/engine/world.hpp"
#include "platform/services/localizer.hpp"
#include "platform/services/log.hpp"
#include "platform/store/kv_table.hpp"
#include "platform/store/store_error.hpp"
#include "platform/store/wal_checkpointer.hpp"
#include "platform/widgets/modal_overlay.hpp"

namespace engine {
namespace {

// Ticks its store every frame, on the main thread like everything else. It lives on a hidden
// object, so it keeps ticking across scene loads, and ends itself once its store is gone.
class LocalStoreDriver final : public Component {
 public:
  explicit LocalStoreDriver(std::weak_ptr<LocalStore> store) : store_(std::move(store)) {}

 protected:
  void update() override {
    // The locked pointer keeps the store alive for the whole tick, even if an event handler drops
    // the last other reference.
    if (auto store = store_.lock())
      store->tick();
    else
      game_object().destroy();
  }

 private:
  std::weak_ptr<LocalStore> store_;
};

std::string text(World& world, const std::string& term, const std::string& fallback) {
  auto* localizer = world.services().find<Localizer>();
  return localizer && localizer->has_term(term) ? localizer->get(term) : fallback;
}

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, or the loop would not end.
std::string replace_all(std::string text, const std::string& what, const std::string& with) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

// These names must match the CHECK list of the table and the literals in the ledger's SQL.
constexpr const char* kDelivered = "delivered";
constexpr const char* kConfirmed = "confirmed";

}  // namespace

const char* to_string(InitializationFailureReason reason) {
  switch (reason) {
    case InitializationFailureReason::purchasing_unavailable:
      return "PurchasingUnavailable";
    case InitializationFailureReason::no_products_available:
      return "NoProductsAvailable";
    case InitializationFailureReason::app_not_known:
      return "AppNotKnown";
  }
  return "Unknown";
}

// Without a default case, compilers can warn about a reason added to the enum but not here; the
// last return covers values outside it.
const char* to_string(PurchaseFailureReason reason) {
  switch (reason) {
    case PurchaseFailureReason::purchasing_unavailable:
      return "PurchasingUnavailable";
    case PurchaseFailureReason::existing_purchase_pending:
      return "ExistingPurchasePending";
    case PurchaseFailureReason::product_unavailable:
      return "ProductUnavailable";
    case PurchaseFailureReason::user_cancelled:
      return "UserCancelled";
    case PurchaseFailureReason::payment_declined:
      return "PaymentDeclined";
    case PurchaseFailureReason::unknown:
      return "Unknown";
  }
  return "Unknown";
}

// Words only switch things on over the given base, and ok changes nothing. For example,
// "ok,cancel" returns the base with cancel set. The first unknown word drops the whole result,
// including the switches read before it.
std::optional<LocalStoreOptions> parse_local_store_options(std::string_view text, LocalStoreOptions base,
                                                           std::string* error) {
  while (const auto next = next_switch(text)) {
    const std::string_view word = *next;
    if (word == "ok") continue;
    if (word == "init-fails") {
      base.init_fails = true;
    } else if (word == "purchase-fails") {
      base.purchase_fails = true;
    } else if (word == "cancel") {
      base.cancel = true;
    } else if (word == "no-answer") {
      base.no_answer = true;
    } else if (word == "unavailable") {
      base.unavailable = true;
    } else {
      if (error)
        *error = "unknown store switch \"" + std::string(word) +
                 "\" (ok, init-fails, purchase-fails, cancel, no-answer, unavailable)";
      return std::nullopt;
    }
  }
  return base;
}

// --- the ledger ---------------------------------------------------------------------------------

namespace {

// 16 bytes from the operating system's random source, never from a seeded generator: the ids
// made from them must not repeat across ledgers, folders or machines.
std::array<unsigned char, 16> random_bytes() {
  std::array<unsigned char, 16> bytes{};
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = getrandom(bytes.data() + got, bytes.size() - got, 0);
    if (n > 0) {
      got += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  if (got == bytes.size()) return bytes;
  // A kernel without getrandom: the same source through its device.
  std::ifstream device("/dev/urandom", std::ios::binary);
  if (device.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) return bytes;
  throw std::runtime_error("no random source for a transaction id (getrandom and /dev/urandom both failed)");
}

// A random (version 4) UUID after "local-": 122 random bits. Its dashes keep it apart from
// the numbered ids of earlier builds ("local-7"), which stay valid in their ledgers and saves.
std::string new_transaction_id() {
  auto bytes = random_bytes();
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id = "local-";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) id += '-';
    id += kHex[bytes[i] >> 4];
    id += kHex[bytes[i] & 0x0f];
  }
  return id;
}

// The ledger may wait for another program's lock only while it opens, before play; after
// that a locked ledger fails the call at once instead of stalling the frame.
constexpr int kOpenBusyTimeoutMs = 2000;

}  // namespace

// One table, one row a transaction. Every change is its own transaction, committed before the
// store tells the game anything, so what the game hears is never lost: a commit is in the
// write-ahead log, which the kernel keeps when the game is killed. The frame never waits for the
// disk: the log is synced and copied back on a thread of its own (WalCheckpointer), and on close.
struct LocalStore::Ledger {
  sqlite3* db = nullptr;
  std::unique_ptr<store_detail::WalCheckpointer> checkpointer;
  std::string where;
  std::filesystem::path moved_aside;
  // The rows as last read, oldest first: what the store answers while another program holds
  // the file locked.
  mutable std::vector<std::pair<StoreTransaction, std::string>> rows;

  explicit Ledger(const std::filesystem::path& file) : where(file.empty() ? ":memory:" : file.string()) {
    if (file.empty()) {
      if (sqlite3_open_v2(where.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        close();
        throw std::runtime_error("cannot open the store's ledger in memory");
      }
    } else {
      store_detail::FileLook look;
      look.empty_is_damaged = false;  // SQLite makes the file before the ledger's first write
      look.check = &holds_no_ledger;
      try {
        store_detail::CheckedFile checked = store_detail::open_checked(file, "store's ledger", look);
        db = checked.db.release();
        moved_aside = checked.moved_aside;
        if (!moved_aside.empty())
          log::error("store: the store's ledger " + where + " is damaged (" + checked.why_moved +
                     "); moved it aside to " + moved_aside.string() + " and started a fresh ledger");
      } catch (const StoreError& e) {
        throw std::runtime_error(e.what());
      }
    }
    try {
      set_up();
    } catch (...) {
      close();  // no destructor runs for a ledger that never finished opening
      throw;
    }
    read_rows();
  }
  ~Ledger() { close(); }
  Ledger(const Ledger&) = delete;
  Ledger& operator=(const Ledger&) = delete;

  // A database that holds no ledger of ours is as useless as a damaged one: why, if so.
  static std::optional<std::string> holds_no_ledger(sqlite3* opened) {
    sqlite3_stmt* objects = nullptr;
    std::optional<std::string> why;
    if (sqlite3_prepare_v2(opened, "SELECT count(*) FROM sqlite_schema", -1, &objects, nullptr) != SQLITE_OK ||
        sqlite3_step(objects) != SQLITE_ROW) {
      why = std::string("its tables cannot be read (") + sqlite3_errmsg(opened) + ")";
    } else if (sqlite3_column_int64(objects, 0) > 0) {
      sqlite3_stmt* shape = nullptr;
      if (sqlite3_prepare_v2(opened, "SELECT number, id, product, state FROM transactions LIMIT 0", -1, &shape,
                             nullptr) != SQLITE_OK)
        why = std::string("it holds no ledger (") + sqlite3_errmsg(opened) + ")";
      sqlite3_finalize(shape);
    }
    sqlite3_finalize(objects);
    return why;
  }

  void set_up() {
    sqlite3_busy_timeout(db, kOpenBusyTimeoutMs);
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=NORMAL");
    exec(
        "CREATE TABLE IF NOT EXISTS transactions ("
        " number INTEGER PRIMARY KEY AUTOINCREMENT,"
        " id TEXT NOT NULL UNIQUE,"
        " product TEXT NOT NULL,"
        " state TEXT NOT NULL CHECK (state IN ('delivered', 'confirmed')))");
    if (where != ":memory:") {
      // Starts the log now, while the ledger opens, and copies it back off the frame thread.
      checkpointer = std::make_unique<store_detail::WalCheckpointer>(where, "store: the store's ledger " + where);
      checkpointer->watch(db);
    }
    sqlite3_busy_timeout(db, 0);
  }

  // The ledger's writes and the log's copy-back take turns at the file (the copy-back's short
  // write would meet the purchase's lock). A purchase waits only while a copy-back is under way.
  store_detail::WalCheckpointer::Turn take_turn() {
    if (!checkpointer) return {};
    return checkpointer->take_turn(std::chrono::milliseconds(kOpenBusyTimeoutMs));
  }

  void close() {
    checkpointer.reset();
    sqlite3_close_v2(db);
    db = nullptr;
  }

  [[noreturn]] void fail() const {
    throw std::runtime_error("the store's ledger " + where + ": " + sqlite3_errmsg(db));
  }

  void exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
      // The message belongs to SQLite, so it is copied before being freed; freeing null does
      // nothing.
      const std::string why = message ? message : sqlite3_errmsg(db);
      sqlite3_free(message);
      throw std::runtime_error("the store's ledger " + where + ": " + why);
    }
  }

  struct Stmt {
    sqlite3_stmt* s = nullptr;
    ~Stmt() { sqlite3_finalize(s); }
  };
  void prepare(Stmt& st, const char* sql) const {
    if (sqlite3_prepare_v2(db, sql, -1, &st.s, nullptr) != SQLITE_OK) fail();
  }

  // Records a new delivered transaction of `product` and returns it; nothing when the product
  // is a non-consumable the ledger already holds (delivered or confirmed). Throws when the
  // ledger cannot take it, at once when another program holds its lock.
  std::optional<StoreTransaction> add(const std::string& product, bool non_consumable) {
    const auto turn = take_turn();
    exec("BEGIN IMMEDIATE");
    try {
      if (non_consumable) {
        Stmt owned;
        prepare(owned, "SELECT 1 FROM transactions WHERE product = ?");
        sqlite3_bind_text(owned.s, 1, product.c_str(), -1, SQLITE_TRANSIENT);
        const int rc = sqlite3_step(owned.s);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) fail();
        if (rc == SQLITE_ROW) {
          exec("ROLLBACK");
          return std::nullopt;
        }
      }
      StoreTransaction t{new_transaction_id(), product};
      Stmt insert;
      prepare(insert, "INSERT INTO transactions (id, product, state) VALUES (?, ?, 'delivered')");
      sqlite3_bind_text(insert.s, 1, t.id.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(insert.s, 2, product.c_str(), -1, SQLITE_TRANSIENT);
      // The id is unique in the table too: a repeat (which 122 random bits make as good as
      // impossible) fails the purchase rather than reusing another's id.
      if (sqlite3_step(insert.s) != SQLITE_DONE) fail();
      exec("COMMIT");
      rows.push_back({t, kDelivered});
      return t;
    } catch (...) {
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
  }

  bool confirm(const std::string& id) {
    const auto turn = take_turn();
    Stmt update;
    prepare(update, "UPDATE transactions SET state = 'confirmed' WHERE id = ? AND state = 'delivered'");
    sqlite3_bind_text(update.s, 1, id.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(update.s) != SQLITE_DONE) fail();
    const bool changed = sqlite3_changes(db) > 0;
    for (auto& [t, state] : rows)
      if (t.id == id) state = kConfirmed;
    return changed;
  }

  // Reads every row again; a ledger that cannot be read now (locked) keeps the rows last read.
  const std::vector<std::pair<StoreTransaction, std::string>>& read_rows() const {
    std::vector<std::pair<StoreTransaction, std::string>> out;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT id, product, state FROM transactions ORDER BY number", -1, &s, nullptr) !=
        SQLITE_OK)
      return rows;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW)
      out.push_back({{reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                      reinterpret_cast<const char*>(sqlite3_column_text(s, 1))},
                     reinterpret_cast<const char*>(sqlite3_column_text(s, 2))});
    sqlite3_finalize(s);
    if (rc == SQLITE_DONE) rows = std::move(out);
    return rows;
  }

  std::vector<StoreTransaction> in_state(const char* state) const {
    std::vector<StoreTransaction> out;
    for (const auto& [t, in] : read_rows())
      if (in == state) out.push_back(t);
    return out;
  }

  // The products the ledger holds a transaction of (delivered or confirmed), read once.
  std::set<std::string, std::less<>> held_products() const {
    std::set<std::string, std::less<>> held;
    for (const auto& [t, state] : read_rows()) held.insert(t.product_id);
    return held;
  }
};

// --- the store ----------------------------------------------------------------------------------

LocalStore::LocalStore(World& world, const std::filesystem::path& ledger_file, LocalStoreOptions options)
    : world_(world), ledger_(std::make_unique<Ledger>(ledger_file)), options_(options) {}

// Defined here because destroying the ledger needs its complete type.
LocalStore::~LocalStore() = default;

void LocalStore::initialize(std::vector<ProductDefinition> catalogue) {
  ensure_driver();
  if (!ledger_->moved_aside.empty() && !moved_aside_told_) {
    moved_aside_told_ = true;
    later([this] { raise(events().ledger_moved_aside, ledger_->moved_aside); });
  }
  if (options_.init_fails) {
    log::info("store: the local store refuses to start (init-fails)");
    later([this] {
      initialized_ = false;
      raise(events().initialize_failed, InitializationFailureReason::purchasing_unavailable);
    });
    return;
  }
  later([this, catalogue = std::move(catalogue)] {
    products_.clear();
    for (const auto& p : catalogue) products_.push_back({p.id, p.type, true, false, p.title, p.price});
    mark_owned();
    initialized_ = true;
    log::info("store: the local store is ready with " + std::to_string(products_.size()) +
              " products (it charges nothing)");
    raise(events().initialized);
    // What was paid for and never confirmed is delivered again, as after every start.
    for (const auto& t : ledger_->in_state(kDelivered)) {
      log::info("store: delivering " + t.id + " (" + t.product_id + ") again: it was never confirmed");
      raise(events().purchase_delivered, t);
    }
  });
}

// The pointer leads into the product list and is valid only until a later initialize rebuilds it.
const StoreProduct* LocalStore::find_product(const std::string& id) const {
  if (!initialized_) return nullptr;
  for (auto& p : products_)
    if (p.id == id) return &p;
  return nullptr;
}

void LocalStore::set_options(LocalStoreOptions options) {
  options_ = options;
  mark_owned();
}

void LocalStore::mark_owned() {
  const auto held = ledger_->held_products();
  for (auto& p : products_) {
    p.owned = p.type == ProductType::non_consumable && held.contains(p.id);
    p.available_to_purchase = !options_.unavailable && !p.owned;
  }
}

const std::filesystem::path& LocalStore::moved_aside() const { return ledger_->moved_aside; }

void LocalStore::initiate_purchase(const std::string& product_id) {
  ensure_driver();
  ++purchases_started_;
  mark_owned();  // another program may have sold it meanwhile
  const StoreProduct* product = find_product(product_id);
  if (!product) {
    later([this, product_id] {
      raise(events().purchase_failed, product_id, PurchaseFailureReason::purchasing_unavailable);
    });
    return;
  }
  if (!product->available_to_purchase) {
    if (product->owned) log::info("store: " + product_id + " is owned already and is not sold again");
    later([this, product_id] {
      raise(events().purchase_failed, product_id, PurchaseFailureReason::product_unavailable);
    });
    return;
  }
  if (options_.no_answer) {
    log::info("store: the purchase of " + product_id + " is never answered (no-answer)");
    return;
  }
  if (options_.dialog && !options_.cancel) {
    open_dialog(product_id);
    return;
  }
  const bool bought = !options_.purchase_fails && !options_.cancel;
  later([this, product_id, bought] {
    answer(product_id, bought,
           options_.cancel ? PurchaseFailureReason::user_cancelled : PurchaseFailureReason::payment_declined);
  });
}

void LocalStore::answer(const std::string& product_id, bool bought, PurchaseFailureReason reason) {
  if (!bought) {
    log::info(std::string("store: the purchase of ") + product_id + " failed: " + to_string(reason));
    raise(events().purchase_failed, product_id, reason);
    return;
  }
  const StoreProduct* product = find_product(product_id);
  std::optional<StoreTransaction> bought_now;
  try {
    bought_now = ledger_->add(product_id, product && product->type == ProductType::non_consumable);
  } catch (const std::exception& e) {
    // Nothing was recorded, so nothing is charged either: the purchase simply fails. A ledger
    // another program holds locked fails here at once; the player can try again.
    log::error(std::string("store: ") + e.what());
    raise(events().purchase_failed, product_id, PurchaseFailureReason::unknown);
    return;
  }
  mark_owned();
  if (!bought_now) {
    // Bought between the press and the answer (a second press, another program): sold once.
    log::info("store: " + product_id + " is owned already and is not sold again");
    raise(events().purchase_failed, product_id, PurchaseFailureReason::product_unavailable);
    return;
  }
  const StoreTransaction& t = *bought_now;
  log::info("store: " + t.id + " bought " + product_id + " (pretend: nothing was charged)");
  raise(events().purchase_delivered, t);
}

void LocalStore::open_dialog(const std::string& product_id) {
  const StoreProduct* product = find_product(product_id);
  const std::string title =
      product && !product->title.empty() ? text(world_, product->title, product->title) : product_id;
  const std::string price = product && !product->price.empty() ? product->price : "$0.99";
  std::weak_ptr<LocalStore> self = weak_from_this();
  // Every callback holds the token, so once the overlay has dropped our dialog (answered, or
  // replaced by another), ours is the only one left.
  auto token = std::make_shared<std::string>(product_id);
  dialog_ = token;
  auto reply = [self, token, product_id](bool bought) {
    return [self, token, product_id, bought] {
      auto store = self.lock();
      if (!store) return;
      if (store->dialog_ == token) store->dialog_.reset();
      store->later([s = store.get(), product_id, bought] {
        // The dialog's switches may have changed while it was open: a failing store fails
        // the Buy too.
        const bool fails = s->options_.purchase_fails;
        s->answer(product_id, bought && !fails,
                  bought ? PurchaseFailureReason::payment_declined : PurchaseFailureReason::user_cancelled);
      });
    };
  };
  ModalSpec spec;
  spec.title = title;
  spec.body = replace_all(text(world_, "store.body",
                               "Price: {price}. A pretend price: the game's own store charges nothing and "
                               "contacts no one."),
                          "{price}", price);
  spec.buttons.push_back(ModalButton{text(world_, "store.buy", "Buy"), reply(true)});
  spec.buttons.push_back(ModalButton{text(world_, "store.cancel", "Cancel"), reply(false)});
  spec.main_button = 0;  // Enter buys, as a purchase dialog's default does
  spec.on_dismiss = reply(false);
  ModalOverlay::show(world_, std::move(spec));
}

std::vector<StoreTransaction> LocalStore::pending_purchases() const { return ledger_->in_state(kDelivered); }
std::vector<StoreTransaction> LocalStore::confirmed_purchases() const { return ledger_->in_state(kConfirmed); }

// Confirming the same id twice, or an unknown one, changes nothing and logs nothing.
void LocalStore::confirm_pending_purchase(const std::string& transaction_id) {
  try {
    if (ledger_->confirm(transaction_id)) log::info("store: " + transaction_id + " confirmed");
  } catch (const std::exception& e) {
    // Left delivered: it comes again at the next start, and the game knows it is credited.
    log::error(std::string("store: ") + e.what());
  }
}

void LocalStore::tick() {
  // Our dialog was taken off the overlay by another one (a forced advert): a purchase the
  // player never answered is a cancelled one.
  if (dialog_ && (dialog_.use_count() == 1 || !ModalOverlay::is_showing(world_))) {
    // The id is copied before the reset, which may free the string. Resetting also keeps the next
    // tick from queueing the cancellation again.
    const std::string product_id = *dialog_;
    dialog_.reset();
    later([this, product_id] { answer(product_id, false, PurchaseFailureReason::user_cancelled); });
  }
  // Answers raised now may ask for more (a purchase right after another): those wait a tick.
  auto due = std::move(waiting_);
  // A moved-from vector has no promised content, so it is emptied explicitly before the events run
  // and queue new answers.
  waiting_.clear();
  for (auto& event : due) event();
}

// Called from initialize and initiate_purchase rather than the constructor, where weak_from_this
// would still be empty. The store must be owned by a shared_ptr; otherwise the driver finds no
// store at its first update and destroys itself.
void LocalStore::ensure_driver() {
  if (driver_) return;
  GameObject& object = world_.create_hidden_object("LocalStore");
  object.add_component<LocalStoreDriver>(weak_from_this());
  driver_ = &object;
}

}  // namespace engine
