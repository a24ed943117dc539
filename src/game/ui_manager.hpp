#pragma once
// The heads-up display of a map: the four balances, each counting to its new value whenever it
// changes; the income per second (green while the player taps on charge); the per-category
// counters of items that can be bought now; the map progress bar; the settings panel and the
// language panel. On the very first run it asks who runs the channel, then for the language.
// The back key (Escape) closes the topmost open panel.

#include <memory>

#include "core/currency_manager.hpp"
#include "core/doors.hpp"
#include "core/enum_table.hpp"
#include "platform/engine/signal.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/graphic.hpp"
#include "platform/widgets/slider.hpp"
#include "ui/shown_amount.hpp"

namespace game {

class RewardPanel;
class AudioManager;
class UpgradeData;

class UiManager : public engine::Component, public HudDoor {
 public:
  engine::Ref<RewardPanel> rewardPanel;
  engine::Ref<engine::Text> subscriberText;
  engine::Ref<engine::Text> dollarText;
  engine::Ref<engine::Text> likesText;
  engine::Ref<engine::Text> goldText;
  engine::Ref<engine::Text> incomePerSecondText;
  engine::Ref<engine::GameObject> settingPanel;
  engine::Ref<engine::Button> settingCloseButton;
  engine::Ref<engine::Button> settingOpenButton;
  engine::Ref<engine::Button> musicButton;
  engine::Ref<engine::Button> soundButton;
  engine::Ref<engine::Button> vibrateButton;
  engine::Ref<engine::Button> internetTimeButton;
  engine::Ref<engine::Button> rateUs;
  engine::Ref<engine::Text> skillUpgradesText;
  engine::Ref<engine::Text> dogUpgradeText;
  engine::Ref<engine::Text> equipmentsUpgradeText;
  engine::Ref<engine::Text> propertyUpgradeText;
  engine::Ref<engine::Text> styleUpgradeText;
  engine::Ref<engine::Image> languagePanel;
  engine::Color defaultIncomeTextCollor{1, 1, 1, 1};
  engine::Ref<engine::Slider> mapSlider;
  float lastGold = 0;
  float lastLikes = 0;
  float lastDollar = 0;
  float lastSubscriber = 0;
  float duration = 0.5f;
  // The controls that open the language panel from the settings and close it again.
  engine::Ref<engine::Button> languageOpenButton;
  engine::Ref<engine::Button> languageCloseButton;
  // The host choice offered once, on the first run, before the language.
  engine::Ref<engine::GameObject> genderPanel;

  AudioManager* audioManager() const;
  std::shared_ptr<const UpgradeData> upgradeData() const;
  bool hasSettedLanguage() const;
  void set_hasSettedLanguage(bool value);

  void Initialize();
  void MapProgress() override;
  void SetUpAmountTexts() override;
  RewardPanel* GoalRewardPanel() const override;
  void OnSubscriberTextTransaction(float amount);
  void OnDollarTransaction(float amount);
  void OnLikesPointTransaction(float amount);
  void OnGoldTransaction(float amount);
  void OpenSetting();
  void CloseSetting();
  void ToggleSound();
  void ToggleMusic();
  void ToggleVibrate();
  // The player's switch for the internet time the offline income asks for at each start.
  void ToggleInternetTime();
  void RateUs();
  void OpenLanguagePanel();
  void CloseLanguagePanel();
  // Called by the host choice: stores it and goes on to the language.
  void GenderChosen();
  // The back key: closes the topmost open panel that can be closed; false when none is open.
  bool CloseTopmostPanel();
  // Where a gold purchase the player cannot afford sends them: the shop, at its gold packs.
  // True when the shop opened. The shop wires itself in here; until it does, nothing opens
  // and the panel that asked stays as it is.
  bool OpenShopForGold();
  // Hides the shop if it is open, for a panel that takes its place.
  void HideShop();

  // Defined beside the HUD (ui_manager.cpp), where the reward panel it points at is known.
  static void reflect(engine::Fields<UiManager>& f);

 protected:
  void awake() override;
  void update() override;

 private:
  engine::Routine CountUp(float amount, float startValue, engine::Ref<engine::Text> text, int index);
  void StartCutscenes();
  float& LastValue(int index);
  void AskForLanguage();
  void ApplyStoredGender();

  // The language panel was opened by the first run, after the host choice.
  bool firstRunLanguage_ = false;
  ShownAmount incomePerSecondShown_{"/s"};
  // One per balance text, in the order of LastValue (3 and above: the subscribers).
  ShownAmount balanceShown_[4];

