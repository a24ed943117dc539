#include "game/ui_manager.hpp"

#include <algorithm>
#include <utility>

#include "core/game_manager.hpp"
#include "progress/subscriber_goals.hpp"
#include "monetisation/shop_panel.hpp"
#include "ui/cutscenes.hpp"
#include "core/number_format.hpp"
#include "core/number_wrapper.hpp"
#include "income/income_manager.hpp"
#include "platform/services/localizer.hpp"
#include "platform/widgets/modal_overlay.hpp"
#include "services/iar_manager.hpp"
#include "ui/audio_manager.hpp"
#include "ui/notation_choice.hpp"
#include "offline/save_keys.hpp"
#include "ui/save_keys.hpp"
#include "core/texts.hpp"
#include "upgrades/upgrade_data.hpp"
#include "upgrades/upgrade_manager.hpp"

namespace game {

void UiManager::reflect(engine::Fields<UiManager>& f) {
  f.add("rewardPanel", &UiManager::rewardPanel)
      .add("subscriberText", &UiManager::subscriberText)
      .add("dollarText", &UiManager::dollarText)
      .add("likesText", &UiManager::likesText)
      .add("goldText", &UiManager::goldText)
      .add("incomePerSecondText", &UiManager::incomePerSecondText)
      .add("settingPanel", &UiManager::settingPanel)
      .add("settingCloseButton", &UiManager::settingCloseButton)
      .add("settingOpenButton", &UiManager::settingOpenButton)
      .add("musicButton", &UiManager::musicButton)
      .add("soundButton", &UiManager::soundButton)
      .add("vibrateButton", &UiManager::vibrateButton)
      .add("internetTimeButton", &UiManager::internetTimeButton)
      .optional()
      .add("rateUs", &UiManager::rateUs)
      .add("skillUpgradesText", &UiManager::skillUpgradesText)
      .add("dogUpgradeText", &UiManager::dogUpgradeText)
      .add("equipmentsUpgradeText", &UiManager::equipmentsUpgradeText)
      .add("propertyUpgradeText", &UiManager::propertyUpgradeText)
      .add("styleUpgradeText", &UiManager::styleUpgradeText)
      .add("languagePanel", &UiManager::languagePanel)
      .add("defaultIncomeTextCollor", &UiManager::defaultIncomeTextCollor)
      .optional()
      .add("mapSlider", &UiManager::mapSlider)
      .add("duration", &UiManager::duration)
      .non_negative()
      .optional()
      .add("languageOpenButton", &UiManager::languageOpenButton)
      .add("languageCloseButton", &UiManager::languageCloseButton)
      .add("genderPanel", &UiManager::genderPanel);
}

namespace {
void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (text) text->text = value;
}
}  // namespace

AudioManager* UiManager::audioManager() const { return GameManager::Instance().audioManager.get(); }
std::shared_ptr<const UpgradeData> UiManager::upgradeData() const { return GameManager::Instance().upgradeData; }
bool UiManager::hasSettedLanguage() const { return save_keys::HasSettedLanguage.get(world().save_store()); }
void UiManager::set_hasSettedLanguage(bool value) { save_keys::HasSettedLanguage.set(world().save_store(), value); }

void UiManager::awake() {
  LanguageButton::ApplyStoredLanguage(world());
  ApplyStoredNotation(world());
  ApplyStoredGender();
  if (genderPanel && !save_keys::Gender.stored(world().save_store())) {
    // The first run: the host comes first; the language follows the choice (GenderChosen).
    genderPanel->set_active(true);
  } else {
    AskForLanguage();
  }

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
  if (internetTimeButton) internetTimeButton->onClick.add([this] { ToggleInternetTime(); });
  if (rateUs) rateUs->onClick.add([this] { RateUs(); });
  if (languageOpenButton) languageOpenButton->onClick.add([this] { OpenLanguagePanel(); });
  if (languageCloseButton) languageCloseButton->onClick.add([this] { CloseLanguagePanel(); });
  MapProgress();
  Initialize();
}

void UiManager::AskForLanguage() {
  if (!hasSettedLanguage()) {
    if (languagePanel) languagePanel->color.a = 1;
    OpenLanguagePanel();
  }
  if (hasSettedLanguage()) StartCutscenes();
}

void UiManager::ApplyStoredGender() {
  const int stored = save_keys::Gender.get(world().save_store());
  if (stored != static_cast<int>(Gender::female) && stored != static_cast<int>(Gender::male)) return;
  auto& registry = GameManager::Instance();
  registry.genderType = static_cast<Gender>(stored);
  registry.ChooseGender();
}

void UiManager::GenderChosen() {
  const bool firstRun = !save_keys::Gender.stored(world().save_store());
  save_keys::Gender.set(world().save_store(), static_cast<int>(GameManager::Instance().genderType));
  if (!firstRun) return;
  // A new player picks the language next, whatever the stored language flag says.
  firstRunLanguage_ = true;
  if (languagePanel && !hasSettedLanguage()) languagePanel->color.a = 1;
  OpenLanguagePanel();
}

