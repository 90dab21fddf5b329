// Translation of expressions. Every expression's value carries its block
// and its type; an operator checks its operands' types and gives its
// result's.
#include "engine/codes.h"
#include "frontend/net_family.h"
#include "frontend/operand_checks.h"
#include "frontend/parser.h"
#include "generate/arithmetic.h"
#include "generate/expressions.h"
#include "generate/logic.h"

namespace veldor {
namespace {

using UnaryGenerator = Placed (*)(GenContext&, const Site&, const std::string&);
using BinaryGenerator = Placed (*)(GenContext&, const Site&, const std::string&,
                                   const std::string&);

class NetExpressions final : public ExpressionActions, NetFamily {
 public:
  explicit NetExpressions(TranslationContext& context) : NetFamily(context) {}

  // --- operators -------------------------------------------------------------------------

  // A two-operand block: operands that both read one array with a computed
  // index take turns at its access, the right one after the left.
  ParseValue KeepOperator(const Placed& placed, ValueType type, const ParseValue& left,
                          const ParseValue& right) {
    if (state_.ReadACommonArray(left.name, right.name)) {
      StartAfter(gen_, placed.block, left.name, right.name);
    }
    const ParseValue kept = KeepBlock(placed, type);
    state_.CarryArraysRead(kept.name, {left.name, right.name});
    return kept;
  }

  ParseValue Relation(const ParseValue& left, const ParseValue& op,
                      const ParseValue& right) override {
    if (!Check(SameType(left, right), "Diferent Data Types in Relational Operator")) return {};
    MarkLine();
    const Site site = state_.CurrentSite();
    Placed placed;
    switch (op.int_value) {
      case TOK_EQUAL: placed = InsertEql(gen_, site, left.name, right.name); break;
      case TOK_NOTEQUAL: placed = InsertNeq(gen_, site, left.name, right.name); break;
      case TOK_LT: placed = InsertLt(gen_, site, left.name, right.name); break;
      case TOK_GT: placed = InsertGt(gen_, site, left.name, right.name); break;
      case TOK_LE: placed = InsertLe(gen_, site, left.name, right.name); break;
      default: placed = InsertGe(gen_, site, left.name, right.name); break;
    }
    return KeepOperator(placed, ValueType::kBoolean, left, right);
  }

  ParseValue AddOperation(const ParseValue& left, const ParseValue& op,
                          const ParseValue& right) override {
    const Site site = state_.CurrentSite();
    if (op.int_value == TOK_OR) {
      if (!Check(BothAre(left, right, ValueType::kBoolean), "Invalid Data Types in OR")) return {};
      MarkLine();
      return KeepOperator(InsertOr(gen_, site, left.name, right.name), ValueType::kBoolean, left,
                          right);
    }
    const bool plus = op.int_value == TOK_PLUS;
    if (!Check(SameTypeIn(left, right, {ValueType::kReal, ValueType::kInteger}),
               plus ? "Invalid Data Types in +" : "Invalid Data Types in -")) {
      return {};
    }
    MarkLine();
    return KeepOperator(plus ? InsertSum(gen_, site, left.name, right.name)
                             : InsertSub(gen_, site, left.name, right.name),
                        right.type, left, right);
  }

  // The language has no division: a "/" would make nothing and leave the
  // expression's value to whatever block came last, so it is refused.
  ParseValue MulOperation(const ParseValue& left, const ParseValue& op,
                          const ParseValue& right) override {
    if (!Check(op.int_value != TOK_SLASH,
               "Division is not supported (multiply by a REAL reciprocal)")) {
      return {};
    }
    const Site site = state_.CurrentSite();
    if (op.int_value == TOK_AND) {
      if (!Check(BothAre(left, right, ValueType::kBoolean), "Invalid Data Types in AND")) {
        return {};
      }
      MarkLine();
      return KeepOperator(InsertAnd(gen_, site, left.name, right.name), ValueType::kBoolean, left,
                          right);
    }
    if (!Check(BothAre(left, right, ValueType::kReal),
               "Invalid Data Types in Multiplication (Use Reals)")) {
      return {};
    }
    MarkLine();
    return KeepOperator(InsertMul(gen_, site, left.name, right.name), ValueType::kReal, left,
                        right);
  }

