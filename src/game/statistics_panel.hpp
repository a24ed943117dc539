#pragma once
// The statistics panel, opened from the settings: the five lifetime counts (item levels bought,
// donations accepted, boosters used, boosters bought, rewarded adverts watched), the four
// balances as they stand now, and the time played in hours and minutes. Every figure is read
// afresh each frame while the panel is open, so a balance counting up or a minute passing shows
// at once; the amounts go through the game's number formatter and follow the chosen notation.

#include <string>

#include "platform/engine/component.hpp"
#include "platform/widgets/button.hpp"
#include "platform/widgets/graphic.hpp"
#include "ui/shown_amount.hpp"

namespace game {

// "{hours} h {minutes} min" in the player's language, for whole seconds played.
std::string PlayTimeText(engine::World& world, int seconds);

class StatisticsPanel : public engine::Component {
 public:
  // The settings panel it replaces while open, and comes back to.
  engine::Ref<engine::GameObject> settingPanel;
  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::Text> upgradesText;
  engine::Ref<engine::Text> donationsText;
  engine::Ref<engine::Text> usedBoostersText;
  engine::Ref<engine::Text> boughtBoostersText;
  engine::Ref<engine::Text> watchedAdsText;
  engine::Ref<engine::Text> dollarText;
  engine::Ref<engine::Text> likeText;
  engine::Ref<engine::Text> subscriberText;
  engine::Ref<engine::Text> goldText;
  engine::Ref<engine::Text> playTimeText;

  void OpenPanel();
  // Back to the settings.
  void ClosePanel();
  void Refresh();

  static void reflect(engine::Fields<StatisticsPanel>& f) {
    f.add("settingPanel", &StatisticsPanel::settingPanel)
        .add("closeButton", &StatisticsPanel::closeButton)
        .add("upgradesText", &StatisticsPanel::upgradesText)
        .add("donationsText", &StatisticsPanel::donationsText)
        .add("usedBoostersText", &StatisticsPanel::usedBoostersText)
        .add("boughtBoostersText", &StatisticsPanel::boughtBoostersText)
        .add("watchedAdsText", &StatisticsPanel::watchedAdsText)
        .add("dollarText", &StatisticsPanel::dollarText)
        .add("likeText", &StatisticsPanel::likeText)
        .add("subscriberText", &StatisticsPanel::subscriberText)
        .add("goldText", &StatisticsPanel::goldText)
        .add("playTimeText", &StatisticsPanel::playTimeText);
  }

 protected:
  void awake() override;
  void on_enable() override { Refresh(); }
  void update() override { Refresh(); }

 private:
  // One per amount text, in the order Refresh fills them.
  ShownAmount shown_[9];
  int shownMinutes_ = -1;
  std::string shownLanguage_;
};

// The settings row that opens the statistics panel. The panel starts hidden, so the row, which
// is live whenever the settings are open, does the opening.
class StatisticsButton : public engine::Component {
 public:
  engine::Ref<engine::Button> button;
  engine::Ref<StatisticsPanel> panel;

  static void reflect(engine::Fields<StatisticsButton>& f) {
    f.add("button", &StatisticsButton::button).add("panel", &StatisticsButton::panel);
  }

 protected:
  void awake() override;
};

}  // namespace game
