// Symbol keys: the names of declared variables, parameters, exceptions and
// constants. A key is also the name of the neuron that holds the symbol's
// value (or, for an array, the prefix of its circuit's neurons):
//
//   variable    "VAR" + type letter + scope + ":" + name      VARIMn0:x
//   parameter   "VAR" + type letter + "L" or "V" + function key + ":" + name
//                                                             VARILFI:f:a
//   exception   "VARE" + scope + ":" + name                   VAREMn0:oops
//   constant    "CON" + type letter + ":" + name              CONI:k
//   element i   array key + "[" + i + "]"                     VARIMn0:a[2]
//
// Keys are cut to 24 characters (CutName): two keys that agree in their
// first 24 characters are one symbol. This file and its .cc are the only
// place these texts are spelt or read; everything else holds a SymbolKey or
// asks the functions below.
#ifndef VELDOR_NAMING_SYMBOL_KEY_H_
#define VELDOR_NAMING_SYMBOL_KEY_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "symbols/value_type.h"

namespace veldor {

enum class SymbolKind {
  kVariable,            // a variable, array or channel of a scope
  kValueParameter,      // a function's value parameter
  kReferenceParameter,  // a function's VAR parameter
  kException,           // an exception raised in or passed to a scope
  kConstant,            // a CONST definition: no scope
};

// A symbol key taken apart. |type| is kOther for an exception; |scope| is
// empty for a constant and is the function key for a parameter.
struct SymbolKey {
  SymbolKind kind = SymbolKind::kVariable;
  ValueType type = ValueType::kOther;
  std::string scope;
  std::string name;

  friend bool operator==(const SymbolKey&, const SymbolKey&) = default;
};

// The key's text, cut to 24 characters. A variable's type letter is
// KeyLetter(type); a parameter's is the first letter of its type word
// ("A" for an array, "N" for NIL, "?" for kOther), which no lookup tries.
std::string EncodeSymbolKey(const SymbolKey& key);

// |key| taken apart, or nothing when it is no symbol key (a block's
// neuron, a lock ring, a function key). The name is what follows the last
// ":", and must be an identifier, optionally with an element index ("a[2]");
// a key cut inside its scope keeps what is left of the scope. Decoding a
// key that EncodeSymbolKey made gives the record back when nothing was cut
// and its type has a letter (BOOLEAN, INTEGER, REAL, CHANNEL, GUARD).
std::optional<SymbolKey> DecodeSymbolKey(std::string_view key);

// The kind of symbol |key| names, read from its head alone ("VARE" an
// exception, "CON" a constant, ...), so it holds for any cut; nothing when
// the head is none of a symbol key.
std::optional<SymbolKind> SymbolKindOfKey(std::string_view key);

// True when |name| begins as a variable's key does: "VAR" and at least one
// character more. Every neuron named after a variable, parameter,
// exception or lock ring does.
bool HasVariableHead(std::string_view name);

// True when |name| begins as a constant's key does: "CON", a letter, ":".
bool HasConstantHead(std::string_view name);

// The key of |name| of the kind code |code| in |scope|: the kind codes the
// symbol table tries ("I", "RL", "E", ...), cut to 24 characters.
std::string VariableKeyOfCode(std::string_view code, std::string_view scope,
                              std::string_view name);

// The key of the constant |name| of type letter |letter| ("B", "I", "R").
std::string ConstantKeyOfLetter(std::string_view letter, std::string_view name);

// The key of exception |name| in |scope|; its neuron fires for one
// iteration per raise.
std::string ExceptionKey(std::string_view scope, std::string_view name);

// The key of a parameter of function |function| (its function key).
std::string ParameterKey(std::string_view function, ValueType type, bool by_reference,
                         std::string_view name);

// True for the key of a VAR parameter.
bool IsReferenceParameter(std::string_view key);

// The type a key's reads have: B, I, R or C in its fourth character.
// Nothing for guards, exceptions, lock rings and texts shorter than four.
std::optional<ValueType> ValueTypeOfKey(std::string_view key);

// The type a key was declared with, guards included: ValueTypeOfKey, and
// kGuard for G.
std::optional<ValueType> DeclaredTypeOfKey(std::string_view key);

// An array element's name taken apart: the array's key and the index.
struct ElementName {
  std::string array;
  std::int64_t index = 0;

  friend bool operator==(const ElementName&, const ElementName&) = default;
};

// |array| + "[" + |index| + "]", as the source writes an element ("a[2]"):
// not cut.
std::string IndexedName(std::string_view array, std::int64_t index);

// The neuron of element |index| of the array of key |array|: its
// IndexedName, cut to 24 characters.
std::string ElementOf(std::string_view array, std::int64_t index);

// Cell |k| (1 to 6) of the element neuron |element|: its name followed by
// the digit, cut to 24 characters ("VARIMn0:a[2]3").
std::string ElementCellOf(std::string_view element, int k);

// The element |name| names, or nothing when it ends in no "[digits]".
std::optional<ElementName> DecodeElement(std::string_view name);

// The part of |name| before an element index: the array's key for an
// element or for one of its cells ("VARIMn0:a[2]3"), |name| itself for
// any other name.
std::string_view WithoutElement(std::string_view name);

}  // namespace veldor

#endif  // VELDOR_NAMING_SYMBOL_KEY_H_
