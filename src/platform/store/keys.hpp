#pragma once
// Save keys as values: a key knows its name, the type it holds, the value a missing key reads
// as, and the store it lives in, so a subsystem declares each key once and every read and write
// goes through that declaration. Keys whose name is built while the game runs (from an item's
// name, a map number) are declared as a family: one function builds every name of it, and the
// family's pattern says what the names look like.
//
//   inline const engine::SaveKey<int> kGoal{"goalIndex", 0};
//   kGoal.get(world.save_store());  kGoal.set(world.save_store(), 3);
//
// Each declaration also describes itself (KeyInfo), so that the save format can be listed and
// checked in one place.

#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/store/save_store.hpp"
#include "platform/store/settings_store.hpp"

namespace engine {

enum class KeyStore { save, settings };

// What a key holds: an imported save file must give each declared key a value of its type.
enum class KeyType { boolean, integer, number, text, record };

// The values a number key may hold; a save file with a value outside them is refused.
struct KeyRange {
  double min = std::numeric_limits<double>::lowest();
  double max = std::numeric_limits<double>::max();
};

// One declared key or family, as the save format's listing shows it.
struct KeyInfo {
  std::string name;  // the key, or the family's pattern such as "<item>Look<map>"
  KeyStore store = KeyStore::save;
  bool family = false;
  KeyType type = KeyType::text;
  KeyRange range;
};

template <class T>
constexpr KeyType key_type_of() {
  if constexpr (std::is_same_v<T, bool>)
    return KeyType::boolean;
  else if constexpr (std::is_same_v<T, int>)
    return KeyType::integer;
  else if constexpr (std::is_same_v<T, float>)
    return KeyType::number;
  else
    return KeyType::text;
}

// The full range of a key's type: any int, any finite float.
template <class T>
constexpr KeyRange full_range_of() {
  if constexpr (std::is_same_v<T, int>)
    return {static_cast<double>(std::numeric_limits<int>::min()), static_cast<double>(std::numeric_limits<int>::max())};
  else if constexpr (std::is_same_v<T, float>)
    return {-static_cast<double>(std::numeric_limits<float>::max()),
            static_cast<double>(std::numeric_limits<float>::max())};
  else
    return {};
}

// A key of one of the two stores. The save holds bool, int, float and text keys, the settings
// int and text keys; both kinds of key read, write and describe themselves the same way.
template <KeyStore Where, class T>
class StoredKey {
  static_assert(Where == KeyStore::settings ? std::is_same_v<T, int> || std::is_same_v<T, std::string>
                                            : std::is_same_v<T, bool> || std::is_same_v<T, int> ||
                                                  std::is_same_v<T, float> || std::is_same_v<T, std::string>,
                "the save holds bool, int, float and text keys, the settings int and text keys");

 public:
  using Store = std::conditional_t<Where == KeyStore::save, SaveStore, SettingsStore>;

  StoredKey(std::string name, T fallback, KeyRange range = full_range_of<T>())
      : name_(std::move(name)), fallback_(std::move(fallback)), range_(range) {}

  const std::string& name() const { return name_; }
  const T& fallback() const { return fallback_; }
  const KeyRange& range() const { return range_; }
  KeyInfo info() const { return {name_, Where, false, key_type_of<T>(), range_}; }

  T get(const Store& store) const { return get_or(store, fallback_); }
  // For a key whose missing value is authored content rather than a fixed default.
  T get_or(const Store& store, const T& missing) const {
    if constexpr (std::is_same_v<T, bool>)
      return store.get_bool(name_, missing);
    else if constexpr (std::is_same_v<T, int>)
      return store.get_int(name_, missing);
    else if constexpr (std::is_same_v<T, float>)
      return store.get_float(name_, missing);
    else
      return store.get_string(name_, missing);
  }
  void set(Store& store, const T& value) const {
    if constexpr (std::is_same_v<T, bool>)
      store.set_bool(name_, value);
    else if constexpr (std::is_same_v<T, int>)
      store.set_int(name_, value);
    else if constexpr (std::is_same_v<T, float>)
      store.set_float(name_, value);
    else
      store.set_string(name_, value);
  }
  bool stored(const Store& store) const { return store.has_key(name_); }

 private:
  std::string name_;
  T fallback_;
  KeyRange range_;
};

// A key of the save. T is bool, int, float or std::string.
template <class T>
using SaveKey = StoredKey<KeyStore::save, T>;
// A key of the settings. T is int or std::string.
template <class T>
using SettingsKey = StoredKey<KeyStore::settings, T>;

// A key of the save that holds a whole record as JSON; a missing key reads as nothing.
class SaveRecordKey {
 public:
  explicit SaveRecordKey(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  KeyInfo info() const { return {name_, KeyStore::save, false, KeyType::record, {}}; }
  std::optional<std::string> get(const SaveStore& store) const { return store.get_record_json(name_); }
  void set(SaveStore& store, std::string json) const { store.set_record_json(name_, std::move(json)); }

 private:
  std::string name_;
};

// Save keys of one type whose names are built from pieces (an item name, a map number):
// `build` makes the name, `pattern` shows its shape for the listing.
template <class T, class... Pieces>
class SaveKeyFamily {
 public:
  using Build = std::string (*)(Pieces...);
  SaveKeyFamily(std::string pattern, T fallback, Build build, KeyRange range = full_range_of<T>())
      : pattern_(std::move(pattern)), fallback_(std::move(fallback)), build_(build), range_(range) {}

  SaveKey<T> operator()(Pieces... pieces) const { return SaveKey<T>(build_(std::move(pieces)...), fallback_, range_); }
  const std::string& pattern() const { return pattern_; }
  KeyInfo info() const { return {pattern_, KeyStore::save, true, key_type_of<T>(), range_}; }

 private:
  std::string pattern_;
  T fallback_;
  Build build_;
  KeyRange range_;
};

}  // namespace engine
