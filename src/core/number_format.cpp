#include "core/number_format.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace game {

namespace {

// The powers of ten a double holds exactly; 10^22 is the last one.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kHighestExactPower = 22;

// "00" to "99", for writing two digits at a time.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839404142434445464748495051525354"
    "555657585960616263646566676869707172737475767778798081828384858687888990919293949596979899";

// Seven significant digits: the general format's precision.
constexpr int kDigits = 7;
constexpr std::uint32_t kDigitsLimit = 10'000'000;  // 10^7, one digit too many

// The general format of a finite nonzero float writes it without an exponent when its decimal exponent,
// after rounding to seven digits, is from -4 to 6.
constexpr int kLowestPlainExponent = -4;
constexpr int kHighestPlainExponent = kDigits - 1;

// Writes the general format of a finite nonzero float that prints without an exponent, as printf's
// "%.7G" does, and returns the length; returns 0 for any other value, which the caller hands to printf.
//
// The float times 10^k is exact in double precision for 0 <= k <= 12 (24 bits of the float and at most
// 28 of 5^12 fit in the 53 of a double), so rounding that product to a whole number rounds the float's
// exact value to seven digits, halves to even, as printf does.
int format_plain(float value, char* out) {
  const double exact = static_cast<double>(value);
  // Scaled up by 10^12 every float in the plain range and the decade below it is exact and compares exactly
  // with the powers of ten.
  constexpr int kShift = 12;
  const double shifted = std::fabs(exact) * kExactPowersOfTen[kShift];
  if (shifted < kExactPowersOfTen[kShift + kLowestPlainExponent - 1] ||
      shifted >= kExactPowersOfTen[kShift + kHighestPlainExponent + 1])
    return 0;
  // The binary exponent times log10(2) (1233 / 2^12) gives the decimal exponent or one below it.
  const int binary_exponent = static_cast<int>((std::bit_cast<std::uint32_t>(value) >> 23) & 0xff) - 127;
  int exponent = (binary_exponent * 1233) >> 12;
  exponent += shifted >= kExactPowersOfTen[kShift + exponent + 1];

  // The product is at least 10^6, so rounding never leaves fewer than seven digits.
  const std::int64_t rounded = round_half_even_to_integer(exact * kExactPowersOfTen[kDigits - 1 - exponent]);
  auto digits = static_cast<std::uint32_t>(rounded < 0 ? -rounded : rounded);
  if (digits >= kDigitsLimit) {  // 9999999.6 and the like round up to the next power of ten
    digits /= 10;
    ++exponent;
  }
  if (exponent < kLowestPlainExponent || exponent > kHighestPlainExponent) return 0;

  char text[kDigits];
  const std::uint32_t high = digits / 10000, low = digits % 10000;
  text[0] = static_cast<char>('0' + high / 100);
  std::memcpy(text + 1, kDigitPairs + 2 * (high % 100), 2);
  std::memcpy(text + 3, kDigitPairs + 2 * (low / 100), 2);
  std::memcpy(text + 5, kDigitPairs + 2 * (low % 100), 2);
  int significant = kDigits;
  while (significant > 1 && text[significant - 1] == '0') --significant;

  char* at = out;
  if (std::signbit(value)) *at++ = '-';
  if (exponent >= 0) {
    const int whole = exponent + 1;
    std::memcpy(at, text, static_cast<std::size_t>(whole));
    at += whole;
    if (significant > whole) {
      *at++ = '.';
      std::memcpy(at, text + whole, static_cast<std::size_t>(significant - whole));
      at += significant - whole;
    }
  } else {
    *at++ = '0';
    *at++ = '.';
    for (int zeros = -exponent - 1; zeros > 0; --zeros) *at++ = '0';
    std::memcpy(at, text, static_cast<std::size_t>(significant));
    at += significant;
  }
  *at = '\0';
  return static_cast<int>(at - out);
}

}  // namespace

float round_half_even(float value) { return static_cast<float>(round_half_even(static_cast<double>(value), 0)); }

double round_half_even(double value, int decimals) {
  if (!std::isfinite(value)) return value;
  const double scale =
      decimals >= 0 && decimals <= kHighestExactPower ? kExactPowersOfTen[decimals] : std::pow(10.0, decimals);
  const double scaled = value * scale;
  // Only the division back follows the current rounding mode.
  constexpr double kAllWhole = 4503599627370496.0;  // 2^52: from here on every double is a whole number
  double rounded = scaled;
  if (std::fabs(scaled) < kAllWhole)
    rounded = std::copysign(static_cast<double>(round_half_even_to_integer(scaled)), scaled);  // keeps a zero's sign
  return rounded / scale;
}

int format_general(float value, char* out, int size) {
  if (std::isnan(value)) return std::snprintf(out, static_cast<std::size_t>(size), "NaN");
  if (std::isinf(value))
    return std::snprintf(out, static_cast<std::size_t>(size), value > 0 ? "Infinity" : "-Infinity");
  if (value == 0) {
    const char* zero = std::signbit(value) ? "-0" : "0";
    const auto n = std::strlen(zero);
    std::memcpy(out, zero, n + 1);
    return static_cast<int>(n);
  }
  // Amounts from a ten-thousandth to millions print without an exponent; they are nearly all a player sees.
  if (const int n = format_plain(value, out)) return n;
  // %.7G drops trailing zeros and the point of whole numbers, as the general format does.
  return std::snprintf(out, static_cast<std::size_t>(size), "%.7G", static_cast<double>(value));
}

std::string format_general(float value) {
  char buffer[48];
  const int n = format_general(value, buffer, sizeof buffer);
  return std::string(buffer, static_cast<std::size_t>(n));
}

}  // namespace game
