#include "interpreter/tree_translator.h"

#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/activation.h"
#include "engine/codes.h"
#include "frontend/parser.h"
#include "interpreter/code_arithmetic.h"

namespace veldor {
namespace {

// What a name means in one scope of names.
struct Symbol {
  enum class Kind { kVariable, kConstant } kind = Kind::kVariable;
  int variable = -1;
};

using NameScope = std::unordered_map<std::string, Symbol>;

ParseValue ExprValue(int expr, ValueType type) {
  ParseValue value = ParseValue::Int(expr + 1);
  value.type = type;
  return value;
}
int ExprOf(const ParseValue& value) { return static_cast<int>(value.int_value) - 1; }
ParseValue StmtValue(int stmt) { return ParseValue::Int(stmt); }
int StmtOf(const ParseValue& value) { return static_cast<int>(value.int_value); }

bool IsTrueWord(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text == "TRUE";
}

}  // namespace

// One object for all the families: the tree and the translation state are
// shared by every action, as the compiler's TranslationContext is.
class TreeBuilder final : public AllActions {
 public:
  explicit TreeBuilder(ActionMessages& messages) : messages_(messages) {
    reset_stack_.push_back(0);
    names_.emplace_back();
    lists_.emplace_back();
  }

  ProgramTree& tree() { return tree_; }

  // --- program ---------------------------------------------------------------
  void OpenProgram(const ParseValue&, const ParseValue& inputs,
                   const ParseValue& outputs) override {
    tree_.input_channels = static_cast<int>(std::max<int64_t>(0, inputs.int_value));
    for (int64_t k = 1; k <= inputs.int_value && k <= 4096; ++k) {
      Declare("IN" + std::to_string(k), ValueType::kChannel, 0);
    }
    for (int64_t k = 1; k <= outputs.int_value && k <= 4096; ++k) {
      Declare("OUT" + std::to_string(k), ValueType::kChannel, 0);
    }
  }
  void ResetOption(bool) override {}
  ParseValue Program(const ParseValue& main_statement) override {
    tree_.main = Consume(main_statement);
    return {};
  }
  void ActionDone() override {}

  // --- declarations ----------------------------------------------------------
  void ConstInteger(const ParseValue& name) override {
    DeclareConstant(name.name, ValueType::kInteger, CodeInt(TextToInt64(messages_.TokenText())));
  }
  void ConstReal(const ParseValue& name) override {
    DeclareConstant(name.name, ValueType::kReal, CodeReal(TextToReal(messages_.TokenText())));
  }
  void ConstBoolean(const ParseValue& name) override {
    DeclareConstant(name.name, ValueType::kBoolean, IsTrueWord(messages_.TokenText()) ? 1 : 0);
  }
  void ArrayOfNamedSize(const ParseValue& size_name, const ParseValue& element_type) override {
    array_size_ = 0;
    const auto found = constants_.find(size_name.name);
    if (found != constants_.end()) {
      const Variable& constant = tree_.variables[found->second];
      array_size_ = DecodeInt(constant_codes_[constant.first_slot]).value_or(0);
    }
    array_element_ = element_type.type;
  }
  void ArrayOfSize(const ParseValue& size, const ParseValue& element_type) override {
    array_size_ = size.int_value;
    array_element_ = element_type.type;
  }
  void NameListItem(const ParseValue& name) override { listed_names_.push_back(name.name); }
  void FieldGroup() override { listed_names_.clear(); }
  void VarDecl(const ParseValue& type) override {
    for (const std::string& name : listed_names_) {
      if (type.type == ValueType::kArray) {
        Declare(name, array_element_, std::max<int64_t>(0, array_size_));
      } else {
        Declare(name, type.type, 0);
      }
    }
    listed_names_.clear();
  }

