#pragma once
// The shop window and its two offers, VIP and no-ads. Every button buys one store product
// through InAppPurchasing; what a product credits is fixed by the product, whichever button
// or run bought it: VIP (5000 gold, no forced adverts, the unlimited tank), no forced adverts,
// a gold pack, a dollar pack or the piggy bank. After the first-run tutorial the shop also
// offers VIP or no-ads by itself 4 seconds into every start, in turn: the first start no-ads,
// the next VIP (unless owned), and so on. Purchase results reach the player through the
// notifier.
//
// VIP, no-ads and the piggy bank are sold once: once owned, by the store's word or the save's,
// their buttons (the shop's tiles, the offers' buy buttons, the bank's Unlock) read "Owned" and
// cannot be pressed, and buying one from its offer closes the offer.

#include <map>
#include <optional>
#include <string>

#include "platform/engine/component.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/graphic.hpp"
#include "platform/widgets/localized_text.hpp"

namespace game {

class InAppPurchasing;

// The shop's products, by their index in the store catalogue.
enum class ShopProduct {
  vip = 0,
  noAds = 1,
  gold100 = 2,
  gold500 = 3,
  gold1000 = 4,
  gold2000 = 5,
  gold5000 = 6,
  dollars100k = 7,
  dollars200k = 8,
  dollars1M = 9,
  dollars5M = 10,
  piggyBank = 11
};
inline constexpr int kShopProductCount = 12;

// What one product pays: gold, dollars, and whether the earn sound plays. VIP, no-ads and the
// piggy bank do more (see ShopPanel::Credit).
struct ShopReward {
  ShopProduct product;
  float gold;
  float dollars;
  bool earnSound;
};
// The dollar buttons are named for more than they pay ("1000k" pays 100000): the amounts here
// are the ones the game has always paid.
inline constexpr ShopReward kShopRewards[kShopProductCount] = {
    {ShopProduct::vip, 5000, 0, true},           {ShopProduct::noAds, 0, 0, false},
    {ShopProduct::gold100, 100, 0, true},        {ShopProduct::gold500, 500, 0, true},
    {ShopProduct::gold1000, 1000, 0, true},      {ShopProduct::gold2000, 2000, 0, true},
    {ShopProduct::gold5000, 5000, 0, true},      {ShopProduct::dollars100k, 0, 100000, true},
    {ShopProduct::dollars200k, 0, 200000, true}, {ShopProduct::dollars1M, 0, 1000000, true},
    {ShopProduct::dollars5M, 0, 5000000, true},  {ShopProduct::piggyBank, 0, 0, true}};

class ShopPanel : public engine::Component {
 public:
  engine::Ref<engine::GameObject> shopPanel;
  engine::Ref<engine::GameObject> vipPanel;
  engine::Ref<engine::GameObject> noAdsPanel;
  engine::Ref<engine::Button> OpenButton, closeButton, closeNoAds;
  engine::Ref<engine::Button> noAds, noAdsPanelButton;
  engine::Ref<engine::Button> earn100GoldButton, earn500GoldButton, earn1000GoldButton, earn2000GoldButton,
      earn5000GoldButton;
  engine::Ref<engine::Button> earn1000kDolloarButton, earn2000kDolloarButton, earn1MDolloarButton, earn5MDolloarButton;
  engine::Ref<engine::Button> vipOpenButton, vipCloseButton, vipPurchaseButton;
  engine::Ref<engine::Button> piggyButton;
  std::string vipKey = "VIP";
  int vip = 0;
  float offerDelay = 4;  // game seconds from the start to the start-up offer

  InAppPurchasing* inAppPurchasing() const;

  // The offer counter: reading loads it into vip, setting stores vip.
  int VIPDisplayCounter();
  void SetVIPDisplayCounter(int value);
  bool HasVip() const;
  void SetHasVip(bool value);
  // Whether the player owns the product: for VIP, no-ads and the piggy bank, bought already
  // (the store's ledger or the save says so); never for a pack.
  bool Owns(ShopProduct product) const;
  // Shows each of VIP, no-ads and the piggy bank as owned or for sale, as it stands now.
  void ShowOwnership();

  void OpenPanel();
  void ClosePanel();
  void OpenVIPPanel();
  void CloseVIPPanel();
  void OpenNoAds();
  void CloseNoAds();

  void GetVIP();
  void BuyNoAds();
  void Earn100Gold();
  void Earn500Gold();
  void Earn1000Gold();
  void Earn2000Gold();
  void Earn5000Gold();
  void Earn100kDolloar();
  void Earn200kDolloar();
  void Earn1MDolloar();
  void Earn5MDolloar();
  void GetPiggyBank();
  // Remembers the product as the pending request and asks the store for it. An index outside
  // the catalogue starts nothing.
  void TryPurchase(int index);
  // The product of the request waiting for the store's answer, if any.
  const std::optional<std::string>& PendingProduct() const { return pendingProduct_; }

  void GiveVIP();
  void EarnGold(float amount);
  void EarnMoney(float amount);

  // The store's verdicts, through InAppPurchasing. A success credits the product (called once
  // per transaction); a pending request for it is answered.
  void OnPurchaseSuccess(const std::string& productId);
  void OnPurchaseFailed();
  // A transaction credited already and delivered again: what it stored in the settings (no
  // forced adverts) is stored again, in case the game was killed between the save's commit and
  // the settings'. Nothing is paid twice.
  void RestoreLasting(const std::string& productId);
  // An owned non-consumable applied again to a save that lost it (an import or a restore):
  // VIP status and no forced adverts, or the unlocked piggy bank. Nothing is paid again.
  // Returns whether the save lacked any of it. The buttons follow once the restore has applied
  // every product (ShowOwnership).
  bool RestoreOwned(const std::string& productId);

  static void reflect(engine::Fields<ShopPanel>& f);

 protected:
  void start() override;

 private:
  void Credit(ShopProduct product);
  void Notify(const char* term);
  // An owned product's button reads "Owned" and cannot be pressed; for sale, it reads as laid out.
  void ShowOwned(const engine::Ref<engine::Button>& button, bool owned);
  // Whether the first-run tutorial has been completed.
  bool TutorialComplete() const;
  // Schedules a start-up offer under `name` (the name its schedule is known by); it waits
  // while the welcome-back panel has income to claim.
  void OfferAtStart(const std::string& name, const std::string& what, void (ShopPanel::*open)(), float delay);
  static constexpr float kOfferRecheckSeconds = 0.25f;

  std::optional<std::string> pendingProduct_;
  // The term each owned-or-for-sale button's label reads while the product is for sale.
  std::map<const engine::LocalizedText*, std::string> forSaleTerms_;
};

}  // namespace game
