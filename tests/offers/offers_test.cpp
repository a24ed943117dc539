// The offer bubbles on the real first map: when each side shows which bubble, how the queues turn
// as bubbles leave, and what a rewarded advert watched from the offer panel pays.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/ads_manager.hpp"
#include "gameplay_upgrades/gameplay_upgrades.hpp"
#include "offers/offers.hpp"
#include "platform/engine/animator.hpp"
#include "platform/engine/world.hpp"
#include "platform/services/ads.hpp"
#include "upgrades/map_fixture.hpp"
#include "boosters/boosters.hpp"

namespace {

using Bubbles = std::vector<engine::Ref<engine::GameObject>>;
using Names = std::vector<std::string>;

const std::string kOffers = "Canvas/BoostOffers/";
const std::string kPanel = "Canvas/OfferPanel";

Names NamesOf(const Bubbles& bubbles) {
  Names names;
  for (const auto& b : bubbles) names.push_back(b ? b->name() : "<gone>");
  return names;
}

// The bubbles of one parent that are on screen, in draw order.
Names Shown(test::SceneHarness& h, const std::string& parent) {
  Names names;
  for (auto* child : h.object(parent).children())
    if (child->active_in_hierarchy()) names.push_back(child->name());
  return names;
}

bool IdleOn(engine::GameObject& bubble) {
  auto* idle = bubble.get_component<engine::Animator>();
  return idle && idle->enabled();
}

// The first map with the ad service on a network whose adverts load at once and pay after a
// short countdown, run in steps of a quarter second so that the offer timers pass quickly.
struct OfferMap {
  explicit OfferMap(engine::LocalAdOptions options = Quick()) {
    network = std::make_shared<engine::LocalAdNetwork>(h.world(), options);
    h.world().services().provide<engine::AdMediationService>(network);
    h.load_scene(1);
  }
  static engine::LocalAdOptions Quick() {
    engine::LocalAdOptions o;
    o.load_seconds = 0.1f;
    o.rewarded_seconds = 0.5f;
    return o;
  }

  game::SuperBoosterManager& boosts() { return *maptest::Registry().superBoosterManager; }
  game::OfferManager& donations() { return *h.world().find_first<game::OfferManager>(); }
  Bubbles Pick(const Names& names) {
    Bubbles out;
    for (const auto& n : names) out.emplace_back(&h.object(kOffers + n));
    return out;
  }
  // Runs to `seconds` of game time since the map started.
  void RunTo(float seconds) {
    h.run_until([&] { return h.world().time().time >= seconds; }, seconds + 5);
  }
  // Presses the panel's watch button and sits through the advert's countdown before closing it.
  void WatchAdvert() {
    h.click(kPanel + "/Card/Watch");
    h.run_for(OfferMap::Quick().rewarded_seconds + 0.5f);
    if (auto* close = h.find("ModalOverlay/Panel/Close"); close && close->active_in_hierarchy())
      h.click("ModalOverlay/Panel/Close");
  }

