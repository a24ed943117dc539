// Viewer donations on the first map: a bubble's road from the offer rotation through the panel
// and the rewarded advert to the dollars, the floating figure and back into the rotation; what
// a decline and a failed advert leave behind.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/ads_manager.hpp"
#include "core/number_format.hpp"
#include "core/number_wrapper.hpp"
#include "gameplay_upgrades/gameplay_upgrades.hpp"
#include "platform/engine/world.hpp"
#include "platform/services/ads.hpp"
#include "side_income/donations.hpp"
#include "side_income/patrons.hpp"
#include "upgrades/map_fixture.hpp"

namespace {

using namespace maptest;
using Names = std::vector<std::string>;

const std::string kBubbles = "Canvas/DonationOffers/";
const std::string kCard = "Canvas/DonationPanel/Panel/Card/";

Names Shown(test::SceneHarness& h) {
  Names names;
  for (auto* child : h.object("Canvas/DonationOffers").children())
    if (child->active_in_hierarchy()) names.push_back(child->name());
  return names;
}

Names NamesOf(const std::vector<engine::Ref<engine::GameObject>>& bubbles) {
  Names names;
  for (const auto& b : bubbles) names.push_back(b ? b->name() : "<gone>");
  return names;
}

std::vector<std::string> ClipsPlayed() {
  std::vector<std::string> clips;
  for (auto& shot : Audio().audioSource->take_one_shots()) clips.push_back(shot.clip);
  return clips;
}

// The first map with adverts that load at once and pay after half a second, past the first
// showing of donations (30 s), with each bubble popped in.
struct DonationMap {
  explicit DonationMap(engine::LocalAdOptions options = Quick()) : devices(h) {
    network = std::make_shared<engine::LocalAdNetwork>(h.world(), options);
    h.world().services().provide<engine::AdMediationService>(network);
    h.load_scene(1);
    h.set_step(0.25f);
    h.run_until([&] { return h.world().time().time >= 31.5; }, 40);
    h.set_step(1.0f / 60);
    ClipsPlayed();
  }
  static engine::LocalAdOptions Quick() {
    engine::LocalAdOptions o;
    o.load_seconds = 0.1f;
    o.rewarded_seconds = 0.5f;
    return o;
  }
  game::OfferManager& offers() { return *h.world().find_first<game::OfferManager>(); }
  game::DonationPanel& panel() { return h.component<game::DonationPanel>("Canvas/DonationPanel"); }
  bool PanelOpen() { return h.object("Canvas/DonationPanel/Panel").active_in_hierarchy(); }
  // Presses Accept and sits through the advert's countdown before closing it.
  void Accept() {
    h.click(kCard + "Accept");
    h.run_for(Quick().rewarded_seconds + 0.5f);
    if (auto* close = h.find("ModalOverlay/Panel/Close"); close && close->active_in_hierarchy())
      h.click("ModalOverlay/Panel/Close");
    h.step(2);
  }

