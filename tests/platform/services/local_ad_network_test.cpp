// Our local ad network numbers every load and show, and each event that answers one carries its
// number: the events of an advert on screen and of the next one loading meanwhile never share a
// number, whatever becomes of either.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/input_driver.hpp"
#include "platform/engine/world.hpp"
#include "platform/services/ads.hpp"
#include "platform/widgets/modal_overlay.hpp"
#include "support/ad_events.hpp"

namespace {

using engine::AdErrorCode;
using engine::AdRequest;
using engine::LocalAdNetwork;
using engine::LocalAdOptions;

const std::string kUnit = "rewarded-unit";

// One event as heard: its name and the number it carried.
struct Heard {
  std::string event;
  AdRequest request;
  bool operator==(const Heard&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Heard& h) { return out << h.event << " #" << h.request; }

struct NetworkWorld {
  explicit NetworkWorld(LocalAdOptions options) {
    options.load_seconds = 0.5f;
    options.rewarded_seconds = 2;
    network = std::make_shared<LocalAdNetwork>(world, options);
    // What the numbering is about: loads, shows and their ends (not clicks or revenue).
    connections = test::listen_to_ad_events(
        network->rewarded_events(), [this](const char* event, AdRequest r, std::optional<AdErrorCode>) {
          if (std::string_view(event) != "clicked" && std::string_view(event) != "revenue paid")
            heard.push_back({event, r});
        });
    network->initialize();
  }
  void run_for(float seconds) {
    for (float t = 0; t < seconds; t += 0.05f) world.step(0.05f, input.next_frame());
  }
  void close_card() {
    auto* close = world.find_by_path("ModalOverlay/Panel/Close");
    ASSERT_NE(close, nullptr);
    ASSERT_EQ(input.click(world, *close), "");
    run_for(0.2f);
  }

  engine::World world;
  engine::InputDriver input;
  std::shared_ptr<LocalAdNetwork> network;
  std::vector<Heard> heard;
  std::vector<engine::Connection> connections;
};

TEST(LocalAdNetworkRequests, EachShowsEventsCarryItsNumberAndAUnitLoadsOneAdvertAtATime) {
  struct Numbers {
    AdRequest show, second_show;
  };
  struct Case {
    const char* name;
    // After the first advert is loaded: what the network does from then on, and the play.
    std::function<void(LocalAdOptions&)> then;
    std::function<void(NetworkWorld&, Numbers&)> play;
    std::function<std::vector<Heard>(const Numbers&)> expected;
  };
  // The advert is shown and, while it is on screen, the next one is asked for.
  auto show_and_preload = [](NetworkWorld& w, Numbers& n) {
    n.show = w.network->show_rewarded(kUnit);
    w.network->load_rewarded(kUnit);
  };
  const Case cases[] = {
      {"the next advert's load fails during the countdown", [](LocalAdOptions& o) { o.load_fails = true; },
       [&](NetworkWorld& w, Numbers& n) {
         show_and_preload(w, n);
         w.run_for(2.5f);
         w.close_card();
       },
       [](const Numbers& n) {
         return std::vector<Heard>{
             {"loaded", 0}, {"displayed", n.show}, {"load failed", 0}, {"reward received", n.show}, {"hidden", n.show}};
       }},
      {"a second show while the first advert is on screen",
       {},
       [&](NetworkWorld& w, Numbers& n) {
         show_and_preload(w, n);
         w.run_for(1);  // the next advert is in
         n.second_show = w.network->show_rewarded(kUnit);
         w.run_for(1.5f);
         w.close_card();
       },
       [](const Numbers& n) {
         return std::vector<Heard>{{"loaded", 0},
                                   {"displayed", n.show},
                                   {"loaded", 0},
                                   {"display failed", n.second_show},
                                   {"reward received", n.show},
                                   {"hidden", n.show}};
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NetworkWorld w({});
    Numbers n{};
    // Asked twice, the unit loads once; asked again while it holds the advert, it loads nothing
    // (one "loaded" comes before the show).
    w.network->load_rewarded(kUnit);
    w.network->load_rewarded(kUnit);
    w.run_for(1);
    ASSERT_TRUE(w.network->is_rewarded_ready(kUnit));
    w.network->load_rewarded(kUnit);
    LocalAdOptions then = w.network->options();
    if (c.then) c.then(then);
    w.network->set_options(then);
    c.play(w, n);
    EXPECT_EQ(w.heard, c.expected(n));
    EXPECT_NE(n.show, 0u);
    if (n.second_show) {
      EXPECT_NE(n.second_show, n.show);
    }
  }
}

}  // namespace
