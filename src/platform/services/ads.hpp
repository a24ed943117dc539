#pragma once
// The advertisement mediation SDK the game shows its adverts through: one interstitial unit and
// one rewarded unit, each loaded, tested for readiness and shown by its unit id. Whatever then
// happens to an advert (it loaded, failed to load or to show, was shown, clicked, closed, paid
// its reward or its revenue) comes back as an event of that unit, on the main thread and never
// from inside a call the game makes.
//
// LocalAdNetwork is our own network behind that interface. It shows no real adverts, charges
// nothing and contacts nothing outside the game: a load is answered after a short delay, and an
// advert is a card on the modal overlay with a real-time countdown and a close button. A
// rewarded advert pays its reward only once the countdown has run out; closing it early pays
// nothing. Its failures (every load fails, every show fails, loads are never answered) can be
// switched on, from tests through set_options and from the command line through --ads.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/ref.hpp"
#include "platform/engine/signal.hpp"

namespace engine {

class World;
class GameObject;

// What the SDK found out about the player when it finished starting up.
enum class ConsentDialogState { unknown, applies, does_not_apply };
struct AdSdkConfiguration {
  ConsentDialogState consentDialogState = ConsentDialogState::unknown;
};

enum class AdErrorCode { no_fill, network_error, ad_not_ready, display_failed };
// The code's printable name, e.g. "NoFill".
const char* to_string(AdErrorCode code);

class AdMediationService;

// The number of one show. Numbers start at 1 and are never used twice in a run; 0 is no show.
using AdRequest = std::uint64_t;

// The events of one ad unit; each carries the unit id, the show events also the show they
// answer, failures an error code. A unit loads one advert at a time, so its load events need no
// number.
struct AdUnitEvents {
  using Unit = const std::string&;
  Signal<AdMediationService, Unit> loaded;
  Signal<AdMediationService, Unit, AdErrorCode> load_failed;
  Signal<AdMediationService, Unit, AdRequest, AdErrorCode> display_failed;
  Signal<AdMediationService, Unit, AdRequest> displayed;
  Signal<AdMediationService, Unit, AdRequest> clicked;
  Signal<AdMediationService, Unit, AdRequest> hidden;
  Signal<AdMediationService, Unit, AdRequest> reward_received;  // rewarded unit only
  Signal<AdMediationService, Unit, AdRequest> revenue_paid;
};

class AdMediationService {
 public:
  virtual ~AdMediationService() = default;

  // Called once the SDK has started up, with what it found out.
  virtual void set_initialized_handler(std::function<void(const AdSdkConfiguration&)> handler) = 0;
  virtual void set_sdk_key(const std::string& key) = 0;
  // Starts the SDK; the initialised handler follows on a later frame.
  virtual void initialize() = 0;
  // True once the SDK has started up (the initialised handler has been called, in this run).
  virtual bool is_initialized() const = 0;
  virtual void set_has_user_consent(bool consent) = 0;
  virtual void set_age_restricted_user(bool restricted) = 0;
  // The value last set (false before any).
  virtual bool is_age_restricted_user() const = 0;

  // A load is answered by a loaded or load_failed event. A unit holds one advert: asked again
  // while loading, the load under way is the answer; asked while it holds an advert, nothing
  // follows.
  virtual void load_interstitial(const std::string& unit) = 0;
  virtual void load_rewarded(const std::string& unit) = 0;
  virtual bool is_interstitial_ready(const std::string& unit) const = 0;
  virtual bool is_rewarded_ready(const std::string& unit) const = 0;
  // A show is answered, under the number returned, by display_failed, or displayed and later
  // hidden; a rewarded advert watched to its end raises reward_received before hidden.
  virtual AdRequest show_interstitial(const std::string& unit) = 0;
  virtual AdRequest show_rewarded(const std::string& unit) = 0;

  AdUnitEvents& interstitial_events() { return interstitial_events_; }
  AdUnitEvents& rewarded_events() { return rewarded_events_; }

 protected:
  template <class... Args, class... Values>
  static void raise(Signal<AdMediationService, Args...>& signal, Values&&... values) {
    signal.emit(std::forward<Values>(values)...);
  }