  ParseValue UnaryOperation(const ParseValue& operand, std::initializer_list<ValueType> accepted,
                            std::string_view message, UnaryGenerator make,
                            std::optional<ValueType> result = std::nullopt) {
    if (!Check(HasTypeIn(operand, accepted), message)) return {};
    MarkLine();
    const ParseValue kept =
        KeepBlock(make(gen_, state_.CurrentSite(), operand.name), result.value_or(operand.type));
    state_.CarryArraysRead(kept.name, {operand.name});
    return kept;
  }

  ParseValue NotFactor(const ParseValue& operand) override {
    return UnaryOperation(operand, {ValueType::kBoolean}, "NOT just works in Booleans", InsertNot);
  }

  ParseValue NegateFactor(const ParseValue& operand) override {
    return UnaryOperation(operand, {ValueType::kInteger, ValueType::kReal},
                          "Negation Operator just work for Integers or Reals", InsertNeg);
  }

  // --- built-in functions ----------------------------------------------------------------

  // MAX and MIN take two integers or two reals and give the right one's type.
  ParseValue Extremum(const ParseValue& first, const ParseValue& second, std::string_view message,
                      BinaryGenerator make) {
    if (!Check(SameTypeIn(first, second, {ValueType::kReal, ValueType::kInteger}), message)) {
      return {};
    }
    MarkLine();
    return KeepOperator(make(gen_, state_.CurrentSite(), first.name, second.name), second.type,
                        first, second);
  }

  ParseValue MaxOf(const ParseValue& first, const ParseValue& second) override {
    return Extremum(first, second, "Diferent Data Types in MAX operation", InsertMax);
  }

  ParseValue MinOf(const ParseValue& first, const ParseValue& second) override {
    return Extremum(first, second, "Diferent Data Types in MIN operation", InsertMin);
  }

  ParseValue PredOf(const ParseValue& operand) override {
    return UnaryOperation(operand, {ValueType::kInteger}, "PRED just works in Integers",
                          InsertPred);
  }

  ParseValue SuccOf(const ParseValue& operand) override {
    return UnaryOperation(operand, {ValueType::kInteger}, "SUCC just works in Integers",
                          InsertSucc);
  }

  ParseValue AbsOf(const ParseValue& operand) override {
    return UnaryOperation(operand, {ValueType::kInteger, ValueType::kReal},
                          "ABS just works for Integers/Reals", InsertAbs);
  }

  ParseValue IntegerOf(const ParseValue& operand) override {
    return UnaryOperation(operand, {ValueType::kReal}, "INTEGER just works for Reals", InsertInt,
                          ValueType::kInteger);
  }

  ParseValue RealOf(const ParseValue& operand) override {
    return UnaryOperation(operand, {ValueType::kInteger}, "REAL just works for Integers",
                          InsertReal, ValueType::kReal);
  }

  ParseValue BusyOf(const ParseValue& guard) override {
    const std::string key = FindFlagged(guard.name, ValueType::kGuard, "Cannot access guard");
    if (key.empty()) return {};
    MarkLine();
    return KeepBlock(InsertBusy(gen_, state_.CurrentSite(), key), ValueType::kBoolean);
  }

  ParseValue IsEmptyOf(const ParseValue& channel) override {
    const std::string key = FindFlagged(channel.name, ValueType::kChannel, "Cannot access channel");
    if (key.empty()) return {};
    MarkLine();
    return KeepBlock(InsertIsEmpty(gen_, state_.CurrentSite(), key), ValueType::kBoolean);
  }

  // --- literals and reads --------------------------------------------------------------

  ParseValue Literal(const std::string& text, ValueType kind) {
    MarkLine();
    return KeepBlock(InsertConst(gen_, state_.CurrentSite(), text, kind), kind);
  }

  // Digits beyond 64 bits would wrap around to some small number; they stand
  // for a value far beyond the coding's range, which saturates like any
  // other, so the literal is taken as the largest (or lowest) 64-bit value.
  ParseValue IntegerFactor() override {
    std::string text = TokenText();
    if (!TextFitsInt64(text)) {
      text = text.front() == '-' ? "-9223372036854775808" : "9223372036854775807";
    }
    return Literal(text, ValueType::kInteger);
  }

