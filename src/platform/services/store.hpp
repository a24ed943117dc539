#pragma once
// The platform store's in-app purchase service: the game declares its catalogue once, looks
// products up, starts a purchase by product id, and confirms each transaction once it has
// credited what was bought. What the store decides (initialised or not, a transaction
// delivered, a purchase failed) comes back as an event, on the main thread and never from
// inside a call the game makes.
//
// A delivered transaction stays pending until the game confirms it, across restarts too: each
// initialisation delivers every pending transaction again. The game must therefore credit a
// transaction by its id, exactly once, and confirm it only once the credit is safely saved.
//
// A store sells a non-consumable once: one the player owns is not available to purchase, and
// a purchase of it fails.
//
// LocalStore is our own store behind that interface. It charges nothing and contacts nothing
// outside the game. It keeps a ledger of its transactions (id, product, delivered or confirmed)
// in a SQLite database of its own in the save folder, as a platform store keeps its own
// records. A ledger found damaged at start is moved aside under a dated name, and the store
// starts a fresh one and says so (ledger_moved_aside). The frame never waits for the ledger:
// while another program holds its lock, a purchase fails at once. In the window a purchase is a dialog on the modal
// overlay with the product, a pretend price, Buy and Cancel; without the dialog it answers by itself, by its switches.
// Its failures (initialisation fails, the purchase fails, the player cancels, the store never
// answers, products are unavailable) can be switched on, from tests through set_options and
// from the command line through --store.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/ref.hpp"
#include "platform/engine/signal.hpp"

namespace engine {

class World;
class GameObject;

enum class ProductType { consumable, non_consumable, subscription };

// One entry of the catalogue the game declares.
struct ProductDefinition {
  std::string id;
  ProductType type = ProductType::consumable;
  // What a store's own purchase sheet shows: the product's name (a localizer term, or the text
  // itself) and its price as the store would display it.
  std::string title;
  std::string price;
};

// A product as the store knows it after initialisation.
struct StoreProduct {
  std::string id;
  ProductType type = ProductType::consumable;
  bool available_to_purchase = true;  // false for an owned non-consumable, too
  bool owned = false;                 // a non-consumable the store has sold to this player
  std::string title;
  std::string price;
};

struct StoreTransaction {
  // Unique for ever, whatever happens to the store's records or the game's save: the game keys
  // its credit on it.
  std::string id;
  std::string product_id;
};

enum class InitializationFailureReason { purchasing_unavailable, no_products_available, app_not_known };
enum class PurchaseFailureReason {
  purchasing_unavailable,
  existing_purchase_pending,
  product_unavailable,
  user_cancelled,
  payment_declined,
  unknown
};
// The printable names, e.g. "PurchasingUnavailable", "UserCancelled".
const char* to_string(InitializationFailureReason reason);
const char* to_string(PurchaseFailureReason reason);

class PurchaseService;

struct StoreEvents {
  Signal<PurchaseService> initialized;
  Signal<PurchaseService, InitializationFailureReason> initialize_failed;
  // A completed purchase, now or from an earlier run: credit it, then confirm it.
  Signal<PurchaseService, const StoreTransaction&> purchase_delivered;
  Signal<PurchaseService, const std::string&, PurchaseFailureReason> purchase_failed;  // product id, reason
  // The store's own records were found damaged at this start and moved to the path; it goes on
  // with fresh ones. Raised once, with the answer to the first initialisation.
  Signal<PurchaseService, const std::filesystem::path&> ledger_moved_aside;
};

class PurchaseService {
 public:
  virtual ~PurchaseService() = default;

