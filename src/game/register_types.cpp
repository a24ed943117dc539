#include "game/register_types.hpp"

#include <string>
#include <typeinfo>

#include "ads/ads_manager.hpp"
#include "ads/mediation_ad_system.hpp"
#include "ads/privacy_manager.hpp"
#include "game/booster_panel.hpp"
#include "boosters/boosters.hpp"
#include "core/currency_manager.hpp"
#include "core/game_checks.hpp"
#include "core/game_manager.hpp"
#include "core/generic_singleton.hpp"
#include "core/number_wrapper.hpp"
#include "game/save_manager.hpp"
#include "core/scene_controller.hpp"
#include "game/gameplay_upgrade_panel.hpp"
#include "gameplay_upgrades/gameplay_upgrades.hpp"
#include "income/income_manager.hpp"
#include "monetisation/in_app_purchasing.hpp"
#include "monetisation/shop_panel.hpp"
#include "offline/idle_income.hpp"
#include "offers/offers.hpp"
#include "platform/content/content_check.hpp"
#include "platform/content/registry.hpp"
#include "statistics/stats_holder.hpp"
#include "progress/subscriber_goals.hpp"
#include "game/save_tools.hpp"
#include "statistics/tasks.hpp"
#include "services/analytics_helper.hpp"
#include "services/iar_manager.hpp"
#include "services/leaderboard.hpp"
#include "services/service_settings.hpp"
#include "side_income/donations.hpp"
#include "side_income/like_exchanger.hpp"
#include "side_income/patrons.hpp"
#include "side_income/piggy_bank.hpp"
#include "game/boost_icons.hpp"
#include "ui/cutscenes.hpp"
#include "game/tutorial_manager.hpp"
#include "ui/notifier.hpp"
#include "ui/audio_manager.hpp"
#include "ui/notation_choice.hpp"
#include "ui/quick_mute.hpp"
#include "ui/small_widgets.hpp"
#include "game/statistics_panel.hpp"
#include "game/ui_manager.hpp"
#include "upgrades/item_objects.hpp"
#include "upgrades/map_manager.hpp"
#include "upgrades/upgrade_data.hpp"
#include "upgrades/upgrade_manager.hpp"
#include "upgrades/upgrade_panel.hpp"

namespace game {

namespace {

// A file names a class by the class's own name, without its namespace: each type is written once.
template <class T>
std::string OwnName() {
  std::string name = ReadableTypeName(typeid(T));
  const auto scope = name.rfind("::");
  return scope == std::string::npos ? name : name.substr(scope + 2);
}

template <class... Types, class Registry>
void AddUnderOwnNames(Registry& registry) {
  (registry.template add<Types>(OwnName<Types>()), ...);
}

}  // namespace

void register_game_types() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::register_engine_components();
  // The game's events reach the subsystems that count them.
  StatsHolder::FollowGameEvents();
  PiggyBank::FollowGameEvents();
  // The subsystems reach the HUD and the guide through the registry's doors.
  GameManager::doorOpeners = {[](const GameManager& registry) -> HudDoor* { return registry.uiManager.get(); },
                              [](const GameManager& registry) -> GuideDoor* { return registry.tutorialManager.get(); }};

  auto& components = engine::ComponentRegistry::instance();
  AddUnderOwnNames<GameManager, GenderButton, CurrencyManager, SaveManager, SceneController, Battery, IncomeManager,
                   IdleIncome, IdleIncomePanel, UpgradeManager, UpgradePanel, UpgradeButton, UpgradeUiItem,
                   ButtonAnimator, ItemObjects, MapItem, AnimationController, MapManager, GamepPlayUpgradesManager,
                   SubscriberManager, RewardPanel, StatsHolder, TaskManager, TaskPanel, TaskUiItem, LikeExchanger,
                   PiggyBank, DonationButton, DonationPanel, PatronManager, PatronUIItem, PatronIncomeDisplayer,
                   UiManager, LanguageButton, LanguageList, BackClosable, StoredLanguage, SettingSwitch, BoostIcon,
                   BoostIcons, AudioManager, FXManager, AnalyticsHelper, AnalyticsHandler, IARManager, Leaderboard,
                   HideablePanel, TextAmountAnimationController, InspectorEventItem, AdsManager, MediationAdSystem,
                   PrivacyManager, SuperBoosterManager, SuperBoosterUIItem, OfferManager, BoosterManager, BoosterPanel,
                   BoosterUIItem, GamePlayUpgradePanel, GamePlayUpgradeUIItem, TutorialManager, TutorialDim,
                   CutsceneManager, CutscenePanel, InAppPurchasing, ShopPanel, Notifier, SaveTools, NotationChoice,
                   QuickMute, StatisticsPanel, StatisticsButton>(components);

  auto& assets = engine::AssetRegistry::instance();
  AddUnderOwnNames<NumberWrapper, UpgradeData, MapData, GamePlayUpgradeData, SubscriberGoals, TaskData, ServiceSettings,
                   DonationData, CutsceneData>(assets);

  engine::add_content_check("art", CheckArt, engine::CheckWhen::full_check_only);
  engine::add_content_check("item catalogue", CheckItemCatalogue);
  engine::add_content_check("subscriber goals", CheckSubscriberGoals);
  engine::add_content_check("task catalogue", CheckTaskCatalogue);
  engine::add_content_check("task texts", CheckTaskTexts, engine::CheckWhen::full_check_only);
  engine::add_content_check("gameplay upgrades", CheckGameplayUpgrades);
  engine::add_content_check("booster texts", CheckBoosterTexts, engine::CheckWhen::full_check_only);
  engine::add_content_check("donations", CheckDonations);
}

}  // namespace game