  test::SceneHarness h;
  std::shared_ptr<engine::LocalAdNetwork> network;
};

// Boost bubbles: nothing for two minutes, then the head of each queue; closing the panel sends
// every shown bubble to the back of its queue and the next ones come after the pause.
TEST(BoostOffers, EachSideShowsTheHeadOfItsQueueAndAClosedPanelTurnsTheQueues) {
  struct Case {
    const char* name;
    Names right, left;
    Names firstShown;
    Names rightAfterClose, leftAfterClose;
    Names secondShown;
  };
  const Case cases[] = {
      {"two bubbles on the right, one on the left",
       {"RightAutoTap", "RightTank"},
       {"LeftTank"},
       {"RightAutoTap", "LeftTank"},
       {"RightTank", "RightAutoTap"},
       {"LeftTank"},
       {"RightTank", "LeftTank"}},
      {"an empty left side shows nothing",
       {"RightAutoTap"},
       {},
       {"RightAutoTap"},
       {"RightAutoTap"},
       {},
       {"RightAutoTap"}},
      {"both sides empty", {}, {}, {}, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OfferMap m;
    auto& boosts = m.boosts();
    boosts.rightSideAllOffers = m.Pick(c.right);
    boosts.leftSideAllOffers = m.Pick(c.left);
    m.h.set_step(0.25f);
    m.RunTo(119.5f);
    EXPECT_EQ(Shown(m.h, "Canvas/BoostOffers"), Names{}) << "no bubble before two minutes";
    m.RunTo(121);
    auto shown = Shown(m.h, "Canvas/BoostOffers");
    EXPECT_EQ(shown, c.firstShown);
    EXPECT_EQ(NamesOf(boosts.rightSideActiveOffers).size() + NamesOf(boosts.leftSideActiveOffers).size(),
              c.firstShown.size());
    for (const auto& name : shown) {
      auto& bubble = m.h.object(kOffers + name);
      EXPECT_FLOAT_EQ(bubble.transform().scale.x, 1) << name << " has popped in to full size";
      EXPECT_TRUE(IdleOn(bubble)) << name;
    }

    boosts.OnClose();
    m.h.step();
    EXPECT_EQ(Shown(m.h, "Canvas/BoostOffers"), Names{});
    EXPECT_EQ(NamesOf(boosts.rightSideAllOffers), c.rightAfterClose);
    EXPECT_EQ(NamesOf(boosts.leftSideAllOffers), c.leftAfterClose);
    EXPECT_TRUE(boosts.rightSideActiveOffers.empty() && boosts.leftSideActiveOffers.empty());

    const float closedAt = m.h.world().time().time;
    m.RunTo(closedAt + boosts.activationTimer - 1);
    EXPECT_EQ(Shown(m.h, "Canvas/BoostOffers"), Names{}) << "the pause after a close";
    m.RunTo(closedAt + boosts.activationTimer + 1);
    EXPECT_EQ(Shown(m.h, "Canvas/BoostOffers"), c.secondShown);
  }
}

// A bubble pops in from nothing to full size over 0.8 s and only then starts its idle animation.
// The donation rotation switches the animation off first; the boost rotation leaves it as it is.
TEST(BoostOffers, ABubblePopsInOverEightTenthsOfASecondThenIdles) {
  OfferMap m;
  m.h.set_step(0.1f);
  m.RunTo(119.95f);
  m.h.step(2);  // the two-minute mark passes: both sides show their first bubble
  auto& bubble = m.h.object(kOffers + "RightAutoTap");
  ASSERT_TRUE(bubble.active_in_hierarchy());
  EXPECT_GT(bubble.transform().scale.x, 0);
  EXPECT_LT(bubble.transform().scale.x, 1);
  m.h.run_for(0.9f);
  EXPECT_FLOAT_EQ(bubble.transform().scale.x, 1);
  EXPECT_TRUE(IdleOn(bubble));
  // Drawn over the bubbles that were shown before it.
  auto& children = m.h.object("Canvas/BoostOffers").children();
  EXPECT_EQ(children.back()->name(), "LeftTank");
}

// Donations: two showings at 30 and 120 s, and a bubble taken back comes round again after the
// pause; a side with nothing queued shows nothing however often a showing is due.
TEST(DonationOffers, TheRotationShowsAt30And120SecondsAndATakenBackBubbleComesRoundAgain) {
  OfferMap m;
  // The boost bubbles stand in for donation bubbles; the boost rotation keeps out of the way.
  m.boosts().rightSideAllOffers.clear();
  m.boosts().leftSideAllOffers.clear();
  auto& donations = m.donations();
  donations.rightSideAllOffers = m.Pick({"RightAutoTap", "RightTank"});  // D1, D2
  donations.leftSideAllOffers = m.Pick({"LeftTank"});                    // D3
  m.h.set_step(0.25f);

  m.RunTo(29.5f);
  EXPECT_EQ(Shown(m.h, "Canvas/BoostOffers"), Names{});
  m.RunTo(30.5f);
  EXPECT_EQ(Shown(m.h, "Canvas/BoostOffers"), (Names{"RightAutoTap", "LeftTank"}));
  m.RunTo(119.5f);
  EXPECT_EQ(NamesOf(donations.rightSideActiveOffers), Names{"RightAutoTap"});
  m.RunTo(120.5f);
  EXPECT_EQ(NamesOf(donations.rightSideActiveOffers), (Names{"RightAutoTap", "RightTank"}));
  EXPECT_EQ(NamesOf(donations.leftSideActiveOffers), Names{"LeftTank"});
  EXPECT_TRUE(donations.rightSideAllOffers.empty() && donations.leftSideAllOffers.empty());

  // The player declines D1: the caller hides it and hands it back.
  auto& d1 = m.h.object(kOffers + "RightAutoTap");
  d1.set_active(false);
  donations.OnCloseOffer(&d1);
  EXPECT_EQ(NamesOf(donations.rightSideAllOffers), Names{"RightAutoTap"});
  EXPECT_EQ(NamesOf(donations.rightSideActiveOffers), Names{"RightTank"});
  const float declinedAt = m.h.world().time().time;
  m.RunTo(declinedAt + donations.activationTimer - 1);
  EXPECT_FALSE(d1.active_in_hierarchy());
  m.h.set_step(0.05f);
  m.RunTo(declinedAt + donations.activationTimer + 0.1f);
  ASSERT_TRUE(d1.active_in_hierarchy()) << "D1 comes round again";
  EXPECT_FALSE(IdleOn(d1)) << "a donation bubble idles only once it has popped in";
  m.h.run_for(0.9f);
  EXPECT_TRUE(IdleOn(d1));
  EXPECT_EQ(NamesOf(donations.leftSideActiveOffers), Names{"LeftTank"}) << "nothing queued on the left";
  EXPECT_TRUE(donations.leftSideAllOffers.empty());

  // A bubble that is in neither list still starts a showing, which here finds both queues empty.
  donations.OnCloseOffer(nullptr);
  m.RunTo(m.h.world().time().time + donations.activationTimer + 1);
  EXPECT_EQ(NamesOf(donations.rightSideActiveOffers), (Names{"RightTank", "RightAutoTap"}));
}

// Watching the advert from the panel grants the bubble's boost, closes the panel and sends every
// bubble away; higher ad revenue lengthens the unlimited tank as it raises the other adverts' pay.
TEST(BoostOffers, AWatchedAdvertGrantsTheBubblesBoostAndClosesTheOffer) {
  struct Case {
    const char* name;
    std::string bubble;
    int higherAdRevenueLevel;
  };
  const Case cases[] = {
      {"auto tap", "RightAutoTap", 0},
      {"unlimited tank", "LeftTank", 0},
      {"unlimited tank with higher ad revenue", "LeftTank", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OfferMap m;
    auto& upgrade = game::GamepPlayUpgradesManager::Instance().Data().higherAdRevenue;
    if (c.higherAdRevenueLevel > 0) upgrade.SetCurrentLevel(c.higherAdRevenueLevel);
    const float bonus = game::GamepPlayUpgradesManager::Instance().higherAdRevenue(120);
    if (c.higherAdRevenueLevel > 0) {
      ASSERT_GT(bonus, 0);
    }
    m.h.set_step(0.25f);
    m.RunTo(121);
    m.h.set_step(1.0f / 60);
    auto& income = maptest::Income();
    const float tankBefore = income.unlimitedTime;
    const float autoTapBefore = income.autoTapTime;
    const bool tank = c.bubble == "LeftTank";

    m.h.click(kOffers + c.bubble);
    m.h.step();
    ASSERT_TRUE(m.h.object(kPanel).active_in_hierarchy());
    EXPECT_EQ(m.h.component<engine::Image>(kPanel + "/Card/Icon").sprite,
              m.h.component<engine::Image>(kOffers + c.bubble).sprite);
    ASSERT_TRUE(m.h.run_until([] { return game::AdsManager::Instance().mediationAdSystem->IsRewardedAdReady(); }, 10));
    const auto running = tank ? game::TimedBoost::unlimitedTank : game::TimedBoost::autoTap;
    m.WatchAdvert();
    ASSERT_TRUE(m.h.run_until([&] { return income.IsBoostRunning(running); }, 2)) << "the advert paid";
    if (tank) {
      EXPECT_FLOAT_EQ(income.unlimitedTime - tankBefore, 120 + bonus);
      EXPECT_FLOAT_EQ(income.autoTapTime, autoTapBefore);
    } else {
      EXPECT_FLOAT_EQ(income.autoTapTime - autoTapBefore, income.autoTapTimer);
      EXPECT_FALSE(income.IsBoostRunning(game::TimedBoost::unlimitedTank));
    }
    m.h.step();
    EXPECT_FALSE(m.h.object(kPanel).active_in_hierarchy());
    EXPECT_EQ(Shown(m.h, "Canvas/BoostOffers"), Names{}) << "every bubble leaves after a claim";
  }
}

// Each claim of the tank offer adds its time to what is left, as a second energy drink would.
TEST(BoostOffers, EveryClaimOfTheTankOfferAddsItsTime) {
  OfferMap m;
  m.h.step();
  auto& income = maptest::Income();
  auto& boosts = m.boosts();
  const float before = income.unlimitedTime;
  boosts.index = 1;
  boosts.OnClaim(true, "");
  boosts.OnClaim(true, "");
  EXPECT_FLOAT_EQ(income.unlimitedTime - before, 240);
  boosts.index = 7;  // a kind that grants nothing still closes the offer
  boosts.panel->set_active(true);
  boosts.OnClaim(true, "");
  EXPECT_FLOAT_EQ(income.unlimitedTime - before, 240);
  EXPECT_FALSE(boosts.panel->active_in_hierarchy());
}

// An advert that cannot load or fails to show grants nothing and leaves the offer open.
TEST(BoostOffers, AFailedAdvertGrantsNothingAndLeavesThePanelOpen) {
  struct Case {
    const char* name;
    bool loadFails, displayFails;
  };
  for (const Case c : {Case{"no fill", true, false}, Case{"display failure", false, true}}) {
    SCOPED_TRACE(c.name);
    auto options = OfferMap::Quick();
    options.load_fails = c.loadFails;
    options.display_fails = c.displayFails;
    OfferMap m(options);
    m.h.set_step(0.25f);
    m.RunTo(121);
    m.h.set_step(1.0f / 60);
    auto& income = maptest::Income();
    const float tankBefore = income.unlimitedTime;
    m.h.click(kOffers + "LeftTank");
    m.h.step();
    m.h.run_for(1);
    m.WatchAdvert();
    m.h.step(2);
    EXPECT_TRUE(m.h.object(kPanel).active_in_hierarchy());
    EXPECT_FALSE(income.IsBoostRunning(game::TimedBoost::unlimitedTank));
    EXPECT_FLOAT_EQ(income.unlimitedTime, tankBefore);
    EXPECT_EQ(Shown(m.h, "Canvas/BoostOffers"), (Names{"RightAutoTap", "LeftTank"})) << "the bubbles stay";
  }
}

// The bubbles that come after two minutes leave the room's free point and every button on the
// screen uncovered, so that tapping the room and the HUD works as before.
TEST(BoostOffers, TheShippedBubblesCoverNeitherTheRoomNorAnyButton) {
  OfferMap m;
  m.h.set_step(0.25f);
  m.RunTo(122);
  const Names shown = Shown(m.h, "Canvas/BoostOffers");
  ASSERT_EQ(shown.size(), 2u);
  auto overlap = [](engine::Rect a, engine::Rect b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  };
  int buttons = 0;
  for (const auto& name : shown) {
    auto& bubble = m.h.object(kOffers + name);
    const engine::Rect rect = bubble.world_rect();
    EXPECT_FALSE(rect.contains(maptest::kRoom)) << name;
    for (auto* button : m.h.world().find_all<engine::Button>()) {
      if (&button->game_object() == &bubble || !button->game_object().active_in_hierarchy()) continue;
      ++buttons;
      EXPECT_FALSE(overlap(rect, button->game_object().world_rect()))
          << name << " covers " << button->game_object().name();
    }
  }
  EXPECT_GT(buttons, 10);
}

}  // namespace
