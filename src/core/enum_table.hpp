#pragma once
// Helpers for the game's enumerations, each written once as a table of {value, name, ...}
// entries: names, parsing (the content's EnumNames) and iteration all come from that table.
//
//   struct MoodEntry { Mood value; const char* name; };
//   inline constexpr MoodEntry kMoods[] = {{Mood::calm, "calm"}, {Mood::cross, "cross"}};
//   static_assert(game::ListsEachValueInOrder(kMoods));
//   template <> struct engine::EnumNames<Mood> : game::EnumNamesFrom<game::kMoods> {};

#include <array>
#include <cstddef>
#include <iterator>
#include <utility>

namespace game {

// The entry of `value` in `table`, or null.
template <class Entry, std::size_t N, class E>
constexpr const Entry* FindEntry(const Entry (&table)[N], E value) {
  for (const Entry& entry : table)
    if (entry.value == value) return &entry;
  return nullptr;
}

// The name of `value` in `table`, or "" for a value outside it.
template <class Entry, std::size_t N, class E>
constexpr const char* NameIn(const Entry (&table)[N], E value) {
  const Entry* entry = FindEntry(table, value);
  return entry ? entry->name : "";
}

// True when every entry's value is its position: a table that lists each value once, in order.
template <class Entry, std::size_t N>
constexpr bool ListsEachValueInOrder(const Entry (&table)[N]) {
  for (std::size_t i = 0; i < N; ++i)
    if (static_cast<std::size_t>(table[i].value) != i) return false;
  return true;
}

// The values of a table, in its order, for walking over every value.
template <const auto& Table>
inline constexpr auto ValuesOf = [] {
  std::array<decltype(Table[0].value), std::size(Table)> out{};
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = Table[i].value;
  return out;
}();

namespace enum_table_detail {
template <const auto& Table>
struct NamePairs {
  std::pair<const char*, int> items[std::size(Table)];
};
template <const auto& Table>
constexpr NamePairs<Table> MakeNamePairs() {
  NamePairs<Table> out{};
  for (std::size_t i = 0; i < std::size(Table); ++i) out.items[i] = {Table[i].name, static_cast<int>(Table[i].value)};
  return out;
}
template <const auto& Table>
inline constexpr NamePairs<Table> kNamePairs = MakeNamePairs<Table>();
}  // namespace enum_table_detail

// The content reader's name table, in the shape engine::EnumNames has (an array of
// {name, number} and its count).
template <const auto& Table>
struct EnumNamesFrom {
  static constexpr std::size_t count = std::size(Table);
  static constexpr const std::pair<const char*, int> (&names)[count] = enum_table_detail::kNamePairs<Table>.items;
};

}  // namespace game
