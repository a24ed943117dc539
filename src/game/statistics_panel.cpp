#include "game/statistics_panel.hpp"

#include <iterator>
#include <type_traits>

#include "core/currency_manager.hpp"
#include "core/game_manager.hpp"
#include "core/number_wrapper.hpp"
#include "platform/engine/world.hpp"
#include "platform/services/localizer.hpp"
#include "statistics/stats_holder.hpp"
#include "ui/button_sound.hpp"
#include "core/texts.hpp"

namespace game {

std::string PlayTimeText(engine::World& world, int seconds) {
  const int minutes = seconds / 60;
  return Tr(world, "stats.play_time_value",
            {{"hours", std::to_string(minutes / 60)}, {"minutes", std::to_string(minutes % 60)}});
}

void StatisticsPanel::awake() {
  if (closeButton) closeButton->onClick.add([this] { ClosePanel(); });
}

void StatisticsPanel::OpenPanel() {
  PlayButtonSound();
  if (settingPanel) settingPanel->set_active(false);
  game_object().set_active(true);
}

void StatisticsPanel::ClosePanel() {
  PlayButtonSound();
  game_object().set_active(false);
  if (settingPanel) settingPanel->set_active(true);
}

void StatisticsPanel::Refresh() {
  const StatsHolder& stats = StatsHolder::Instance();
  auto balance = [](CurrencyType type) {
    auto* currencies = GameManager::Instance().currencyManager.get();
    const Currency* currency = currencies ? currencies->GetCurrency(type) : nullptr;
    return currency ? currency->Amount() : 0.0f;
  };
  const struct {
    engine::Text* text;
    float amount;
  } amounts[] = {
      {upgradesText.get(), static_cast<float>(stats.AllUpgrades())},
      {donationsText.get(), static_cast<float>(stats.AllGotDonation())},
      {usedBoostersText.get(), static_cast<float>(stats.AllUsedBooster())},
      {boughtBoostersText.get(), static_cast<float>(stats.AllGotBooster())},
      {watchedAdsText.get(), static_cast<float>(stats.AllWatchedAd())},
      {dollarText.get(), balance(CurrencyType::Dollar)},
      {likeText.get(), balance(CurrencyType::Like)},
      {subscriberText.get(), balance(CurrencyType::Subscriber)},
      {goldText.get(), balance(CurrencyType::Gold)},
  };
  static_assert(std::size(amounts) == std::extent_v<decltype(shown_)>);
  for (std::size_t i = 0; i < std::size(amounts); ++i)
    if (amounts[i].text) amounts[i].text->text = shown_[i].Of(amounts[i].amount);

  // The play time's words are the language's, so a change of language writes it again too.
  auto* localizer = world().services().find<engine::Localizer>();
  const std::string language = localizer ? localizer->current() : std::string{};
  const int seconds = stats.PlayTimeSeconds();
  if (seconds / 60 == shownMinutes_ && language == shownLanguage_) return;
  shownMinutes_ = seconds / 60;
  shownLanguage_ = language;
  if (auto* text = playTimeText.get()) text->text = PlayTimeText(world(), seconds);
}

void StatisticsButton::awake() {
  if (button)
    button->onClick.add([this] {
      if (auto* statistics = panel.get()) statistics->OpenPanel();
    });
}

}  // namespace game
