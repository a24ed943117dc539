#include "ui/ui_manager.hpp"

#include <algorithm>

#include "core/game_manager.hpp"
#include "core/number_format.hpp"
#include "core/number_wrapper.hpp"
#include "income/income_manager.hpp"
#include "platform/content/registry.hpp"
#include "platform/services/localizer.hpp"
#include "platform/store/save_store.hpp"
#include "platform/store/settings_store.hpp"
#include "services/iar_manager.hpp"
#include "ui/audio_manager.hpp"
#include "upgrades/upgrade_data.hpp"
#include "upgrades/upgrade_manager.hpp"

namespace game {

IC_REGISTER_COMPONENT(UiManager);
IC_REGISTER_COMPONENT(LanguageButton);

namespace {
void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (text) text->text = value;
}
}  // namespace

AudioManager* UiManager::audioManager() const { return GameManager::Instance().audioManager.get(); }
std::shared_ptr<const UpgradeData> UiManager::upgradeData() const { return GameManager::Instance().upgradeData; }
bool UiManager::hasSettedLanguage() const { return world().save_store().get_bool("hasSettedLanguage", true); }
void UiManager::set_hasSettedLanguage(bool value) { world().save_store().set_bool("hasSettedLanguage", value); }

void UiManager::awake() {
  LanguageButton::ApplyStoredLanguage(world());
  if (!hasSettedLanguage()) {
    if (languagePanel) languagePanel->color.a = 1;
    OpenLanguagePanel();
  }
  if (hasSettedLanguage()) StartCutscenes();

  if (auto* currencies = GameManager::Instance().currencyManager.get()) {
    SetText(subscriberText, currencies->GetCurrency(CurrencyType::Subscriber)->DisplayAmount());
    SetText(dollarText, currencies->GetCurrency(CurrencyType::Dollar)->DisplayAmount());
    SetText(likesText, currencies->GetCurrency(CurrencyType::Like)->DisplayAmount());
    SetText(goldText, currencies->GetCurrency(CurrencyType::Gold)->DisplayAmount());
  }
  if (settingOpenButton) settingOpenButton->onClick.add([this] { OpenSetting(); });
  if (settingCloseButton) settingCloseButton->onClick.add([this] { CloseSetting(); });
  if (musicButton) musicButton->onClick.add([this] { ToggleMusic(); });
  if (soundButton) soundButton->onClick.add([this] { ToggleSound(); });
  if (vibrateButton) vibrateButton->onClick.add([this] { ToggleVibrate(); });
  if (rateUs) rateUs->onClick.add([this] { RateUs(); });
  if (languageOpenButton) languageOpenButton->onClick.add([this] { OpenLanguagePanel(); });
  if (languageCloseButton) languageCloseButton->onClick.add([this] { CloseLanguagePanel(); });
  MapProgress();
  Initialize();
}

void UiManager::StartCutscenes() {
  // The story cutscenes start here once they are part of the game; until then a map simply
  // begins without one.
}

void UiManager::Initialize() {
  subscriberToken_ = CurrencyManager::OnSubscriberTransaction.add([this](float v) { OnSubscriberTextTransaction(v); });
  dollarToken_ = CurrencyManager::OnDollarTransaction.add([this](float v) { OnDollarTransaction(v); });
  likeToken_ = CurrencyManager::OnLikeTransaction.add([this](float v) { OnLikesPointTransaction(v); });
  goldToken_ = CurrencyManager::OnGoldTransaction.add([this](float v) { OnGoldTransaction(v); });
  if (auto* currencies = GameManager::Instance().currencyManager.get()) currencies->SetupValues();
}

void UiManager::on_destroy() {
  CurrencyManager::OnSubscriberTransaction.remove(subscriberToken_);
  CurrencyManager::OnDollarTransaction.remove(dollarToken_);
  CurrencyManager::OnLikeTransaction.remove(likeToken_);
  CurrencyManager::OnGoldTransaction.remove(goldToken_);
}

void UiManager::update() {
  auto* income = GameManager::Instance().incomeManager.get();
  if (!income || !incomePerSecondText) return;
  incomePerSecondText->text = NumberWrapperExtension::ToHumanFriendly(income->visualInCome) + "/s";
  const bool tappingOnCharge = income->isUsingCharge && income->tapCurrentTank > 0.1f;
  incomePerSecondText->color = tappingOnCharge ? engine::Color{0, 1, 0, 1} : defaultIncomeTextCollor;
}