  // --- blocks ----------------------------------------------------------------
  ParseValue SkipProcess() override { return StmtValue(Add(NewStmt(StmtKind::kSkip))); }
  ParseValue StopProcess() override { return StmtValue(Add(NewStmt(StmtKind::kStop))); }
  void OpenSeq() override { OpenCompound(StmtKind::kSeq); }
  ParseValue SeqProcess() override { return CloseCompound(); }
  void OpenPar() override { OpenCompound(StmtKind::kPar); }
  ParseValue ParProcess() override { return CloseCompound(); }

  // --- assignments -----------------------------------------------------------
  ParseValue Target(const ParseValue& name) override {
    const int variable = LookUp(name.name);
    ParseValue value = ParseValue::Int(variable + 1);
    value.type = variable >= 0 ? tree_.variables[variable].type : ValueType::kOther;
    return value;
  }
  void OpenAssign(const ParseValue&) override {}
  ParseValue Assignment(const ParseValue& target, const ParseValue& expression) override {
    const int s = NewStmt(StmtKind::kAssign);
    tree_.stmts[s].variable = static_cast<int>(target.int_value) - 1;
    tree_.stmts[s].expr = ExprOf(expression);
    return StmtValue(Add(s));
  }
  void OpenElementAssign(const ParseValue&, const ParseValue&) override {}
  ParseValue ElementAssignment(const ParseValue& target, const ParseValue& index,
                               const ParseValue& value) override {
    const int s = NewStmt(StmtKind::kElementAssign);
    tree_.stmts[s].variable = static_cast<int>(target.int_value) - 1;
    tree_.stmts[s].expr = ExprOf(index);
    tree_.stmts[s].expr2 = ExprOf(value);
    return StmtValue(Add(s));
  }

