// Translation of assignments and of expressions. Every operand pushes its
// type on the type stack, every operator pops its operands' types and
// pushes its result's, and an assignment pops the value's and the target's.
#include "frontend/net_translator.h"
#include "frontend/tokens.h"
#include "generate/assignments.h"
#include "generate/expressions.h"
#include "generate/roles.h"

namespace veldor {

// --- assignments -------------------------------------------------------------------

// The value is made before the assignment's own block, detached, and wired
// by the assignment's generator.
void NetTranslator::OpenAssign(const ParseValue& target) {
  (void)target;
  state_.Detach("assign");
}

// A value or a target without a type (a guard, a string) agrees with nothing.
bool NetTranslator::AssignedTypesAgree() {
  const Operands types = state_.types().PopOperands();  // target, value
  return Check(types.Same(), "Diferent types in assignment");
}

ParseValue NetTranslator::Assignment(const ParseValue& target,
                                     const ParseValue& expression) {
  state_.Reattach();
  if (!AssignedTypesAgree()) return {};
  MarkLine();
  return KeepBlock(InsertAssign(gen_, state_.CurrentSite(), target.name, expression.name));
}

void NetTranslator::OpenElementAssign(const ParseValue& target, const ParseValue& index) {
  (void)index;
  state_.Detach("assign");
  if (!Check(net_.NeuronExists(ElementOf(target.name, 1)), "Don't recognize array")) return;
  if (!Check(state_.types().TopIsOneOf({ValueType::kInteger}),
             "Index array type must be integer")) {
    return;
  }
  state_.types().Pop();
}

ParseValue NetTranslator::ElementAssignment(const ParseValue& target, const ParseValue& index,
                                            const ParseValue& value) {
  state_.Reattach();
  if (!AssignedTypesAgree()) return {};
  MarkLine();
  return KeepBlock(
      InsertArrayAssign(gen_, state_.CurrentSite(), target.name, index.name, value.name));
}

// --- operators -------------------------------------------------------------------------

// The language has no division: a "/" would make nothing and leave the
// expression's value to whatever block came last, so it is refused.
ParseValue NetTranslator::MulOperation(const ParseValue& left, const ParseValue& op,
                                       const ParseValue& right) {
  if (!Check(op.int_value != token::kSlash,
             "Division is not supported (multiply by a REAL reciprocal)")) {
    return {};
  }
  return Translator::MulOperation(left, op, right);
}

// --- literals and reads --------------------------------------------------------------

ParseValue NetTranslator::Literal(ValueType kind) {
  MarkLine();
  const ParseValue block = KeepBlock(InsertConst(gen_, state_.CurrentSite(), TokenText(), kind));
  state_.types().Push(kind);
  return block;
}

ParseValue NetTranslator::IntegerFactor() { return Literal(ValueType::kInteger); }
ParseValue NetTranslator::RealFactor() { return Literal(ValueType::kReal); }

ParseValue NetTranslator::BooleanFactor(const ParseValue& literal) {
  (void)literal;  // TRUE or FALSE as written is the token text
  return Literal(ValueType::kBoolean);
}

// A variable's value, or failing that a constant's. A channel's value has
// its type; a guard or an exception has none and pushes nothing.
ParseValue NetTranslator::VariableFactor(const ParseValue& name) {
  const SymbolTable& symbols = state_.symbols();
  std::string key = symbols.FindVariable(state_.scopes(), state_.reset_scope(), name.name);
  if (key.empty()) key = symbols.FindConstant(name.name);
  if (!Check(!key.empty(), "Cannot access variable or constant")) return {};
  MarkLine();
  const ParseValue block = KeepBlock(InsertVarValue(gen_, state_.CurrentSite(), key));
  PushTypeOfKey(key);
  return block;
}

std::string NetTranslator::FindArray(const std::string& name) {
  const std::string key =
      state_.symbols().FindVariable(state_.scopes(), state_.reset_scope(), name);
  if (!Check(!key.empty() && net_.NeuronExists(ElementOf(key, 1)), "Don't recognize array")) {
    return "";
  }
  return key;
}

ParseValue NetTranslator::ConstIndexElement(const ParseValue& array, const ParseValue& index) {
  const std::string key = FindArray(array.name);
  if (key.empty()) return {};
  MarkLine();
  const ParseValue block =
      KeepBlock(InsertArrayValue(gen_, state_.CurrentSite(), key, index.int_value));
  PushTypeOfKey(key);
  return block;
}

ParseValue NetTranslator::ExprIndexElement(const ParseValue& array, const ParseValue& index) {
  const std::string key = FindArray(array.name);
  if (key.empty()) return {};
  if (!Check(state_.types().TopIsOneOf({ValueType::kInteger}),
             "Index array type must be integer")) {
    return {};
  }
  state_.types().Pop();
  MarkLine();
  const ParseValue block =
      KeepBlock(InsertArrayValueByExpr(gen_, state_.CurrentSite(), key, index.name));
  PushTypeOfKey(key);
  return block;
}

}  // namespace veldor
