// The value texts of the input schedule: what a user types for a channel in
// the Input Channels window or after `veldorc run --input Uk:START:CYCLE:`.
//
// A plain number is the channel neuron's activation itself, read in the
// regional format: the user writes the code of what the program RECEIVEs
// (42 as 0.5000000000042). A typed value names the type instead and is
// encoded with the program's value codings (engine/codes.h):
//
//   int:N    CodeInt(N), N a whole number from -5*10^12 to 5*10^12
//   real:R   CodeReal(R), R a number from -10^7 to 10^7 (regional format)
//   bool:B   1 for true, 0 for false
//
// The type names and the words true and false are read in any letter case;
// blanks around the text and around the part after the colon are allowed.
// The ranges are those a sigma neuron can carry; beyond them the code would
// saturate and the program would receive another value than the one typed.
#ifndef VELDOR_SESSION_INPUT_VALUE_H_
#define VELDOR_SESSION_INPUT_VALUE_H_

#include <optional>
#include <string>
#include <string_view>

#include "engine/extended.h"

namespace veldor {

struct InputValueReading {
  // The activation the channel neuron gets; nullopt when the text is not a
  // value.
  std::optional<extended> activation;
  // Why the text is not a value, about the part at fault ("'4.5' is not a
  // whole number"); empty when it is one.
  std::string error;
};

// True when |text| is meant as a typed value: it holds a colon, which no
// plain number does. Says nothing about whether the value is good.
bool IsTypedInputValue(std::string_view text);

// Reads |text| as a plain number or a typed value, with |decimal_separator|
// for the numbers in it.
InputValueReading ReadInputValue(std::string_view text, char decimal_separator);

}  // namespace veldor

#endif  // VELDOR_SESSION_INPUT_VALUE_H_