  ParseValue RealFactor() override { return Literal(TokenText(), ValueType::kReal); }

  ParseValue BooleanFactor(const ParseValue& literal) override {
    (void)literal;  // TRUE or FALSE as written is the token text
    return Literal(TokenText(), ValueType::kBoolean);
  }

  // A string has no value a net can hold.
  ParseValue StringFactor() override {
    Check(false, "A string cannot be used as a value");
    return {};
  }

  // The parse goes on after a syntax error inside an expression, so that one
  // compile shows more of a program's errors. The expression has no block,
  // so the net it leaves cannot compute and the compile must not end as a
  // success. It is taken to have the type of the innermost operand the parser
  // gave up with it, if any: the checks that follow judge the expression the
  // programmer had begun to write.
  ParseValue LostExpression(ValueType discarded) override {
    outcome_.expression_lost = true;
    ParseValue lost;
    lost.type = discarded;
    return lost;
  }

  // RANDR() and RANDB() read the random source, made for the first of them.
  ParseValue RandomValue(const char* source, ValueType type) {
    MarkLine();
    InsertGuessNeurons(gen_);
    outcome_.uses_random = true;
    return KeepBlock(InsertVarValue(gen_, state_.CurrentSite(), source), type);
  }

  ParseValue RandomBoolean() override { return RandomValue(kRandomBoolean, ValueType::kBoolean); }

  ParseValue RandomReal() override { return RandomValue(kRandomReal, ValueType::kReal); }

  // A variable's value, or failing that a constant's. Only booleans, integers
  // and reals are values: a channel, a guard or an exception holds none a
  // read could copy, and an array's name alone names no neuron, so each is
  // reported where it is read.
  ParseValue VariableFactor(const ParseValue& name) override {
    const Symbol symbol = Resolve(name.name);
    if (!Check(symbol.found(), "Cannot access variable or constant")) return {};
    const ValueType type = symbol.value_type();
    if (!Check(type != ValueType::kChannel,
               "A channel is not a value: RECEIVE from it, or ask ISEMPTY")) {
      return {};
    }
    if (!Check(type != ValueType::kOther, "A guard or an exception is not a value")) return {};
    if (!Check(!symbol.IsWholeArray(), "An array is read one element at a time: name[index]")) {
      return {};
    }
    MarkLine();
    return KeepBlock(InsertVarValue(gen_, state_.CurrentSite(), symbol.key), type);
  }

  Symbol FindArray(const std::string& name) {
    const Symbol symbol = FindVariable(name);
    if (!Check(symbol.IsWholeArray(), "Don't recognize array")) return {};
    return symbol;
  }

  // An index whose digits do not fit in 64 bits names no element (elements
  // count from 1), so the read delivers 0 like any index outside the array.
  ParseValue ConstIndexElement(const ParseValue& array, const ParseValue& index) override {
    const Symbol symbol = FindArray(array.name);
    if (!symbol.found()) return {};
    MarkLine();
    const std::int64_t element = index.exact ? index.int_value : 0;
    return KeepBlock(InsertArrayValue(gen_, state_.CurrentSite(), symbol.key, element),
                     symbol.type);
  }

  ParseValue ExprIndexElement(const ParseValue& array, const ParseValue& index) override {
    const Symbol symbol = FindArray(array.name);
    if (!symbol.found()) return {};
    if (!Check(HasTypeIn(index, {ValueType::kInteger}), "Index array type must be integer")) {
      return {};
    }
    MarkLine();
    state_.CountComputedRead(symbol.key);
    const bool index_reads_array = state_.ReadsArray(index.name, symbol.key);
    const ParseValue kept =
        KeepBlock(InsertArrayValueByExpr(gen_, state_.CurrentSite(), symbol.key, index.name,
                                         index_reads_array),
                  symbol.type);
    state_.NoteArraysRead(kept.name, {symbol.key});
    state_.CarryArraysRead(kept.name, {index.name});
    return kept;
  }
};

}  // namespace

std::unique_ptr<ExpressionActions> NetExpressionActions(TranslationContext& context) {
  return std::make_unique<NetExpressions>(context);
}

}  // namespace veldor
