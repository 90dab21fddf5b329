// ParseValue: what a grammar symbol carries from its reduction to the rule
// that uses it. Each symbol uses one of four views: a name (identifiers,
// Block prefixes, symbol keys), an integer (integer literals, caret counts,
// token codes of operators and timer kinds), a real (real literals, signs
// and weights on assembler lines) or a type (type words). Expressions and
// assignment targets use two: the name of their block (or key) and the type
// of their value, kOther when they have none. Tokens carry the empty value;
// their text is read from the scanner by the one-symbol rules.
#ifndef VELDOR_FRONTEND_PARSE_VALUE_H_
#define VELDOR_FRONTEND_PARSE_VALUE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/extended.h"
#include "engine/neuron_name.h"
#include "symbols/value_type.h"

namespace veldor {

struct ParseValue {
  // The Name view; at most 24 characters when made through Name().
  std::string name;
  // The Int view.
  int64_t int_value = 0;
  // With the Int view of a literal: false when its digits did not fit in
  // 64 bits and int_value holds them wrapped. A count must not be used then.
  bool exact = true;
  // The Real view.
  extended real_value = 0;
  // The Type view; beside the Name view, the type of an expression's value
  // or of a target (kOther: none).
  ValueType type = ValueType::kOther;

  // A value whose Name view is |text| cut to 24 characters.
  static ParseValue Name(std::string_view text) {
    ParseValue value;
    value.name = CutName(text);
    return value;
  }
  static ParseValue Int(int64_t n) {
    ParseValue value;
    value.int_value = n;
    return value;
  }
  // The Int view of an integer literal's digits.
  static ParseValue Literal(int64_t n, bool exact) {
    ParseValue value = Int(n);
    value.exact = exact;
    return value;
  }
  static ParseValue Type(ValueType t) {
    ParseValue value;
    value.type = t;
    return value;
  }
  // An expression's block |block| whose value has the type |t|, or a
  // target's key |block| and its type.
  static ParseValue Typed(std::string_view block, ValueType t) {
    ParseValue value = Name(block);
    value.type = t;
    return value;
  }
  static ParseValue Real(extended r) {
    ParseValue value;
    value.real_value = r;
    return value;
  }

  friend bool operator==(const ParseValue&, const ParseValue&) = default;
};

}  // namespace veldor

#endif  // VELDOR_FRONTEND_PARSE_VALUE_H_
