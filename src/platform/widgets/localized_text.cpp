/*
 * Puts the localizer's wording for a term into the Text of the same object, on enable and again at
 * each language change, and drops the subscription on disable.
 */
#include "platform/widgets/localized_text.hpp"

#include "platform/engine/world.hpp"
#include "platform/services/localizer.hpp"

namespace engine {

void LocalizedText::refresh() {
  auto* localizer = world().services().find<Localizer>();
  auto* text = get_component<Text>();
  if (localizer && text && !term.empty()) text->text = localizer->get(term);
}

void LocalizedText::on_enable() {
  if (auto* localizer = world().services().find<Localizer>())
    languageListener_ = localizer->languageChanged.subscribe([this] { refresh(); });
  refresh();
}

void LocalizedText::on_disable() { languageListener_.disconnect(); }

}  // namespace engine
