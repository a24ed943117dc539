#pragma once
// The settings' volume sliders (the sound effects' and the music's, beside their on/off
// switches) and the interface's text size (normal or large, behind the large-text switch). Both
// are kept on this device (the settings store) and take effect at once.

#include <string>
#include <utility>

#include "platform/content/fields.hpp"
#include "platform/engine/component.hpp"
#include "platform/widgets/graphic.hpp"
#include "platform/widgets/slider.hpp"

namespace engine {
class World;
}

namespace game {

enum class VolumeOf { sound = 0, music = 1 };

// A volume row: its slider (0..100) sets the volume, and its text shows it as a percentage.
class VolumeSlider : public engine::Component {
 public:
  VolumeOf volume = VolumeOf::sound;
  engine::Ref<engine::Slider> slider;
  engine::Ref<engine::Text> percentText;

  static void reflect(engine::Fields<VolumeSlider>& f) {
    f.add("volume", &VolumeSlider::volume)
        .add("slider", &VolumeSlider::slider)
        .add("percentText", &VolumeSlider::percentText)
        .optional();
  }

 protected:
  void start() override;
  void update() override;

 private:
  int Stored() const;
  void Show(int percent);
  int shown_ = -1;
  std::string shownLanguage_;
};

// The stored text size applied to the world's texts; called as each scene wakes.
void ApplyStoredTextSize(engine::World& world);
bool LargeText(engine::World& world);
// Switches between normal and large text, stores the choice and applies it.
void ToggleLargeText(engine::World& world);

}  // namespace game

template <>
struct engine::EnumNames<game::VolumeOf> {
  static constexpr std::pair<const char*, int> names[] = {{"sound", 0}, {"music", 1}};
  static constexpr std::size_t count = 2;
};
