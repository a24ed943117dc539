#pragma once
// The registry of a map scene: the one object that holds references to the scene's managers
// and shared data. Everything else reaches another manager through GameManager::Instance().
// It only names the managers; whoever calls one includes that manager's own header. The HUD and
// the first-run guide belong to the composition root, above every subsystem: a subsystem reaches
// them through hud() and guide() (core/doors.hpp) instead.
// When it starts it loads the four stored balances.

#include <memory>

#include "core/currency_manager.hpp"
#include "core/enum_table.hpp"
#include "core/generic_singleton.hpp"
#include "platform/engine/game_object.hpp"
#include "platform/widgets/button.hpp"

// The registry names the managers without knowing them: a subsystem includes the header of each
// manager it calls, and only the composition root (src/game/) sees them all.
namespace game {
class AudioManager;
class BoosterManager;
class CutsceneManager;
class FXManager;
class IncomeManager;
class InAppPurchasing;
class Leaderboard;
class Notifier;
class PatronManager;
class ShopPanel;
class SubscriberManager;
class SuperBoosterManager;
class TaskManager;
class TutorialManager;
class UiManager;
class UpgradeManager;
class DonationData;
class UpgradeData;
class HudDoor;
class GuideDoor;
}  // namespace game

namespace game {

enum class Gender { female = 0, male = 1 };
struct GenderEntry {
  Gender value;
  const char* name;
};
inline constexpr GenderEntry kGenders[] = {{Gender::female, "female"}, {Gender::male, "male"}};
// A new Gender needs its row in kGenders too: the build stops when the table fails this test.
static_assert(ListsEachValueInOrder(kGenders));

class GameManager : public GenericSingleton<GameManager> {
 public:
  engine::Ref<CurrencyManager> currencyManager;
  engine::Ref<UiManager> uiManager;
  std::shared_ptr<const UpgradeData> upgradeData;
  engine::Ref<UpgradeManager> upgradeManager;
  engine::Ref<IncomeManager> incomeManager;
  engine::Ref<SubscriberManager> subscriberManager;
  engine::Ref<AudioManager> audioManager;
  engine::Ref<engine::GameObject> maleCharacter;
  engine::Ref<engine::GameObject> femaleCharacter;
  engine::Ref<FXManager> fXManager;
  engine::Ref<BoosterManager> boosterManager;
  engine::Ref<SuperBoosterManager> superBoosterManager;
  std::shared_ptr<const DonationData> donationData;
  engine::Ref<PatronManager> patronManager;  // set by the patron manager when it starts
  // Not authored: the scene's leaderboard sets it when it starts.
  engine::Ref<Leaderboard> leaderboard;
  // The first-run guide and the maps' story; a scene without them simply has neither.
  engine::Ref<TutorialManager> tutorialManager;
  engine::Ref<CutsceneManager> cutsceneManager;
  engine::Ref<InAppPurchasing> inAppPurchasing;
  engine::Ref<ShopPanel> shopPanel;
  engine::Ref<Notifier> notifier;
  engine::Ref<TaskManager> taskManager;
  // start() does not apply this value; it reaches the characters when ChooseGender() runs.
  Gender genderType = Gender::female;

  // Reads genderType, so set that first. With Gender::male it shows maleCharacter and hides
  // femaleCharacter; if maleCharacter is unset, neither object changes, though genderType keeps
  // the new value.
  void ChooseGender();
  void ActiveMaleCharacter();
  void ActiveFemaleCharacter();

  // uiManager and tutorialManager as a subsystem may reach them; null when the registry has none.
  HudDoor* hud() const;
  GuideDoor* guide() const;
  // How hud() and guide() see the HUD and the guide through their doors. Only the composition
  // root knows both sides, so it sets them once, when it registers the game's types.
  struct DoorOpeners {
    HudDoor* (*hud)(const GameManager&);
    GuideDoor* (*guide)(const GameManager&);
  };
  static inline DoorOpeners doorOpeners{};  // none until then

  // The registry's fields (src/game/game_manager.cpp, where every manager is known).
  static void reflect(engine::Fields<GameManager>& f);

 protected:
  void start() override;
};

// One choice on the gender panel.
class GenderButton : public engine::Component {
 public:
  Gender genderType = Gender::female;
  engine::Ref<engine::Button> genderButton;
  engine::Ref<engine::GameObject> genderPanel;

  // Goes through Instance(), which makes an empty registry when none is live. In that case
  // genderType is stored and the panel closes, but there are no characters to switch and no HUD to
  // tell.
  void ChooseGender();

  static void reflect(engine::Fields<GenderButton>& f) {
    f.add("genderType", &GenderButton::genderType)
        .add("genderButton", &GenderButton::genderButton)
        .add("genderPanel", &GenderButton::genderPanel);
  }

 protected:
  void start() override;
};

}  // namespace game

// Stands outside namespace game because a specialisation of an engine template has to be declared
// in engine or in a namespace enclosing it.
template <>
struct engine::EnumNames<game::Gender> : game::EnumNamesFrom<game::kGenders> {};