float& UiManager::LastValue(int index) {
  switch (index) {
    case 0: return lastGold;
    case 1: return lastLikes;
    case 2: return lastDollar;
    default: return lastSubscriber;
  }
}

engine::Routine UiManager::CountUp(float amount, float startValue, engine::Ref<engine::Text> text, int index) {
  float time = 0;
  while (time < duration) {
    const float v = startValue + (amount - startValue) * std::clamp(time / duration, 0.0f, 1.0f);
    time += world().time().delta_time;
    if (text) text->text = NumberWrapperExtension::ToHumanFriendly(round_half_even(v));
    co_await engine::next_frame();
  }
  if (text) text->text = NumberWrapperExtension::ToHumanFriendly(amount);
  LastValue(index) = amount;
}

void UiManager::OnGoldTransaction(float amount) { start_routine(CountUp(amount, lastGold, goldText, 0)); }
void UiManager::OnLikesPointTransaction(float amount) { start_routine(CountUp(amount, lastLikes, likesText, 1)); }
void UiManager::OnDollarTransaction(float amount) {
  start_routine(CountUp(amount, lastDollar, dollarText, 2));
  // A dollar transaction also rewrites the counts of available upgrades; the other three handlers
  // leave them as they are.
  SetUpAmountTexts();
}
void UiManager::OnSubscriberTextTransaction(float amount) {
  start_routine(CountUp(amount, lastSubscriber, subscriberText, 3));
}

void UiManager::SetUpAmountTexts() {
  auto data = upgradeData();
  if (!data) return;
  SetText(skillUpgradesText, std::to_string(data->skillUpgrade.AvailableUpgrades()));
  SetText(styleUpgradeText, std::to_string(data->styleUpgrade.AvailableUpgrades()));
  SetText(dogUpgradeText, std::to_string(data->dogUpgrade.AvailableUpgrades()));
  SetText(equipmentsUpgradeText, std::to_string(data->equipmentsUpgrade.AvailableUpgrades()));
  SetText(propertyUpgradeText, std::to_string(data->propertyUpgrade.AvailableUpgrades()));
}

void UiManager::MapProgress() {
  auto* upgrades = GameManager::Instance().upgradeManager.get();
  if (!upgrades || !mapSlider) return;
  const MapProgressData p = upgrades->CalculateUpgradePercent(true);
  // The maximum goes in before the value, so that the value is set against the new range and not
  // the old one.
  mapSlider->set_max_value(static_cast<float>(p.maxPercentage));
  mapSlider->set_value(static_cast<float>(p.currentPercentage));
}

void UiManager::OpenSetting() {
  PlayButtonSound();
  if (settingPanel) settingPanel->set_active(true);
}

void UiManager::CloseSetting() {
  PlayButtonSound();
  if (settingPanel) settingPanel->set_active(false);
}

void UiManager::ToggleSound() {
  if (auto* audio = audioManager()) audio->ToggleAudio();
}
void UiManager::ToggleMusic() {
  if (auto* audio = audioManager()) audio->ToggleBGMusic();
}
void UiManager::ToggleVibrate() {
  if (auto* audio = audioManager()) audio->ToggleVibrate();
}

// The same review flow the item levels ask for once, here on the player's own request.
void UiManager::RateUs() { IARManager::Instance().AskForReview(); }

void UiManager::OpenLanguagePanel() {
  if (languagePanel) languagePanel->game_object().set_active(true);
  // The settings give way to the language panel, and closing that panel does not bring them back.
  if (settingPanel) settingPanel->set_active(false);
}

void UiManager::CloseLanguagePanel() {
  if (languagePanel) languagePanel->game_object().set_active(false);
  if (hasSettedLanguage()) return;
  if (languagePanel) languagePanel->color.a = 0.5f;
  set_hasSettedLanguage(true);
  StartCutscenes();
}

void LanguageButton::ApplyStoredLanguage(engine::World& world) {
  auto* localizer = world.services().find<engine::Localizer>();
  if (!localizer) return;
  const std::string stored = world.settings_store().get_string(languageKey, "");
  if (!stored.empty()) localizer->set_language(stored);
}

void LanguageButton::start() {
  if (!button) return;
  button->onClick.add([this] {
    auto* localizer = world().services().find<engine::Localizer>();
    if (!localizer || !localizer->set_language(languageCode)) return;
    world().settings_store().set_string(languageKey, languageCode);
    if (auto* audio = GameManager::Instance().audioManager.get()) audio->ButtonSoundPlay();
  });
}

}  // namespace game
