#include "core/number_wrapper.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>

#include "core/global_variables.hpp"
#include "core/number_format.hpp"
#include "platform/content/assets.hpp"
#include "platform/engine/world.hpp"
#include "platform/services/log.hpp"

namespace game {

std::weak_ptr<const game::NumberWrapper> NumberWrapperExtension::cached_;
const game::NumberWrapper* NumberWrapperExtension::cached_table_ = nullptr;

namespace {
// The threshold of every power a row can name. Each is the float nearest to 10^power, as the compiler reads
// the decimal literal; multiplying tens in single precision drifts (10^27 came out a little above 1e27f, so an
// amount of exactly 1e27 stayed on the row below). A power below the float range starts at 0 and one above
// it is never reached.
constexpr float kThresholds[] = {
    0.0f,   1e-37f, 1e-36f, 1e-35f, 1e-34f, 1e-33f,
    1e-32f, 1e-31f, 1e-30f, 1e-29f, 1e-28f, 1e-27f,
    1e-26f, 1e-25f, 1e-24f, 1e-23f, 1e-22f, 1e-21f,
    1e-20f, 1e-19f, 1e-18f, 1e-17f, 1e-16f, 1e-15f,
    1e-14f, 1e-13f, 1e-12f, 1e-11f, 1e-10f, 1e-9f,
    1e-8f,  1e-7f,  1e-6f,  1e-5f,  1e-4f,  1e-3f,
    1e-2f,  1e-1f,  1e0f,   1e1f,   1e2f,   1e3f,
    1e4f,   1e5f,   1e6f,   1e7f,   1e8f,   1e9f,
    1e10f,  1e11f,  1e12f,  1e13f,  1e14f,  1e15f,
    1e16f,  1e17f,  1e18f,  1e19f,  1e20f,  1e21f,
    1e22f,  1e23f,  1e24f,  1e25f,  1e26f,  1e27f,
    1e28f,  1e29f,  1e30f,  1e31f,  1e32f,  1e33f,
    1e34f,  1e35f,  1e36f,  1e37f,  1e38f,  std::numeric_limits<float>::infinity(),
};
constexpr int kBelowRange = MertricPrefix::kLowestPower - 1;
constexpr int kAboveRange = MertricPrefix::kHighestPower + 1;
static_assert(std::size(kThresholds) == kAboveRange - kBelowRange + 1);

// Room for the general format of any float and a suffix of ordinary length.
constexpr std::size_t kTextRoom = 64;

// A float holds every hundredth below 10^4 closely enough that its seven-digit general format is that
// hundredth's own digits, so a row's quotient up to there is written from its count of hundredths.
constexpr double kHundredthsWrittenBelow = 999999;

// Writes hundredths / 100 with its whole part, a point and up to two decimals, without trailing zeros.
// The text is laid out in full and copied from its first digit on, so how many digits an amount has takes
// no branch.
std::size_t WriteHundredths(std::uint32_t hundredths, char* out) {
  const std::uint32_t whole = hundredths / 100, cents = hundredths % 100;
  const char text[12] = {static_cast<char>('0' + whole / 1000),
                         static_cast<char>('0' + whole / 100 % 10),
                         static_cast<char>('0' + whole / 10 % 10),
                         static_cast<char>('0' + whole % 10),
                         '.',
                         static_cast<char>('0' + cents / 10),
                         static_cast<char>('0' + cents % 10)};
  const std::size_t whole_digits = 1 + (whole >= 10) + (whole >= 100) + (whole >= 1000);
  const std::size_t point_and_decimals = cents == 0 ? 0 : cents % 10 == 0 ? 2 : 3;
  std::memcpy(out, text + 4 - whole_digits, 8);
  return whole_digits + point_and_decimals;
}
}  // namespace

float MertricPrefix::MinValue() const { return kThresholds[std::clamp(power, kBelowRange, kAboveRange) - kBelowRange]; }

std::string MertricPrefix::ToString(float value) const {
  const float quotient = value / MinValue();
  // The quotient shows to the hundredth, halves to even, rounded in double precision (where the quotient
  // times 100 is exact).
  const double scaled = static_cast<double>(quotient) * 100;
  char buffer[kTextRoom];
  std::size_t n;
  if (quotient > 0 && scaled < kHundredthsWrittenBelow)
    n = WriteHundredths(static_cast<std::uint32_t>(round_half_even_to_integer(scaled)), buffer);
  else
    n = static_cast<std::size_t>(
        format_general(static_cast<float>(round_half_even(static_cast<double>(quotient), 2)), buffer, sizeof buffer));
  if (symbol.size() > sizeof buffer - n) return std::string(buffer, n) + symbol;
  std::memcpy(buffer + n, symbol.data(), symbol.size());
  return std::string(buffer, n + symbol.size());
}

std::string FormatWithExponent(float value, bool engineering) {
  if (!(value > 0) || std::isinf(value)) return format_general(value);
  // The power of ten: the last threshold the value reaches (a binary search of the literal table, which
  // compares exactly where multiplying tens would drift).
  const auto* first = std::begin(kThresholds) + 1;  // 10^-37
  const auto* last = std::end(kThresholds) - 1;     // infinity is never reached by a finite value
  int power = static_cast<int>(std::upper_bound(first, last, value) - first) - 1 + MertricPrefix::kLowestPower;
  if (power < MertricPrefix::kLowestPower) return format_general(value);  // below every threshold: tiny
  if (engineering) power -= ((power % 3) + 3) % 3;
  // As a row does: the quotient in single precision, its hundredths rounded in double, halves to even.
  auto hundredths_at = [&](int p) {
    const float quotient = value / kThresholds[p - kBelowRange];
    return round_half_even_to_integer(static_cast<double>(quotient) * 100);
  };
  std::int64_t hundredths = hundredths_at(power);
  // 9.999e3 rounds to 10.00: that is 1e4 (1000.00e3 is 1e6 in engineering notation).
  const std::int64_t mantissa_limit = engineering ? 100000 : 1000;
  if (hundredths >= mantissa_limit && power + (engineering ? 3 : 1) <= MertricPrefix::kHighestPower) {
    power += engineering ? 3 : 1;
    hundredths = hundredths_at(power);
  }
  char buffer[kTextRoom];
  std::size_t n = WriteHundredths(static_cast<std::uint32_t>(hundredths), buffer);
  buffer[n++] = 'e';
  if (power < 0) buffer[n++] = '-';
  const int magnitude = power < 0 ? -power : power;
  if (magnitude >= 10) buffer[n++] = static_cast<char>('0' + magnitude / 10);
  buffer[n++] = static_cast<char>('0' + magnitude % 10);
  return std::string(buffer, n);
}

void NumberWrapperExtension::SetNotation(Notation notation) {
  if (notation == notation_) return;
  notation_ = notation;
  ++notation_generation_;
}

std::string NumberWrapper::ToString(float value) const {
  if (prefixes.empty() || value < prefixes.front().MinValue()) return format_general(value);
  if (NumberWrapperExtension::CurrentNotation() != Notation::suffixes)
    return FormatWithExponent(value, NumberWrapperExtension::CurrentNotation() == Notation::engineering);
  // The last listed row that the value reaches formats it. Every row is compared and none is skipped on the
  // outcome: which row an amount falls in changes from one call to the next, and a branch on it mispredicts.
  const MertricPrefix* reached = nullptr;
  for (const auto& row : prefixes) reached = row.HasReached(value) ? &row : reached;
  return reached ? reached->ToString(value) : std::string();  // only a value that is not a number reaches none
}

std::shared_ptr<const game::NumberWrapper> NumberWrapperExtension::NumberWrapper() {
  if (auto cached = cached_.lock()) return cached;
  if (!engine::World::has_current()) return nullptr;
  try {
    auto loaded = engine::World::current().assets().load<game::NumberWrapper>(
        GlobalVariables::Directories::Wrappers::numberWrapper);
    cached_ = loaded;
    cached_table_ = loaded.get();
    return loaded;
  } catch (const std::exception& e) {
    engine::log::error(std::string("The number format table cannot be loaded: ") + e.what());
    return nullptr;
  }
}

std::string NumberWrapperExtension::ToHumanFriendly(float value) {
  // Runs every frame: while the asset database still holds the cached table, it is read without taking a
  // reference of its own, which would cost two atomic updates of the count per amount.
  if (!cached_.expired()) return cached_table_->ToString(value);
  auto wrapper = NumberWrapper();
  // Without the table the amount still shows, unscaled, rather than not at all.
  return wrapper ? wrapper->ToString(value) : format_general(value);
}

}  // namespace game
