#include "session/number_reading.h"

#include <charconv>
#include <string>
#include <system_error>

namespace veldor {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Counts the digits at |pos| and moves |pos| past them.
std::size_t SkipDigits(std::string_view text, std::size_t& pos) {
  const std::size_t start = pos;
  while (pos < text.size() && IsDigit(text[pos])) ++pos;
  return pos - start;
}

// Rewrites a number in the form std::from_chars reads ('.' as separator, no
// "+"), or returns nullopt when |text| is not a number as ReadReal defines it.
std::optional<std::string> CanonicalReal(std::string_view text, char separator) {
  text = Trimmed(text);
  std::string canonical;
  std::size_t pos = 0;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    if (text[pos] == '-') canonical += '-';
    ++pos;
  }
  const std::size_t mantissa_start = pos;
  // Digits on both sides of the separator are added up, so "3." and ".25" pass while a lone "."
  // has none and is refused.
  std::size_t digits = SkipDigits(text, pos);
  if (pos < text.size() && text[pos] == separator) {
    ++pos;
    digits += SkipDigits(text, pos);
  }
  if (digits == 0) return std::nullopt;
  std::string mantissa(text.substr(mantissa_start, pos - mantissa_start));
  // With ',' as separator, "-1,25e1" becomes "-1.25e1".
  for (char& c : mantissa) {
    if (c == separator) c = '.';
  }
  canonical += mantissa;
  if (pos < text.size() && (text[pos] == 'E' || text[pos] == 'e')) {
    canonical += 'e';
    ++pos;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
      canonical += text[pos];
      ++pos;
    }
    const std::size_t exponent_start = pos;
    if (SkipDigits(text, pos) == 0) return std::nullopt;
    canonical += text.substr(exponent_start, pos - exponent_start);
  }
  // Whatever is left over makes the text invalid: with '.' as separator, "1,000.5" stops at the
  // comma and "0x10" at the x.
  if (pos != text.size()) return std::nullopt;
  return canonical;
}

// Parses straight into T, so the value is rounded once for that type and never by way of another.
template <typename T>
std::optional<T> ReadAs(std::string_view text, char separator) {
  const std::optional<std::string> canonical = CanonicalReal(text, separator);
  if (!canonical) return std::nullopt;
  T value{};
  const char* end = canonical->data() + canonical->size();
  const auto [ptr, ec] = std::from_chars(canonical->data(), end, value);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::int32_t> ReadInteger(std::string_view text) {
  text = Trimmed(text);
  std::size_t first_digit = 0;
  // from_chars takes a "-" but no "+".
  if (!text.empty() && text.front() == '+') {
    // first_digit stays 0 here, so "+-5" leaves "-5" and the digit check below fails on the "-".
    // Without that check from_chars would read it as -5.
    text.remove_prefix(1);
  } else if (!text.empty() && text.front() == '-') {
    ++first_digit;
  }
  std::size_t pos = first_digit;
  if (SkipDigits(text, pos) == 0 || pos != text.size()) return std::nullopt;
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  // The digits are known to be good by now, so what can still fail is the range, as with
  // "2147483648".
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

bool IsIntegerText(std::string_view text) {
  text = Trimmed(text);
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  std::size_t pos = 0;
  return SkipDigits(text, pos) > 0 && pos == text.size();
}

bool IsRealText(std::string_view text, char decimal_separator) {
  return CanonicalReal(text, decimal_separator).has_value();
}

std::optional<extended> ReadReal(std::string_view text, char decimal_separator) {
  return ReadAs<extended>(text, decimal_separator);
}

std::optional<double> ReadDouble(std::string_view text, char decimal_separator) {
  return ReadAs<double>(text, decimal_separator);
}

}  // namespace veldor
