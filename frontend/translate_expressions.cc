// Translation of assignments and of expressions. Every operand pushes its
// type on the type stack, every operator pops its operands' types and
// pushes its result's, and an assignment pops the value's and the target's.
#include "frontend/net_translator.h"
#include "engine/codes.h"
#include "frontend/tokens.h"
#include "generate/arithmetic.h"
#include "generate/assignments.h"
#include "generate/expressions.h"
#include "generate/logic.h"
#include "naming/roles.h"
#include "naming/symbol_key.h"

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
  if (!Check(!IsWholeArray(target.name),
             "An array is assigned one element at a time: name[index] := value")) {
    return {};
  }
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

ParseValue NetTranslator::Relation(const ParseValue& left, const ParseValue& op,
                                   const ParseValue& right) {
  const Operands types = state_.types().PopOperands();
  if (!Check(types.Same(), "Diferent Data Types in Relational Operator")) return {};
  MarkLine();
  const Site site = state_.CurrentSite();
  Placed placed;
  switch (op.int_value) {
    case token::kEqual: placed = InsertEql(gen_, site, left.name, right.name); break;
    case token::kNotequal: placed = InsertNeq(gen_, site, left.name, right.name); break;
    case token::kLt: placed = InsertLt(gen_, site, left.name, right.name); break;
    case token::kGt: placed = InsertGt(gen_, site, left.name, right.name); break;
    case token::kLe: placed = InsertLe(gen_, site, left.name, right.name); break;
    default: placed = InsertGe(gen_, site, left.name, right.name); break;
  }
  state_.types().Push(ValueType::kBoolean);
  return KeepBlock(placed);
}

ParseValue NetTranslator::AddOperation(const ParseValue& left, const ParseValue& op,
                                       const ParseValue& right) {
  const Operands types = state_.types().PopOperands();
  const Site site = state_.CurrentSite();
  if (op.int_value == token::kOr) {
    if (!Check(types.BothAre(ValueType::kBoolean), "Invalid Data Types in OR")) return {};
    MarkLine();
    state_.types().Push(ValueType::kBoolean);
    return KeepBlock(InsertOr(gen_, site, left.name, right.name));
  }
  const bool plus = op.int_value == token::kPlus;
  if (!Check(types.SameOf({ValueType::kReal, ValueType::kInteger}),
             plus ? "Invalid Data Types in +" : "Invalid Data Types in -")) {
    return {};
  }
  MarkLine();
  state_.types().Push(*types.right);
  return KeepBlock(plus ? InsertSum(gen_, site, left.name, right.name)
                        : InsertSub(gen_, site, left.name, right.name));
}

// The language has no division: a "/" would make nothing and leave the
// expression's value to whatever block came last, so it is refused.
ParseValue NetTranslator::MulOperation(const ParseValue& left, const ParseValue& op,
                                       const ParseValue& right) {
  if (!Check(op.int_value != token::kSlash,
             "Division is not supported (multiply by a REAL reciprocal)")) {
    return {};
  }
  const Operands types = state_.types().PopOperands();
  const Site site = state_.CurrentSite();
  if (op.int_value == token::kAnd) {
    if (!Check(types.BothAre(ValueType::kBoolean), "Invalid Data Types in AND")) return {};
    MarkLine();
    state_.types().Push(ValueType::kBoolean);
    return KeepBlock(InsertAnd(gen_, site, left.name, right.name));
  }
  if (!Check(types.BothAre(ValueType::kReal),
             "Invalid Data Types in Multiplication (Use Reals)")) {
    return {};
  }
  MarkLine();
  state_.types().Push(ValueType::kReal);
  return KeepBlock(InsertMul(gen_, site, left.name, right.name));
}

ParseValue NetTranslator::UnaryOperation(const ParseValue& operand,
                                         std::initializer_list<ValueType> accepted,
                                         std::string_view message, UnaryGenerator make,
                                         std::optional<ValueType> result) {
  if (!Check(state_.types().TopIsOneOf(accepted), message)) return {};
  MarkLine();
  const ParseValue block = KeepBlock(make(gen_, state_.CurrentSite(), operand.name));
  if (result) {
    state_.types().Pop();
    state_.types().Push(*result);
  }
  return block;
}

