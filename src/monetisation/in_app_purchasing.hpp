#pragma once
// The game's side of the platform store. It declares the twelve products at start, in the
// order the shop's buttons index them, starts a purchase when the shop asks, and settles every
// transaction the store delivers: the shop credits it by its product, exactly once (the
// transaction id is the key, kept in the save), and only once that credit has been committed
// to the save does the store hear that the transaction is done. A transaction paid for in an
// earlier run and never confirmed is delivered again at start and credited then; one killed
// after its commit is confirmed without being credited again.
//
// The store's ledger, not the save, knows what the player owns: every start applies each
// non-consumable the ledger holds confirmed (VIP, no ads, the piggy bank) to the save again, so
// a save replaced by an import or a restore, however its replacement ended, gets them back.

#include <filesystem>
#include <string>
#include <vector>

#include "core/enum_table.hpp"
#include "platform/content/fields.hpp"
#include "platform/engine/component.hpp"
#include "platform/engine/signal.hpp"
#include "platform/services/store.hpp"

namespace game {

struct ProductTypeEntry {
  engine::ProductType value;
  const char* name;
};
inline constexpr ProductTypeEntry kProductTypes[] = {{engine::ProductType::consumable, "consumable"},
                                                     {engine::ProductType::non_consumable, "non_consumable"},
                                                     {engine::ProductType::subscription, "subscription"}};
static_assert(ListsEachValueInOrder(kProductTypes));

}  // namespace game

template <>
struct engine::EnumNames<engine::ProductType> : game::EnumNamesFrom<game::kProductTypes> {};

namespace game {

struct InAppProduct {
  std::string productID;
  engine::ProductType productType = engine::ProductType::consumable;
  // What the store's purchase sheet shows: a term for the product's name, and its price.
  std::string title;
  std::string price;

  static void reflect(engine::Fields<InAppProduct>& f) {
    f.add("productID", &InAppProduct::productID)
        .add("productType", &InAppProduct::productType)
        .add("title", &InAppProduct::title)
        .optional()
        .add("price", &InAppProduct::price)
        .optional();
  }
};

class InAppPurchasing : public engine::Component {
 public:
  // 0 VIP, 1 no-ads, 2 to 6 the gold packs, 7 to 10 the dollar packs, 11 the piggy bank.
  std::vector<InAppProduct> inAppProducts;

  bool IsInitialized() const { return initialized_; }
  // Declares the catalogue and starts the store; nothing when it is ready already.
  void InitializePurchasing();
  // Buys one product. Before the store is ready this only starts it: the player presses again.
  // A transaction of the product that is still pending is settled first (credited if it never
  // was), so a pending purchase is never confirmed unpaid.
  void PurchaseProduct(const std::string& productId);

  // The store's answers.
  void OnInitialized();
  void OnInitializeFailed(engine::InitializationFailureReason reason);
  void ProcessPurchase(const engine::StoreTransaction& transaction);
  void OnPurchaseFailed(const std::string& productId, engine::PurchaseFailureReason reason);

  // At every start: every non-consumable the store says was bought (VIP, no ads, the piggy
  // bank) and the save does not hold (an import or a restore replaced it) is applied again.
  // Nothing is paid again, and a save that holds them all is left as it is.
  void RestoreOwnedProducts();
  // Whether the store says the player owns the product (a non-consumable it has sold).
  bool Owned(const std::string& productId) const;
  // The store's records were found damaged at this start: the player is told.
  void OnLedgerMovedAside(const std::filesystem::path& aside);

  // Whether the save records the transaction as credited.
  bool Credited(const std::string& transactionId) const;
  // The position of the product in the catalogue, or -1.
  int IndexOf(const std::string& productId) const;

  static void reflect(engine::Fields<InAppPurchasing>& f) { f.add("inAppProducts", &InAppPurchasing::inAppProducts); }

 protected:
  void start() override;

 private:
  engine::PurchaseService* store() const;
  void Settle(const engine::StoreTransaction& transaction);

  bool initialized_ = false;
  engine::Connection initializedListener_, initializeFailedListener_, deliveredListener_, failedListener_,
      ledgerMovedListener_;
};

}  // namespace game
