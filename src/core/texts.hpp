#pragma once
// The texts the game writes from code, in the player's language. A text is a term of the tables
// under content/i18n; a term may hold "{name}" places that the caller fills, so that each
// language puts a city or a price where its own word order wants it. Things named by content
// (items, categories, cities) read through a term made from their name, so their save keys
// and data stay in one language while the player reads his own.

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace engine {
class World;
}

namespace game {

// The term's text in the current language (the term itself when the game has no localizer).
std::string Tr(engine::World& world, std::string_view term);
// The same with every "{name}" replaced by its value.
std::string Tr(engine::World& world, std::string_view term,
               std::initializer_list<std::pair<std::string_view, std::string_view>> values);
// The form of a plural term for `count` ("Buy 1 item level", "Buy 5 item levels"), filled in.
std::string Tr(engine::World& world, std::string_view term, double count,
               std::initializer_list<std::pair<std::string_view, std::string_view>> values);
// The term of a named thing: ("city", "New York") is "city.new_york".
std::string TermOf(std::string_view kind, std::string_view name);

}  // namespace game