  // --- expressions -----------------------------------------------------------
  ParseValue Relation(const ParseValue& left, const ParseValue& op,
                      const ParseValue& right) override {
    BinaryOp kind = BinaryOp::kEqual;
    int cost = 7;
    switch (op.int_value) {
      case TOK_NOTEQUAL: kind = BinaryOp::kNotEqual; cost = 6; break;
      case TOK_LT: kind = BinaryOp::kLess; cost = 6; break;
      case TOK_GT: kind = BinaryOp::kGreater; cost = 6; break;
      case TOK_LE: kind = BinaryOp::kLessEqual; break;
      case TOK_GE: kind = BinaryOp::kGreaterEqual; break;
      default: break;
    }
    return Binary(kind, left, right, cost, ValueType::kBoolean);
  }
  ParseValue AddOperation(const ParseValue& left, const ParseValue& op,
                          const ParseValue& right) override {
    if (op.int_value == TOK_OR) return Binary(BinaryOp::kOr, left, right, 5, ValueType::kBoolean);
    return Binary(op.int_value == TOK_MINUS ? BinaryOp::kSub : BinaryOp::kAdd, left, right, 5,
                  left.type);
  }
  ParseValue MulOperation(const ParseValue& left, const ParseValue& op,
                          const ParseValue& right) override {
    if (op.int_value == TOK_AND) return Binary(BinaryOp::kAnd, left, right, 5, ValueType::kBoolean);
    return Binary(BinaryOp::kMul, left, right, 6, left.type);
  }
  ParseValue IntegerFactor() override {
    std::string text = messages_.TokenText();
    if (!TextFitsInt64(text)) {
      text = !text.empty() && text.front() == '-' ? "-9223372036854775808" : "9223372036854775807";
    }
    return Literal(CodeInt(TextToInt64(text)), ValueType::kInteger);
  }
  ParseValue RealFactor() override {
    return Literal(CodeReal(TextToReal(messages_.TokenText())), ValueType::kReal);
  }
  ParseValue BooleanFactor(const ParseValue&) override {
    return Literal(IsTrueWord(messages_.TokenText()) ? 1 : 0, ValueType::kBoolean);
  }
  ParseValue StringFactor() override { return Literal(0, ValueType::kOther); }
  ParseValue LostExpression(ValueType discarded) override { return Literal(0, discarded); }
  ParseValue NotFactor(const ParseValue& operand) override {
    return Unary(UnaryOp::kNot, operand, 2, ValueType::kBoolean);
  }
  ParseValue NegateFactor(const ParseValue& operand) override {
    return Unary(UnaryOp::kNegate, operand, 2, operand.type);
  }
  ParseValue RandomBoolean() override {
    Refuse("the interpreter does not run RANDB");
    return Literal(0, ValueType::kBoolean);
  }
  ParseValue RandomReal() override {
    Refuse("the interpreter does not run RANDR");
    return Literal(0, ValueType::kReal);
  }
  ParseValue ConstIndexElement(const ParseValue& array, const ParseValue& index) override {
    const int e = NewExpr(ExprKind::kConstElement, 1);
    tree_.exprs[e].variable = LookUp(array.name);
    tree_.exprs[e].index = index.exact ? index.int_value : 0;
    return ExprValue(e, TypeOf(tree_.exprs[e].variable));
  }
  ParseValue ExprIndexElement(const ParseValue& array, const ParseValue& index) override {
    const int e = NewExpr(ExprKind::kElement, LatencyOf(index) + 8);
    tree_.exprs[e].variable = LookUp(array.name);
    tree_.exprs[e].operands[0] = ExprOf(index);
    return ExprValue(e, TypeOf(tree_.exprs[e].variable));
  }
  ParseValue VariableFactor(const ParseValue& name) override {
    const int e = NewExpr(ExprKind::kVariable, 1);
    tree_.exprs[e].variable = LookUp(name.name);
    return ExprValue(e, TypeOf(tree_.exprs[e].variable));
  }
  ParseValue MaxOf(const ParseValue& first, const ParseValue& second) override {
    return Binary(BinaryOp::kMax, first, second, 8, first.type);
  }
  ParseValue MinOf(const ParseValue& first, const ParseValue& second) override {
    return Binary(BinaryOp::kMin, first, second, 8, first.type);
  }
  ParseValue PredOf(const ParseValue& operand) override {
    return Unary(UnaryOp::kPred, operand, 2, operand.type);
  }
  ParseValue SuccOf(const ParseValue& operand) override {
    return Unary(UnaryOp::kSucc, operand, 2, operand.type);
  }
  ParseValue AbsOf(const ParseValue& operand) override {
    return Unary(UnaryOp::kAbs, operand, 5, operand.type);
  }
  ParseValue IntegerOf(const ParseValue& operand) override {
    return Unary(UnaryOp::kToInteger, operand, 2, ValueType::kInteger);
  }
  ParseValue RealOf(const ParseValue& operand) override {
    return Unary(UnaryOp::kToReal, operand, 2, ValueType::kReal);
  }
  ParseValue BusyOf(const ParseValue& guard) override {
    const int e = NewExpr(ExprKind::kBusy, 1);
    tree_.exprs[e].variable = LookUp(guard.name);
    return ExprValue(e, ValueType::kBoolean);
  }
  ParseValue IsEmptyOf(const ParseValue& channel) override {
    const int e = NewExpr(ExprKind::kIsEmpty, 1);
    tree_.exprs[e].variable = LookUp(channel.name);
    return ExprValue(e, ValueType::kBoolean);
  }

