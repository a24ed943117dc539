#include "platform/services/switch_list.hpp"
#include "platform/services/ads.hpp"

#include <charconv>
#include <cmath>
#include <utility>

#include "platform/engine/component.hpp"
#include "platform/engine/world.hpp"
#include "platform/services/localizer.hpp"
#include "platform/services/log.hpp"
#include "platform/widgets/modal_overlay.hpp"

namespace engine {
namespace {

// Ticks its network every frame, on the main thread like everything else. It lives on a hidden
// object, so it keeps ticking across scene loads, and ends itself once its network is gone.
class LocalAdNetworkDriver final : public Component {
 public:
  explicit LocalAdNetworkDriver(std::weak_ptr<LocalAdNetwork> network) : network_(std::move(network)) {}

 protected:
  void update() override {
    // The locked pointer keeps the network alive for the whole tick, even if an event handler
    // drops the last other owner. Unscaled time keeps load delays in real seconds.
    if (auto network = network_.lock())
      network->tick(world().time().unscaled_delta_time);
    else
      game_object().destroy();
  }

 private:
  // Weak, so that the driver does not prolong the network's life; a lock that fails is its sign to
  // end.
  std::weak_ptr<LocalAdNetwork> network_;
};

// Without a localizer, or when the term is missing, the built-in English text is used, so the card
// can be shown before any translations exist.
std::string text(World& world, const std::string& term, const char* english) {
  auto* localizer = world.services().find<Localizer>();
  return localizer && localizer->has_term(term) ? localizer->get(term) : std::string(english);
}

bool read_seconds(std::string_view text, float& out) {
  float value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up, so "1.5" passes and "1.5s" does not. from_chars also accepts
  // "inf" and "nan", which the finite test turns away. On failure `out` keeps its value.
  if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value) || value < 0) return false;
  out = value;
  return true;
}

}  // namespace

const char* to_string(AdErrorCode code) {
  switch (code) {
    case AdErrorCode::no_fill:
      return "NoFill";
    case AdErrorCode::network_error:
      return "NetworkError";
    case AdErrorCode::ad_not_ready:
      return "AdNotReady";
    case AdErrorCode::display_failed:
      return "DisplayFailed";
  }
  // Reached only by a value outside the enum; with no default case above, a compiler can warn when
  // a new code is left out.
  return "Unknown";
}

// `base` is a copy, so a fault half way through the list leaves the caller's options as they were.
// Switches apply from left to right and the last one wins: "load=2,load=3" gives 3 seconds.
std::optional<LocalAdOptions> parse_local_ad_options(std::string_view text, LocalAdOptions base, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<LocalAdOptions> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  while (const auto next = next_switch(text)) {
    const std::string_view word = *next;
    // A word with an equals sign is always taken as a timing: "load=0.5" splits into "load" and
    // "0.5", while "load-fails=1" is refused as an unknown setting.
    const std::size_t equals = word.find('=');
    if (equals != std::string_view::npos) {
      const std::string_view name = word.substr(0, equals);
      float* target = name == "load"           ? &base.load_seconds
                      : name == "rewarded"     ? &base.rewarded_seconds
                      : name == "interstitial" ? &base.interstitial_seconds
                                               : nullptr;
      if (!target) return fail("unknown ad setting \"" + std::string(name) + "\" (load, rewarded, interstitial)");
      if (!read_seconds(word.substr(equals + 1), *target))
        return fail("\"" + std::string(word) + "\": seconds must be a number of 0 or more");
    } else if (word == "load-fails") {
      base.load_fails = true;
    } else if (word == "display-fails") {
      base.display_fails = true;
    } else if (word == "never-loads") {
      base.never_loads = true;
    } else if (word == "consent-applies") {
      base.consent_dialog = ConsentDialogState::applies;
    } else if (word == "consent-unknown") {
      base.consent_dialog = ConsentDialogState::unknown;
    } else {
      return fail("unknown ad switch \"" + std::string(word) +
                  "\" (load-fails, display-fails, never-loads, consent-applies, consent-unknown, load=, rewarded=, "
                  "interstitial=)");
    }
  }
  return base;
}

LocalAdNetwork::LocalAdNetwork(World& world, LocalAdOptions options) : world_(world), options_(options) {}

