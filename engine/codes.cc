#include "engine/codes.h"

#include <charconv>
#include <cmath>

namespace veldor {

namespace {

constexpr extended kIntScale = 1e13L;   // one integer unit is 10^-13
constexpr extended kRealShift = 1e7L;   // reals span -10^7 .. 10^7
constexpr extended kRealSpan = 2e7L;
constexpr extended kTwoTo63 = 0x1p63L;  // int64_t holds [-2^63, 2^63)

// The value a character stands for as a digit. Characters are not checked:
// the scanner has already vetted literal texts, and the other callers rely on
// the same unchecked reading.
int DigitValue(char c) { return static_cast<unsigned char>(c) - '0'; }

// Rounds to the nearest integer, halves to the even neighbour, without
// depending on the floating-point rounding mode in force.
extended RoundHalfEven(extended y) {
  const extended below = std::floor(y);
  const extended rest = y - below;  // exact: y and below share an exponent
  if (rest > 0.5L) return below + 1;
  if (rest < 0.5L) return below;
  return std::fmod(below, 2.0L) == 0 ? below : below + 1;
}

// Multiplies (or divides) |v| by 10 |count| times. Once v is 0 or infinite
// the rest of the loop could not change it, so a huge exponent costs no more
// than the few thousand steps that reach either end of the range.
extended ScaleByTen(extended v, int32_t count, bool divide) {
  for (int32_t i = 0; i < count; ++i) {
    if (v == 0 || !std::isfinite(v)) break;
    v = divide ? v / 10 : v * 10;
  }
  return v;
}

bool IsExponentMark(char c) { return c == 'E' || c == 'e'; }

}  // namespace

extended CodeInt(int64_t n) {
  return static_cast<extended>(n) / kIntScale + 0.5L;
}

std::optional<int64_t> DecodeInt(extended x) {
  const extended y = (x - 0.5L) * kIntScale;
  if (!std::isfinite(y)) return std::nullopt;
  const extended rounded = RoundHalfEven(y);
  if (rounded < -kTwoTo63 || rounded >= kTwoTo63) return std::nullopt;
  return static_cast<int64_t>(rounded);
}

extended CodeReal(extended r) { return (r + kRealShift) / kRealSpan; }

extended DecodeReal(extended x) { return x * kRealSpan - kRealShift; }

std::string Int64ToText(int64_t n) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, n);
  return std::string(digits, result.ptr);
}

int64_t TextToInt64(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  // Unsigned arithmetic gives the wrap-around without signed overflow.
  uint64_t v = 0;
  for (char c : text) v = v * 10 + static_cast<uint64_t>(DigitValue(c));
  return static_cast<int64_t>(negative ? 0 - v : v);
}

bool TextFitsInt64(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  // The magnitude may reach 2^63 for a negative value, 2^63 - 1 otherwise.
  const uint64_t limit = uint64_t{1} << 63;
  const uint64_t largest = negative ? limit : limit - 1;
  uint64_t v = 0;
  for (char c : text) {
    const int digit = DigitValue(c);
    if (digit < 0 || digit > 9) return false;
    if (v > (largest - static_cast<uint64_t>(digit)) / 10) return false;
    v = v * 10 + static_cast<uint64_t>(digit);
  }
  return true;
}

extended TextToReal(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  std::size_t i = negative ? 1 : 0;
  extended v = 0;
  for (; i < text.size() && text[i] != '.' && !IsExponentMark(text[i]); ++i)
    v = v * 10 + DigitValue(text[i]);
  if (i < text.size() && text[i] == '.') {
    extended f = 0.1L;
    for (++i; i < text.size() && !IsExponentMark(text[i]); ++i) {
      v = v + DigitValue(text[i]) * f;
      f = f / 10;
    }
  }
  if (i < text.size()) {  // at the exponent mark
    ++i;
    bool divide = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
      divide = text[i++] == '-';
    uint32_t k = 0;  // a 32-bit exponent, wrapping like TextToInt64
    for (; i < text.size(); ++i)
      k = k * 10 + static_cast<uint32_t>(DigitValue(text[i]));
    v = ScaleByTen(v, static_cast<int32_t>(k), divide);
  }
  return negative ? -v : v;
}

int BitOf(int n, int32_t a) {
  // Past 31 halvings a is 0 for good; stop there so any n is cheap.
  for (int i = 1; i < n && a != 0; ++i) a /= 2;
  return a % 2;
}

bool NearlyEqual(extended a, extended b) {
  return std::fabs(b - a) + std::fabs(a - b) < 1e-12L;
}

}  // namespace veldor
