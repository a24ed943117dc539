#include "core/register_types.hpp"

#include "ads/ads_manager.hpp"
#include "ads/mediation_ad_system.hpp"
#include "ads/privacy_manager.hpp"
#include "boosters/booster_panel.hpp"
#include "boosters/boosters.hpp"
#include "core/currency_manager.hpp"
#include "core/game_checks.hpp"
#include "core/game_manager.hpp"
#include "core/number_wrapper.hpp"
#include "core/save_manager.hpp"
#include "core/scene_controller.hpp"
#include "gameplay_upgrades/gameplay_upgrade_panel.hpp"
#include "gameplay_upgrades/gameplay_upgrades.hpp"
#include "income/income_manager.hpp"
#include "monetisation/in_app_purchasing.hpp"
#include "monetisation/shop_panel.hpp"
#include "offline/idle_income.hpp"
#include "offers/offers.hpp"
#include "platform/content/content_check.hpp"
#include "platform/content/registry.hpp"
#include "progress/stats_holder.hpp"
#include "progress/subscriber_goals.hpp"
#include "saves/save_tools.hpp"
#include "progress/tasks.hpp"
#include "services/analytics_helper.hpp"
#include "services/iar_manager.hpp"
#include "services/leaderboard.hpp"
#include "services/service_settings.hpp"
#include "side_income/donations.hpp"
#include "side_income/like_exchanger.hpp"
#include "side_income/patrons.hpp"
#include "side_income/piggy_bank.hpp"
#include "ui/boost_icons.hpp"
#include "ui/cutscenes.hpp"
#include "ui/tutorial_manager.hpp"
#include "ui/notifier.hpp"
#include "ui/audio_manager.hpp"
#include "ui/notation_choice.hpp"
#include "ui/quick_mute.hpp"
#include "ui/small_widgets.hpp"
#include "ui/statistics_panel.hpp"
#include "ui/ui_manager.hpp"
#include "upgrades/item_objects.hpp"
#include "upgrades/map_manager.hpp"
#include "upgrades/upgrade_data.hpp"
#include "upgrades/upgrade_manager.hpp"
#include "upgrades/upgrade_panel.hpp"

namespace game {

void register_game_types() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::register_engine_components();

  // A file names a class by the name given here, which is the class's own.
  auto& components = engine::ComponentRegistry::instance();
  components.add<GameManager>("GameManager");
  components.add<GenderButton>("GenderButton");
  components.add<CurrencyManager>("CurrencyManager");
  components.add<SaveManager>("SaveManager");
  components.add<SceneController>("SceneController");
  components.add<Battery>("Battery");
  components.add<IncomeManager>("IncomeManager");
  components.add<IdleIncome>("IdleIncome");
  components.add<IdleIncomePanel>("IdleIncomePanel");
  components.add<UpgradeManager>("UpgradeManager");
  components.add<UpgradePanel>("UpgradePanel");
  components.add<UpgradeButton>("UpgradeButton");
  components.add<UpgradeUiItem>("UpgradeUiItem");
  components.add<ButtonAnimator>("ButtonAnimator");
  components.add<ItemObjects>("ItemObjects");
  components.add<MapItem>("MapItem");
  components.add<AnimationController>("AnimationController");
  components.add<MapManager>("MapManager");
  components.add<GamepPlayUpgradesManager>("GamepPlayUpgradesManager");
  components.add<SubscriberManager>("SubscriberManager");
  components.add<RewardPanel>("RewardPanel");
  components.add<StatsHolder>("StatsHolder");
  components.add<TaskManager>("TaskManager");
  components.add<TaskPanel>("TaskPanel");
  components.add<TaskUiItem>("TaskUiItem");
  components.add<LikeExchanger>("LikeExchanger");
  components.add<PiggyBank>("PiggyBank");
  components.add<DonationButton>("DonationButton");
  components.add<DonationPanel>("DonationPanel");
  components.add<PatronManager>("PatronManager");
  components.add<PatronUIItem>("PatronUIItem");
  components.add<PatronIncomeDisplayer>("PatronIncomeDisplayer");
  components.add<UiManager>("UiManager");
  components.add<LanguageButton>("LanguageButton");
  components.add<LanguageList>("LanguageList");
  components.add<BackClosable>("BackClosable");
  components.add<StoredLanguage>("StoredLanguage");
  components.add<SettingSwitch>("SettingSwitch");
  components.add<BoostIcon>("BoostIcon");
  components.add<BoostIcons>("BoostIcons");
  components.add<AudioManager>("AudioManager");
  components.add<FXManager>("FXManager");
  components.add<AnalyticsHelper>("AnalyticsHelper");
  components.add<AnalyticsHandler>("AnalyticsHandler");
  components.add<IARManager>("IARManager");
  components.add<Leaderboard>("Leaderboard");
  components.add<HideablePanel>("HideablePanel");
  components.add<TextAmountAnimationController>("TextAmountAnimationController");
  components.add<InspectorEventItem>("InspectorEventItem");
  components.add<AdsManager>("AdsManager");
  components.add<MediationAdSystem>("MediationAdSystem");
  components.add<PrivacyManager>("PrivacyManager");
  components.add<SuperBoosterManager>("SuperBoosterManager");
  components.add<SuperBoosterUIItem>("SuperBoosterUIItem");
  components.add<OfferManager>("OfferManager");
  components.add<BoosterManager>("BoosterManager");
  components.add<BoosterPanel>("BoosterPanel");
  components.add<BoosterUIItem>("BoosterUIItem");
  components.add<GamePlayUpgradePanel>("GamePlayUpgradePanel");
  components.add<GamePlayUpgradeUIItem>("GamePlayUpgradeUIItem");
  components.add<TutorialManager>("TutorialManager");
  components.add<TutorialDim>("TutorialDim");
  components.add<CutsceneManager>("CutsceneManager");
  components.add<CutscenePanel>("CutscenePanel");
  components.add<InAppPurchasing>("InAppPurchasing");
  components.add<ShopPanel>("ShopPanel");
  components.add<Notifier>("Notifier");
  components.add<SaveTools>("SaveTools");
  components.add<NotationChoice>("NotationChoice");
  components.add<QuickMute>("QuickMute");
  components.add<StatisticsPanel>("StatisticsPanel");
  components.add<StatisticsButton>("StatisticsButton");

  auto& assets = engine::AssetRegistry::instance();
  assets.add<NumberWrapper>("NumberWrapper");
  assets.add<UpgradeData>("UpgradeData");
  assets.add<MapData>("MapData");
  assets.add<GamePlayUpgradeData>("GamePlayUpgradeData");
  assets.add<SubscriberGoals>("SubscriberGoals");
  assets.add<TaskData>("TaskData");
  assets.add<ServiceSettings>("ServiceSettings");
  assets.add<DonationData>("DonationData");
  assets.add<CutsceneData>("CutsceneData");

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
