// A program's variables as a user reads them: each value neuron decoded by
// its variable's type, not the raw activation.
#ifndef VELDOR_SESSION_VARIABLE_VALUES_H_
#define VELDOR_SESSION_VARIABLE_VALUES_H_

#include <string>
#include <vector>

#include "engine/net.h"
#include "frontend/compiler.h"
#include "symbols/value_type.h"

namespace veldor {

// The value the activation |code| carries for |type|: an integer ("42"),
// a real in the general number form to the coding's resolution of 2E-6
// ("3.5", with |decimal_separator|), TRUE or FALSE for the codes 1 and 0 of
// a boolean. Any other type (kOther, a channel's unknown content) and any
// code a type cannot carry (a boolean of 0.5) are shown raw.
std::string DecodedText(extended code, ValueType type, char decimal_separator);

// One program value as a run leaves it: a scalar or an array element
// ("a[2]"), with the code its neuron holds and the type that code is
// decoded by (a channel's: the type the program moves through it, kOther
// when that is mixed or unknown).
struct VariableReading {
  enum class State : unsigned char {
    kValue,         // |code| holds the value
    kEmptyChannel,  // a channel whose flag says it holds nothing
    kNotInNet,      // the neuron was removed as unused
  };
  std::string name;
  State state = State::kValue;
  ValueType type = ValueType::kOther;
  extended code = 0;
};

// The readings of |variables| in their order, each array element by
// itself.
std::vector<VariableReading> ReadVariables(const Net& net,
                                           const std::vector<ProgramVariable>& variables);

// The real carried by |code|, to the coding's resolution: the number a
// real's DecodedText writes.
extended DecodedRealValue(extended code);

// "NAME = VALUE" for |reading|: DecodedText, "(empty)" or "(not in the net)".
std::string VariableLine(const VariableReading& reading, char decimal_separator);

// One line "NAME = VALUE" per scalar and per array element ("a[2] = 7"),
// in the order of |variables|. A channel shows "(empty)" while its flag
// says it holds nothing, and otherwise its value decoded by the type the
// program moves through it (raw when that is mixed or unknown). A neuron
// the net no longer has (removed as unused) shows "(not in the net)".
std::vector<std::string> VariableLines(const Net& net,
                                       const std::vector<ProgramVariable>& variables,
                                       char decimal_separator);

}  // namespace veldor

#endif  // VELDOR_SESSION_VARIABLE_VALUES_H_