LocalAdNetwork::~LocalAdNetwork() = default;

void LocalAdNetwork::set_initialized_handler(std::function<void(const AdSdkConfiguration&)> handler) {
  // Counted like the other operations; the readiness queries are const and do not count.
  ++calls_;
  initialized_handler_ = std::move(handler);
}

void LocalAdNetwork::set_sdk_key(const std::string& key) {
  ++calls_;
  sdk_key_ = key;
}

void LocalAdNetwork::initialize() {
  ++calls_;
  // Comes before the test for a repeated call, so a second initialize() still creates a driver if
  // none is held.
  ensure_driver();
  if (initialize_requested_) return;
  initialize_requested_ = true;
  log::info("ads: the local ad network is starting (it shows made-up adverts only)");
  // Capturing plain `this` works because the queue belongs to the network and goes with it. The
  // handler is looked up when the closure runs, so one set after initialize() but before the next
  // tick is still called.
  later([this] {
    initialized_ = true;
    if (initialized_handler_) initialized_handler_(AdSdkConfiguration{options_.consent_dialog});
  });
}

void LocalAdNetwork::set_has_user_consent(bool consent) {
  ++calls_;
  has_user_consent_ = consent;
}

void LocalAdNetwork::set_age_restricted_user(bool restricted) {
  ++calls_;
  age_restricted_ = restricted;
}

// An id keeps the format it was first used with. The readiness queries compare that format, so an
// id asked for under the other one reads as not ready.
LocalAdNetwork::Unit& LocalAdNetwork::unit(Format format, const std::string& id) {
  // try_emplace leaves an existing entry alone, and map references stay valid when other units are
  // added.
  auto [it, added] = units_.try_emplace(id);
  if (added) it->second.format = format;
  return it->second;
}

// Looks up without adding, so asking about an unknown id leaves no entry behind.
const LocalAdNetwork::Unit* LocalAdNetwork::find_unit(const std::string& id) const {
  auto it = units_.find(id);
  return it == units_.end() ? nullptr : &it->second;
}

void LocalAdNetwork::load_interstitial(const std::string& id) { load(Format::interstitial, id); }
void LocalAdNetwork::load_rewarded(const std::string& id) { load(Format::rewarded, id); }

bool LocalAdNetwork::is_interstitial_ready(const std::string& id) const {
  const Unit* u = find_unit(id);
  return initialized_ && u && u->format == Format::interstitial && u->ready;
}

bool LocalAdNetwork::is_rewarded_ready(const std::string& id) const {
  const Unit* u = find_unit(id);
  return initialized_ && u && u->format == Format::rewarded && u->ready;
}

AdRequest LocalAdNetwork::show_interstitial(const std::string& id) { return show(Format::interstitial, id); }
AdRequest LocalAdNetwork::show_rewarded(const std::string& id) { return show(Format::rewarded, id); }

int LocalAdNetwork::load_requests(const std::string& id) const {
  const Unit* u = find_unit(id);
  return u ? u->load_requests : 0;
}

void LocalAdNetwork::load(Format format, const std::string& id) {
  ++calls_;
  Unit& u = unit(format, id);
  ++u.load_requests;
  if (u.ready || u.loading) return;  // one advert per unit; the load under way answers this one too
  // Before the SDK was started nothing answers, as with a network that was never set up.
  if (!initialize_requested_) {
    log::warning("ads: a load of " + id + " was asked for before the ad network was started");
    return;
  }
  u.loading = true;
  u.load_left = options_.load_seconds;
}

AdRequest LocalAdNetwork::show(Format format, const std::string& id) {
  ++calls_;
  const AdRequest request = ++last_request_;
  if (!initialize_requested_) {
    log::warning("ads: a show of " + id + " was asked for before the ad network was started");
    return request;
  }
  Unit& u = unit(format, id);
  if (options_.display_fails || (u.ready && showing_)) {
    u.ready = false;
    later([this, format, id, request] {
      raise(events(format).display_failed, id, request, AdErrorCode::display_failed);
    });
    return request;
  }
  if (!u.ready || !initialized_) {
    later(
        [this, format, id, request] { raise(events(format).display_failed, id, request, AdErrorCode::ad_not_ready); });
    return request;
  }
  u.ready = false;
  ++shows_;
  open_card(format, id, request);
  later([this, format, id, request] {
    raise(events(format).displayed, id, request);
    raise(events(format).revenue_paid, id, request);
  });
  return request;
}