  // --- control ---------------------------------------------------------------
  ParseValue Condition(const ParseValue& expression) override { return expression; }
  void OpenIf() override {}
  ParseValue IfProcess(const ParseValue& condition, const ParseValue& then_process,
                       const ParseValue& else_process) override {
    const int else_stmt = Consume(else_process);
    const int then_stmt = Consume(then_process);
    const int s = NewStmt(StmtKind::kIf);
    tree_.stmts[s].expr = ExprOf(condition);
    tree_.stmts[s].children = {then_stmt, else_stmt};
    return StmtValue(Add(s));
  }
  void OpenWhile() override { loops_.push_back(NewStmt(StmtKind::kWhile)); }
  ParseValue WhileProcess(const ParseValue& condition, const ParseValue& process) override {
    return CloseLoop(condition, process);
  }
  void OpenRepeat() override { loops_.push_back(NewStmt(StmtKind::kRepeat)); }
  ParseValue RepeatProcess(const ParseValue& statement, const ParseValue& condition) override {
    return CloseLoop(condition, statement);
  }
  ParseValue BreakProcess() override {
    const int s = NewStmt(StmtKind::kBreak);
    tree_.stmts[s].loop = loops_.empty() ? -1 : loops_.back();
    tree_.stmts[s].scope = reset_stack_.back();
    return StmtValue(Add(s));
  }
  ParseValue ContinueProcess() override {
    const int s = NewStmt(StmtKind::kContinue);
    tree_.stmts[s].scope = reset_stack_.back();
    return StmtValue(Add(s));
  }

  // --- timers ----------------------------------------------------------------
  void OpenTimed(const ParseValue&) override {}
  ParseValue TimedProcess(const ParseValue& kind, const ParseValue& alarm,
                          const ParseValue& process) override {
    const int body = Consume(process);
    StmtKind timed = StmtKind::kDelay;
    if (kind.int_value == TOK_TRY) timed = StmtKind::kTry;
    if (kind.int_value == TOK_CYCLE) timed = StmtKind::kCycle;
    const int s = NewStmt(timed);
    tree_.stmts[s].variable = LookUp(alarm.name);
    tree_.stmts[s].children = {body};
    tree_.stmts[s].scope = reset_stack_.back();
    return StmtValue(Add(s));
  }

  // --- channels --------------------------------------------------------------
  ParseValue SendProcess(const ParseValue& target, const ParseValue& channel) override {
    return ChannelStmt(StmtKind::kSend, target, channel);
  }
  ParseValue ReceiveProcess(const ParseValue& target, const ParseValue& channel) override {
    return ChannelStmt(StmtKind::kReceive, target, channel);
  }

  // --- guards ----------------------------------------------------------------
  ParseValue StartProcess(const ParseValue& guard) override {
    const int s = NewStmt(StmtKind::kStart);
    tree_.stmts[s].variable = LookUp(guard.name);
    return StmtValue(Add(s));
  }
  ParseValue WaitProcess(const ParseValue& guard) override {
    const int s = NewStmt(StmtKind::kWait);
    tree_.stmts[s].variable = LookUp(guard.name);
    return StmtValue(Add(s));
  }
  void OpenGuard() override {}
  ParseValue GuardProcess(const ParseValue& statement, const ParseValue& guard) override {
    const int body = Consume(statement);
    const int s = NewStmt(StmtKind::kGuard);
    tree_.stmts[s].variable = LookUp(guard.name);
    tree_.stmts[s].children = {body};
    tree_.stmts[s].scope = reset_stack_.back();
    tree_.guard_statements.push_back(s);
    return StmtValue(Add(s));
  }

  // --- choice and locks ------------------------------------------------------
  void OpenChoose() override { OpenCompound(StmtKind::kChoose); }
  ParseValue ChooseProcess() override { return CloseCompound(); }
  void OpenLock(const ParseValue& lock) override {
    OpenCompound(StmtKind::kLock);
    const auto [it, added] = lock_ids_.emplace(lock.name, static_cast<int>(tree_.locks.size()));
    if (added) {
      tree_.locks.push_back(lock.name);
      tree_.lock_counts.push_back(0);
    }
    tree_.stmts[compounds_.back()].lock = it->second;
    tree_.stmts[compounds_.back()].slot = ++tree_.lock_counts[it->second];
  }
  ParseValue LockProcess(const ParseValue&) override { return CloseCompound(); }

