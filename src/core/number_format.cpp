#include "core/number_format.hpp"

#include <cfenv>
#include <cmath>
#include <cstdio>

namespace game {

float round_half_even(float value) { return static_cast<float>(round_half_even(static_cast<double>(value), 0)); }

double round_half_even(double value, int decimals) {
  if (!std::isfinite(value)) return value;
  const double scale = std::pow(10.0, decimals);
  const double scaled = value * scale;
  // nearbyint rounds in the current mode, which is to-nearest-even unless someone changed it.
  const int previous = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double rounded = std::nearbyint(scaled);
  std::fesetround(previous);
  return rounded / scale;
}

int format_general(float value, char* out, int size) {
  // %.7G drops trailing zeros and the point of whole numbers, as the general format does.
  if (std::isnan(value)) return std::snprintf(out, static_cast<std::size_t>(size), "NaN");
  if (std::isinf(value)) return std::snprintf(out, static_cast<std::size_t>(size), value > 0 ? "Infinity" : "-Infinity");
  return std::snprintf(out, static_cast<std::size_t>(size), "%.7G", static_cast<double>(value));
}

std::string format_general(float value) {
  char buffer[48];
  const int n = format_general(value, buffer, sizeof buffer);
  return std::string(buffer, static_cast<std::size_t>(n));
}

}  // namespace game
