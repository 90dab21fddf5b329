#include "cli/number_arguments.h"

#include <algorithm>
#include <cmath>

#include "session/number_reading.h"

namespace veldor {
namespace {

// The double's bounds, to 17 digits so that each reads back as itself.
constexpr char kLargestDouble[] = "1.7976931348623157E308";
constexpr char kSmallestDouble[] = "4.9406564584124654E-324";

std::string WithSeparator(std::string text, char decimal_separator) {
  std::replace(text.begin(), text.end(), '.', decimal_separator);
  return text;
}

// Whether a number that the extended type cannot hold either is too small
// rather than too big: its exponent is negative.
bool HasNegativeExponent(std::string_view text) {
  const std::size_t e = text.find_first_of("Ee");
  return e != std::string_view::npos && e + 1 < text.size() && text[e + 1] == '-';
}

}  // namespace

std::optional<std::string> WholeNumberProblem(std::string_view text, std::int32_t minimum) {
  if (!IsIntegerText(text)) return "is not a whole number";
  const std::optional<std::int32_t> n = ReadInteger(text);
  if (!n) {
    return "is out of range (" + std::to_string(minimum) + " to " +
           std::to_string(std::numeric_limits<std::int32_t>::max()) + ")";
  }
  if (*n < minimum) return "is below " + std::to_string(minimum);
  return std::nullopt;
}

std::optional<std::string> ValueProblem(std::string_view text, char decimal_separator) {
  if (!IsRealText(text, decimal_separator)) return "is not a number";
  if (ReadDouble(text, decimal_separator)) return std::nullopt;
  const std::optional<extended> wide = ReadReal(text, decimal_separator);
  const bool too_small = wide ? std::fabs(*wide) < 1 : HasNegativeExponent(text);
  if (too_small) {
    return "is out of range (a VALUE other than 0 is at least " +
           WithSeparator(kSmallestDouble, decimal_separator) + " in magnitude)";
  }
  const std::string largest = WithSeparator(kLargestDouble, decimal_separator);
  return "is out of range (a VALUE lies between -" + largest + " and " + largest + ")";
}

}  // namespace veldor
