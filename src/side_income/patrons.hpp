#pragma once
// Patrons: a bubble that shows up at regular intervals and drifts about the middle of the room
// while a countdown bar on it empties. Tapping it in time pays three seconds of passive income
// (more with the "bigger gifts" upgrade) and a floating "$" figure shows the gift where the
// bubble was; when the bar runs out first, the bubble goes unpaid. The figure also shows, at a
// fixed point, what a viewer donation paid.

#include "platform/content/fields.hpp"
#include "platform/engine/component.hpp"
#include "platform/engine/tween.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/graphic.hpp"
#include "platform/widgets/slider.hpp"

namespace game {

struct PatronData {
  float timeToSpawn = 0;    // seconds before the bubble shows up, in each cycle
  float timeToCollect = 0;  // seconds the bubble stays; also the length of its countdown bar
  float movementSpeed = 0;  // seconds one drift leg takes (a time, not a speed)

  static void reflect(engine::Fields<PatronData>& f) {
    f.add("timeToSpawn", &PatronData::timeToSpawn)
        .non_negative()
        .add("timeToCollect", &PatronData::timeToCollect)
        .non_negative()
        .add("movementSpeed", &PatronData::movementSpeed)
        .non_negative();
  }
};

// The floating figure: "$" and the amount, rising and fading each time it is shown.
class PatronIncomeDisplayer : public engine::Component {
 public:
  engine::Ref<engine::Text> text;

  // Shows the amount to the nearest whole dollar (halves to the even one).
  void Setup(float amount);

  static void reflect(engine::Fields<PatronIncomeDisplayer>& f) { f.add("text", &PatronIncomeDisplayer::text); }

 protected:
  void on_enable() override;
  void update() override;

 private:
  engine::Vec3 shownAt_{};
  float shownFor_ = 0;
  float plateAlpha_ = -1;  // the plate's authored opacity, once read
};

class PatronManager;

// The bubble: its countdown, the gift it pays in this cycle and its drift.
class PatronUIItem : public engine::Component {
 public:
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Slider> slider;
  float timer = 0;        // the countdown of this cycle
  float amount = 0;       // dollars a tap pays in this cycle
  bool counting = false;  // whether the countdown runs
  engine::Ref<PatronManager> patronManager;
  engine::TweenHandle tween;  // the drift leg under way

  void SetUp(float _timer, float _amount, PatronManager* _patronManager);
  void DoMovement();
  void OnButtonClick();
  // The bubble leaves: no more countdown, hidden, the drift stopped.
  void Leave();

  static void reflect(engine::Fields<PatronUIItem>& f) {
    f.add("button", &PatronUIItem::button).add("slider", &PatronUIItem::slider);
  }

 protected:
  void start() override;
  void update() override;
};

class PatronManager : public engine::Component {
 public:
  engine::Ref<PatronUIItem> patronUIItem;
  PatronData patronData;
  engine::Ref<PatronIncomeDisplayer> patronIncomeDisplayer;
  engine::Ref<engine::GameObject> bound1;  // with bound2, the corners of the drift rectangle
  engine::Ref<engine::GameObject> bound2;
  engine::Ref<engine::GameObject> startingPos;  // where the figure shows a donation

  // Three seconds of passive income plus the "bigger gifts" upgrade's share, as of now.
  float rewardAmount() const;
  // A point of the drift rectangle, both edges included.
  engine::Vec2 GetRandomPos();
  void OnClaim();
  void OnRewardedDone(float income);

  static void reflect(engine::Fields<PatronManager>& f) {
    f.add("patronUIItem", &PatronManager::patronUIItem)
        .add("patronData", &PatronManager::patronData)
        .add("patronIncomeDisplayer", &PatronManager::patronIncomeDisplayer)
        .add("bound1", &PatronManager::bound1)
        .add("bound2", &PatronManager::bound2)
        .add("startingPos", &PatronManager::startingPos);
  }

 protected:
  void start() override;

 private:
  void ShowFigureAt(engine::Vec3 where, float amount);
};

}  // namespace game
