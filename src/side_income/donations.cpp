#include "side_income/donations.hpp"

#include "ads/ads_manager.hpp"
#include "core/game_manager.hpp"
#include "core/number_wrapper.hpp"
#include "gameplay_upgrades/gameplay_upgrades.hpp"
#include "platform/engine/animator.hpp"
#include "platform/engine/tween.hpp"
#include "side_income/patrons.hpp"
#include "ui/audio_manager.hpp"
#include "core/texts.hpp"

namespace game {

namespace {

constexpr float kExitSeconds = 0.8f;

void Vibrate() {
  if (auto* fx = GameManager::Instance().fXManager.get()) fx->Vibrate();
}

}  // namespace

// --- DonationButton -------------------------------------------------------------------------------

void DonationButton::start() {
  if (auto* button = donationButton.get()) button->onClick.add([this] { OpenDonationPanel(); });
}

void DonationButton::OpenDonationPanel() {
  PlayButtonSound();
  auto* bubble = donationButton.get();
  if (auto* panel = donationPanel.get()) panel->OpenPanel(buttonIndex, bubble ? &bubble->game_object() : nullptr);
}

// --- DonationPanel --------------------------------------------------------------------------------

void DonationPanel::start() {
  if (auto* button = acceptButton.get()) button->onClick.add([this] { EarnReward(); });
  if (auto* button = declineButton.get()) button->onClick.add([this] { Decline(); });
}

void DonationPanel::OpenPanel(int index, engine::Ref<engine::GameObject> buttonGO) {
  PlayButtonSound();
  buttonObject = std::move(buttonGO);
  // Must be set before SetUpPanel runs, because the amount in the panel's text is computed from
  // currentDonation and not from the index passed along.
  currentDonation = index;
  if (auto* shown = panel.get()) shown->set_active(true);
  if (const auto* data = GameManager::Instance().donationData.get()) SetUpPanel(*data, index);
}

// Null when there is no donation data or the index is out of range: with 4 items, 3 gives the last
// one and 4 gives null. The negative test comes before the cast, which would turn -1 into a huge
// unsigned number.
const DonationItem* DonationPanel::ItemOnShow() const {
  const auto* data = GameManager::Instance().donationData.get();
  if (!data || currentDonation < 0) return nullptr;
  const auto& items = data->dollarDonation.donationItems;
  return static_cast<std::size_t>(currentDonation) < items.size() ? &items[static_cast<std::size_t>(currentDonation)]
                                                                  : nullptr;
}

float DonationPanel::OfferedAmount() const {
  const DonationItem* item = ItemOnShow();
  if (!item) return 0;
  const float a = item->donationAmount;
  // The upgrade manager returns an extra to add, not a new total: for a donation of 200 and an
  // extra of 50 the offer is 250. The panel's text and the payout both come from here.
  return a + GamepPlayUpgradesManager::Instance().biggerDonation(a);
}

void DonationPanel::SetUpPanel(const DonationData& donationData, int index) {
  const auto& items = donationData.dollarDonation.donationItems;
  if (index >= 0 && static_cast<std::size_t>(index) < items.size()) {
    if (auto* image = rewardImage.get()) image->sprite = items[static_cast<std::size_t>(index)].donationSprite;
  }
  if (auto* text = rewardText.get())
    text->text = Tr(world(), "donation.earn", OfferedAmount(),
                    {{"amount", NumberWrapperExtension::ToHumanFriendly(OfferedAmount())}});
}

void DonationPanel::EarnReward() {
  PlayButtonSound();
  // The advert's answer may come after this panel is destroyed. The token is tested before the
  // callback touches any member.
  auto alive = life_token();
  auto done = [this, alive](bool success, std::string response) {
    if (!alive.expired()) OnAdsDone(success, response);
  };
  // Without the ad service (some test scenes) no advert can be shown: the answer is no.
  if (auto* ads = AdsManager::Existing()) {
    ads->ShowRewarded(done, "DonationPanel");
  } else {
    done(false, "no advertisement service");
  }
}

void DonationPanel::OnAdsDone(bool giveReward, const std::string&) {
  if (!giveReward) {
    // No advert, or it did not pay: the bubble stays and can be tapped again.
    if (auto* shown = panel.get()) shown->set_active(false);
    return;
  }
  Vibrate();
  if (auto* bubble = buttonObject.get())
    if (auto* idle = bubble->get_component<engine::Animator>()) idle->set_enabled(false);
  if (auto* audio = GameManager::Instance().audioManager.get()) audio->EarnSoundPlay();
  Retire(buttonObject);
  // Computed once, so the currency and the patron manager receive the same figure. It is read from
  // currentDonation, which has to stay unchanged until this point.
  const float paid = OfferedAmount();
  if (auto* currencies = GameManager::Instance().currencyManager.get())
    if (auto* dollars = currencies->GetCurrency(CurrencyType::Dollar)) dollars->EarnCurrency(paid);
  if (auto* shown = panel.get()) shown->set_active(false);
  CompleteAcceptedDonation(paid);
}

void DonationPanel::CompleteAcceptedDonation(float paid) {
  OnDonationAccepted.emit(paid);
  if (auto* patrons = GameManager::Instance().patronManager.get()) patrons->OnRewardedDone(paid);
}

// Unlike an advert that did not pay, declining gives the bubble up: it leaves without a payout.
void DonationPanel::Decline() {
  PlayButtonSound();
  Retire(buttonObject);
  Vibrate();
  if (auto* shown = panel.get()) shown->set_active(false);
}

void DonationPanel::Retire(engine::Ref<engine::GameObject> bubble) {
  auto* leaving = bubble.get();
  if (!leaving) return;
  // The bubble is taken at the moment it leaves, not when its exit ends, so that another bubble
  // opening the panel meanwhile is not the one handed back; and a bubble on its way out takes no
  // more taps, so that one donation cannot be accepted twice.
  if (auto* button = leaving->get_component<engine::Button>()) button->interactable = false;
  auto alive = life_token();
  // The callback holds the bubble as a reference, not a raw pointer, since either the bubble or
  // this panel may be gone when the tween ends.
  engine::tween_scale(*leaving, scale, kExitSeconds)->on_complete([this, alive, bubble] {
    if (!alive.expired()) DeActiveButton(bubble);
  });
}

void DonationPanel::DeActiveButton(engine::Ref<engine::GameObject> bubble) {
  if (auto* leaving = bubble.get()) {
    leaving->set_active(false);
    // Undoes the lock set in Retire(), so the bubble takes taps when it is shown again. It is
    // already inactive here, so no tap slips in between.
    if (auto* button = leaving->get_component<engine::Button>()) button->interactable = true;
  }
  // Runs even if the bubble was destroyed during its exit, so the offer manager still learns that
  // the offer closed.
  if (auto* offers = offerManager.get()) offers->OnCloseOffer(bubble);
}

}  // namespace game
