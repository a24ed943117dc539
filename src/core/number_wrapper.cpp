#include "core/number_wrapper.hpp"

#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/global_variables.hpp"
#include "core/number_format.hpp"
#include "platform/content/assets.hpp"
#include "platform/engine/world.hpp"
#include "platform/services/log.hpp"

namespace game {

std::weak_ptr<const game::NumberWrapper> NumberWrapperExtension::cached_;

namespace {
// Each threshold is read from its decimal text, which rounds 10^power to the nearest float;
// multiplying tens in single precision drifts (10^27 came out a little above 1e27f, so an
// amount of exactly 1e27 stayed on the row below). Built once, on first use.
const std::array<float, MertricPrefix::kHighestPower - MertricPrefix::kLowestPower + 1>& PowersOfTen() {
  static const auto table = [] {
    std::array<float, MertricPrefix::kHighestPower - MertricPrefix::kLowestPower + 1> powers{};
    for (int power = MertricPrefix::kLowestPower; power <= MertricPrefix::kHighestPower; ++power)
      powers[static_cast<std::size_t>(power - MertricPrefix::kLowestPower)] =
          std::strtof(("1e" + std::to_string(power)).c_str(), nullptr);
    return powers;
  }();
  return table;
}
}  // namespace

float MertricPrefix::MinValue() const {
  if (power > kHighestPower) return std::numeric_limits<float>::infinity();
  if (power < kLowestPower) return 0;
  return PowersOfTen()[static_cast<std::size_t>(power - kLowestPower)];
}

std::string MertricPrefix::ToString(float value) const {
  float q = value / MinValue();
  q = static_cast<float>(round_half_even(static_cast<double>(q), 2));
  char buffer[48];
  const int n = format_general(q, buffer, sizeof buffer);
  std::string out;
  out.reserve(static_cast<std::size_t>(n) + symbol.size());
  out.append(buffer, static_cast<std::size_t>(n));
  out += symbol;
  return out;
}

std::string NumberWrapper::ToString(float value) const {
  if (prefixes.empty() || value < prefixes.front().MinValue()) return format_general(value);
  for (auto row = prefixes.rbegin(); row != prefixes.rend(); ++row)
    if (row->HasReached(value)) return row->ToString(value);
  return {};  // only a value that is not a number gets here
}

std::shared_ptr<const game::NumberWrapper> NumberWrapperExtension::NumberWrapper() {
  if (auto cached = cached_.lock()) return cached;
  if (!engine::World::has_current()) return nullptr;
  try {
    auto loaded = engine::World::current().assets().load<game::NumberWrapper>(GlobalVariables::Directories::Wrappers::numberWrapper);
    cached_ = loaded;
    return loaded;
  } catch (const std::exception& e) {
    engine::log::error(std::string("The number format table cannot be loaded: ") + e.what());
    return nullptr;
  }
}

std::string NumberWrapperExtension::ToHumanFriendly(float value) {
  auto wrapper = NumberWrapper();
  // Without the table the amount still shows, unscaled, rather than not at all.
  return wrapper ? wrapper->ToString(value) : format_general(value);
}

}  // namespace game
