#pragma once
// The two number helpers every amount goes through: rounding halves to the even neighbour,
// and the general number format (at most seven significant digits, no trailing zeros, no
// decimal point for whole numbers).

#include <string>

namespace game {

// Nearest whole number; an exact half goes to the even one (2.5 → 2, 3.5 → 4, −2.5 → −2).
float round_half_even(float value);
// value rounded to `decimals` places, halves to even, computed in double precision.
double round_half_even(double value, int decimals);

// Writes the general format of value into out (at least 32 bytes); returns the length.
int format_general(float value, char* out, int size);
std::string format_general(float value);

}  // namespace game
