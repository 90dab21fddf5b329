// The actions of expressions. Operators come as token codes (Int);
// operands as the values of their expressions: a Block and a type.
#ifndef VELDOR_FRONTEND_EXPRESSION_ACTIONS_H_
#define VELDOR_FRONTEND_EXPRESSION_ACTIONS_H_

#include "frontend/parse_value.h"

namespace veldor {

class ExpressionActions {
 public:
  virtual ~ExpressionActions() = default;

  virtual ParseValue Relation(const ParseValue& left, const ParseValue& op,
                              const ParseValue& right) = 0;
  virtual ParseValue AddOperation(const ParseValue& left, const ParseValue& op,
                                  const ParseValue& right) = 0;
  virtual ParseValue MulOperation(const ParseValue& left, const ParseValue& op,
                                  const ParseValue& right) = 0;

  // Literals; the text is the token text. |literal| is the token code of
  // TRUE or FALSE.
  virtual ParseValue IntegerFactor() = 0;
  virtual ParseValue RealFactor() = 0;
  virtual ParseValue BooleanFactor(const ParseValue& literal) = 0;
  // A string literal where a value is expected.
  virtual ParseValue StringFactor() = 0;
  // An expression the parser gave up after a syntax error (it goes on
  // after it). |discarded| is the type of the innermost operand given up
  // with it (kOther: none).
  virtual ParseValue LostExpression(ValueType discarded) = 0;
  virtual ParseValue NotFactor(const ParseValue& operand) = 0;
  virtual ParseValue NegateFactor(const ParseValue& operand) = 0;
  virtual ParseValue RandomBoolean() = 0;
  virtual ParseValue RandomReal() = 0;
  // name [* n], name [expression], and a plain name.
  virtual ParseValue ConstIndexElement(const ParseValue& array, const ParseValue& index) = 0;
  virtual ParseValue ExprIndexElement(const ParseValue& array, const ParseValue& index) = 0;
  virtual ParseValue VariableFactor(const ParseValue& name) = 0;

  // Built-in functions.
  virtual ParseValue MaxOf(const ParseValue& first, const ParseValue& second) = 0;
  virtual ParseValue MinOf(const ParseValue& first, const ParseValue& second) = 0;
  virtual ParseValue PredOf(const ParseValue& operand) = 0;
  virtual ParseValue SuccOf(const ParseValue& operand) = 0;
  virtual ParseValue AbsOf(const ParseValue& operand) = 0;
  virtual ParseValue IntegerOf(const ParseValue& operand) = 0;
  virtual ParseValue RealOf(const ParseValue& operand) = 0;
  virtual ParseValue BusyOf(const ParseValue& guard) = 0;
  virtual ParseValue IsEmptyOf(const ParseValue& channel) = 0;
};

}  // namespace veldor

#endif  // VELDOR_FRONTEND_EXPRESSION_ACTIONS_H_
