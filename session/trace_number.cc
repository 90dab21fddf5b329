#include "session/trace_number.h"

#include <array>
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

// "00", "01", ... "99".
constexpr auto kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// Writes the digits of k > 0 so that they end at |end|; returns where they
// begin.
char* DigitsEndingAt(std::uint64_t k, char* end) {
  while (k >= 100) {
    end -= 2;
    std::memcpy(end, &kDigitPairs[2 * (k % 100)], 2);
    k /= 100;
  }
  if (k >= 10) {
    end -= 2;
    std::memcpy(end, &kDigitPairs[2 * k], 2);
  } else {
    *--end = static_cast<char>('0' + k);
  }
  return end;
}

// x rounded to a whole number in the current mode (round to nearest even),
// as llrintl does it, with the x87 instruction itself rather than a call;
// out of range gives the lowest value.
long long RoundedToInteger(extended x) {
  long long rounded;
  __asm__("fistpll %0" : "=m"(rounded) : "t"(x) : "st");
  return rounded;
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
  const char* first = DigitsEndingAt(static_cast<std::uint64_t>(power), text + sizeof text);
  const std::size_t count = static_cast<std::size_t>(text + sizeof text - first);
  std::memcpy(out, first, count);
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
  const long long scaled = RoundedToInteger(magnitude * kScale13);
  if (scaled <= 0 || static_cast<extended>(scaled) / kScale13 != magnitude) {
    return WriteSlowly(x, out);
  }
  char digits[20];
  char* const end = digits + sizeof digits;
  const char* first = DigitsEndingAt(static_cast<std::uint64_t>(scaled), end);
  const int length = static_cast<int>(end - first);
  const char* last = end;
  while (last[-1] == '0') --last;
  const int n = static_cast<int>(last - first);
  if (n > kGeneralDigits) return WriteSlowly(x, out);
  if (x < 0) *out++ = '-';
  return WriteDigits(first, n, length - 13, out);
}

}  // namespace veldor
