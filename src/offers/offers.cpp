#include "offers/offers.hpp"

#include <algorithm>
#include <iterator>

#include "ads/ads_manager.hpp"
#include "core/game_manager.hpp"
#include "boosters/boosters.hpp"
#include "gameplay_upgrades/gameplay_upgrades.hpp"
#include "income/income_manager.hpp"
#include "platform/engine/animator.hpp"
#include "platform/engine/routine.hpp"
#include "ui/button_sound.hpp"
#include "core/texts.hpp"

namespace game {

namespace {

constexpr float kPopInSeconds = 0.8f;
// Used for the first showing only; later ones wait activationTimer from the moment bubbles are
// retired.
constexpr float kFirstBoostOffersAfter = 120;
// The donation offers have two fixed showings, at 30 and 120 seconds, so a side can have two
// bubbles out before the player closes one.
constexpr float kFirstDonationsAfter = 30;
constexpr float kSecondDonationsAfter = 120;
constexpr float kUnlimitedTankOfferSeconds = 120;

// A bubble without an Animator is left alone, so the idle animation is optional.
void SetIdleAnimation(engine::GameObject& bubble, bool on) {
  if (auto* idle = bubble.get_component<engine::Animator>()) idle->set_enabled(on);
}

// Waits game seconds, then shows the next bubbles. Every retirement starts its own wait.
template <class Manager>
engine::Routine ShowAfter(Manager* manager, float seconds) {
  co_await engine::wait_seconds(seconds);
  manager->ActivateItem();
}

}  // namespace

// --- OfferSides -----------------------------------------------------------------------------------

void OfferSides::ShowNextOfEachSide(bool idleOffFirst) {
  ShowNext(rightSideAllOffers, rightSideActiveOffers, idleOffFirst);
  ShowNext(leftSideAllOffers, leftSideActiveOffers, idleOffFirst);
}

void OfferSides::ShowNext(std::vector<engine::Ref<engine::GameObject>>& queue,
                          std::vector<engine::Ref<engine::GameObject>>& onScreen, bool idleOffFirst) {
  // An empty queue means this side has nothing waiting; it is skipped while the other side can
  // still show one.
  if (queue.empty()) return;
  // Taken as a copy, because the erase below shifts the following bubble into the front slot.
  engine::Ref<engine::GameObject> next = queue.front();
  queue.erase(queue.begin());
  onScreen.push_back(next);
  engine::GameObject* bubble = next.get();
  if (!bubble) return;
  // From its second round on, a bubble's Animator is still enabled by the previous pop-in, so a
  // caller that wants it off while the bubble grows passes true.
  if (idleOffFirst) SetIdleAnimation(*bubble, false);
  // Pops in from nothing each time it comes round; the idle animation starts once it is full size.
  bubble->transform().scale = {0, 0, 0};
  bubble->set_active(true);
  // The reference is resolved again when the tween ends, as the bubble may be gone by then.
  engine::tween_scale(*bubble, engine::Vec3::one(), kPopInSeconds)->on_complete([next] {
    if (auto* shown = next.get()) SetIdleAnimation(*shown, true);
  });
  // Drawn over its siblings, so a newer bubble is never hidden under an older one.
  if (auto* parent = bubble->parent()) bubble->set_sibling_index(parent->children().size() - 1);
}

// --- SuperBoosterManager --------------------------------------------------------------------------

void SuperBoosterManager::start() {
  invoke("ActivateItem", kFirstBoostOffersAfter, [this] { ActivateItem(); });
  if (adButton) adButton->onClick.add([this] { OnAdButton(); });
  if (closeButton) closeButton->onClick.add([this] { OnClose(); });
}

void SuperBoosterManager::ActivateItem() { ShowNextOfEachSide(false); }

void SuperBoosterManager::OnOpen(const engine::SpriteRef& icon, int _index, engine::Ref<engine::GameObject> _toClose,
                                 const std::string& desc) {
  // Kept in members because they are needed after this call: index picks the boost in OnClaim once
  // the advert is over, and toClose is handed on by OnClose.
  toClose = std::move(_toClose);
  if (iconImage) iconImage->sprite = icon;
  index = _index;
  if (descText) descText->text = Tr(world(), desc);
  if (panel) panel->set_active(true);
}

void SuperBoosterManager::OnAdButton() {
  PlayButtonSound();
  auto* ads = AdsManager::Existing();
  if (!ads) return;  // no advert can be shown: the panel stays open and nothing is granted
  // The advert may end after this manager is destroyed. The callback tests the token before it
  // touches any member.
  auto alive = life_token();
  ads->ShowRewarded(
      [this, alive](bool success, std::string notif) {
        if (!alive.expired()) OnClaim(success, notif);
      },
      "SuperBooster");
}

void SuperBoosterManager::OnClaim(bool success, const std::string&) {
  if (!success) return;
  // What each offered boost grants, by the panel's index; any other index grants nothing, and the
  // panel closes all the same.
  static void (*const kGrants[])(IncomeManager&) = {
      [](IncomeManager& income) { income.ActivateAutoTapBooster(); },
      // Higher ad revenue lengthens the tank, as it raises every advertised reward.
      [](IncomeManager& income) { income.ActivateUnlimitedTank(true, WithAdRevenueBonus(kUnlimitedTankOfferSeconds)); },
  };
  auto* income = GameManager::Instance().incomeManager.get();
  if (income && index >= 0 && index < static_cast<int>(std::size(kGrants))) kGrants[index](*income);
  OnClose();
}

// Serves both the close button and a successful claim, so dismissing the panel also retires the
// bubbles and starts the pause.
void SuperBoosterManager::OnClose() {
  if (panel) panel->set_active(false);
  OnCloseOffer(toClose);
}

void SuperBoosterManager::OnCloseOffer(engine::Ref<engine::GameObject>) {
  // All boost bubbles leave together; the next pair comes after the pause.
  auto retire = [](std::vector<engine::Ref<engine::GameObject>>& onScreen,
                   std::vector<engine::Ref<engine::GameObject>>& queue) {
    // Bubbles rejoin at the back, which makes the rotation: with one showing and another queued,
    // the queued one comes next.
    for (auto& bubble : onScreen) {
      queue.push_back(bubble);
      if (auto* shown = bubble.get()) shown->set_active(false);
    }
  };
  retire(leftSideActiveOffers, leftSideAllOffers);
  retire(rightSideActiveOffers, rightSideAllOffers);
  // The lambda copies without emptying its source. Left uncleared, these lists would put the same
  // bubbles into the queues twice at the next retirement.
  rightSideActiveOffers.clear();
  leftSideActiveOffers.clear();
  start_routine(ShowAfter(this, activationTimer));
}

// --- SuperBoosterUIItem ---------------------------------------------------------------------------

void SuperBoosterUIItem::start() {
  if (openButton) openButton->onClick.add([this] { OnClick(); });
}

void SuperBoosterUIItem::OnClick() {
  PlayButtonSound();
  auto* manager = GameManager::Instance().superBoosterManager.get();
  if (!manager) return;
  // A bubble without an icon image hands over an empty sprite, which then replaces the panel's
  // previous picture.
  engine::SpriteRef picture = iconImage ? iconImage->sprite : engine::SpriteRef{};
  manager->OnOpen(picture, index, engine::Ref<engine::GameObject>(&game_object()), desc);
}

// --- OfferManager ---------------------------------------------------------------------------------

void OfferManager::start() {
  invoke("ActivateItem", kFirstDonationsAfter, [this] { ActivateItem(); });
  invoke("ActivateItem", kSecondDonationsAfter, [this] { ActivateItem(); });
}

void OfferManager::ActivateItem() { ShowNextOfEachSide(true); }

// Moves the bubble between lists only; unlike the boost version it does not deactivate it.
void OfferManager::OnCloseOffer(engine::Ref<engine::GameObject> toClose) {
  auto takeBack = [&toClose](std::vector<engine::Ref<engine::GameObject>>& onScreen,
                             std::vector<engine::Ref<engine::GameObject>>& queue) {
    auto found = std::find(onScreen.begin(), onScreen.end(), toClose);
    // The bubble is looked for on both sides, and the side that does not hold it is left
    // unchanged.
    if (found == onScreen.end()) return;
    onScreen.erase(found);
    queue.push_back(toClose);
  };
  takeBack(leftSideActiveOffers, leftSideAllOffers);
  takeBack(rightSideActiveOffers, rightSideAllOffers);
  // Every call starts its own wait, and each wait shows a bubble on both sides. Closing two
  // bubbles therefore brings two showings, with an empty queue skipped.
  start_routine(ShowAfter(this, activationTimer));
}

}  // namespace game
