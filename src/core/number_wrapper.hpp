#pragma once
// How amounts are shown: small numbers as they are, large ones scaled by a power of ten with a
// short suffix (1.23K, 4.5M…). The suffix rows are authored in the NumberWrapper asset.

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/registry.hpp"

namespace game {

// One suffix row: applies from 10^power upwards.
struct MertricPrefix {
  // The powers of ten a float holds at full precision; a row outside them is a content error.
  static constexpr int kLowestPower = std::numeric_limits<float>::min_exponent10;
  static constexpr int kHighestPower = std::numeric_limits<float>::max_exponent10;

  std::string symbol;
  int power = 0;

  // The float nearest to 10^power (+infinity above the float range, 0 below it).
  float MinValue() const;
  bool HasReached(float value) const { return value >= MinValue(); }
  std::string ToString(float value) const;

  static void reflect(engine::Fields<MertricPrefix>& f) {
    f.add("symbol", &MertricPrefix::symbol).add("power", &MertricPrefix::power).range(kLowestPower, kHighestPower);
  }
};

class NumberWrapper : public engine::Asset {
 public:
  // In ascending order of power; the first row's threshold is where scaling starts.
  std::vector<MertricPrefix> prefixes;

  std::string ToString(float value) const;

  static void reflect(engine::Fields<NumberWrapper>& f) { f.add("prefixes", &NumberWrapper::prefixes); }
};

// How large amounts are written: the suffix rows of the asset (the default, 1.23K), or as a
// mantissa and a power of ten, any power (scientific, 1.23e4) or a multiple of three
// (engineering, 12.35e3). Amounts below the first row's threshold print as they are in all three.
enum class Notation { suffixes = 0, scientific = 1, engineering = 2 };
struct NotationEntry {
  Notation value;
  const char* name;
};
inline constexpr NotationEntry kNotations[] = {
    {Notation::suffixes, "suffixes"}, {Notation::scientific, "scientific"}, {Notation::engineering, "engineering"}};

// value in scientific or engineering notation, from its power of ten on: the mantissa to the
// hundredth (halves to even, 1 ≤ mantissa < 10, or < 1000 for engineering) and "e" and the power.
std::string FormatWithExponent(float value, bool engineering);

struct NumberWrapperExtension {
  // The asset, loaded from the resources on first use and cached.
  static std::shared_ptr<const game::NumberWrapper> NumberWrapper();
  // The one formatter of every amount the player sees.
  static std::string ToHumanFriendly(float value);

  // The player's choice of notation, which every amount follows from the next one formatted on.
  static void SetNotation(Notation notation);
  static Notation CurrentNotation() { return notation_; }
  // Changes whenever the notation does, so that texts kept from an earlier format know to redo it.
  static unsigned NotationGeneration() { return notation_generation_; }

 private:
  static inline Notation notation_ = Notation::suffixes;
  static inline unsigned notation_generation_ = 0;
  static std::weak_ptr<const game::NumberWrapper> cached_;
  // The table cached_ points at, for reading it without taking a reference (valid while cached_ is).
  static const game::NumberWrapper* cached_table_;
};

}  // namespace game
