#include "session/input_value.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <system_error>

#include "engine/codes.h"
#include "session/number_reading.h"

namespace veldor {
namespace {

// What a sigma neuron can carry in each coding (its codes span 0 to 1).
constexpr std::int64_t kLargestInt = 5'000'000'000'000;
constexpr extended kLargestReal = 1e7L;

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

InputValueReading Value(extended activation) { return {activation, {}}; }
InputValueReading Failure(std::string error) { return {std::nullopt, std::move(error)}; }

bool AllDigits(std::string_view text) {
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return !text.empty();
}

// A number whose mantissa reads but whose exponent takes it beyond extended
// (1e99999): out of range rather than no number at all.
bool IsNumberBeyondExtended(std::string_view text, char separator) {
  const std::size_t mark = text.find_first_of("eE");
  if (mark == std::string_view::npos || !ReadReal(text.substr(0, mark), separator)) {
    return false;
  }
  std::string_view exponent = text.substr(mark + 1);
  if (!exponent.empty() && (exponent.front() == '+' || exponent.front() == '-')) {
    exponent.remove_prefix(1);
  }
  return AllDigits(exponent);
}

std::string IntRangeError(std::string_view text) {
  return "the integer " + std::string(text) + " is out of range: integers run from " +
         Int64ToText(-kLargestInt) + " to " + Int64ToText(kLargestInt);
}

std::string RealRangeError(std::string_view text) {
  return "the real " + std::string(text) +
         " is out of range: reals run from -10000000 to 10000000";
}

// int:N -> CodeInt(N). REQUIRES: !text.empty()
InputValueReading ReadTypedInt(std::string_view text) {
  // from_chars takes a "-" but no "+".
  std::string_view digits = text;
  const bool plus = digits.front() == '+';
  if (plus) digits.remove_prefix(1);
  const bool minus = !plus && digits.front() == '-';
  if (!AllDigits(minus ? digits.substr(1) : digits)) {
    return Failure(Quoted(text) + " is not a whole number");
  }
  std::int64_t n = 0;
  const char* end = digits.data() + digits.size();
  const auto [ptr, ec] = std::from_chars(digits.data(), end, n);
  if (ec == std::errc::result_out_of_range || n < -kLargestInt || n > kLargestInt) {
    return Failure(IntRangeError(text));
  }
  return Value(CodeInt(n));
}

// real:R -> CodeReal(R)
InputValueReading ReadTypedReal(std::string_view text, char separator) {
  const std::optional<extended> r = ReadReal(text, separator);
  if (!r) {
    if (IsNumberBeyondExtended(text, separator)) return Failure(RealRangeError(text));
    return Failure(Quoted(text) + " is not a number");
  }
  if (*r < -kLargestReal || *r > kLargestReal) return Failure(RealRangeError(text));
  return Value(CodeReal(*r));
}

// bool:B -> 1 or 0
InputValueReading ReadTypedBool(std::string_view text) {
  if (SameLetters(text, "true")) return Value(1.0L);
  if (SameLetters(text, "false")) return Value(0.0L);
  return Failure(Quoted(text) + " is neither true nor false");
}

InputValueReading ReadTyped(std::string_view type, std::string_view text,
                            char separator) {
  const bool known = SameLetters(type, "int") || SameLetters(type, "real") ||
                     SameLetters(type, "bool");
  if (!known) {
    return Failure(Quoted(type) + " is not a value type; write int:, real: or bool:");
  }
  if (text.empty()) return Failure("nothing follows " + Quoted(std::string(type) + ":"));
  if (SameLetters(type, "int")) return ReadTypedInt(text);
  if (SameLetters(type, "real")) return ReadTypedReal(text, separator);
  return ReadTypedBool(text);
}

}  // namespace

bool IsTypedInputValue(std::string_view text) {
  return text.find(':') != std::string_view::npos;
}

InputValueReading ReadInputValue(std::string_view text, char decimal_separator) {
  text = Trimmed(text);
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) {
    const std::optional<extended> activation = ReadReal(text, decimal_separator);
    if (!activation) return Failure(Quoted(text) + " is not a number");
    return Value(*activation);
  }
  return ReadTyped(Trimmed(text.substr(0, colon)), Trimmed(text.substr(colon + 1)),
                   decimal_separator);
}

}  // namespace veldor
