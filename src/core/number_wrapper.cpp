#include "core/number_wrapper.hpp"

#include <cmath>

#include "core/global_variables.hpp"
#include "core/number_format.hpp"
#include "platform/content/assets.hpp"
#include "platform/engine/world.hpp"
#include "platform/services/log.hpp"

namespace game {

IC_REGISTER_ASSET(NumberWrapper);

std::weak_ptr<const game::NumberWrapper> NumberWrapperExtension::cached_;

float MertricPrefix::MinValue() const {
  // Ten to the power, computed in single precision as the game always has.
  float result = 1;
  const float base = power >= 0 ? 10.0f : 0.1f;
  for (int i = 0; i < std::abs(power); ++i) result *= base;
  return result;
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
