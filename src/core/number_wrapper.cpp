#include "core/number_wrapper.hpp"

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>

#include "core/global_variables.hpp"
#include "core/number_format.hpp"
#include "platform/content/assets.hpp"
#include "platform/engine/world.hpp"
#include "platform/services/log.hpp"

namespace game {

std::weak_ptr<const game::NumberWrapper> NumberWrapperExtension::cached_;

namespace {
// Each threshold is the float nearest to 10^power, as the compiler reads the decimal literal; multiplying
// tens in single precision drifts (10^27 came out a little above 1e27f, so an amount of exactly 1e27 stayed
// on the row below).
constexpr float kPowersOfTen[] = {
    1e-37f, 1e-36f, 1e-35f, 1e-34f, 1e-33f, 1e-32f, 1e-31f, 1e-30f, 1e-29f, 1e-28f, 1e-27f, 1e-26f, 1e-25f,
    1e-24f, 1e-23f, 1e-22f, 1e-21f, 1e-20f, 1e-19f, 1e-18f, 1e-17f, 1e-16f, 1e-15f, 1e-14f, 1e-13f, 1e-12f,
    1e-11f, 1e-10f, 1e-9f,  1e-8f,  1e-7f,  1e-6f,  1e-5f,  1e-4f,  1e-3f,  1e-2f,  1e-1f,  1e0f,   1e1f,
    1e2f,   1e3f,   1e4f,   1e5f,   1e6f,   1e7f,   1e8f,   1e9f,   1e10f,  1e11f,  1e12f,  1e13f,  1e14f,
    1e15f,  1e16f,  1e17f,  1e18f,  1e19f,  1e20f,  1e21f,  1e22f,  1e23f,  1e24f,  1e25f,  1e26f,  1e27f,
    1e28f,  1e29f,  1e30f,  1e31f,  1e32f,  1e33f,  1e34f,  1e35f,  1e36f,  1e37f,  1e38f,
};
static_assert(std::size(kPowersOfTen) == MertricPrefix::kHighestPower - MertricPrefix::kLowestPower + 1);
}  // namespace

float MertricPrefix::MinValue() const {
  if (power > kHighestPower) return std::numeric_limits<float>::infinity();
  if (power < kLowestPower) return 0;
  return kPowersOfTen[power - kLowestPower];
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
