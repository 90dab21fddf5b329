#include "session/trace_number.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/number_text.h"

namespace veldor {
namespace {

constexpr extended kScale13 = 1e13L;
// Above this, x * 10^13 no longer fits the integer the digits come from.
constexpr extended kLargestScaled = 9.2e5L;
constexpr int kGeneralDigits = 15;

char* WriteSlowly(extended x, char* out) {
  const std::string text = GeneralForm(x, '.');
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

// The digits of k > 0 into |digits| (most significant first); returns how
// many.
int DigitsOf(std::uint64_t k, char* digits) {
  char reversed[20];
  int n = 0;
  while (k != 0) {
    reversed[n++] = static_cast<char>('0' + k % 10);
    k /= 10;
  }
  for (int i = 0; i < n; ++i) digits[i] = reversed[n - 1 - i];
  return n;
}

// x = 0.d1d2...dn * 10^exponent, written as GeneralForm writes it.
char* WriteDigits(const char* digits, int n, int exponent, char* out) {
  if (exponent >= -3 && exponent <= kGeneralDigits) {
    if (exponent <= 0) {
      *out++ = '0';
      *out++ = '.';
      for (int i = 0; i < -exponent; ++i) *out++ = '0';
      std::memcpy(out, digits, n);
      return out + n;
    }
    if (n <= exponent) {
      std::memcpy(out, digits, n);
      out += n;
      for (int i = n; i < exponent; ++i) *out++ = '0';
      return out;
    }
    std::memcpy(out, digits, exponent);
    out += exponent;
    *out++ = '.';
    std::memcpy(out, digits + exponent, n - exponent);
    return out + (n - exponent);
  }
  *out++ = digits[0];
  if (n > 1) {
    *out++ = '.';
    std::memcpy(out, digits + 1, n - 1);
    out += n - 1;
  }
  *out++ = 'E';
  int power = exponent - 1;
  if (power < 0) {
    *out++ = '-';
    power = -power;
  }
  // Scientific means an exponent below -3 or above 15, so the power is never 0.
  char text[8];
  const int count = DigitsOf(static_cast<std::uint64_t>(power), text);
  std::memcpy(out, text, count);
  return out + count;
}

}  // namespace

// A value v with v = k / 10^13 exactly in extended (the quotient rounded
// once, as RoundTo13 makes it) lies within 2^-64 of k / 10^13, relatively.
// When k has at most 15 significant digits, rounding v to 15 of them, as
// GeneralForm does, gives k's digits: the nearest rounding boundary is some
// 10^-15 away, relatively. Every other value takes GeneralForm itself.
char* WriteTraceNumber(extended x, char* out) {
  if (x == 0 && !std::isnan(x)) {
    *out = '0';
    return out + 1;
  }
  const extended magnitude = std::fabs(x);
  if (!(magnitude < kLargestScaled)) return WriteSlowly(x, out);
  const long long scaled = std::llrintl(magnitude * kScale13);
  if (scaled <= 0 || static_cast<extended>(scaled) / kScale13 != magnitude) {
    return WriteSlowly(x, out);
  }
  std::uint64_t k = static_cast<std::uint64_t>(scaled);
  int length = 0;
  for (std::uint64_t rest = k; rest != 0; rest /= 10) ++length;
  while (k % 10 == 0) k /= 10;
  char digits[20];
  const int n = DigitsOf(k, digits);
  if (n > kGeneralDigits) return WriteSlowly(x, out);
  if (x < 0) *out++ = '-';
  return WriteDigits(digits, n, length - 13, out);
}

}  // namespace veldor
