// Function keys: a function is known by "F" + its result's letter + ":" +
// its name ("FI:f" returns INTEGER, "FR:" REAL, "FB:" BOOLEAN, "F_:" NIL),
// cut to 24 characters. The key is the function block's prefix and the
// scope of its parameters (naming/symbol_key.h).
#ifndef VELDOR_NAMING_FUNCTION_KEY_H_
#define VELDOR_NAMING_FUNCTION_KEY_H_

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "symbols/value_type.h"

namespace veldor {

// The function key of |name| returning |result| (INTEGER, REAL, BOOLEAN or
// NIL), or "" for any other result type.
std::string FunctionKey(std::string_view name, ValueType result);

// The keys a function called |name| may have, in the order a call tries
// them: REAL, INTEGER, BOOLEAN, NIL.
std::array<std::string, 4> FunctionKeysOf(std::string_view name);

// The type a function of key |function| returns; nothing for a procedure
// and for a text that is no function key.
std::optional<ValueType> FunctionResult(std::string_view function);

// True for a function key whose function returns a value (not NIL).
bool ReturnsValue(std::string_view function);

// True when |name| has the shape of a function key (or of its neurons'
// names, which start with it).
bool IsFunctionKey(std::string_view name);

}  // namespace veldor

#endif  // VELDOR_NAMING_FUNCTION_KEY_H_
