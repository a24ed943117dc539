#pragma once
// Viewer donations: offer bubbles at the screen edges (the offer manager rotates them). Tapping
// one opens the donation panel with the donation's picture and its dollars; accepting plays a
// rewarded advert and, once the advert has paid, the dollars come in, the bubble shrinks away
// and a floating "$" figure shows what was paid. Declining shrinks the bubble away unpaid.
// Either way the bubble goes back to the offer manager, which shows another one later.

#include <memory>
#include <string>
#include <vector>

#include "core/currency_type.hpp"
#include "offers/offers.hpp"
#include "platform/content/asset.hpp"
#include "platform/engine/component.hpp"
#include "platform/engine/signal.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/graphic.hpp"

namespace game {

struct DonationItem {
  engine::SpriteRef donationSprite;        // the picture in the panel
  std::string discreption;                 // authored, not read by the game
  engine::SpriteRef donationButtonSprite;  // authored, not read by the game
  float donationAmount = 0;                // dollars before the "bigger donation" upgrade

  static void reflect(engine::Fields<DonationItem>& f) {
    f.add("donationSprite", &DonationItem::donationSprite)
        .add("discreption", &DonationItem::discreption)
        .optional()
        .add("donationButtonSprite", &DonationItem::donationButtonSprite)
        .optional()
        .add("donationAmount", &DonationItem::donationAmount)
        .non_negative();
  }
};

struct Donation {
  std::vector<DonationItem> donationItems;
  CurrencyType currencyType = CurrencyType::Dollar;  // not read: donations always pay dollars

  static void reflect(engine::Fields<Donation>& f) {
    f.add("donationItems", &Donation::donationItems).add("currencyType", &Donation::currencyType).optional();
  }
};

// The donations on offer; the registry holds it as donationData. Only the dollar list is played.
class DonationData : public engine::Asset {
 public:
  Donation dollarDonation;
  Donation goldDonation;

  static void reflect(engine::Fields<DonationData>& f) {
    f.add("dollarDonation", &DonationData::dollarDonation).add("goldDonation", &DonationData::goldDonation).optional();
  }
};

class DonationPanel;

// One donation bubble: its button opens the panel for donation buttonIndex.
class DonationButton : public engine::Component {
 public:
  engine::Ref<engine::Button> donationButton;  // its object is the bubble
  int buttonIndex = 0;
  engine::Ref<DonationPanel> donationPanel;

  void OpenDonationPanel();

  static void reflect(engine::Fields<DonationButton>& f) {
    f.add("donationButton", &DonationButton::donationButton)
        .add("buttonIndex", &DonationButton::buttonIndex)
        .non_negative()
        .add("donationPanel", &DonationButton::donationPanel);
  }

 protected:
  void start() override;
};

class DonationPanel : public engine::Component {
 public:
  // A viewer donation accepted and paid, with the dollars it paid.
  static inline engine::Signal<DonationPanel, float> OnDonationAccepted;

  engine::Ref<OfferManager> offerManager;
  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::Text> rewardText;
  engine::Ref<engine::Image> rewardImage;
  engine::Ref<engine::Button> acceptButton;
  engine::Ref<engine::Button> declineButton;
  engine::Vec3 scale{0, 0, 0};  // the bubble's scale at the end of its exit
  int currentDonation = 0;
  engine::Ref<engine::GameObject> buttonObject;  // the bubble that opened the panel

  void OpenPanel(int index, engine::Ref<engine::GameObject> buttonGO);
  void SetUpPanel(const DonationData& donationData, int index);
  // What the donation on show pays: its amount plus the "bigger donation" upgrade's share.
  float OfferedAmount() const;
  void EarnReward();
  void OnAdsDone(bool giveReward, const std::string& response);
  void Decline();
  // Hides the bubble and hands it back to the offer manager.
  void DeActiveButton(engine::Ref<engine::GameObject> bubble);

  static void reflect(engine::Fields<DonationPanel>& f) {
    f.add("offerManager", &DonationPanel::offerManager)
        .add("panel", &DonationPanel::panel)
        .add("rewardText", &DonationPanel::rewardText)
        .add("rewardImage", &DonationPanel::rewardImage)
        .add("acceptButton", &DonationPanel::acceptButton)
        .add("declineButton", &DonationPanel::declineButton)
        .add("scale", &DonationPanel::scale)
        .optional();
  }

 protected:
  void start() override;

 private:
  // The bubble shrinks to `scale` and is then handed back; it takes no taps on its way out.
  void Retire(engine::Ref<engine::GameObject> bubble);
  // An accepted donation is complete here: the advert has paid and `paid` dollars came in.
  void CompleteAcceptedDonation(float paid);
  const DonationItem* ItemOnShow() const;
};

}  // namespace game
