// The type checks of expressions: each reads the types its operands carry
// on their values (ParseValue::type). An operand without a type (kOther:
// an expression lost to a syntax error, a guard's target) passes none.
#ifndef VELDOR_FRONTEND_OPERAND_CHECKS_H_
#define VELDOR_FRONTEND_OPERAND_CHECKS_H_

#include <initializer_list>

#include "frontend/parse_value.h"
#include "symbols/value_type.h"

namespace veldor {

// True when |operand| has one of |types|.
inline bool HasTypeIn(const ParseValue& operand, std::initializer_list<ValueType> types) {
  for (ValueType t : types) {
    if (operand.type == t && t != ValueType::kOther) return true;
  }
  return false;
}

// True when both operands have the type |type|.
inline bool BothAre(const ParseValue& left, const ParseValue& right, ValueType type) {
  return HasTypeIn(left, {type}) && HasTypeIn(right, {type});
}

// True when both operands have one type, and it is one of |types| ("both
// REAL or both INTEGER").
inline bool SameTypeIn(const ParseValue& left, const ParseValue& right,
                       std::initializer_list<ValueType> types) {
  return left.type == right.type && HasTypeIn(left, types);
}

// True when both operands have a type and it is the same.
inline bool SameType(const ParseValue& left, const ParseValue& right) {
  return left.type != ValueType::kOther && left.type == right.type;
}

}  // namespace veldor

#endif  // VELDOR_FRONTEND_OPERAND_CHECKS_H_