  // --- exceptions and scope control ------------------------------------------
  ParseValue RetryProcess(const ParseValue& depth) override {
    return ScopeControl(StmtKind::kRetry, depth);
  }
  ParseValue AbortProcess(const ParseValue& depth) override {
    return ScopeControl(StmtKind::kAbort, depth);
  }
  ParseValue ResetProcess(const ParseValue& depth) override {
    return ScopeControl(StmtKind::kReset, depth);
  }
  ParseValue ReturnProcess(const ParseValue& name) override {
    const int s = NewStmt(StmtKind::kReturn);
    tree_.stmts[s].scope = reset_stack_.back();
    tree_.stmts[s].variable = LookUp(name.name);
    return StmtValue(Add(s));
  }
  ParseValue PropagateProcess() override {
    const int scope = reset_stack_.back();
    if (scope == 0 || handled_.empty()) return StmtValue(Add(NewStmt(StmtKind::kSkip)));
    const std::string& name = handled_.back();
    int signal = -1;
    for (int x = scope; x >= 0; x = tree_.scopes[x].parent) {
      if (FindSignal(x, name) < 0) continue;
      if (tree_.scopes[x].parent >= 0) signal = MakeSignal(tree_.scopes[x].parent, name);
      break;
    }
    const int s = NewStmt(StmtKind::kRaise);
    tree_.stmts[s].signal = signal;
    return StmtValue(Add(s));
  }
  void CheckReset() override {}
  ParseValue RaiseProcess(const ParseValue& exception) override {
    const int s = NewStmt(StmtKind::kRaise);
    tree_.stmts[s].signal = MakeSignal(reset_stack_.back(), exception.name);
    if (std::find(pending_.begin(), pending_.end(), exception.name) == pending_.end()) {
      pending_.push_back(exception.name);
    }
    return StmtValue(Add(s));
  }
  void OpenHandler(const ParseValue& exception) override { handled_.push_back(exception.name); }
  void Handler(const ParseValue& exception, const ParseValue& statement) override {
    const int body = Consume(statement);
    if (!handled_.empty()) handled_.pop_back();
    const int scope = reset_stack_.back();
    for (int x = scope; x >= 0; x = tree_.scopes[x].parent) {
      const int signal = FindSignal(x, exception.name);
      if (signal < 0) continue;
      tree_.signals[signal].handlers.push_back(ExceptionHandler{body, scope});
      break;
    }
    pending_.erase(std::remove(pending_.begin(), pending_.end(), exception.name), pending_.end());
  }
  void PassExceptions() override {
    const int scope = reset_stack_.back();
    const int parent = tree_.scopes[scope].parent;
    for (auto it = pending_.rbegin(); it != pending_.rend(); ++it) {
      if (parent < 0) break;
      const int outer = MakeSignal(parent, *it);
      const int own = FindSignal(scope, *it);
      if (own < 0) continue;
      tree_.signals[own].passes_to = outer;
      tree_.signals[own].resets_scope = true;
    }
    pending_.clear();
  }

