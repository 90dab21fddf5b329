// ValueType: the type of a declared name or of an expression's value. Types
// are this enum everywhere inside the compiler; the one-letter codes of
// symbol keys and the words of messages are made from it only where a key
// or a message is built.
#ifndef VELDOR_SYMBOLS_VALUE_TYPE_H_
#define VELDOR_SYMBOLS_VALUE_TYPE_H_

#include <optional>
#include <string_view>

namespace veldor {

enum class ValueType {
  kBoolean,  // BOOLEAN: code 1 or 0
  kInteger,  // INTEGER: code n / 10^13 + 0.5
  kReal,     // REAL: code (r + 10^7) / (2 * 10^7)
  kChannel,  // CHANNEL: a value neuron and a flag neuron
  kGuard,    // GUARD: a flag neuron, 1 while free
  kArray,    // ARRAY [n] OF an element type (read from the last ARRAY type)
  kNil,      // NIL: the result type of a procedure
  kOther,    // a RECORD, or a type name that is not a type word: makes nothing
};

// The type a type word of the grammar denotes: "bool", "int", "real", "cha",
// "guard", "array", "none"; kOther for any other word. A type given by name
// is taken as written, so a type called "int" is INTEGER.
ValueType ValueTypeOfWord(std::string_view word);

// The word of |type| in the grammar and in messages: the inverse of
// ValueTypeOfWord, and "" for kOther.
std::string_view TypeWord(ValueType type);

// The letter of |type| in a symbol key: "B", "I", "R", "C" or "G"; "?" for
// the types no variable key carries.
std::string_view KeyLetter(ValueType type);

// True for the types a variable of its own neuron holds: BOOLEAN, INTEGER,
// REAL, CHANNEL and GUARD.
bool IsScalarType(ValueType type);

}  // namespace veldor

#endif  // VELDOR_SYMBOLS_VALUE_TYPE_H_
