#pragma once
// What the browser build's standard library (Emscripten 3.1.6's libc++) does not have yet of
// C++20: std::bit_cast, and std::to_chars / std::from_chars for floating-point numbers. The web
// preset includes this header ahead of every C++ file (-include); each piece steps aside where
// the library has its own. The text forms are the standard's: the shortest text that reads
// back to the same number, and a number read from the whole text that fits or nothing.

#include <version>

#include <bit>
#include <charconv>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

namespace std {

#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>) constexpr To
    bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
#endif

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
namespace ic_gaps {

template <class Float>
to_chars_result shortest(char* first, char* last, Float value) {
  char text[64];
  int length = 0;
  // The fewest significant digits that read back to the same number.
  for (int digits = 1; digits <= (is_same_v<Float, float> ? 9 : 17); ++digits) {
    length = std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (static_cast<Float>(std::strtod(text, nullptr)) == value || value != value) break;
  }
  if (length < 0 || length > last - first) return {last, errc::value_too_large};
  std::memcpy(first, text, static_cast<size_t>(length));
  return {first + length, errc{}};
}

template <class Float>
from_chars_result read(const char* first, const char* last, Float& value) {
  // strtod also takes leading blanks, a '+' and hexadecimal "0x"; from_chars takes none of them.
  if (first == last || *first == '+' || *first == ' ' || *first == '\t' || *first == '\n')
    return {first, errc::invalid_argument};
  const string text(first, last);
  if (text.find_first_of("xX") != string::npos && text.find_first_of("xX") <= 2) return {first, errc::invalid_argument};
  char* end = nullptr;
  errno = 0;
  const double read = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE) return {stop, errc::result_out_of_range};
  if (is_same_v<Float, float> && (read > 3.4028235e38 || read < -3.4028235e38))
    return {stop, errc::result_out_of_range};
  value = static_cast<Float>(read);
  return {stop, errc{}};
}

}  // namespace ic_gaps

inline to_chars_result to_chars(char* first, char* last, double value) { return ic_gaps::shortest(first, last, value); }
inline to_chars_result to_chars(char* first, char* last, float value) { return ic_gaps::shortest(first, last, value); }
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  return ic_gaps::read(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  return ic_gaps::read(first, last, value);
}
#endif

}  // namespace std