 private:
  AdUnitEvents interstitial_events_;
  AdUnitEvents rewarded_events_;
};

struct LocalAdOptions {
  float load_seconds = 1.5f;       // real time from a load request to its answer
  float rewarded_seconds = 5;      // a rewarded advert's countdown to its reward
  float interstitial_seconds = 3;  // an interstitial's countdown before it can be closed
  bool load_fails = false;         // every load is answered by load_failed (no fill)
  bool display_fails = false;      // every show is answered by display_failed
  bool never_loads = false;        // loads are never answered
  ConsentDialogState consent_dialog = ConsentDialogState::does_not_apply;
};

// Reads a comma-separated list of switches over `base`:
//   load-fails, display-fails, never-loads, consent-applies, consent-unknown,
//   load=SECONDS, rewarded=SECONDS, interstitial=SECONDS
// An empty text changes nothing. On a fault returns nothing and says why in *error.
std::optional<LocalAdOptions> parse_local_ad_options(std::string_view text, LocalAdOptions base, std::string* error);

class LocalAdNetwork final : public AdMediationService, public std::enable_shared_from_this<LocalAdNetwork> {
 public:
  explicit LocalAdNetwork(World& world, LocalAdOptions options = {});
  ~LocalAdNetwork() override;

  void set_initialized_handler(std::function<void(const AdSdkConfiguration&)> handler) override;
  void set_sdk_key(const std::string& key) override;
  void initialize() override;
  bool is_initialized() const override { return initialized_; }
  void set_has_user_consent(bool consent) override;
  void set_age_restricted_user(bool restricted) override;
  bool is_age_restricted_user() const override { return age_restricted_; }
  void load_interstitial(const std::string& unit) override;
  void load_rewarded(const std::string& unit) override;
  bool is_interstitial_ready(const std::string& unit) const override;
  bool is_rewarded_ready(const std::string& unit) const override;
  AdRequest show_interstitial(const std::string& unit) override;
  AdRequest show_rewarded(const std::string& unit) override;

  // Takes effect from the next answer on (loads in flight are answered by the new switches).
  void set_options(LocalAdOptions options) { options_ = options; }
  const LocalAdOptions& options() const { return options_; }

  // What the game has told the network, for tests and the log.
  bool initialize_requested() const { return initialize_requested_; }
  bool has_user_consent() const { return has_user_consent_; }
  const std::string& sdk_key() const { return sdk_key_; }
  // Every operation the game has called, of any kind.
  int calls() const { return calls_; }
  int shows() const { return shows_; }
  // Load requests the game made for a unit, answered or not.
  int load_requests(const std::string& unit) const;
  bool showing() const { return showing_ != nullptr; }

  // Answers the loads that are due and raises the events that are waiting. The network's own
  // hidden object calls it every frame.
  void tick(float real_seconds);

 private:
  enum class Format { interstitial, rewarded };
  struct Unit {
    Format format = Format::interstitial;
    bool ready = false;
    bool loading = false;
    float load_left = 0;
    int load_requests = 0;
  };
  // The advert on our card.
  struct Showing {
    Format format;
    std::string unit;
    AdRequest request;
  };
  Unit& unit(Format format, const std::string& id);
  const Unit* find_unit(const std::string& id) const;
  AdUnitEvents& events(Format format) { return format == Format::rewarded ? rewarded_events() : interstitial_events(); }
  void load(Format format, const std::string& id);
  AdRequest show(Format format, const std::string& id);
  void open_card(Format format, const std::string& id, AdRequest request);
  void later(std::function<void()> event) { waiting_.push_back(std::move(event)); }
  void ensure_driver();

  World& world_;
  LocalAdOptions options_;
  std::function<void(const AdSdkConfiguration&)> initialized_handler_;
  std::string sdk_key_;
  bool initialize_requested_ = false;
  bool initialized_ = false;
  bool has_user_consent_ = false;
  bool age_restricted_ = false;
  int calls_ = 0;
  int shows_ = 0;
  AdRequest last_request_ = 0;
  std::map<std::string, Unit> units_;
  std::vector<std::function<void()>> waiting_;
  // Held while our card is on the overlay; the overlay's callbacks hold a copy, so once the
  // overlay shows something else, ours is the only one left.
  std::shared_ptr<Showing> showing_;
  Ref<GameObject> driver_;
};

}  // namespace engine
