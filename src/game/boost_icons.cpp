#include "game/boost_icons.hpp"

#include <algorithm>
#include <cmath>

#include "core/game_manager.hpp"
#include "income/income_manager.hpp"
#include "core/texts.hpp"

namespace game {

std::string BoostIcons::MinutesAndSeconds(engine::World& world, float seconds) {
  const long whole = std::lround(std::ceil(std::max(0.0f, seconds)));
  const std::string minutes = std::to_string(whole / 60);
  std::string rest = std::to_string(whole % 60);
  if (rest.size() < 2) rest.insert(0, "0");
  return Tr(world, "hud.boost_time_left", {{"minutes", minutes}, {"seconds", rest}});
}

void BoostIcons::late_update() {
  auto* income = GameManager::Instance().incomeManager.get();
  int place = 0;
  for (const auto& ref : icons) {
    BoostIcon* icon = ref.get();
    if (!icon) continue;
    auto& badge = icon->game_object();
    const bool running = income && income->IsBoostRunning(icon->boost);
    if (badge.active_self() != running) badge.set_active(running);
    if (!running) continue;
    badge.set_position(
        {spacing * static_cast<float>(place++), badge.transform().position.y, badge.transform().position.z});
    if (auto* text = icon->timeText.get()) {
      std::string shown = MinutesAndSeconds(world(), income->BoostSecondsLeft(icon->boost));
      if (text->text != shown) text->text = std::move(shown);
    }
  }
}

}  // namespace game