  engine::Connection subscriberListener_, dollarListener_, likeListener_, goldListener_;
};

// A panel the back key may close when it is the topmost one open: by its close button when it
// has one, so that closing with the key does all that the button does; otherwise it is hidden.
class BackClosable : public engine::Component {
 public:
  engine::Ref<engine::Button> closeButton;

  void Close();

  static void reflect(engine::Fields<BackClosable>& f) { f.add("closeButton", &BackClosable::closeButton).optional(); }
};

// Applies the stored language as its scene loads, so that the loading screen already speaks it.
class StoredLanguage : public engine::Component {
 public:
  static void reflect(engine::Fields<StoredLanguage>&) {}

 protected:
  void awake() override;
};

// One of the player's settings in the settings panel, shown as a switch that reads on or off.
enum class PlayerSetting { sound = 0, music = 1, vibration = 2, internet_time = 3 };
struct PlayerSettingEntry {
  PlayerSetting value;
  const char* name;
};
inline constexpr PlayerSettingEntry kPlayerSettings[] = {{PlayerSetting::sound, "sound"},
                                                         {PlayerSetting::music, "music"},
                                                         {PlayerSetting::vibration, "vibration"},
                                                         {PlayerSetting::internet_time, "internet_time"}};
static_assert(ListsEachValueInOrder(kPlayerSettings));

class SettingSwitch : public engine::Component {
 public:
  PlayerSetting setting = PlayerSetting::sound;
  engine::Ref<engine::Image> switchImage;
  engine::Ref<engine::Text> stateText;
  engine::SpriteRef onSprite = "ui/switch_on";
  engine::SpriteRef offSprite = "ui/switch_off";
  // The state word sits beside the knob: left of it when on, right of it when off.
  float stateTextShift = 24;

  // Shows the setting's current state; nothing without an audio manager.
  void Refresh();

  static void reflect(engine::Fields<SettingSwitch>& f) {
    f.add("setting", &SettingSwitch::setting)
        .add("switchImage", &SettingSwitch::switchImage)
        .add("stateText", &SettingSwitch::stateText)
        .add("onSprite", &SettingSwitch::onSprite)
        .optional()
        .add("offSprite", &SettingSwitch::offSprite)
        .optional()
        .add("stateTextShift", &SettingSwitch::stateTextShift)
        .optional();
  }

 protected:
  void on_enable() override { Refresh(); }
  void update() override { Refresh(); }

 private:
  bool shownOn_ = false;
  bool shown_ = false;
  std::string shownLanguage_;
};

// A settings choice among the shipped languages; stored and applied at every start. Its label
// names the language in that language, ticked while it is the current one, and its image
// takes `currentColor` then, so the panel shows which language the game speaks.
class LanguageButton : public engine::Component {
 public:
  std::string languageCode;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Text> label;
  engine::Ref<engine::Image> background;
  engine::Color currentColor{0.114f, 0.137f, 0.251f, 1};

  // Applies the stored language, if it is one the game ships; else the system's.
  static void ApplyStoredLanguage(engine::World& world);
  // Shows the language's name and whether it is the current one; `again` after the row's
  // language, label or image changed.
  void Refresh(bool again = false);
  // The image's colour when it is not the current language (once shown).
  const engine::Color& normal_color() const { return normalColor_; }

  static void reflect(engine::Fields<LanguageButton>& f) {
    f.add("languageCode", &LanguageButton::languageCode)
        .optional()
        .add("button", &LanguageButton::button)
        .add("label", &LanguageButton::label)
        .optional()
        .add("background", &LanguageButton::background)
        .optional()
        .add("currentColor", &LanguageButton::currentColor)
        .optional();
  }

 protected:
  void start() override;
  void on_enable() override { Refresh(); }
  void update() override { Refresh(); }

 private:
  bool shown_ = false;
  bool shownCurrent_ = false;
  engine::Color normalColor_;
};

// The language panel's choices: one button for every language shipped in content/i18n, made
// when the panel first wakes from the authored `choice` (its look, and its place as the first
// row), the others below it `spacing` apart. Rows that would reach below `lowestRow` (the
// centre of the last row) are packed closer instead, so a new language is a file, not a scene
// edit. Each row is named "Language_<code>".
class LanguageList : public engine::Component {
 public:
  engine::Ref<LanguageButton> choice;
  float spacing = 150;
  float lowestRow = 150;

  static void reflect(engine::Fields<LanguageList>& f) {
    f.add("choice", &LanguageList::choice)
        .add("spacing", &LanguageList::spacing)
        .optional()
        .add("lowestRow", &LanguageList::lowestRow)
        .optional();
  }

 protected:
  void awake() override;
};

}  // namespace game

template <>
struct engine::EnumNames<game::PlayerSetting> : game::EnumNamesFrom<game::kPlayerSettings> {};
