// TypeStack: the types of the expressions being translated. Every operand
// pushes its type, every operator pops its operands' types and pushes its
// result's, and the construct that uses an expression pops the last one.
//
// Operands that have no type (a string literal, a channel read as a value,
// a procedure call) push nothing, so an operator may find fewer types than
// it has operands: every read is safe on a short or empty stack and gives
// no type, which no check accepts.
#ifndef VELDOR_FRONTEND_TYPE_STACK_H_
#define VELDOR_FRONTEND_TYPE_STACK_H_

#include <initializer_list>
#include <optional>
#include <vector>

#include "symbols/value_type.h"

namespace veldor {

// The two operand types of a binary operator; either may be missing.
struct Operands {
  std::optional<ValueType> left;
  std::optional<ValueType> right;

  // True when both operands have the type |type|.
  bool BothAre(ValueType type) const { return left == type && right == type; }
  // True when both operands have one type, and it is one of |types|
  // ("both REAL or both INTEGER").
  bool SameOf(std::initializer_list<ValueType> types) const {
    if (!left || left != right) return false;
    for (ValueType t : types) {
      if (*left == t) return true;
    }
    return false;
  }
  // True when both operands have a type and it is the same.
  bool Same() const { return left && left == right; }
};

class TypeStack {
 public:
  void Push(ValueType type) { types_.push_back(type); }

  // Removes and gives the top type; nothing on an empty stack.
  std::optional<ValueType> Pop() {
    if (types_.empty()) return std::nullopt;
    const ValueType top = types_.back();
    types_.pop_back();
    return top;
  }

  // The top type; nothing on an empty stack.
  std::optional<ValueType> Top() const {
    if (types_.empty()) return std::nullopt;
    return types_.back();
  }

  // True when the top type is one of |types|.
  bool TopIsOneOf(std::initializer_list<ValueType> types) const {
    const std::optional<ValueType> top = Top();
    if (!top) return false;
    for (ValueType t : types) {
      if (*top == t) return true;
    }
    return false;
  }

  // Pops the right operand's type, then the left one's.
  Operands PopOperands() {
    Operands operands;
    operands.right = Pop();
    operands.left = Pop();
    return operands;
  }

  bool IsEmpty() const { return types_.empty(); }
  void Clear() { types_.clear(); }

 private:
  std::vector<ValueType> types_;
};

}  // namespace veldor

#endif  // VELDOR_FRONTEND_TYPE_STACK_H_
