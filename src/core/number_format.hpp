#pragma once
// The two number helpers every amount goes through: rounding halves to the even neighbour,
// and the general number format (at most seven significant digits, no trailing zeros, no
// decimal point for whole numbers).

#include <cmath>
#include <cstdint>
#include <string>

namespace game {

// Nearest whole number; an exact half goes to the even one (2.5 → 2, 3.5 → 4, −2.5 → −2).
float round_half_even(float value);
// value rounded to `decimals` places, halves to even, computed in double precision.
double round_half_even(double value, int decimals);

// The whole number nearest to value, an exact half going to the even one, for |value| < 2^52. It does not
// depend on the current rounding mode: the part after the point is split off exactly and compared with one
// half, with no branch on the outcome, as which way an amount rounds is as good as random.
inline std::int64_t round_half_even_to_integer(double value) {
  const auto whole = static_cast<std::int64_t>(value);  // towards zero
  const double fraction = std::fabs(value - static_cast<double>(whole));
  const bool away = (fraction > 0.5) | ((fraction == 0.5) & ((whole & 1) != 0));
  return whole + (value < 0 ? -std::int64_t{away} : std::int64_t{away});
}

// Writes the general format of value into out (at least 32 bytes); returns the length.
int format_general(float value, char* out, int size);
std::string format_general(float value);

}  // namespace game
