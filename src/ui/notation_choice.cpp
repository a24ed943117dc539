#include "ui/notation_choice.hpp"

#include <iterator>
#include <string_view>

#include "core/currency_manager.hpp"
#include "core/game_manager.hpp"
#include "platform/engine/world.hpp"
#include "platform/services/localizer.hpp"
#include "saves/save_keys.hpp"
#include "ui/button_sound.hpp"
#include "core/texts.hpp"

namespace game {

Notation StoredNotation(engine::World& world) {
  const std::string stored = save_keys::Notation.get(world.settings_store());
  for (const auto& entry : kNotations)
    if (stored == entry.name) return entry.value;
  return Notation::suffixes;
}

void ApplyStoredNotation(engine::World& world) { NumberWrapperExtension::SetNotation(StoredNotation(world)); }

void ChooseNotation(engine::World& world, Notation notation) {
  for (const auto& entry : kNotations)
    if (entry.value == notation) save_keys::Notation.set(world.settings_store(), entry.name);
  // The formatter must change before the balances are announced below, or their texts would be
  // written in the old notation.
  NumberWrapperExtension::SetNotation(notation);
  // The balance texts are written when a balance changes; announcing them again rewrites them.
  if (auto* currencies = GameManager::Instance().currencyManager.get()) currencies->SetupValues();
}

void NotationChoice::awake() {
  if (button) button->onClick.add([this] { Next(); });
}

void NotationChoice::Next() {
  PlayButtonSound();
  // The enum value doubles as an index into kNotations, so the table must keep the enum's order.
  // The remainder wraps round: with three entries, 2 leads to 3 % 3 = 0.
  const auto current = static_cast<std::size_t>(NumberWrapperExtension::CurrentNotation());
  ChooseNotation(world(), kNotations[(current + 1) % std::size(kNotations)].value);
  Refresh();
}

void NotationChoice::Refresh() {
  auto* localizer = world().services().find<engine::Localizer>();
  const std::string language = localizer ? localizer->current() : std::string{};
  const unsigned generation = NumberWrapperExtension::NotationGeneration();
  // Refresh runs every frame, so the text is formatted again only after the notation or the
  // language has changed.
  if (generation == shownGeneration_ && language == shownLanguage_) return;
  shownGeneration_ = generation;
  shownLanguage_ = language;
  if (auto* text = label.get())
    text->text = Tr(world(), "settings.notation", {{"example", NumberWrapperExtension::ToHumanFriendly(example)}});
}

}  // namespace game