  // --- functions -------------------------------------------------------------
  void VarParam(const ParseValue& name, const ParseValue& type) override {
    parameters_.push_back({name.name, type.type, true});
  }
  void ValueParam(const ParseValue& name, const ParseValue& type) override {
    parameters_.push_back({name.name, type.type, false});
  }
  void OpenFunction(const ParseValue& name, const ParseValue& type) override {
    OpenFunctionScope(name.name, type.type);
  }
  void OpenFunctionPlain(const ParseValue& name, const ParseValue& type) override {
    parameters_.clear();
    OpenFunctionScope(name.name, type.type);
  }
  void FunctionDecl(const ParseValue& body) override {
    const int stmt = Consume(body);
    if (!functions_open_.empty()) {
      tree_.functions[functions_open_.back()].body = stmt;
      functions_open_.pop_back();
    }
    reset_stack_.pop_back();
    names_.pop_back();
  }
  void MacroDecl() override {
    parameters_.clear();
    Refuse("the interpreter does not run MACRO declarations");
  }
  void CallArgument(const ParseValue& name) override { arguments_.push_back(LookUp(name.name)); }
  ParseValue Call(const ParseValue& function) override {
    CallSite call;
    const auto found = function_ids_.find(function.name);
    call.function = found == function_ids_.end() ? -1 : found->second;
    call.arguments = std::move(arguments_);
    call.line = messages_.Line();
    if (call_function_valid(call)) call.slot = ++tree_.functions[call.function].call_count;
    arguments_.clear();
    tree_.calls.push_back(std::move(call));
    ParseValue value = ParseValue::Int(static_cast<int64_t>(tree_.calls.size()));
    if (call_function_valid(tree_.calls.back())) {
      value.type = tree_.functions[tree_.calls.back().function].result;
    }
    return value;
  }
  ParseValue CallStatement(const ParseValue& call) override {
    const int s = NewStmt(StmtKind::kCall);
    tree_.stmts[s].call = static_cast<int>(call.int_value) - 1;
    return StmtValue(Add(s));
  }
  ParseValue CallValue(const ParseValue& call) override {
    const int e = NewExpr(ExprKind::kCall, 0);
    tree_.exprs[e].call = static_cast<int>(call.int_value) - 1;
    return ExprValue(e, call.type);
  }

  // --- assembler -------------------------------------------------------------
  void OpenAsm() override { Refuse("the interpreter does not run ASM blocks"); }
  ParseValue AsmProcess() override { return StmtValue(Add(NewStmt(StmtKind::kStop))); }
  void EquationTarget(const ParseValue&) override {}
  void EquationFunction(const ParseValue&, const ParseValue&) override {}
  void AsmNeuronTerm(const ParseValue&, const ParseValue&) override {}
  void AsmVariableTerm(const ParseValue&, const ParseValue&) override {}
  ParseValue AsmRealWeight(const ParseValue&, const ParseValue&) override { return {}; }
  ParseValue AsmIntWeight(const ParseValue&, const ParseValue&) override { return {}; }
  ParseValue AsmCodedWeight(const ParseValue&, const ParseValue&, const ParseValue&) override {
    return {};
  }
  ParseValue AsmNamedWeight(const ParseValue&, const ParseValue&) override { return {}; }

  // The constants' storage places and codes, for the tree.
  void Finish() {
    tree_.constant_codes.clear();
    for (const auto& [slot, code] : constant_slots_) tree_.constant_codes.emplace_back(slot, code);
  }

 private:
  struct PendingParameter {
    std::string name;
    ValueType type;
    bool by_reference;
  };

  bool call_function_valid(const CallSite& call) const {
    return call.function >= 0 && call.function < static_cast<int>(tree_.functions.size());
  }

  void Refuse(const std::string& why) {
    if (!tree_.refusal.empty()) return;
    tree_.refusal = why;
    tree_.refusal_line = messages_.Line();
  }

  int NewStmt(StmtKind kind) {
    Stmt stmt;
    stmt.kind = kind;
    stmt.line = messages_.Line();
    tree_.stmts.push_back(std::move(stmt));
    return static_cast<int>(tree_.stmts.size()) - 1;
  }
  // Lists |stmt| as a statement of the block being translated.
  int Add(int stmt) {
    lists_.back().push_back(stmt);
    return stmt;
  }
  // A construct takes |value|'s statement as its part: it is no longer a
  // statement of the block around it.
  int Consume(const ParseValue& value) {
    const int stmt = StmtOf(value);
    if (stmt <= 0) return 0;
    std::vector<int>& list = lists_.back();
    const auto it = std::find(list.rbegin(), list.rend(), stmt);
    if (it != list.rend()) list.erase(std::next(it).base());
    return stmt;
  }

