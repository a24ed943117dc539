#include "ui/player_settings.hpp"

#include <cmath>
#include <string>

#include "core/game_manager.hpp"
#include "core/texts.hpp"
#include "platform/engine/world.hpp"
#include "platform/services/localizer.hpp"
#include "platform/widgets/text_scale.hpp"
#include "ui/audio_manager.hpp"
#include "ui/save_keys.hpp"

namespace game {

int VolumeSlider::Stored() const {
  const auto& key = volume == VolumeOf::music ? save_keys::MusicVolume : save_keys::SoundVolume;
  return key.get(world().settings_store());
}

void VolumeSlider::start() {
  auto* bar = slider.get();
  if (!bar) return;
  bar->set_min_value(0);
  bar->set_max_value(100);
  bar->set_whole_numbers(true);
  bar->set_value(static_cast<float>(Stored()));
  bar->onValueChanged.add([this](float value) {
    auto* audio = GameManager::Instance().audioManager.get();
    const int percent = static_cast<int>(std::lround(value));
    if (!audio || percent == Stored()) return;
    if (volume == VolumeOf::music)
      audio->SetMusicVolume(percent);
    else
      audio->SetSoundVolume(percent);
  });
  Show(Stored());
}

// The percentage follows the stored volume and the language.
void VolumeSlider::update() { Show(Stored()); }

void VolumeSlider::Show(int percent) {
  auto* localizer = world().services().find<engine::Localizer>();
  const std::string language = localizer ? localizer->current() : std::string{};
  if (percent == shown_ && language == shownLanguage_) return;
  shown_ = percent;
  shownLanguage_ = language;
  if (auto* text = percentText.get())
    text->text = Tr(world(), "settings.volume_percent", {{"value", std::to_string(percent)}});
}

bool LargeText(engine::World& world) { return save_keys::TextSize.get(world.settings_store()) == 1; }

void ApplyStoredTextSize(engine::World& world) {
  engine::TextScale::set(world, LargeText(world) ? engine::TextScale::kLarge : engine::TextScale::kNormal);
}

void ToggleLargeText(engine::World& world) {
  save_keys::TextSize.set(world.settings_store(), LargeText(world) ? 0 : 1);
  ApplyStoredTextSize(world);
}

}  // namespace game
