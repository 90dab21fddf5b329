// Symbol: what the symbol table knows of a declared name. A lookup gives
// one; the translation asks it what a name is (its kind, the type of its
// value, where it is declared, an array's size) instead of probing the
// net for the neurons a declaration made.
#ifndef VELDOR_SYMBOLS_SYMBOL_H_
#define VELDOR_SYMBOLS_SYMBOL_H_

#include <cstdint>
#include <string>

#include "naming/symbol_key.h"
#include "symbols/value_type.h"

namespace veldor {

struct Symbol {
  // The symbol key, which is also the name of the neuron holding its value
  // (an array's elements are its key and [i]); "" when no symbol was found.
  std::string key;
  // A variable (an array, a channel and a guard included), a value or VAR
  // parameter, an exception or a constant.
  SymbolKind kind = SymbolKind::kVariable;
  // The declared type: an array's is its elements', an exception's kOther.
  ValueType type = ValueType::kOther;
  // The Block that declares it; a parameter's function key; "" for a
  // constant.
  std::string scope;
  // True for an ARRAY variable, whose key names no neuron; |elements| is
  // its number of elements (0 for anything else).
  bool array = false;
  std::int64_t elements = 0;

  bool found() const { return !key.empty(); }
  // True for a VAR parameter, whose argument gets the value back.
  bool by_reference() const { return kind == SymbolKind::kReferenceParameter; }
  // The type an expression reading it has: only booleans, integers, reals
  // and channels are read as values; kOther for the rest.
  ValueType value_type() const {
    return kind != SymbolKind::kException && type != ValueType::kGuard ? type : ValueType::kOther;
  }
  // True for an array that has elements: its name alone is no value.
  bool IsWholeArray() const { return array && elements > 0; }
};

}  // namespace veldor

#endif  // VELDOR_SYMBOLS_SYMBOL_H_
