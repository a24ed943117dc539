#include "monetisation/shop_panel.hpp"

#include "ads/ads_manager.hpp"
#include "ads/save_keys.hpp"
#include "core/game_manager.hpp"
#include "income/income_manager.hpp"
#include "core/doors.hpp"
#include "income/save_keys.hpp"
#include "monetisation/in_app_purchasing.hpp"
#include "monetisation/save_keys.hpp"
#include "offline/idle_income.hpp"
#include "platform/engine/world.hpp"
#include "platform/services/log.hpp"
#include "side_income/piggy_bank.hpp"
#include "side_income/save_keys.hpp"
#include "ui/audio_manager.hpp"
#include "ui/notifier.hpp"
#include "core/texts.hpp"

namespace game {

namespace {
void Show(const engine::Ref<engine::GameObject>& panel, bool shown) {
  if (panel) panel->set_active(shown);
}
void Connect(const engine::Ref<engine::Button>& button, std::function<void()> handler) {
  if (button) button->onClick.add(std::move(handler));
}
AudioManager* Audio() { return GameManager::Instance().audioManager.get(); }
constexpr const char* kOwnedTerm = "shop.owned";
}  // namespace

void ShopPanel::reflect(engine::Fields<ShopPanel>& f) {
  f.add("shopPanel", &ShopPanel::shopPanel)
      .add("vipPanel", &ShopPanel::vipPanel)
      .optional()
      .add("noAdsPanel", &ShopPanel::noAdsPanel)
      .optional()
      .add("vipKey", &ShopPanel::vipKey)
      .optional()
      .add("offerDelay", &ShopPanel::offerDelay)
      .non_negative()
      .optional();
  // Any button may be left out of a layout: its action is then simply not offered.
  using ButtonField = engine::Ref<engine::Button> ShopPanel::*;
  // One table gives all the buttons the same optional treatment. A new button needs a row here and
  // a Connect call in start, or it stays unset or does nothing when pressed.
  static const std::pair<const char*, ButtonField> kButtons[] = {
      {"OpenButton", &ShopPanel::OpenButton},
      {"closeButton", &ShopPanel::closeButton},
      {"closeNoAds", &ShopPanel::closeNoAds},
      {"noAds", &ShopPanel::noAds},
      {"noAdsPanelButton", &ShopPanel::noAdsPanelButton},
      {"earn100GoldButton", &ShopPanel::earn100GoldButton},
      {"earn500GoldButton", &ShopPanel::earn500GoldButton},
      {"earn1000GoldButton", &ShopPanel::earn1000GoldButton},
      {"earn2000GoldButton", &ShopPanel::earn2000GoldButton},
      {"earn5000GoldButton", &ShopPanel::earn5000GoldButton},
      {"earn1000kDolloarButton", &ShopPanel::earn1000kDolloarButton},
      {"earn2000kDolloarButton", &ShopPanel::earn2000kDolloarButton},
      {"earn1MDolloarButton", &ShopPanel::earn1MDolloarButton},
      {"earn5MDolloarButton", &ShopPanel::earn5MDolloarButton},
      {"vipOpenButton", &ShopPanel::vipOpenButton},
      {"vipCloseButton", &ShopPanel::vipCloseButton},
      {"vipPurchaseButton", &ShopPanel::vipPurchaseButton},
      {"piggyButton", &ShopPanel::piggyButton}};
  for (const auto& [name, member] : kButtons) f.add(name, member).optional();
}

InAppPurchasing* ShopPanel::inAppPurchasing() const { return GameManager::Instance().inAppPurchasing.get(); }

int ShopPanel::VIPDisplayCounter() {
  vip = world().save_store().get_int(vipKey, save_keys::StartupOffersShown.fallback());
  return vip;
}
void ShopPanel::SetVIPDisplayCounter(int value) {
  vip = value;
  world().save_store().set_int(vipKey, vip);
}
bool ShopPanel::HasVip() const { return save_keys::HasVip.get(world().save_store()); }
void ShopPanel::SetHasVip(bool value) { save_keys::HasVip.set(world().save_store(), value); }

bool ShopPanel::Owns(ShopProduct product) const {
  auto* purchasing = inAppPurchasing();
  const auto index = static_cast<std::size_t>(product);
  const bool storeSays = purchasing && index < purchasing->inAppProducts.size() &&
                         purchasing->Owned(purchasing->inAppProducts[index].productID);
  switch (product) {
    case ShopProduct::vip:
      return storeSays || HasVip();
    case ShopProduct::noAds:
      // VIP takes the forced adverts away too: no-ads would sell nothing more.
      return storeSays || save_keys::noAds.get(world().settings_store()) != 0;
    case ShopProduct::piggyBank:
      return storeSays || save_keys::PiggyBankUnlocked.get(world().save_store());
    default:
      return false;
  }
}

void ShopPanel::ShowOwnership() {
  const bool vipOwned = Owns(ShopProduct::vip), noAdsOwned = Owns(ShopProduct::noAds);
  ShowOwned(vipOpenButton, vipOwned);
  ShowOwned(vipPurchaseButton, vipOwned);
  ShowOwned(noAds, noAdsOwned);
  ShowOwned(noAdsPanelButton, noAdsOwned);
  ShowOwned(piggyButton, Owns(ShopProduct::piggyBank));
}

void ShopPanel::ShowOwned(const engine::Ref<engine::Button>& button, bool owned) {
  auto* pressed = button.get();
  if (!pressed) return;
  pressed->interactable = !owned;
  auto* label = pressed->game_object().get_component_in_children<engine::LocalizedText>(true);
  if (!label) return;
  const auto [forSale, first] = forSaleTerms_.try_emplace(label, label->term);
  const std::string& term = owned ? std::string(kOwnedTerm) : forSale->second;
  if (label->term == term) return;
  label->term = term;
  label->refresh();
}

bool ShopPanel::TutorialComplete() const {
  // A new player's first minutes are the tutorial's; a scene without one has nothing to wait for.
  auto* tutorial = GameManager::Instance().guide();
  return !tutorial || tutorial->ShowedTutorialOverlay();
}

void ShopPanel::start() {
  Show(noAdsPanel, false);
  if (TutorialComplete()) {
    // Counted up to the key's top and no further: a counter at its end must not wrap round.
    const int counted = VIPDisplayCounter();
    SetVIPDisplayCounter(counted >= save_keys::StartupOffersShown.range().max ? counted : counted + 1);
    if (!HasVip() && vip % 2 == 0) OfferAtStart("OpenVIPPanel", "VIP", &ShopPanel::OpenVIPPanel, offerDelay);
    // The no-ads offer comes also to a player who owns no-ads already.
    if (vip % 2 == 1) OfferAtStart("OpenNoAds", "no-ads", &ShopPanel::OpenNoAds, offerDelay);
  }
  Connect(closeNoAds, [this] { CloseNoAds(); });
  Connect(OpenButton, [this] { OpenPanel(); });
  Connect(closeButton, [this] { ClosePanel(); });
  Connect(noAds, [this] { BuyNoAds(); });
  Connect(noAdsPanelButton, [this] { BuyNoAds(); });
  Connect(earn100GoldButton, [this] { Earn100Gold(); });
  Connect(earn500GoldButton, [this] { Earn500Gold(); });
  Connect(earn1000GoldButton, [this] { Earn1000Gold(); });
  Connect(earn2000GoldButton, [this] { Earn2000Gold(); });
  Connect(earn5000GoldButton, [this] { Earn5000Gold(); });
  Connect(earn1000kDolloarButton, [this] { Earn100kDolloar(); });
  Connect(earn2000kDolloarButton, [this] { Earn200kDolloar(); });
  Connect(earn1MDolloarButton, [this] { Earn1MDolloar(); });
  Connect(earn5MDolloarButton, [this] { Earn5MDolloar(); });
  Connect(vipOpenButton, [this] { OpenVIPPanel(); });
  Connect(vipCloseButton, [this] { CloseVIPPanel(); });
  Connect(vipPurchaseButton, [this] { GetVIP(); });
  Connect(piggyButton, [this] { GetPiggyBank(); });
  ShowOwnership();
}

void ShopPanel::OfferAtStart(const std::string& name, const std::string& what, void (ShopPanel::*open)(), float delay) {
  invoke(name, delay, [this, name, what, open] {
    // The welcome-back panel is answered first: an offer opened beside it would sit under it,
    // and the back key meant for the offer would claim the offline income instead.
    if (auto* welcome = world().find_first<IdleIncomePanel>(); welcome && welcome->HasPendingIncome()) {
      OfferAtStart(name, what, open, kOfferRecheckSeconds);
      return;
    }
    engine::log::info("shop: the start-up offer of " + what);
    (this->*open)();
  });
}

// --- the window and the offers ----------------------------------------------------------------

void ShopPanel::OpenPanel() {
  if (auto* audio = Audio()) audio->ButtonSoundPlay();
  Show(shopPanel, true);
  if (auto* bank = PiggyBank::Existing()) bank->SetUp();
  ShowOwnership();
}

void ShopPanel::ClosePanel() {
  if (auto* audio = Audio()) audio->ButtonSoundPlay();
  Show(shopPanel, false);
}

void ShopPanel::OpenVIPPanel() {
  if (auto* audio = Audio()) audio->ButtonSoundPlay();
  Show(shopPanel, false);
  Show(vipPanel, true);
  ShowOwnership();
}

// Hides the shop window too, so closing the offer does not lead back to the shop, even when it was
// opened from there.
void ShopPanel::CloseVIPPanel() {
  if (auto* audio = Audio()) audio->ButtonSoundPlay();
  Show(shopPanel, false);
  Show(vipPanel, false);
}

void ShopPanel::OpenNoAds() {
  Show(noAdsPanel, true);
  ShowOwnership();
}
void ShopPanel::CloseNoAds() { Show(noAdsPanel, false); }

// --- purchases --------------------------------------------------------------------------------

void ShopPanel::GetVIP() { TryPurchase(static_cast<int>(ShopProduct::vip)); }
void ShopPanel::BuyNoAds() { TryPurchase(static_cast<int>(ShopProduct::noAds)); }
void ShopPanel::Earn100Gold() { TryPurchase(static_cast<int>(ShopProduct::gold100)); }
void ShopPanel::Earn500Gold() { TryPurchase(static_cast<int>(ShopProduct::gold500)); }
void ShopPanel::Earn1000Gold() { TryPurchase(static_cast<int>(ShopProduct::gold1000)); }
void ShopPanel::Earn2000Gold() { TryPurchase(static_cast<int>(ShopProduct::gold2000)); }
// Like its neighbours, this passes only an index and knows no amount: 6 goes to the store, and
// Credit later pays the 5000 gold found in row 6.
void ShopPanel::Earn5000Gold() { TryPurchase(static_cast<int>(ShopProduct::gold5000)); }
void ShopPanel::Earn100kDolloar() { TryPurchase(static_cast<int>(ShopProduct::dollars100k)); }
void ShopPanel::Earn200kDolloar() { TryPurchase(static_cast<int>(ShopProduct::dollars200k)); }
void ShopPanel::Earn1MDolloar() { TryPurchase(static_cast<int>(ShopProduct::dollars1M)); }
void ShopPanel::Earn5MDolloar() { TryPurchase(static_cast<int>(ShopProduct::dollars5M)); }
void ShopPanel::GetPiggyBank() { TryPurchase(static_cast<int>(ShopProduct::piggyBank)); }

void ShopPanel::TryPurchase(int index) {
  auto* purchasing = inAppPurchasing();
  if (!purchasing || index < 0 || index >= static_cast<int>(purchasing->inAppProducts.size())) return;
  const std::string& productId = purchasing->inAppProducts[index].productID;
  if (index < kShopProductCount && Owns(static_cast<ShopProduct>(index))) {
    // Sold once: an owned product's buttons cannot be pressed, and nothing else buys it again.
    engine::log::info("shop: " + productId + " is owned already; not bought again");
    ShowOwnership();
    return;
  }
  pendingProduct_ = productId;
  purchasing->PurchaseProduct(productId);
}

void ShopPanel::OnPurchaseSuccess(const std::string& productId) {
  if (pendingProduct_ == productId) pendingProduct_.reset();
  auto* purchasing = inAppPurchasing();
  const int index = purchasing ? purchasing->IndexOf(productId) : -1;
  if (index >= 0 && index < kShopProductCount)
    Credit(static_cast<ShopProduct>(index));
  else
    engine::log::warning("shop: a purchase of " + productId + ", which the shop does not sell");
  ShowOwnership();
  Notify("shop.purchase_successful");
}

void ShopPanel::OnPurchaseFailed() {
  // There is no payment to take back, since TryPurchase credits nothing in advance.
  pendingProduct_.reset();
  Notify("shop.purchase_failed");
}

void ShopPanel::Credit(ShopProduct product) {
  const ShopReward& reward = kShopRewards[static_cast<int>(product)];
  if (reward.earnSound)
    if (auto* audio = Audio()) audio->EarnSoundPlay();
  switch (product) {
    case ShopProduct::vip:
      GiveVIP();
      return;
    case ShopProduct::noAds:
      AdsManager::Instance().BypassForceAds();
      Show(noAdsPanel, false);  // bought from its offer: the offer has done its work
      return;
    case ShopProduct::piggyBank:
      // A scene without its bank still keeps the purchase: the bank made on demand stores it.
      PiggyBank::Instance().Unlock();
      return;
    default:
      if (reward.gold > 0) EarnGold(reward.gold);
      if (reward.dollars > 0) EarnMoney(reward.dollars);
  }
}

void ShopPanel::RestoreLasting(const std::string& productId) {
  auto* purchasing = inAppPurchasing();
  const int index = purchasing ? purchasing->IndexOf(productId) : -1;
  if (index == static_cast<int>(ShopProduct::vip) || index == static_cast<int>(ShopProduct::noAds))
    AdsManager::Instance().BypassForceAds();
  ShowOwnership();
}

bool ShopPanel::RestoreOwned(const std::string& productId) {
  auto* purchasing = inAppPurchasing();
  const int index = purchasing ? purchasing->IndexOf(productId) : -1;
  const bool adsOff = save_keys::noAds.get(world().settings_store()) != 0;
  bool lacked = false;
  if (index == static_cast<int>(ShopProduct::vip)) {
    lacked = !adsOff || !HasVip();
    if (lacked) {
      AdsManager::Instance().BypassForceAds();
      if (auto* income = GameManager::Instance().incomeManager.get())
        income->SetHasVip(true);
      else
        SetHasVip(true);
    }
  } else if (index == static_cast<int>(ShopProduct::noAds)) {
    lacked = !adsOff;
    if (lacked) AdsManager::Instance().BypassForceAds();
  } else if (index == static_cast<int>(ShopProduct::piggyBank)) {
    auto& bank = PiggyBank::Instance();
    lacked = !bank.Unlocked();
    if (lacked) bank.Unlock();
  }
  return lacked;
}

void ShopPanel::GiveVIP() {
  EarnGold(kShopRewards[static_cast<int>(ShopProduct::vip)].gold);
  AdsManager::Instance().BypassForceAds();
  if (auto* income = GameManager::Instance().incomeManager.get())
    income->SetHasVip(true);
  else
    SetHasVip(true);
  // The VIP panel closes here, after the credit, and not when the button is pressed, so it stays
  // open while the store is being asked.
  Show(vipPanel, false);
}

void ShopPanel::EarnGold(float amount) {
  if (auto* currencies = GameManager::Instance().currencyManager.get())
    currencies->GetCurrency(CurrencyType::Gold)->EarnCurrency(amount);
}

void ShopPanel::EarnMoney(float amount) {
  if (auto* currencies = GameManager::Instance().currencyManager.get())
    currencies->GetCurrency(CurrencyType::Dollar)->EarnCurrency(amount);
}

void ShopPanel::Notify(const char* term) {
  // The term is a translation key such as shop.purchase_failed; Tr turns it into the text the
  // player sees.
  if (auto* notifier = GameManager::Instance().notifier.get()) notifier->Notif(Tr(world(), term));
}

}  // namespace game
