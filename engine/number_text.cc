#include "engine/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace veldor {

namespace {

// Also the largest exponent written positionally, so zeros padded on the right stand for dropped
// trailing zeros, not for digits lost to rounding.
constexpr int kGeneralDigits = 15;

// The longest fixed text of an extended value has about 4933 integer digits.
constexpr std::size_t kMaxIntegerDigits = 4960;

// Text for the values that have no digits, or "" for finite ones.
std::string NonFiniteText(extended x) {
  if (std::isnan(x)) return "NAN";
  if (std::isinf(x)) return x < 0 ? "-INF" : "INF";
  return "";
}

// The significant digits of a positive finite x rounded to 15 of them,
// trailing zeros dropped, and E such that x = 0.d1d2... * 10^E.
struct Significand {
  std::string digits;
  int exponent;
};

// The 15 significant digits of x exactly, for 10^-4 <= x < 10^15, where
// x * 10^(14 - d) fits in 128 bits: x = m * 2^-k with a 64-bit m, and the
// rounding is to nearest with ties to even, as printf rounds. Empty
// outside that range (or in the rare case the estimate of d misses).
std::optional<Significand> ExactGeneralDigits(extended x) {
  if (!(x >= 1e-4L && x < 1e15L)) return std::nullopt;
  int binary_exponent = 0;
  const extended fraction = std::frexp(x, &binary_exponent);  // x = fraction * 2^e
  const auto m = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
  const int k = 64 - binary_exponent;  // x = m * 2^-k
  if (k <= 0 || k >= 128) return std::nullopt;
  int d = static_cast<int>(std::floor(std::log10(static_cast<double>(x))));
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int p = 14 - d;
    if (p < 0 || p > 18) return std::nullopt;
    unsigned __int128 scaled = m;
    for (int i = 0; i < p; ++i) scaled *= 10;
    unsigned __int128 n = scaled >> k;
    const unsigned __int128 rest = scaled - (n << k);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (k - 1);
    const unsigned __int128 low = 100000000000000ull;  // 10^14
    if (n < low) {  // d was one too large
      --d;
      continue;
    }
    if (n >= 10 * low) {  // d was one too small
      ++d;
      continue;
    }
    if (rest > half || (rest == half && (n & 1) != 0)) ++n;
    int exponent = d + 1;
    if (n == 10 * low) {
      n = low;
      ++exponent;
    }
    Significand s;
    s.digits = std::to_string(static_cast<std::uint64_t>(n));
    s.digits.erase(s.digits.find_last_not_of('0') + 1);
    s.exponent = exponent;
    return s;
  }
  return std::nullopt;
}

Significand RoundToGeneralDigits(extended x) {
  if (std::optional<Significand> exact = ExactGeneralDigits(x)) return *std::move(exact);
  char text[64];  // d.dddddddddddddde-NNNN
  const auto result = std::to_chars(text, text + sizeof text, x,
                                    std::chars_format::scientific,
                                    kGeneralDigits - 1);
  const std::string_view all(text, result.ptr - text);
  const std::size_t mark = all.find('e');
  Significand s;
  s.digits = std::string(1, all[0]) + std::string(all.substr(2, mark - 2));
  s.digits.erase(s.digits.find_last_not_of('0') + 1);
  std::string_view power = all.substr(mark + 1);
  if (power.front() == '+') power.remove_prefix(1);
  int scientific_exponent = 0;
  std::from_chars(power.data(), power.data() + power.size(),
                  scientific_exponent);
  s.exponent = scientific_exponent + 1;
  return s;
}

std::string Positional(const Significand& s, char separator) {
  const int e = s.exponent;
  if (e <= 0) return "0" + std::string(1, separator) + std::string(-e, '0') +
                     s.digits;
  const std::size_t whole = static_cast<std::size_t>(e);
  if (s.digits.size() <= whole)
    return s.digits + std::string(whole - s.digits.size(), '0');
  return s.digits.substr(0, whole) + separator + s.digits.substr(whole);
}

std::string Scientific(const Significand& s, char separator) {
  std::string text(1, s.digits[0]);
  if (s.digits.size() > 1) text += separator + s.digits.substr(1);
  const int power = s.exponent - 1;
  text += 'E';
  if (power < 0) text += '-';
  return text + std::to_string(std::abs(power));
}

}  // namespace

// A negative finite x leaves a remainder of zero or less and passes whatever its fraction, so the
// sign must be taken off first.
bool OneDecimal(extended x) {
  const extended tenfold = 10 * x;
  return x <= 10 && tenfold - std::trunc(tenfold) < 1e-14L;
}

std::string OneDecimalForm(extended x, char decimal_separator) {
  return FixedForm(std::trunc(10 * x) / 10, 1, decimal_separator);
}

std::string GeneralForm(extended x, char decimal_separator) {
  if (!std::isfinite(x)) return NonFiniteText(x);
  // Catches -0 too, which the sign test below would let through with its minus sign still on.
  if (x == 0) return "0";
  if (x < 0) return "-" + GeneralForm(-x, decimal_separator);
  const Significand s = RoundToGeneralDigits(x);
  if (s.exponent >= -3 && s.exponent <= kGeneralDigits)
    return Positional(s, decimal_separator);
  return Scientific(s, decimal_separator);
}

std::string FixedForm(extended x, int decimals, char decimal_separator) {
  if (!std::isfinite(x)) return NonFiniteText(x);
  decimals = std::max(decimals, 0);
  std::string text(kMaxIntegerDigits + static_cast<std::size_t>(decimals),
                   '\0');
  const auto result = std::to_chars(text.data(), text.data() + text.size(), x,
                                    std::chars_format::fixed, decimals);
  text.resize(result.ptr - text.data());
  // Runs before the separator is swapped in, since the search knows only the point: -0.04 to one
  // decimal gives "-0.0", then "0.0".
  if (text.find_first_not_of("-0.") == std::string::npos && text[0] == '-')
    text.erase(0, 1);
  std::replace(text.begin(), text.end(), '.', decimal_separator);
  return text;
}

}  // namespace veldor