  test::SceneHarness h;
  Devices devices;
  std::shared_ptr<engine::LocalAdNetwork> network;
};

// The panel shows the donation's picture and what it pays, the "bigger donation" share
// included; the advert's reward pays exactly that, the figure shows it at its fixed point, the
// bubble shrinks away and comes round again after the rotation's pause.
TEST(Donations, AnAcceptedDonationPaysWhatThePanelShowedAndTheBubbleComesRoundAgain) {
  struct Case {
    const char* name;
    int biggerDonationLevel;
  };
  for (const Case c : {Case{"no upgrade", 0}, Case{"bigger donation", 3}}) {
    SCOPED_TRACE(c.name);
    DonationMap m;
    auto& h = m.h;
    game::GamepPlayUpgradesManager::Instance().Data().biggerDonation.SetCurrentLevel(c.biggerDonationLevel);
    ASSERT_EQ(Shown(h), (Names{"RightTip", "LeftStack"})) << "the first showing, at 30 s";
    const auto& tip = Registry().donationData->dollarDonation.donationItems.at(0);
    const float bonus = game::GamepPlayUpgradesManager::Instance().biggerDonation(tip.donationAmount);
    EXPECT_EQ(bonus > 0, c.biggerDonationLevel > 0);
    const float paid = tip.donationAmount + bonus;

    h.click(kBubbles + "RightTip");
    h.step();
    ASSERT_TRUE(m.PanelOpen());
    EXPECT_EQ(ClipsPlayed(), (std::vector<std::string>{Audio().buttonsAudio, Audio().buttonsAudio}))
        << "the bubble's and the panel's";
    EXPECT_EQ(h.text(kCard + "Reward"), "Earn " + game::NumberWrapperExtension::ToHumanFriendly(paid) + " Dollars");
    EXPECT_EQ(h.component<engine::Image>(kCard + "Picture").sprite, tip.donationSprite);

    ASSERT_TRUE(h.run_until([] { return game::AdsManager::Instance().IsRewardedReady(); }, 10));
    const float dollars = Dollars().amount;
    const int pulses = m.devices.vibrator->pulses_felt();
    m.Accept();
    EXPECT_FLOAT_EQ(Dollars().amount - dollars, paid);
    EXPECT_FALSE(m.PanelOpen());
    EXPECT_GT(m.devices.vibrator->pulses_felt(), pulses);
    auto& figure = h.object("Canvas/Patrons/IncomeFigure");
    EXPECT_TRUE(figure.active_in_hierarchy());
    EXPECT_EQ(h.text("Canvas/Patrons/IncomeFigure"),
              "$" + game::NumberWrapperExtension::ToHumanFriendly(game::round_half_even(paid)));

    h.run_for(0.9f);
    EXPECT_EQ(Shown(h), Names{"LeftStack"}) << "the accepted bubble has shrunk away";
    EXPECT_EQ(NamesOf(m.offers().rightSideAllOffers), (Names{"RightGift", "RightTip"}));
    const double retiredAt = h.world().time().time;
    h.set_step(0.25f);
    h.run_until([&] { return h.world().time().time >= retiredAt + m.offers().activationTimer + 1; }, 70);
    EXPECT_EQ(Shown(h), (Names{"LeftStack", "RightGift"})) << "the next of the right side's queue";
  }
}

// Declining pays nothing, buzzes and retires the bubble once it has shrunk for 0.8 s.
TEST(Donations, ADeclinedDonationPaysNothingAndGoesBackToTheQueue) {
  DonationMap m;
  auto& h = m.h;
  const float dollars = Dollars().amount;
  const int pulses = m.devices.vibrator->pulses_felt();
  h.click(kBubbles + "LeftStack");
  h.step();
  h.click(kCard + "Decline");
  h.step();
  EXPECT_FALSE(m.PanelOpen());
  EXPECT_EQ(m.devices.vibrator->pulses_felt(), pulses + 1);
  h.run_for(0.6f);
  EXPECT_EQ(Shown(h), (Names{"RightTip", "LeftStack"})) << "still shrinking";
  h.run_for(0.3f);
  EXPECT_EQ(Shown(h), Names{"RightTip"});
  EXPECT_EQ(NamesOf(m.offers().leftSideAllOffers), Names{"LeftStack"});
  EXPECT_TRUE(m.offers().leftSideActiveOffers.empty());
  EXPECT_FLOAT_EQ(Dollars().amount, dollars);
  EXPECT_FALSE(h.object("Canvas/Patrons/IncomeFigure").active_in_hierarchy());
}

// An advert that cannot load or fails to show pays nothing: the panel closes and the bubble
// stays, as tappable as before.
TEST(Donations, AFailedAdvertPaysNoDonationAndLeavesTheBubble) {
  struct Case {
    const char* name;
    bool loadFails, displayFails;
  };
  for (const Case c : {Case{"no fill", true, false}, Case{"display failure", false, true}}) {
    SCOPED_TRACE(c.name);
    auto options = DonationMap::Quick();
    options.load_fails = c.loadFails;
    options.display_fails = c.displayFails;
    DonationMap m(options);
    auto& h = m.h;
    const float dollars = Dollars().amount;
    h.click(kBubbles + "RightTip");
    h.step();
    ASSERT_TRUE(m.PanelOpen());
    m.Accept();
    EXPECT_FALSE(m.PanelOpen());
    EXPECT_FLOAT_EQ(Dollars().amount, dollars);
    h.run_for(1);
    EXPECT_EQ(Shown(h), (Names{"RightTip", "LeftStack"}));
    h.click(kBubbles + "RightTip");
    h.step();
    EXPECT_TRUE(m.PanelOpen()) << "the bubble can be tapped again";
  }
}

// With every donation bubble on screen (two minutes in), neither they nor any point the patron
// can drift to cover the room's free point or another button, so tapping the room and the HUD
// works as before.
TEST(Donations, TheShippedBubblesAndThePatronCoverNeitherTheRoomNorAnyButton) {
  test::SceneHarness h;
  h.load_scene(1);
  h.set_step(0.25f);
  h.run_until([&] { return h.world().time().time >= 122; }, 130);
  ASSERT_EQ(Shown(h).size(), 3u);
  auto overlap = [](engine::Rect a, engine::Rect b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  };
  std::vector<std::pair<std::string, engine::Rect>> areas;
  for (const auto& name : Shown(h)) areas.emplace_back(name, h.object(kBubbles + name).world_rect());
  // Everywhere the patron's bubble can be: its drift rectangle grown by half the bubble.
  auto& patrons = *Registry().patronManager.get();
  const engine::Vec3 a = patrons.bound1->world_position(), b = patrons.bound2->world_position();
  const engine::Rect bubble = h.object("Canvas/Patrons/Patron").world_rect();
  areas.emplace_back("the patron", engine::Rect{std::min(a.x, b.x) - bubble.w / 2, std::min(a.y, b.y) - bubble.h / 2,
                                                std::abs(a.x - b.x) + bubble.w, std::abs(a.y - b.y) + bubble.h});
  int buttons = 0;
  for (const auto& [name, rect] : areas) {
    EXPECT_FALSE(rect.contains(kRoom)) << name;
    for (auto* button : h.world().find_all<engine::Button>()) {
      auto& other = button->game_object();
      if (!other.active_in_hierarchy() || other.world_rect() == rect) continue;  // itself
      ++buttons;
      EXPECT_FALSE(overlap(rect, other.world_rect())) << name << " covers " << other.name();
    }
  }
  EXPECT_GT(buttons, 40);
}

}  // namespace