bool UiManager::CloseTopmostPanel() {
  // A dialog over everything (an advert, a purchase) answers for itself.
  if (engine::ModalOverlay::is_showing(world())) return false;
  BackClosable* topmost = nullptr;
  world().visit_active([&](engine::GameObject& object) {
    if (auto* panel = object.get_component<BackClosable>(); panel && panel->enabled()) topmost = panel;
    return true;
  });
  if (!topmost) return false;
  topmost->Close();
  return true;
}

bool UiManager::OpenShopForGold() {
  auto* shop = GameManager::Instance().shopPanel.get();
  if (!shop) return false;
  shop->OpenPanel();
  return true;
}

void UiManager::HideShop() {
  auto* shop = GameManager::Instance().shopPanel.get();
  if (auto* window = shop ? shop->shopPanel.get() : nullptr) window->set_active(false);
}

void UiManager::StartCutscenes() {
  if (auto* cutscenes = GameManager::Instance().cutsceneManager.get()) cutscenes->Init();
}

void UiManager::Initialize() {
  subscriberListener_ =
      CurrencyManager::OnSubscriberTransaction.subscribe([this](float v) { OnSubscriberTextTransaction(v); });
  dollarListener_ = CurrencyManager::OnDollarTransaction.subscribe([this](float v) { OnDollarTransaction(v); });
  likeListener_ = CurrencyManager::OnLikeTransaction.subscribe([this](float v) { OnLikesPointTransaction(v); });
  goldListener_ = CurrencyManager::OnGoldTransaction.subscribe([this](float v) { OnGoldTransaction(v); });
  if (auto* currencies = GameManager::Instance().currencyManager.get()) currencies->SetupValues();
}

void UiManager::update() {
  const auto& input = world().input();
  if (input.key_down(engine::Key::escape) || input.key_down(engine::Key::back)) CloseTopmostPanel();
  auto* income = GameManager::Instance().incomeManager.get();
  if (!income || !incomePerSecondText) return;
  incomePerSecondText->text = incomePerSecondShown_.Of(income->visualInCome);
  const bool tappingOnCharge = income->isUsingCharge && income->tapCurrentTank > 0.1f;
  incomePerSecondText->color = tappingOnCharge ? engine::Color{0, 1, 0, 1} : defaultIncomeTextCollor;
}

float& UiManager::LastValue(int index) {
  switch (index) {
    case 0:
      return lastGold;
    case 1:
      return lastLikes;
    case 2:
      return lastDollar;
    default:
      return lastSubscriber;
  }
}

engine::Routine UiManager::CountUp(float amount, float startValue, engine::Ref<engine::Text> text, int index) {
  float time = 0;
  while (time < duration) {
    const float v = startValue + (amount - startValue) * std::clamp(time / duration, 0.0f, 1.0f);
    time += world().time().delta_time;
    if (text) text->text = balanceShown_[std::clamp(index, 0, 3)].Of(round_half_even(v));
    co_await engine::next_frame();
  }
  if (text) text->text = balanceShown_[std::clamp(index, 0, 3)].Of(amount);
  LastValue(index) = amount;
}