  int NewExpr(ExprKind kind, int latency) {
    Expr expr;
    expr.kind = kind;
    expr.latency = latency;
    tree_.exprs.push_back(expr);
    return static_cast<int>(tree_.exprs.size()) - 1;
  }
  int LatencyOf(const ParseValue& value) const {
    const int e = ExprOf(value);
    return e >= 0 ? tree_.exprs[e].latency : 1;
  }
  ParseValue Literal(extended code, ValueType type) {
    // A literal past the range has the code of its end, as in the net.
    const int e = NewExpr(ExprKind::kLiteral, 1);
    tree_.exprs[e].code = LiteralActivation(std::min(code, 1.0L));
    return ExprValue(e, type);
  }
  ParseValue Unary(UnaryOp op, const ParseValue& operand, int cost, ValueType type) {
    const int e = NewExpr(ExprKind::kUnary, LatencyOf(operand) + cost);
    tree_.exprs[e].op = static_cast<int>(op);
    tree_.exprs[e].operands[0] = ExprOf(operand);
    return ExprValue(e, type);
  }
  ParseValue Binary(BinaryOp op, const ParseValue& left, const ParseValue& right, int cost,
                    ValueType type) {
    const int e = NewExpr(ExprKind::kBinary,
                          std::max(LatencyOf(left), LatencyOf(right)) + cost);
    tree_.exprs[e].op = static_cast<int>(op);
    tree_.exprs[e].operands[0] = ExprOf(left);
    tree_.exprs[e].operands[1] = ExprOf(right);
    return ExprValue(e, type);
  }

  ValueType TypeOf(int variable) const {
    return variable >= 0 ? tree_.variables[variable].type : ValueType::kOther;
  }

  int Declare(const std::string& name, ValueType type, int64_t elements) {
    Variable variable;
    variable.name = name;
    variable.type = type;
    variable.elements = elements;
    variable.first_slot = tree_.slot_count;
    tree_.slot_count += static_cast<int>(elements > 0 ? elements : 1);
    tree_.variables.push_back(variable);
    const int id = static_cast<int>(tree_.variables.size()) - 1;
    names_.back()[name] = Symbol{Symbol::Kind::kVariable, id};
    tree_.scopes[reset_stack_.back()].variables.push_back(id);
    return id;
  }
  void DeclareConstant(const std::string& name, ValueType type, extended code) {
    Variable variable;
    variable.name = name;
    variable.type = type;
    variable.first_slot = tree_.slot_count++;
    tree_.variables.push_back(variable);
    const int id = static_cast<int>(tree_.variables.size()) - 1;
    constants_[name] = id;
    const extended value = ConstantActivation(code);
    constant_slots_[variable.first_slot] = value;
    constant_codes_[variable.first_slot] = value;
  }
  // A name as the compiler finds it: a variable from the innermost scope
  // out, else a constant; -1 when it is neither.
  int LookUp(const std::string& name) const {
    for (auto it = names_.rbegin(); it != names_.rend(); ++it) {
      const auto found = it->find(name);
      if (found != it->end()) return found->second.variable;
    }
    const auto constant = constants_.find(name);
    return constant == constants_.end() ? -1 : constant->second;
  }

