// The number texts that veldorc's options take, checked, and the reason
// when one is refused. A reason follows what it is about in a message:
// "--max-iter: '2147483648' " + "is out of range (0 to 2147483647)".
#ifndef VELDOR_CLI_NUMBER_ARGUMENTS_H_
#define VELDOR_CLI_NUMBER_ARGUMENTS_H_

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace veldor {

// nullopt when |text| is a whole number (as ReadInteger reads it) of at
// least |minimum|; otherwise "is not a whole number", "is out of range
// (MIN to 2147483647)" for one beyond 32 bits, or "is below MIN".
std::optional<std::string> WholeNumberProblem(
    std::string_view text, std::int32_t minimum = std::numeric_limits<std::int32_t>::min());

// nullopt when |text| is a number (as ReadReal reads it with
// |decimal_separator|) that a double holds: 0, or a magnitude from the
// smallest double above 0 to the largest. Otherwise "is not a number", or
// "is out of range (...)" with the bound it passed, written with
// |decimal_separator|. Every VALUE text (--seed, --stop-if, --input) is
// checked so, whatever type it is read into afterwards.
std::optional<std::string> ValueProblem(std::string_view text, char decimal_separator);

}  // namespace veldor

#endif  // VELDOR_CLI_NUMBER_ARGUMENTS_H_