void LocalAdNetwork::open_card(Format format, const std::string& id, AdRequest request) {
  const bool rewarded = format == Format::rewarded;
  auto token = std::make_shared<Showing>(Showing{format, id, request});
  showing_ = token;
  std::weak_ptr<LocalAdNetwork> self = weak_from_this();
  // Every callback holds the token; each reaches the network only while it is still alive.
  auto queue = [self, token](auto event) {
    return [self, token, event] {
      if (auto network = self.lock()) network->later([network = network.get(), event] { event(*network); });
    };
  };

  ModalSpec spec;
  spec.title = text(world_, "ads.title", "Advertisement");
  spec.body = text(world_, "ads.body",
                   "Fresh Beans coffee: brewed for streamers who never stop. (A made-up advert from the game's own "
                   "ad network.)");
  spec.countdown = rewarded ? options_.rewarded_seconds : options_.interstitial_seconds;
  spec.countdown_text = text(world_, rewarded ? "ads.reward_in" : "ads.close_in",
                             rewarded ? "Reward in {s} s" : "You can close this in {s} s");
  spec.countdown_done_text = rewarded ? text(world_, "ads.reward_earned", "Reward earned") : std::string{};
  // A rewarded advert may be closed at any time (without its reward); an interstitial only
  // once its countdown has run out.
  spec.close_early = rewarded;
  spec.close_hidden_until_allowed = !rewarded;
  spec.buttons.push_back(
      ModalButton{text(world_, "ads.learn_more", "Learn more"),
                  queue([id, format, request](LocalAdNetwork& n) { n.raise(n.events(format).clicked, id, request); }),
                  false, false});
  if (rewarded)
    spec.on_countdown_done =
        queue([id, request](LocalAdNetwork& n) { n.raise(n.events(Format::rewarded).reward_received, id, request); });
  spec.on_dismiss = [self, token] {
    auto network = self.lock();
    if (!network) return;
    if (network->showing_ == token) network->showing_.reset();
    network->later(
        [n = network.get(), shown = *token] { n->raise(n->events(shown.format).hidden, shown.unit, shown.request); });
  };
  ModalOverlay::show(world_, std::move(spec));
  // A zero countdown is no countdown: the reward is earned at once.
  if (rewarded && !(options_.rewarded_seconds > 0))
    later([this, id, request] { raise(events(Format::rewarded).reward_received, id, request); });
}

void LocalAdNetwork::tick(float real_seconds) {
  // Our card was taken off the overlay by another dialog: the advert is gone without a reward.
  if (showing_ && (showing_.use_count() == 1 || !ModalOverlay::is_showing(world_))) {
    const Showing shown = *showing_;
    showing_.reset();
    later([this, shown] { raise(events(shown.format).hidden, shown.unit, shown.request); });
  }
  if (initialized_) {
    for (auto& entry : units_) {
      const std::string& id = entry.first;
      Unit& u = entry.second;
      if (!u.loading) continue;
      u.load_left -= real_seconds;
      if (u.load_left > 0) continue;
      if (options_.never_loads) continue;  // still loading, for ever
      u.loading = false;
      if (options_.load_fails) {
        log::info("ads: no advert for " + id);
        later([this, format = u.format, id] { raise(events(format).load_failed, id, AdErrorCode::no_fill); });
      } else {
        u.ready = true;
        later([this, format = u.format, id] { raise(events(format).loaded, id); });
      }
    }
  }
  // Events raised now may ask for more (a reload after a failure): those wait for the next tick.
  auto due = std::move(waiting_);
  waiting_.clear();
  for (auto& event : due) event();
}

// weak_from_this() gives a usable pointer only once a shared_ptr owns the network, so this cannot
// move into the constructor; with an empty pointer the driver would destroy itself on its first
// update.
void LocalAdNetwork::ensure_driver() {
  if (driver_) return;
  GameObject& object = world_.create_hidden_object("LocalAdNetwork");
  object.add_component<LocalAdNetworkDriver>(weak_from_this());
  driver_ = &object;
}

}  // namespace engine
