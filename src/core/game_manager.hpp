/*
 * Declares the registry and the button that feeds it a gender. Content fills most of the
 * references through reflect(), and two are set at run time by the objects they point to.
 * GenderButton writes its own genderType into the registry and has it applied there. kGenders
 * supplies the names of the Gender values to the EnumNames specialisation at the end.
 */
#pragma once
// The registry of a map scene: the one object that holds references to the scene's managers
// and shared data. Everything else reaches another manager through GameManager::Instance().
// When it starts it loads the four stored balances.

#include "boosters/boosters.hpp"
#include "core/currency_manager.hpp"
#include "core/enum_table.hpp"
#include "core/generic_singleton.hpp"
#include "income/income_manager.hpp"
#include "monetisation/in_app_purchasing.hpp"
#include "monetisation/shop_panel.hpp"
#include "offers/offers.hpp"
#include "platform/widgets/button.hpp"
#include "progress/subscriber_goals.hpp"
#include "services/leaderboard.hpp"
#include "side_income/donations.hpp"
#include "side_income/patrons.hpp"
#include "ui/audio_manager.hpp"
#include "ui/cutscenes.hpp"
#include "ui/tutorial_manager.hpp"
#include "ui/notifier.hpp"
#include "ui/ui_manager.hpp"
#include "upgrades/upgrade_data.hpp"
#include "upgrades/upgrade_manager.hpp"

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
  // Shared ownership of a const object: the registry keeps the data alive and cannot change it.
  // donationData works the same way.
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
  // start() does not apply this value; it reaches the characters when ChooseGender() runs.
  Gender genderType = Gender::female;

  // Reads genderType, so set that first. With Gender::male it shows maleCharacter and hides
  // femaleCharacter; if maleCharacter is unset, neither object changes, though genderType keeps
  // the new value.
  void ChooseGender();
  void ActiveMaleCharacter();
  void ActiveFemaleCharacter();

  static void reflect(engine::Fields<GameManager>& f) {
    // Adds the base's dontDestroy. Each optional() below applies to the field added just before
    // it, so the fields from currencyManager to superBoosterManager are not optional, and those
    // from donationData on are.
    reflect_singleton(f);
    f.add("currencyManager", &GameManager::currencyManager)
        .add("uiManager", &GameManager::uiManager)
        .add("upgradeData", &GameManager::upgradeData)
        .add("upgradeManager", &GameManager::upgradeManager)
        .add("incomeManager", &GameManager::incomeManager)
        .add("subscriberManager", &GameManager::subscriberManager)
        .add("audioManager", &GameManager::audioManager)
        .add("maleCharacter", &GameManager::maleCharacter)
        .add("femaleCharacter", &GameManager::femaleCharacter)
        .add("fXManager", &GameManager::fXManager)
        .add("genderType", &GameManager::genderType)
        .add("boosterManager", &GameManager::boosterManager)
        .add("superBoosterManager", &GameManager::superBoosterManager)
        .add("donationData", &GameManager::donationData)
        .optional()
        .add("tutorialManager", &GameManager::tutorialManager)
        .optional()
        .add("cutsceneManager", &GameManager::cutsceneManager)
        .optional()
        .add("inAppPurchasing", &GameManager::inAppPurchasing)
        .optional()
        .add("shopPanel", &GameManager::shopPanel)
        .optional()
        .add("notifier", &GameManager::notifier)
        .optional();
  }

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