ParseValue NetTranslator::NotFactor(const ParseValue& operand) {
  return UnaryOperation(operand, {ValueType::kBoolean}, "NOT just works in Booleans", InsertNot);
}

ParseValue NetTranslator::NegateFactor(const ParseValue& operand) {
  return UnaryOperation(operand, {ValueType::kInteger, ValueType::kReal},
                        "Negation Operator just work for Integers or Reals", InsertNeg);
}

// --- built-in functions ----------------------------------------------------------------

// MAX and MIN take two integers or two reals and give the right one's type.
ParseValue NetTranslator::Extremum(const ParseValue& first, const ParseValue& second,
                                   std::string_view message, BinaryGenerator make) {
  const Operands types = state_.types().PopOperands();
  if (!Check(types.SameOf({ValueType::kReal, ValueType::kInteger}), message)) return {};
  MarkLine();
  state_.types().Push(*types.right);
  return KeepBlock(make(gen_, state_.CurrentSite(), first.name, second.name));
}

ParseValue NetTranslator::MaxOf(const ParseValue& first, const ParseValue& second) {
  return Extremum(first, second, "Diferent Data Types in MAX operation", InsertMax);
}

ParseValue NetTranslator::MinOf(const ParseValue& first, const ParseValue& second) {
  return Extremum(first, second, "Diferent Data Types in MIN operation", InsertMin);
}

ParseValue NetTranslator::PredOf(const ParseValue& operand) {
  return UnaryOperation(operand, {ValueType::kInteger}, "PRED just works in Integers", InsertPred);
}

ParseValue NetTranslator::SuccOf(const ParseValue& operand) {
  return UnaryOperation(operand, {ValueType::kInteger}, "SUCC just works in Integers", InsertSucc);
}

ParseValue NetTranslator::AbsOf(const ParseValue& operand) {
  return UnaryOperation(operand, {ValueType::kInteger, ValueType::kReal},
                        "ABS just works for Integers/Reals", InsertAbs);
}

ParseValue NetTranslator::IntegerOf(const ParseValue& operand) {
  return UnaryOperation(operand, {ValueType::kReal}, "INTEGER just works for Reals", InsertInt,
                        ValueType::kInteger);
}

ParseValue NetTranslator::RealOf(const ParseValue& operand) {
  return UnaryOperation(operand, {ValueType::kInteger}, "REAL just works for Integers",
                        InsertReal, ValueType::kReal);
}

std::string NetTranslator::FindFlagged(const std::string& name, ValueType type,
                                       std::string_view message) {
  const std::string key =
      state_.symbols().FindVariable(state_.scopes(), state_.reset_scope(), name);
  const bool found = DeclaredTypeOfKey(key) == type;
  if (!Check(found, message)) return "";
  return key;
}

ParseValue NetTranslator::BusyOf(const ParseValue& guard) {
  const std::string key = FindFlagged(guard.name, ValueType::kGuard, "Cannot access guard");
  if (key.empty()) return {};
  MarkLine();
  state_.types().Push(ValueType::kBoolean);
  return KeepBlock(InsertBusy(gen_, state_.CurrentSite(), key));
}

ParseValue NetTranslator::IsEmptyOf(const ParseValue& channel) {
  const std::string key =
      FindFlagged(channel.name, ValueType::kChannel, "Cannot access channel");
  if (key.empty()) return {};
  MarkLine();
  state_.types().Push(ValueType::kBoolean);
  return KeepBlock(InsertIsEmpty(gen_, state_.CurrentSite(), key));
}

// --- literals and reads --------------------------------------------------------------

ParseValue NetTranslator::Literal(const std::string& text, ValueType kind) {
  MarkLine();
  const ParseValue block = KeepBlock(InsertConst(gen_, state_.CurrentSite(), text, kind));
  state_.types().Push(kind);
  return block;
}