  int NewScope(int statement, bool is_function) {
    Scope scope;
    scope.parent = reset_stack_.back();
    scope.statement = statement;
    scope.is_function = is_function;
    tree_.scopes.push_back(std::move(scope));
    const int id = static_cast<int>(tree_.scopes.size()) - 1;
    tree_.scopes[tree_.scopes[id].parent].children.push_back(id);
    return id;
  }
  void OpenCompound(StmtKind kind) {
    const int s = NewStmt(kind);
    tree_.stmts[s].scope = NewScope(s, false);
    reset_stack_.push_back(tree_.stmts[s].scope);
    names_.emplace_back();
    lists_.emplace_back();
    compounds_.push_back(s);
  }
  ParseValue CloseCompound() {
    const int s = compounds_.back();
    compounds_.pop_back();
    tree_.stmts[s].children = std::move(lists_.back());
    lists_.pop_back();
    names_.pop_back();
    reset_stack_.pop_back();
    return StmtValue(Add(s));
  }
  ParseValue CloseLoop(const ParseValue& condition, const ParseValue& body) {
    const int s = loops_.back();
    loops_.pop_back();
    tree_.stmts[s].expr = ExprOf(condition);
    tree_.stmts[s].children = {Consume(body)};
    tree_.stmts[s].scope = reset_stack_.back();
    return StmtValue(Add(s));
  }
  ParseValue ChannelStmt(StmtKind kind, const ParseValue& target, const ParseValue& channel) {
    const int s = NewStmt(kind);
    tree_.stmts[s].variable = static_cast<int>(target.int_value) - 1;
    tree_.stmts[s].channel = LookUp(channel.name);
    return StmtValue(Add(s));
  }
  ParseValue ScopeControl(StmtKind kind, const ParseValue& depth) {
    const int s = NewStmt(kind);
    const int64_t carets = std::max<int64_t>(0, depth.int_value);
    const int64_t top = static_cast<int64_t>(reset_stack_.size()) - 1;
    const int64_t acted = std::max<int64_t>(0, top - carets);
    tree_.stmts[s].scope = reset_stack_[acted];
    for (int64_t i = top; i > acted; --i) tree_.stmts[s].inner_scopes.push_back(reset_stack_[i]);
    return StmtValue(Add(s));
  }
  void OpenFunctionScope(const std::string& name, ValueType result) {
    Function function;
    function.name = name;
    function.result = result;
    function.scope = NewScope(0, true);
    reset_stack_.push_back(function.scope);
    names_.emplace_back();
    for (const PendingParameter& p : parameters_) {
      function.parameters.push_back({Declare(p.name, p.type, 0), p.by_reference});
    }
    parameters_.clear();
    tree_.functions.push_back(std::move(function));
    const int id = static_cast<int>(tree_.functions.size()) - 1;
    function_ids_.emplace(name, id);
    functions_open_.push_back(id);
  }

  int FindSignal(int scope, const std::string& name) const {
    const auto found = signal_ids_.find({scope, name});
    return found == signal_ids_.end() ? -1 : found->second;
  }
  int MakeSignal(int scope, const std::string& name) {
    const auto [it, added] =
        signal_ids_.emplace(std::make_pair(scope, name), static_cast<int>(tree_.signals.size()));
    if (added) {
      Signal signal;
      signal.scope = scope;
      signal.name = name;
      tree_.signals.push_back(std::move(signal));
    }
    return it->second;
  }

  ActionMessages& messages_;
  ProgramTree tree_;
  std::vector<int> reset_stack_;
  std::vector<NameScope> names_;
  std::unordered_map<std::string, int> constants_;
  std::map<int, extended> constant_slots_;
  std::unordered_map<int, extended> constant_codes_;
  std::vector<std::vector<int>> lists_;
  std::vector<int> compounds_;
  std::vector<int> loops_;
  std::vector<std::string> listed_names_;
  int64_t array_size_ = 0;
  ValueType array_element_ = ValueType::kInteger;
  std::unordered_map<std::string, int> lock_ids_;
  std::map<std::pair<int, std::string>, int> signal_ids_;
  std::vector<std::string> pending_;
  std::vector<std::string> handled_;
  std::vector<PendingParameter> parameters_;
  std::vector<int> arguments_;
  std::unordered_map<std::string, int> function_ids_;
  std::vector<int> functions_open_;
};

TreeTranslator::TreeTranslator() : builder_(std::make_unique<TreeBuilder>(messages_)) {
  TreeBuilder& b = *builder_;
  translator_ = std::make_unique<Translator>(
      TranslatorOf(messages_, b));
}

TreeTranslator::~TreeTranslator() = default;

ProgramTree& TreeTranslator::tree() {
  builder_->Finish();
  return builder_->tree();
}

}  // namespace veldor