void UiManager::OnGoldTransaction(float amount) { start_routine(CountUp(amount, lastGold, goldText, 0)); }
void UiManager::OnLikesPointTransaction(float amount) { start_routine(CountUp(amount, lastLikes, likesText, 1)); }
void UiManager::OnDollarTransaction(float amount) {
  start_routine(CountUp(amount, lastDollar, dollarText, 2));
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

RewardPanel* UiManager::GoalRewardPanel() const { return rewardPanel.get(); }

void UiManager::MapProgress() {
  auto* upgrades = GameManager::Instance().upgradeManager.get();
  if (!upgrades || !mapSlider) return;
  const MapProgressData p = upgrades->CalculateUpgradePercent(true);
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

void UiManager::ToggleInternetTime() {
  auto& settings = world().settings_store();
  save_keys::InternetTime.set(settings, save_keys::InternetTime.get(settings) == 0 ? 1 : 0);
  if (auto* audio = audioManager()) audio->ButtonSoundPlay();
}

// The same review flow the item levels ask for once, here on the player's own request.
void UiManager::RateUs() { IARManager::Instance().AskForReview(); }

void UiManager::OpenLanguagePanel() {
  if (languagePanel) languagePanel->game_object().set_active(true);
  if (settingPanel) settingPanel->set_active(false);
}

void UiManager::CloseLanguagePanel() {
  if (languagePanel) languagePanel->game_object().set_active(false);
  const bool firstRun = std::exchange(firstRunLanguage_, false);
  if (hasSettedLanguage()) {
    // The first run held the cutscenes back until the host and the language were chosen.
    if (firstRun) StartCutscenes();
    return;
  }
  if (languagePanel) languagePanel->color.a = 0.5f;
  set_hasSettedLanguage(true);
  StartCutscenes();
}

void BackClosable::Close() {
  if (auto* button = closeButton.get()) {
    if (button->interactable && button->is_active_and_enabled()) button->onClick.invoke();
    return;
  }
  game_object().set_active(false);
}

void StoredLanguage::awake() { LanguageButton::ApplyStoredLanguage(world()); }

void SettingSwitch::Refresh() {
  auto* audio = GameManager::Instance().audioManager.get();
  const bool stored = setting == PlayerSetting::internet_time;
  if (!audio && !stored) return;
  const bool on = stored                            ? save_keys::InternetTime.get(world().settings_store()) != 0
                  : setting == PlayerSetting::sound ? audio->isSFXOn
                  : setting == PlayerSetting::music ? audio->isMusicOn
                                                    : audio->isVibrateOn;
  auto* localizer = world().services().find<engine::Localizer>();
  const std::string language = localizer ? localizer->current() : std::string{};
  if (shown_ && on == shownOn_ && language == shownLanguage_) return;
  shown_ = true;
  shownOn_ = on;
  shownLanguage_ = language;
  if (auto* image = switchImage.get()) image->sprite = on ? onSprite : offSprite;
  if (auto* text = stateText.get()) {
    text->text = Tr(world(), on ? "settings.on" : "settings.off");
    text->game_object().transform().position.x = on ? -stateTextShift : stateTextShift;
  }
}

void LanguageButton::ApplyStoredLanguage(engine::World& world) {
  auto* localizer = world.services().find<engine::Localizer>();
  if (!localizer) return;
  const std::string stored = save_keys::Language.get(world.settings_store());
  // Until the player chooses, the game speaks the system's language.
  if (stored.empty() || !localizer->set_language(stored)) localizer->set_language(localizer->system_language());
}

void LanguageButton::Refresh(bool again) {
  auto* localizer = world().services().find<engine::Localizer>();
  if (!localizer) return;
  const bool current = localizer->current() == languageCode;
  if (shown_ && !again && current == shownCurrent_) return;
  // The image's own colour, read while it does not show the highlight.
  if (!shown_ || (again && !shownCurrent_)) {
    if (auto* image = background.get()) normalColor_ = image->color;
  }
  shown_ = true;
  shownCurrent_ = current;
  if (auto* image = background.get()) image->color = current ? currentColor : normalColor_;
  if (auto* text = label.get()) {
    std::string name = languageCode;
    for (const auto& language : localizer->languages())
      if (language.code == languageCode) name = language.name;
    text->text = current ? "\u2713 " + name : name;
  }
}

void LanguageList::awake() {
  auto* localizer = world().services().find<engine::Localizer>();
  auto* first = choice.get();
  if (!localizer || !first || localizer->languages().empty()) return;
  const auto& languages = localizer->languages();
  first->Refresh();  // reads the image's own colour before any row is highlighted
  engine::GameObject& model = first->game_object();
  const auto* modelImage = model.get_component<engine::Image>();
  const auto* modelButton = model.get_component<engine::Button>();
  const auto* modelLabel = first->label.get();
  const float top = model.transform().position.y;
  float step = spacing;
  if (languages.size() > 1) step = std::min(spacing, (lowestRow - top) / static_cast<float>(languages.size() - 1));
  // Rows packed closer keep a gap between them.
  const float height = std::min(model.transform().size.y, step * 0.85f);

  for (std::size_t i = 0; i < languages.size(); ++i) {
    const std::string& code = languages[i].code;
    LanguageButton* row = first;
    if (i > 0) {
      engine::GameObject& object = world().create_object("Language_" + code, model.parent());
      object.transform() = model.transform();
      auto& button = object.add_component<engine::Button>();
      if (modelButton) {
        button.pressedColor = modelButton->pressedColor;
        button.disabledColor = modelButton->disabledColor;
      }
      row = &object.add_component<LanguageButton>();
      row->button = &button;
      row->currentColor = first->currentColor;
      if (modelImage) {
        auto& image = object.add_component<engine::Image>();
        image.sprite = modelImage->sprite;
        image.color = first->normal_color();
        image.raycastTarget = modelImage->raycastTarget;
        row->background = &image;
      }
      if (modelLabel) {
        engine::GameObject& labelObject = world().create_object("Label", &object);
        labelObject.transform() = modelLabel->game_object().transform();
        auto& text = labelObject.add_component<engine::Text>();
        text.fontSize = modelLabel->fontSize;
        text.color = modelLabel->color;
        text.bold = modelLabel->bold;
        text.alignment = modelLabel->alignment;
        text.minFontSize = modelLabel->minFontSize;
        text.singleLine = modelLabel->singleLine;
        row->label = &text;
      }
    }
    row->game_object().set_name("Language_" + code);
    row->languageCode = code;
    row->game_object().transform().position.y = top + step * static_cast<float>(i);
    row->game_object().transform().size.y = height;
    row->Refresh(true);
  }
}

void LanguageButton::start() {
  if (!button) return;
  button->onClick.add([this] {
    auto* localizer = world().services().find<engine::Localizer>();
    if (!localizer || !localizer->set_language(languageCode)) return;
    save_keys::Language.set(world().settings_store(), languageCode);
    if (auto* audio = GameManager::Instance().audioManager.get()) audio->ButtonSoundPlay();
  });
}

}  // namespace game
