#include "monetisation/in_app_purchasing.hpp"

#include "core/game_manager.hpp"
#include "monetisation/save_keys.hpp"
#include "monetisation/shop_panel.hpp"
#include "platform/engine/world.hpp"
#include "platform/services/log.hpp"
#include "ui/notifier.hpp"
#include "core/texts.hpp"

namespace game {

engine::PurchaseService* InAppPurchasing::store() const { return world().services().find<engine::PurchaseService>(); }

void InAppPurchasing::RestoreOwnedProducts() {
  auto* service = store();
  auto* shop = GameManager::Instance().shopPanel.get();
  if (!service || !shop) return;
  for (const auto& transaction : service->confirmed_purchases()) {
    const int index = IndexOf(transaction.product_id);
    if (index < 0 || inAppProducts[static_cast<std::size_t>(index)].productType != engine::ProductType::non_consumable)
      continue;
    if (shop->RestoreOwned(transaction.product_id))
      engine::log::info("store: " + transaction.product_id + " is owned; applied again to a save that lacked it");
  }
  shop->ShowOwnership();
}

bool InAppPurchasing::Owned(const std::string& productId) const {
  auto* service = store();
  const engine::StoreProduct* product = service ? service->find_product(productId) : nullptr;
  return product && product->owned;
}

void InAppPurchasing::OnLedgerMovedAside(const std::filesystem::path& aside) {
  engine::log::warning("store: the purchase records were damaged and kept as '" + aside.string() +
                       "'; what the save credited stays credited");
  if (auto* notifier = GameManager::Instance().notifier.get()) notifier->Notif(Tr(world(), "store.ledger_moved_aside"));
}

void InAppPurchasing::start() {
  if (auto* service = store()) {
    auto& events = service->events();
    initializedListener_ = events.initialized.subscribe([this] { OnInitialized(); });
    initializeFailedListener_ =
        events.initialize_failed.subscribe([this](engine::InitializationFailureReason r) { OnInitializeFailed(r); });
    deliveredListener_ =
        events.purchase_delivered.subscribe([this](const engine::StoreTransaction& t) { ProcessPurchase(t); });
    failedListener_ = events.purchase_failed.subscribe(
        [this](const std::string& product, engine::PurchaseFailureReason r) { OnPurchaseFailed(product, r); });
    ledgerMovedListener_ =
        events.ledger_moved_aside.subscribe([this](const std::filesystem::path& aside) { OnLedgerMovedAside(aside); });
  }
  // Every start: a save replaced by an import or a restore gets its owned products back, and
  // applying them again to a save that holds them changes nothing.
  RestoreOwnedProducts();
  InitializePurchasing();
}

void InAppPurchasing::InitializePurchasing() {
  if (IsInitialized()) return;
  auto* service = store();
  if (!service) return;
  std::vector<engine::ProductDefinition> catalogue;
  // Copied in order, leaving inAppProducts intact: IndexOf and the shop still read positions from
  // it afterwards.
  for (const auto& p : inAppProducts) catalogue.push_back({p.productID, p.productType, p.title, p.price});
  service->initialize(std::move(catalogue));
}

void InAppPurchasing::PurchaseProduct(const std::string& productId) {
  auto* service = store();
  if (!IsInitialized() || !service) {
    InitializePurchasing();
    return;
  }
  // Settle puts its confirmation off until the commit, so it does not itself confirm anything
  // while this loop walks the pending list.
  if (service->find_product(productId)) {
    // A transaction of this product still pending is settled before the next purchase: credited
    // if it never was, and confirmed once that credit is saved, never confirmed unpaid.
    for (const auto& t : service->pending_purchases())
      if (t.product_id == productId) Settle(t);
  }
  const engine::StoreProduct* product = service->find_product(productId);
  // An owned non-consumable is not available to purchase: the store says so itself.
  if (product && product->available_to_purchase) service->initiate_purchase(productId);
}

void InAppPurchasing::OnInitialized() {
  initialized_ = true;
  // The store now says what is owned; the shop's buttons follow.
  if (auto* shop = GameManager::Instance().shopPanel.get()) shop->ShowOwnership();
}

// Leaves initialized_ as it was, so after a failed first attempt the next PurchaseProduct tries to
// initialise again.
void InAppPurchasing::OnInitializeFailed(engine::InitializationFailureReason reason) {
  engine::log::info(std::string("OnInitializeFailed InitializationFailureReason:") + engine::to_string(reason));
}

void InAppPurchasing::ProcessPurchase(const engine::StoreTransaction& transaction) { Settle(transaction); }

void InAppPurchasing::OnPurchaseFailed(const std::string& productId, engine::PurchaseFailureReason reason) {
  engine::log::info("store: the purchase of " + productId + " failed: " + engine::to_string(reason));
  if (auto* shop = GameManager::Instance().shopPanel.get()) shop->OnPurchaseFailed();
}

bool InAppPurchasing::Credited(const std::string& transactionId) const {
  // The key is per transaction, not per product: buying the same gold pack twice gives two ids,
  // two marks and two credits. An id never marked reads as false.
  return save_keys::CreditedPurchase(transactionId).get(world().save_store());
}

int InAppPurchasing::IndexOf(const std::string& productId) const {
  for (std::size_t i = 0; i < inAppProducts.size(); ++i)
    if (inAppProducts[i].productID == productId) return static_cast<int>(i);
  return -1;
}

void InAppPurchasing::Settle(const engine::StoreTransaction& transaction) {
  auto* shop = GameManager::Instance().shopPanel.get();
  if (!shop) {
    // Nobody here to credit it: it stays pending and comes again at the next start.
    engine::log::warning("store: " + transaction.id + " left pending: this scene has no shop");
    return;
  }
  // A marked transaction came back because its confirmation never reached the store. It skips the
  // payment but still goes on to the confirmation below.
  if (Credited(transaction.id)) {
    shop->RestoreLasting(transaction.product_id);
  } else {
    // The credit and its mark go into the save together, in this frame's one commit.
    save_keys::CreditedPurchase(transaction.id).set(world().save_store(), true);
    shop->OnPurchaseSuccess(transaction.product_id);
  }
  // Only a committed credit is confirmed: killed before the commit, the store delivers the
  // transaction again at the next start and it is credited then.
  const std::string id = transaction.id;
  // The callback runs later, so it holds its own copy of the id instead of the caller's reference,
  // and looks the store up again.
  world().after_stores_commit(*this, [this, id] {
    if (auto* service = store()) service->confirm_pending_purchase(id);
  });
}

}  // namespace game
