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

struct NumberWrapperExtension {
  // The asset, loaded from the resources on first use and cached.
  static std::shared_ptr<const game::NumberWrapper> NumberWrapper();
  // The one formatter of every amount the player sees.
  static std::string ToHumanFriendly(float value);

 private:
  static std::weak_ptr<const game::NumberWrapper> cached_;
  // The table cached_ points at, for reading it without taking a reference (valid while cached_ is).
  static const game::NumberWrapper* cached_table_;
};

}  // namespace game