// Digits beyond 64 bits would wrap around to some small number; they stand
// for a value far beyond the coding's range, which saturates like any
// other, so the literal is taken as the largest (or lowest) 64-bit value.
ParseValue NetTranslator::IntegerFactor() {
  std::string text = TokenText();
  if (!TextFitsInt64(text)) {
    text = text.front() == '-' ? "-9223372036854775808" : "9223372036854775807";
  }
  return Literal(text, ValueType::kInteger);
}

ParseValue NetTranslator::RealFactor() { return Literal(TokenText(), ValueType::kReal); }

ParseValue NetTranslator::BooleanFactor(const ParseValue& literal) {
  (void)literal;  // TRUE or FALSE as written is the token text
  return Literal(TokenText(), ValueType::kBoolean);
}

// A string has no value a net can hold; taken as an operand it would leave
// the next check reading some other operand's type.
ParseValue NetTranslator::StringFactor() {
  Check(false, "A string cannot be used as a value");
  return {};
}

// The parse goes on after a syntax error inside an expression, so that one
// compile shows more of a program's errors. The expression has no block and
// no type, though: the net it leaves cannot compute, so the compile must
// not end as a success.
ParseValue NetTranslator::LostExpression() {
  outcome_.expression_lost = true;
  return {};
}

// RANDR() and RANDB() read the random source, made for the first of them.
ParseValue NetTranslator::RandomValue(const char* source, ValueType type) {
  MarkLine();
  InsertGuessNeurons(gen_);
  outcome_.uses_random = true;
  const ParseValue block = KeepBlock(InsertVarValue(gen_, state_.CurrentSite(), source));
  state_.types().Push(type);
  return block;
}

ParseValue NetTranslator::RandomBoolean() { return RandomValue(kRandomBoolean, ValueType::kBoolean); }
ParseValue NetTranslator::RandomReal() { return RandomValue(kRandomReal, ValueType::kReal); }

// A variable's value, or failing that a constant's. Only booleans, integers
// and reals are values: a channel, a guard or an exception read as one
// would leave no type for the next check, and an array's name alone names
// no neuron, so each is reported.
ParseValue NetTranslator::VariableFactor(const ParseValue& name) {
  const SymbolTable& symbols = state_.symbols();
  std::string key = symbols.FindVariable(state_.scopes(), state_.reset_scope(), name.name);
  if (key.empty()) key = symbols.FindConstant(name.name);
  if (!Check(!key.empty(), "Cannot access variable or constant")) return {};
  const std::optional<ValueType> type = ValueTypeOfKey(key);
  if (!Check(type != ValueType::kChannel,
             "A channel is not a value: RECEIVE from it, or ask ISEMPTY")) {
    return {};
  }
  if (!Check(type.has_value(), "A guard or an exception is not a value")) return {};
  if (!Check(!IsWholeArray(key), "An array is read one element at a time: name[index]")) {
    return {};
  }
  MarkLine();
  const ParseValue block = KeepBlock(InsertVarValue(gen_, state_.CurrentSite(), key));
  PushTypeOfKey(key);
  return block;
}

bool NetTranslator::IsWholeArray(const std::string& key) const {
  return !net_.NeuronExists(key) && net_.NeuronExists(ElementOf(key, 1));
}

std::string NetTranslator::FindArray(const std::string& name) {
  const std::string key =
      state_.symbols().FindVariable(state_.scopes(), state_.reset_scope(), name);
  if (!Check(!key.empty() && net_.NeuronExists(ElementOf(key, 1)), "Don't recognize array")) {
    return "";
  }
  return key;
}

// An index whose digits do not fit in 64 bits names no element (elements
// count from 1), so the read delivers 0 like any index outside the array.
ParseValue NetTranslator::ConstIndexElement(const ParseValue& array, const ParseValue& index) {
  const std::string key = FindArray(array.name);
  if (key.empty()) return {};
  MarkLine();
  const std::int64_t element = index.exact ? index.int_value : 0;
  const ParseValue block = KeepBlock(InsertArrayValue(gen_, state_.CurrentSite(), key, element));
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
