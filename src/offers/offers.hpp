#pragma once
// Offer bubbles that pop in at the left and right edges of the screen. Two managers rotate them:
// SuperBoosterManager shows boost offers (tap one, watch a rewarded advert, get the boost) and
// OfferManager shows the viewer donations. Each side keeps a queue of waiting bubbles and a list
// of bubbles on screen; showing takes the head of the queue and a bubble that leaves goes to the
// back, so the bubbles of a side come round in a fixed cycle.

#include <string>
#include <vector>

#include "platform/engine/component.hpp"
#include "platform/engine/tween.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/graphic.hpp"

namespace game {

// The four lists of one manager and the pop-in they share.
struct OfferSides {
  std::vector<engine::Ref<engine::GameObject>> rightSideAllOffers;
  std::vector<engine::Ref<engine::GameObject>> leftSideAllOffers;
  std::vector<engine::Ref<engine::GameObject>> rightSideActiveOffers;
  std::vector<engine::Ref<engine::GameObject>> leftSideActiveOffers;

  // Shows the head of each side's queue, right first; an empty side shows nothing. With
  // idleOffFirst the bubble's idle animation is switched off before the pop-in.
  void ShowNextOfEachSide(bool idleOffFirst);

  template <class T>
  static void reflect_sides(engine::Fields<T>& f) {
    f.add("rightSideAllOffers", &T::rightSideAllOffers)
        .add("leftSideAllOffers", &T::leftSideAllOffers)
        .add("rightSideActiveOffers", &T::rightSideActiveOffers)
        .add("leftSideActiveOffers", &T::leftSideActiveOffers);
  }

 private:
  void ShowNext(std::vector<engine::Ref<engine::GameObject>>& queue,
                std::vector<engine::Ref<engine::GameObject>>& onScreen, bool idleOffFirst);
};

// The boost offers and their panel. The registry holds it as superBoosterManager.
class SuperBoosterManager : public engine::Component, public OfferSides {
 public:
  float activationTimer = 300;  // seconds before new bubbles come after the panel closed
  engine::Ref<engine::Image> iconImage;
  engine::Ref<engine::Text> descText;
  engine::Ref<engine::Button> adButton;
  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::GameObject> toClose;  // the bubble that opened the panel
  int index = 0;                            // the boost kind on show in the panel

  void ActivateItem();
  void OnOpen(const engine::SpriteRef& icon, int _index, engine::Ref<engine::GameObject> _toClose,
              const std::string& desc);
  void OnAdButton();
  void OnClaim(bool success, const std::string& notif);
  void OnClose();
  void OnCloseOffer(engine::Ref<engine::GameObject> toClose);

  static void reflect(engine::Fields<SuperBoosterManager>& f) {
    reflect_sides(f);
    f.add("activationTimer", &SuperBoosterManager::activationTimer)
        .non_negative()
        .optional()
        .add("iconImage", &SuperBoosterManager::iconImage)
        .add("descText", &SuperBoosterManager::descText)
        .add("adButton", &SuperBoosterManager::adButton)
        .add("closeButton", &SuperBoosterManager::closeButton)
        .add("panel", &SuperBoosterManager::panel);
  }

 protected:
  void start() override;
};

// One boost bubble: what the panel says about it, which boost it grants and its picture.
class SuperBoosterUIItem : public engine::Component {
 public:
  std::string desc;  // a term: the panel's text
  int index = 0;
  engine::Ref<engine::Image> iconImage;
  engine::Ref<engine::Button> openButton;

  void OnClick();

  static void reflect(engine::Fields<SuperBoosterUIItem>& f) {
    f.add("desc", &SuperBoosterUIItem::desc)
        .add("index", &SuperBoosterUIItem::index)
        .add("iconImage", &SuperBoosterUIItem::iconImage)
        .add("openButton", &SuperBoosterUIItem::openButton);
  }

 protected:
  void start() override;
};

// The rotation of the donation bubbles. The donation panel hands a bubble back through
// OnCloseOffer once the player has accepted or declined it (after hiding it).
class OfferManager : public engine::Component, public OfferSides {
 public:
  float activationTimer = 60;  // seconds before the next showing after a bubble left

  void ActivateItem();
  void OnCloseOffer(engine::Ref<engine::GameObject> toClose);

  static void reflect(engine::Fields<OfferManager>& f) {
    reflect_sides(f);
    f.add("activationTimer", &OfferManager::activationTimer).non_negative().optional();
  }

 protected:
  void start() override;
};

}  // namespace game
