#include "core/texts.hpp"

#include <cctype>

#include "platform/engine/world.hpp"
#include "platform/services/localizer.hpp"

namespace game {

std::string Tr(engine::World& world, std::string_view term) {
  if (auto* localizer = world.services().find<engine::Localizer>()) return localizer->get(std::string(term));
  return std::string(term);
}

namespace {

std::string filled(std::string text, std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
  for (const auto& [name, value] : values) {
    const std::string place = "{" + std::string(name) + "}";
    for (std::size_t at = text.find(place); at != std::string::npos; at = text.find(place, at + value.size()))
      text.replace(at, place.size(), value);
  }
  return text;
}

}  // namespace

std::string Tr(engine::World& world, std::string_view term,
               std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
  return filled(Tr(world, term), values);
}

std::string Tr(engine::World& world, std::string_view term, double count,
               std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
  auto* localizer = world.services().find<engine::Localizer>();
  return filled(localizer ? localizer->get(std::string(term), count) : std::string(term), values);
}

std::string TermOf(std::string_view kind, std::string_view name) {
  std::string term(kind);
  term += '.';
  for (const char c : name) term += c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return term;
}

}  // namespace game