  // Declares the catalogue and starts up; answered later by initialized (followed by every
  // pending transaction) or initialize_failed. Calling it again declares the catalogue again.
  virtual void initialize(std::vector<ProductDefinition> catalogue) = 0;
  virtual bool is_initialized() const = 0;
  // Null before initialisation and for an id outside the catalogue.
  virtual const StoreProduct* find_product(const std::string& id) const = 0;
  // Answered later by exactly one purchase_delivered or purchase_failed.
  virtual void initiate_purchase(const std::string& product_id) = 0;
  // Transactions delivered and not yet confirmed, oldest first.
  virtual std::vector<StoreTransaction> pending_purchases() const = 0;
  // The game has credited the transaction: it is never delivered again.
  virtual void confirm_pending_purchase(const std::string& transaction_id) = 0;
  // Transactions the game has confirmed, oldest first: what a platform's "restore purchases"
  // answers. The store keeps them whatever happens to the game's save.
  virtual std::vector<StoreTransaction> confirmed_purchases() const = 0;

  StoreEvents& events() { return events_; }

 protected:
  template <class... Args, class... Values>
  static void raise(Signal<PurchaseService, Args...>& signal, Values&&... values) {
    signal.emit(std::forward<Values>(values)...);
  }

 private:
  StoreEvents events_;
};

struct LocalStoreOptions {
  bool init_fails = false;      // every initialisation fails
  bool purchase_fails = false;  // every purchase fails (payment declined)
  bool cancel = false;          // every purchase is cancelled
  bool no_answer = false;       // purchases are never answered
  bool unavailable = false;     // no product is available to purchase
  // Ask the player on the modal overlay (the window); off, the store answers by itself.
  bool dialog = false;
};

// Reads a comma-separated list of switches over `base`:
//   ok, init-fails, purchase-fails, cancel, no-answer, unavailable
// ("ok" switches nothing on). On a fault returns nothing and says why in *error.
std::optional<LocalStoreOptions> parse_local_store_options(std::string_view text, LocalStoreOptions base,
                                                           std::string* error);

class LocalStore final : public PurchaseService, public std::enable_shared_from_this<LocalStore> {
 public:
  // The ledger lives in `ledger_file` (made if missing); an empty path keeps it in memory. A
  // file that is not a ledger, or whose bytes are damaged, is moved aside (logged) and a fresh
  // ledger started. Throws std::runtime_error when the file cannot be used for another reason.
  LocalStore(World& world, const std::filesystem::path& ledger_file, LocalStoreOptions options = {});
  ~LocalStore() override;

  void initialize(std::vector<ProductDefinition> catalogue) override;
  bool is_initialized() const override { return initialized_; }
  const StoreProduct* find_product(const std::string& id) const override;
  void initiate_purchase(const std::string& product_id) override;
  std::vector<StoreTransaction> pending_purchases() const override;
  void confirm_pending_purchase(const std::string& transaction_id) override;

  // Takes effect from the next call or answer on.
  void set_options(LocalStoreOptions options);
  const LocalStoreOptions& options() const { return options_; }

  // For tests and the log: purchases started, and every transaction of the ledger by state.
  int purchases_started() const { return purchases_started_; }
  std::vector<StoreTransaction> confirmed_purchases() const override;

  // Where a damaged ledger was moved when the store opened; empty when none was.
  const std::filesystem::path& moved_aside() const;

  // Raises the answers that are waiting. The store's own hidden object calls it every frame.
  void tick();

 private:
  struct Ledger;
  void later(std::function<void()> event) { waiting_.push_back(std::move(event)); }
  void answer(const std::string& product_id, bool bought, PurchaseFailureReason reason);
  void open_dialog(const std::string& product_id);
  void ensure_driver();
  // Marks the catalogue's non-consumables the ledger holds as owned, and not for sale.
  void mark_owned();

  World& world_;
  std::unique_ptr<Ledger> ledger_;
  LocalStoreOptions options_;
  std::vector<StoreProduct> products_;
  bool initialized_ = false;
  bool moved_aside_told_ = false;
  int purchases_started_ = 0;
  std::vector<std::function<void()>> waiting_;
  // Held while our purchase dialog is on the overlay (its product id).
  std::shared_ptr<std::string> dialog_;
  Ref<GameObject> driver_;
};

}  // namespace engine
