#pragma once
// The four currencies, listed once: their names (in texts, logs and save keys) and the order the
// content may number them in.

#include "core/enum_table.hpp"
#include "platform/content/fields.hpp"

namespace game {

enum class CurrencyType { Like = 0, Dollar = 1, Subscriber = 2, Gold = 3 };

struct CurrencyTypeEntry {
  CurrencyType value;
  const char* name;
};
inline constexpr CurrencyTypeEntry kCurrencyTypes[] = {
    {CurrencyType::Like, "Like"},
    {CurrencyType::Dollar, "Dollar"},
    {CurrencyType::Subscriber, "Subscriber"},
    {CurrencyType::Gold, "Gold"},
};
static_assert(ListsEachValueInOrder(kCurrencyTypes));

constexpr const char* CurrencyName(CurrencyType type) { return NameIn(kCurrencyTypes, type); }

}  // namespace game

template <>
struct engine::EnumNames<game::CurrencyType> : game::EnumNamesFrom<game::kCurrencyTypes> {};
