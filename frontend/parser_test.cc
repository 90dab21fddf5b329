#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/diagnostics.h"
#include "frontend/messages.h"
#include "frontend/parse.h"
#include "frontend/scanner.h"
#include "frontend/parser.h"
#include "frontend/translator.h"

namespace veldor {
namespace {

// Accepts everything and records each action with its arguments, so that a
// test can compare the whole order of actions (those that pass a value on
// unchanged are not recorded). Block-valued actions return
// readable values: processes a numbered prefix (SKIP1), expressions the
// expression rebuilt with full parentheses, targets "@" + name. Actions that
// read a literal's text record it in brackets.
class RecordingTranslator : public AllActions {
 public:
  // The actions, for Parse.
  Translator& translator() { return translator_; }

  std::vector<std::string> actions;
  // When set, the action named |report_in| reports |report_message|.
  std::string report_in;
  std::string report_message;
  // When set, the check after the action named |report_after| reports
  // |report_message|. Each check that runs is recorded as "done".
  std::string report_after;
  bool record_checks = false;

  void ActionDone() override {
    if (!record_checks) return;
    const std::string last = actions.back();
    actions.push_back("done");
    if (!report_after.empty() && last.rfind(report_after, 0) == 0) Report(report_message);
  }

  void OpenProgram(const ParseValue& name, const ParseValue& inputs,
                   const ParseValue& outputs) override {
    Record("OpenProgram", {name.name, Int(inputs), Int(outputs)});
  }
  void ResetOption(bool no_reset) override {
    Record("ResetOption", {no_reset ? "NORESET" : "reset"});
  }
  ParseValue Program(const ParseValue& main) override {
    return Record("Program", {main.name});
  }
  void ConstInteger(const ParseValue& name) override {
    Record("ConstInteger", {name.name, Text()});
  }
  void ConstReal(const ParseValue& name) override {
    Record("ConstReal", {name.name, Text()});
  }
  void ConstBoolean(const ParseValue& name) override {
    Record("ConstBoolean", {name.name, Text()});
  }
  void ArrayOfNamedSize(const ParseValue& size,
                        const ParseValue& type) override {
    Record("ArrayOfNamedSize", {size.name, TypeText(type)});
  }
  void ArrayOfSize(const ParseValue& size, const ParseValue& type) override {
    Record("ArrayOfSize", {Int(size), TypeText(type)});
  }
  void NameListItem(const ParseValue& name) override {
    Record("NameListItem", {name.name});
  }
  void FieldGroup() override {}
  void VarDecl(const ParseValue& type) override {
    Record("VarDecl", {TypeText(type)});
  }
  void VarParam(const ParseValue& name, const ParseValue& type) override {
    Record("VarParam", {name.name, TypeText(type)});
  }
  void ValueParam(const ParseValue& name, const ParseValue& type) override {
    Record("ValueParam", {name.name, TypeText(type)});
  }
  void OpenFunction(const ParseValue& name, const ParseValue& type) override {
    Record("OpenFunction", {name.name, TypeText(type)});
  }
  void OpenFunctionPlain(const ParseValue& name,
                         const ParseValue& type) override {
    Record("OpenFunctionPlain", {name.name, TypeText(type)});
  }
  void FunctionDecl(const ParseValue& body) override {
    Record("FunctionDecl", {body.name});
  }
  void MacroDecl() override {}

  ParseValue Target(const ParseValue& name) override {
    return Record("Target", {name.name}, "@" + name.name);
  }
  void OpenAssign(const ParseValue& target) override {
    Record("OpenAssign", {target.name});
  }
  ParseValue Assignment(const ParseValue& target,
                        const ParseValue& expression) override {
    return Record("Assignment", {target.name, expression.name});
  }
  void OpenElementAssign(const ParseValue& target,
                         const ParseValue& index) override {
    Record("OpenElementAssign", {target.name, index.name});
  }
  ParseValue ElementAssignment(const ParseValue& target,
                               const ParseValue& index,
                               const ParseValue& value) override {
    return Record("ElementAssignment", {target.name, index.name, value.name});
  }
  ParseValue SkipProcess() override { return Record("SkipProcess"); }
  ParseValue StopProcess() override { return Record("StopProcess"); }
  ParseValue RetryProcess(const ParseValue& depth) override {
    return Record("RetryProcess", {Int(depth)});
  }
  ParseValue AbortProcess(const ParseValue& depth) override {
    return Record("AbortProcess", {Int(depth)});
  }
  ParseValue ResetProcess(const ParseValue& depth) override {
    return Record("ResetProcess", {Int(depth)});
  }
  void OpenSeq() override { Record("OpenSeq"); }
  ParseValue SeqProcess() override { return Record("SeqProcess"); }
  void OpenPar() override { Record("OpenPar"); }
  ParseValue ParProcess() override { return Record("ParProcess"); }
  void OpenChoose() override { Record("OpenChoose"); }
  ParseValue ChooseProcess() override { return Record("ChooseProcess"); }
  void OpenLock(const ParseValue& lock) override {
    Record("OpenLock", {lock.name});
  }
  ParseValue LockProcess(const ParseValue& lock) override {
    return Record("LockProcess", {lock.name});
  }
  void PassExceptions() override { Record("PassExceptions"); }
  ParseValue ReturnProcess(const ParseValue& name) override {
    return Record("ReturnProcess", {name.name});
  }
  ParseValue BreakProcess() override { return Record("BreakProcess"); }
  ParseValue ContinueProcess() override { return Record("ContinueProcess"); }
  ParseValue SendProcess(const ParseValue& target,
                         const ParseValue& channel) override {
    return Record("SendProcess", {target.name, channel.name});
  }
  ParseValue ReceiveProcess(const ParseValue& target,
                            const ParseValue& channel) override {
    return Record("ReceiveProcess", {target.name, channel.name});
  }
  void OpenTimed(const ParseValue& kind) override {
    Record("OpenTimed", {Int(kind)});
  }
  ParseValue TimedProcess(const ParseValue& kind, const ParseValue& alarm,
                          const ParseValue& process) override {
    return Record("TimedProcess", {Int(kind), alarm.name, process.name});
  }
  void CallArgument(const ParseValue& name) override {
    Record("CallArgument", {name.name});
    call_arguments_ += (call_arguments_.empty() ? "" : ", ") + name.name;
  }
  ParseValue Call(const ParseValue& function) override {
    const std::string call = function.name + "(" + call_arguments_ + ")";
    call_arguments_.clear();
    return Record("Call", {function.name}, call);
  }
  ParseValue CallStatement(const ParseValue& call) override { return call; }
  ParseValue CallValue(const ParseValue& call) override { return call; }
  ParseValue Condition(const ParseValue& expression) override { return expression; }
  void OpenRepeat() override { Record("OpenRepeat"); }
  ParseValue RepeatProcess(const ParseValue& statement,
                           const ParseValue& condition) override {
    return Record("RepeatProcess", {statement.name, condition.name});
  }
  void OpenWhile() override { Record("OpenWhile"); }
  ParseValue WhileProcess(const ParseValue& condition,
                          const ParseValue& process) override {
    return Record("WhileProcess", {condition.name, process.name});
  }
  void OpenIf() override { Record("OpenIf"); }
  ParseValue IfProcess(const ParseValue& condition, const ParseValue& then_p,
                       const ParseValue& else_p) override {
    return Record("IfProcess", {condition.name, then_p.name, else_p.name});
  }
  ParseValue StartProcess(const ParseValue& guard) override {
    return Record("StartProcess", {guard.name});
  }
  ParseValue WaitProcess(const ParseValue& guard) override {
    return Record("WaitProcess", {guard.name});
  }
  void OpenGuard() override { Record("OpenGuard"); }
  ParseValue GuardProcess(const ParseValue& statement,
                          const ParseValue& guard) override {
    return Record("GuardProcess", {statement.name, guard.name});
  }
  ParseValue PropagateProcess() override { return Record("PropagateProcess"); }
  void CheckReset() override { Record("CheckReset"); }
  ParseValue RaiseProcess(const ParseValue& exception) override {
    return Record("RaiseProcess", {exception.name});
  }
  void OpenHandler(const ParseValue& exception) override {
    Record("OpenHandler", {exception.name});
  }
  void Handler(const ParseValue& exception,
               const ParseValue& statement) override {
    Record("Handler", {exception.name, statement.name});
  }

  void OpenAsm() override { Record("OpenAsm"); }
  ParseValue AsmProcess() override { return Record("AsmProcess"); }
  void EquationTarget(const ParseValue& neuron) override {
    Record("EquationTarget", {neuron.name});
  }
  // Runs after the terms of its equation, since the bias is what remains at the end. An equation
  // with empty parentheses has a bias of 0, the default real value.
  void EquationFunction(const ParseValue& function,
                        const ParseValue& bias) override {
    Record("EquationFunction", {function.name, Real(bias)});
  }
  // A name followed by (t) is a neuron and comes here; a bare name goes to AsmVariableTerm. "2 *
  // bgn(t) - 0.5 * v" yields one entry of either kind, with weights 2 and -0.5.
  void AsmNeuronTerm(const ParseValue& weight,
                     const ParseValue& neuron) override {
    Record("AsmNeuronTerm", {Real(weight), neuron.name});
  }
  void AsmVariableTerm(const ParseValue& weight,
                       const ParseValue& variable) override {
    Record("AsmVariableTerm", {Real(weight), variable.name});
  }
  // Weights: the sign times the number; coded and named weights 100 + the
  // inner value and 1000, so that the recorded bias shows which form ran.
  ParseValue AsmRealWeight(const ParseValue& sign,
                           const ParseValue& real) override {
    // The sign is a Real view of 1 or -1, so the product is the finished weight: "- 0.5" is
    // recorded as AsmRealWeight(-0.5).
    return Weight("AsmRealWeight", sign.real_value * real.real_value);
  }
  ParseValue AsmIntWeight(const ParseValue& sign,
                          const ParseValue& integer) override {
    return Weight("AsmIntWeight", sign.real_value * integer.int_value);
  }
  ParseValue AsmCodedWeight(const ParseValue& sign, const ParseValue& coding,
                            const ParseValue& inner) override {
    // The inner value has its own sign, applied before the outer one. alfaI(-12) with sign 1
    // returns 1 * (100 - 12) = 88, and "- alfaR(1.5)" returns -1 * (100 + 1.5) = -101.5. The entry
    // keeps the three inputs; the result shows in the term or bias that uses it.
    Record("AsmCodedWeight", {Real(sign), coding.name, Real(inner)});
    return ParseValue::Real(sign.real_value * (100 + inner.real_value));
  }
  ParseValue AsmNamedWeight(const ParseValue& sign,
                            const ParseValue& name) override {
    // The fixed 1000 makes a named weight easy to spot in the next entry: "M * bgn(t)" is followed
    // by AsmNeuronTerm(1000, bgn).
    Record("AsmNamedWeight", {Real(sign), name.name});
    return ParseValue::Real(sign.real_value * 1000);
  }

  ParseValue Relation(const ParseValue& left, const ParseValue& op,
                      const ParseValue& right) override {
    return Operation("Relation", left, op, right);
  }
  ParseValue AddOperation(const ParseValue& left, const ParseValue& op,
                          const ParseValue& right) override {
    return Operation("AddOperation", left, op, right);
  }
  ParseValue MulOperation(const ParseValue& left, const ParseValue& op,
                          const ParseValue& right) override {
    return Operation("MulOperation", left, op, right);
  }
  ParseValue IntegerFactor() override {
    return Record("IntegerFactor", {Text()}, TokenText());
  }
  ParseValue RealFactor() override {
    return Record("RealFactor", {Text()}, TokenText());
  }
  ParseValue BooleanFactor(const ParseValue& literal) override {
    return Record("BooleanFactor", {Int(literal), Text()}, TokenText());
  }
  ParseValue StringFactor() override { return {}; }
  ParseValue LostExpression(ValueType) override { return {}; }
  ParseValue NotFactor(const ParseValue& operand) override {
    return Record("NotFactor", {}, "NOT " + operand.name);
  }
  ParseValue NegateFactor(const ParseValue& operand) override {
    return Record("NegateFactor", {}, "-" + operand.name);
  }
  ParseValue RandomBoolean() override {
    return Record("RandomBoolean", {}, "RANDB()");
  }
  ParseValue RandomReal() override {
    return Record("RandomReal", {}, "RANDR()");
  }
  ParseValue ConstIndexElement(const ParseValue& array,
                               const ParseValue& index) override {
    return Record("ConstIndexElement", {},
                  array.name + "[*" + Int(index) + "]");
  }
  ParseValue ExprIndexElement(const ParseValue& array,
                              const ParseValue& index) override {
    return Record("ExprIndexElement", {}, array.name + "[" + index.name + "]");
  }
  ParseValue VariableFactor(const ParseValue& name) override {
    return Record("VariableFactor", {name.name}, name.name);
  }
  ParseValue MaxOf(const ParseValue& a, const ParseValue& b) override {
    return Record("MaxOf", {}, "MAX(" + a.name + ", " + b.name + ")");
  }
  ParseValue MinOf(const ParseValue& a, const ParseValue& b) override {
    return Record("MinOf", {}, "MIN(" + a.name + ", " + b.name + ")");
  }
  ParseValue PredOf(const ParseValue& a) override { return Builtin("PRED", a); }
  ParseValue SuccOf(const ParseValue& a) override { return Builtin("SUCC", a); }
  ParseValue AbsOf(const ParseValue& a) override { return Builtin("ABS", a); }
  ParseValue IntegerOf(const ParseValue& a) override {
    return Builtin("INTEGER", a);
  }
  ParseValue RealOf(const ParseValue& a) override { return Builtin("REAL", a); }
  ParseValue BusyOf(const ParseValue& a) override { return Builtin("BUSY", a); }
  ParseValue IsEmptyOf(const ParseValue& a) override {
    return Builtin("ISEMPTY", a);
  }

 private:
  void Report(std::string_view message) { messages_.Report(message); }
  const std::string& TokenText() const { return messages_.TokenText(); }
  static std::string Int(const ParseValue& value) {
    return std::to_string(value.int_value);
  }
  static std::string Real(const ParseValue& value) {
    std::ostringstream text;
    text << static_cast<double>(value.real_value);
    return text.str();
  }
  std::string Text() const { return "[" + TokenText() + "]"; }
  // A type word, or the name of a type given by name.
  static std::string TypeText(const ParseValue& type) {
    const std::string_view word = TypeWord(type.type);
    return word.empty() ? type.name : std::string(word);
  }

  // Records the action and gives |value| as its Name (a numbered prefix
  // from the action's name when empty, e.g. SkipProcess -> SKIP1).
  ParseValue Record(const std::string& action,
                    const std::vector<std::string>& args = {},
                    std::string value = "") {
    std::string entry = action;
    if (!args.empty()) {
      entry += "(";
      for (std::size_t i = 0; i < args.size(); ++i) {
        entry += (i == 0 ? "" : ", ") + args[i];
      }
      entry += ")";
    }
    actions.push_back(entry);
    if (action == report_in) Report(report_message);
    if (value.empty()) value = Prefix(action);
    ParseValue result;
    result.name = value;  // not cut: expressions are shown whole
    return result;
  }
  std::string Prefix(const std::string& action) {
    std::string kind;
    for (char c : action.substr(0, action.find("Process"))) {
      kind += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return kind + std::to_string(++counters_[kind]);
  }
  ParseValue Operation(const std::string& action, const ParseValue& left,
                       const ParseValue& op, const ParseValue& right) {
    return Record(
        action, {},
        "(" + left.name + " " + OpText(op.int_value) + " " + right.name + ")");
  }
  ParseValue Builtin(const std::string& name, const ParseValue& operand) {
    return Record(name + "Of", {}, name + "(" + operand.name + ")");
  }
  ParseValue Weight(const std::string& action, extended weight) {
    Record(action, {Real(ParseValue::Real(weight))});
    return ParseValue::Real(weight);
  }
  static std::string OpText(int64_t code) {
    switch (code) {
      case TOK_PLUS:
        return "+";
      case TOK_MINUS:
        return "-";
      case TOK_OR:
        return "OR";
      case TOK_STAR:
        return "*";
      case TOK_SLASH:
        return "/";
      case TOK_AND:
        return "AND";
      case TOK_EQUAL:
        return "=";
      case TOK_NOTEQUAL:
        return "<>";
      case TOK_LT:
        return "<";
      case TOK_GT:
        return ">";
      case TOK_LE:
        return "<=";
      case TOK_GE:
        return ">=";
      default:
        return "?" + std::to_string(code);
    }
  }

  std::map<std::string, int> counters_;
  std::string call_arguments_;
  ActionMessages messages_;
  Translator translator_ = TranslatorOf(messages_, *this);
};

// Splits at newlines. The last line counts without a newline of its own, and a newline at the very
// end adds no empty line: "a\nb" and "a\nb\n" both give two lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Holds copies, so it stays valid after the scanner, sink and translator of the parse are gone.
struct Outcome {
  int result;
  std::vector<std::string> reports;
  std::vector<std::string> actions;
};

Outcome ParseText(const std::string& text, const std::string& report_in = "",
                  const std::string& report_message = "") {
  const std::vector<std::string> lines = Lines(text);
  CollectingSink sink;
  Scanner scanner(&lines, &sink);
  RecordingTranslator translator;
  translator.report_in = report_in;
  translator.report_message = report_message;
  const int result = Parse(scanner, translator.translator(), sink);
  return {result, sink.reports, translator.actions};
}

using Actions = std::vector<std::string>;

// Covers which declarations leave entries. The TYPE section shows only the record's fields f and
// g, not t, u or w themselves. The lone ";" after the local VAR part ends that section and records
// nothing.
TEST(ParserTest, HeaderDeclarationsAndCompoundBlocks) {
  const Outcome outcome = ParseText(R"(VELDOR demo(2, 1) IS NORESET
CONST n = 4; r = -2.5e1; b = true;
TYPE t = INTEGER; u = RECORD f, g : REAL ENDRECORD; w = NIL;
VAR a, c : INTEGER; v : ARRAY [n] OF REAL; z : ARRAY [3] OF BOOLEAN;
    ch : CHANNEL; gd : GUARD; x : t;
SEQ
  VAR s : REAL;
  ;
  SKIP;
  PAR SKIP; STOP; ENDPAR;
ENDSEQ;
ENDDEF.)");
  EXPECT_EQ(outcome.result, kParseAccepted);
  EXPECT_EQ(outcome.reports, std::vector<std::string>{});
  // Both blocks end with PassExceptions and their own action, the inner PAR first. Program
  // receives only the outermost prefix.
  EXPECT_EQ(outcome.actions, (Actions{"OpenProgram(demo, 2, 1)",
                                      "ResetOption(NORESET)",
                                      "ConstInteger(n, [4])",
                                      "ConstReal(r, [-2.5e1])",
                                      "ConstBoolean(b, [true])",
                                      "NameListItem(f)",
                                      "NameListItem(g)",
                                      "NameListItem(a)",
                                      "NameListItem(c)",
                                      "VarDecl(int)",
                                      "NameListItem(v)",
                                      "ArrayOfNamedSize(n, real)",
                                      "VarDecl(array)",
                                      "NameListItem(z)",
                                      "ArrayOfSize(3, bool)",
                                      "VarDecl(array)",
                                      "NameListItem(ch)",
                                      "VarDecl(cha)",
                                      "NameListItem(gd)",
                                      "VarDecl(guard)",
                                      "NameListItem(x)",
                                      "VarDecl(t)",
                                      "OpenSeq",
                                      "NameListItem(s)",
                                      "VarDecl(real)",
                                      "SkipProcess",
                                      "OpenPar",
                                      "SkipProcess",
                                      "StopProcess",
                                      "PassExceptions",
                                      "ParProcess",
                                      "PassExceptions",
                                      "SeqProcess",
                                      "Program(SEQ1)"}));
}

// Checks that each process action gets the values of its own parts. The prefixes count through the
// whole program: the SKIPs of IF, REPEAT, GUARD and TRY are SKIP1 to SKIP4, and the STOPs of WHILE
// and CYCLE are STOP1 and STOP2.
TEST(ParserTest, ControlProcessesPassTheirComponents) {
  const Outcome outcome = ParseText(R"(VELDOR p(0, 0) IS
PAR
  IF a THEN SKIP ELSE WHILE b DO STOP;;
  REPEAT SKIP; UNTIL c;
  GUARD SKIP; WITH g;
  TRY(t) SKIP; DELAY(t2) ; CYCLE(t3) STOP;
  CHOOSE SKIP; SKIP; ENDCHOOSE;
  LOCK k; SKIP; ENDLOCK;
  START g; WAIT g; BREAK; CONTINUE; RETRY; ABORT ^^; RESET ^;
  SEND x.f TO OUT1; RECEIVE y FROM IN1; RETURN r;
ENDPAR;
ENDDEF.)");
  EXPECT_EQ(outcome.result, kParseAccepted);
  EXPECT_EQ(outcome.reports, std::vector<std::string>{});
  EXPECT_EQ(
      outcome.actions,
      (Actions{"OpenProgram(p, 0, 0)", "ResetOption(reset)", "OpenPar",
               // an IF whose ELSE branch is a WHILE
               "OpenIf", "VariableFactor(a)", "SkipProcess", "OpenWhile",
               "VariableFactor(b)", "StopProcess", "WhileProcess(b, STOP1)",
               "IfProcess(a, SKIP1, WHILE1)",
               // an empty statement follows: nothing
               "OpenRepeat", "SkipProcess", "VariableFactor(c)",
               "RepeatProcess(SKIP2, c)", "OpenGuard", "SkipProcess",
               "GuardProcess(SKIP3, g)", "OpenTimed(349)", "SkipProcess",
               "TimedProcess(349, t, SKIP4)", "OpenTimed(276)",
               "TimedProcess(276, t2, )", "OpenTimed(275)", "StopProcess",
               "TimedProcess(275, t3, STOP2)", "OpenChoose", "SkipProcess",
               "SkipProcess", "PassExceptions", "ChooseProcess", "OpenLock(k)",
               "SkipProcess", "PassExceptions", "LockProcess(k)",
               "StartProcess(g)", "WaitProcess(g)", "BreakProcess",
               "ContinueProcess", "RetryProcess(0)", "AbortProcess(2)",
               "ResetProcess(1)", "Target(x)", "SendProcess(@x, OUT1)",
               "Target(y)", "ReceiveProcess(@y, IN1)", "ReturnProcess(r)",
               "PassExceptions", "ParProcess", "Program(PAR1)"}));
}

// Reads precedence from the parentheses that the recorder adds: AND, * and / bind tighter than OR,
// + and -, which share one level and group to the left; relations bind loosest.
TEST(ParserTest, ExpressionsFollowPrecedenceAndGrouping) {
  struct Case {
    std::string expression;
    std::string tree;
  };
  // In the first case "NOT a AND b" and "-c * 2.0" are grouped first; OR then joins them and +
  // takes that result as its left side, since neither outranks the other. In the last case a
  // string literal has an empty value, so the expected tree is empty.
  const Case cases[] = {
      {"NOT a AND b OR -c * 2.0 + 3", "(((NOT a AND b) OR (-c * 2.0)) + 3)"},
      {"a - b - c / d", "((a - b) - (c / d))"},
      {"(a < b) = (c < d)", "((a < b) = (c < d))"},
      {"a + 1 <> b", "((a + 1) <> b)"},
      {"v[*3] >= v[i + 1]", "(v[*3] >= v[(i + 1)])"},
      {"MAX(a, b + 1) <= MIN(PRED(i), SUCC(i))",
       "(MAX(a, (b + 1)) <= MIN(PRED(i), SUCC(i)))"},
      {"ABS(INTEGER(r)) > REAL(i)", "(ABS(INTEGER(r)) > REAL(i))"},
      {"BUSY(g) AND ISEMPTY(IN1) AND RANDB() OR FALSE",
       "(((BUSY(g) AND ISEMPTY(IN1)) AND RANDB()) OR FALSE)"},
      {"RANDR() * f() * h(a, b)", "((RANDR() * f()) * h(a, b))"},
      {"'text'", ""},
  };
  for (const Case& c : cases) {
    const Outcome outcome =
        ParseText("VELDOR p(0, 0) IS\nx := " + c.expression + ";\nENDDEF.");
    EXPECT_EQ(outcome.result, kParseAccepted) << c.expression;
    EXPECT_EQ(outcome.reports, std::vector<std::string>{}) << c.expression;
    // Guards the "size() - 2" below, which would wrap around for fewer than two entries. A failed
    // ASSERT leaves the test, so the remaining cases are not run.
    ASSERT_GE(outcome.actions.size(), 2u);
    // Program is the final entry, so the assignment with the finished tree is the one before it.
    EXPECT_EQ(outcome.actions[outcome.actions.size() - 2],
              "Assignment(@x, " + c.tree + ")")
        << c.expression;
  }
}

// "-7" reaches IntegerFactor as one token with its sign and no NegateFactor appears, unlike "-c",
// which is a minus applied to a variable. The two assignments also show the element form beside
// the plain one.
TEST(ParserTest, LiteralsAndCallArgumentsReachTheirActions) {
  const Outcome outcome = ParseText(R"(VELDOR p(0, 0) IS
SEQ
  v[i] := -7 + 1.5E3;
  f(a, b);
  g();
  b := True;
ENDSEQ;
ENDDEF.)");
  EXPECT_EQ(outcome.result, kParseAccepted);
  EXPECT_EQ(outcome.actions, (Actions{"OpenProgram(p, 0, 0)",
                                      "ResetOption(reset)",
                                      "OpenSeq",
                                      "Target(v)",
                                      "VariableFactor(i)",
                                      "OpenElementAssign(@v, i)",
                                      "IntegerFactor([-7])",
                                      "RealFactor([1.5E3])",
                                      "AddOperation",
                                      "ElementAssignment(@v, i, (-7 + 1.5E3))",
                                      "CallArgument(a)",
                                      "CallArgument(b)",
                                      "Call(f)",
                                      "Call(g)",
                                      "Target(b)",
                                      "OpenAssign(@b)",
                                      "BooleanFactor(348, [True])",
                                      "Assignment(@b, True)",
                                      "PassExceptions",
                                      "SeqProcess",
                                      "Program(SEQ1)"}));
}

// The macro's name leaves no entry, only its body's SkipProcess. Function bodies are closed by
// FunctionDecl with the body's prefix, before the main block opens.
TEST(ParserTest, FunctionsMacrosExceptionsAndAsm) {
  const Outcome outcome = ParseText(R"(VELDOR p(0, 0) IS
MACRO m IS SKIP;;
FUNCTION f(VAR a : INTEGER; b : REAL) IS REAL RETURN b;
FUNCTION h IS NIL STOP;
SEQ
  RAISE e;
  ASM
    bgn(t+1) = sigma( );
    x01(t+1) = sigma( M * bgn(t) + alfaI(-12) * x01(t) - alfaR(1.5) );
    end(t+1) = step( 2 * bgn(t) - 0.5 * v - 1 );
  ENDASM;
EXCEPTION
  WHEN e DO PROPAGATE;
  WHEN d DO ;
ENDSEQ;
ENDDEF.)");
  EXPECT_EQ(outcome.result, kParseAccepted);
  EXPECT_EQ(outcome.reports, std::vector<std::string>{});
  // The weights can be checked by hand: M gives 1000, alfaI(-12) gives 100 - 12 = 88 and "-
  // alfaR(1.5)" gives -(100 + 1.5) = -101.5. A weight with no "* name" behind it becomes the
  // equation's bias, like the final -1.
  EXPECT_EQ(
      outcome.actions,
      (Actions{
          "OpenProgram(p, 0, 0)", "ResetOption(reset)", "SkipProcess",
          "VarParam(a, int)", "ValueParam(b, real)", "OpenFunction(f, real)",
          "ReturnProcess(b)", "FunctionDecl(RETURN1)",
          "OpenFunctionPlain(h, none)", "StopProcess", "FunctionDecl(STOP1)",
          "OpenSeq", "CheckReset", "RaiseProcess(e)", "OpenAsm",
          // bgn: no terms, empty bias
          "EquationTarget(bgn)", "EquationFunction(sigma, 0)",
          // x01: M, alfaI(-12) terms and a -alfaR(1.5) bias
          "EquationTarget(x01)", "AsmNamedWeight(1, M)",
          "AsmNeuronTerm(1000, bgn)", "AsmIntWeight(-12)",
          "AsmCodedWeight(1, alfaI, -12)", "AsmNeuronTerm(88, x01)",
          "AsmRealWeight(1.5)", "AsmCodedWeight(-1, alfaR, 1.5)",
          "EquationFunction(sigma, -101.5)",
          // end: a neuron term, a variable term and the bias -1
          "EquationTarget(end)", "AsmIntWeight(2)", "AsmNeuronTerm(2, bgn)",
          "AsmRealWeight(-0.5)", "AsmVariableTerm(-0.5, v)", "AsmIntWeight(-1)",
          "EquationFunction(step, -1)", "AsmProcess", "CheckReset",
          "OpenHandler(e)", "PropagateProcess", "Handler(e, PROPAGATE1)",
          "OpenHandler(d)", "Handler(d, )", "PassExceptions", "SeqProcess",
          "Program(SEQ1)"}));
}

// Whole message lines, the outcome and, where it shows the recovery, the
// actions run after the error.
TEST(ParserTest, SyntaxErrors) {
  struct Case {
    std::string text;
    // Accepted does not mean free of messages: after recovery inside an expression the result is
    // kParseAccepted although a syntax error was reported. Result and reports are therefore
    // compared separately.
    int result;
    std::vector<std::string> reports;
    Actions last_actions;  // the tail of the recorded actions
  };
  const Case cases[] = {
      // A missing ; between two processes: no expression to recover in.
      {"VELDOR p(0,0) IS\nSEQ SKIP\nSKIP; ENDSEQ;\nENDDEF.",
       kParseAborted,
       {"Error at line 3: syntax error at or before `SKIP'."},
       {"OpenSeq", "SkipProcess"}},
      // Inside an expression the parser goes on with the expression empty.
      {"VELDOR p(0,0) IS\nSEQ x := 1 + ;\nSKIP; ENDSEQ;\nENDDEF.",
       kParseAccepted,
       {"Error at line 2: syntax error at or before `;'."},
       {"IntegerFactor([1])", "Assignment(@x, )", "SkipProcess",
        "PassExceptions", "SeqProcess", "Program(SEQ1)"}},
      // After recovery, tokens that cannot follow are dropped one by one
      // in the parser's current state, without a further message.
      {"VELDOR p(0,0) IS\nSEQ x := a < b < c; SKIP; ENDSEQ;\nENDDEF.",
       kParseAccepted,
       {"Error at line 2: syntax error at or before `<'."},
       {"VariableFactor(b)", "Assignment(@x, )", "SkipProcess",
        "PassExceptions", "SeqProcess", "Program(SEQ1)"}},
      // The error is found before a's reduction, whose action never runs.
      {"VELDOR p(0,0) IS\nSEQ x := a b; ENDSEQ;\nENDDEF.",
       kParseAccepted,
       {"Error at line 2: syntax error at or before `b'."},
       {"OpenAssign(@x)", "Assignment(@x, )", "PassExceptions", "SeqProcess",
        "Program(SEQ1)"}},
      // The second error comes before three tokens were shifted: silent.
      {"VELDOR p(0,0) IS\nx := (1 + ) + ;\nENDDEF.",
       kParseAccepted,
       {"Error at line 2: syntax error at or before `)'."},
       {"IntegerFactor([1])", "Assignment(@x, )", "Program(ASSIGNMENT1)"}},
      // A declaration section cannot be followed by a name: the name is
      // taken as the next declaration's.
      {"VELDOR p(0,0) IS\nVAR x : INTEGER;\nx := 1;\nENDDEF.",
       kParseAborted,
       {"Error at line 3: syntax error at or before `:='."},
       {"VarDecl(int)", "NameListItem(x)"}},
      {"VELDOR p(0,0) IS\nSEQ VAR x : INTEGER;\nx := 1; ENDSEQ;\nENDDEF.",
       kParseAborted,
       {"Error at line 3: syntax error at or before `:='."},
       {"VarDecl(int)", "NameListItem(x)"}},
      {"VELDOR p(0,0) IS\nSEQ VAR x : INTEGER;\n; x := 1; ENDSEQ;\nENDDEF.",
       kParseAccepted,
       {},
       {"IntegerFactor([1])", "Assignment(@x, 1)", "PassExceptions",
        "SeqProcess", "Program(SEQ1)"}},
      // CASE is reserved and used nowhere.
      {"VELDOR p(0,0) IS\nCASE;\nENDDEF.",
       kParseAborted,
       {"Error at line 2: syntax error at or before `CASE'."},
       {"OpenProgram(p, 0, 0)"}},
      // At end of input the token text is empty.
      {"VELDOR p(0,0) IS\nSKIP;\nENDDEF",
       kParseAborted,
       {"Error at line 3: syntax error at or before `'."},
       {"SkipProcess"}},
      // Nothing may follow the program.
      {"VELDOR p(0,0) IS\nSKIP;\nENDDEF. SKIP",
       kParseAborted,
       {"Error at line 3: syntax error at or before `SKIP'."},
       {"SkipProcess", "Program(SKIP1)"}},
  };
  for (const Case& c : cases) {
    const Outcome outcome = ParseText(c.text);
    EXPECT_EQ(outcome.result, c.result) << c.text;
    EXPECT_EQ(outcome.reports, c.reports) << c.text;
    // The tail below is taken from end() minus this size, which would point before the beginning
    // if too few actions had been recorded.
    ASSERT_GE(outcome.actions.size(), c.last_actions.size()) << c.text;
    EXPECT_EQ(Actions(outcome.actions.end() - c.last_actions.size(),
                      outcome.actions.end()),
              c.last_actions)
        << c.text;
  }
}

// Messages from actions begin with "Warning at", syntax errors with "Error at"; both kinds can end
// in kParseAborted.
TEST(ParserTest, TranslationMessageAbortsRightAfterItsAction) {
  const Outcome outcome =
      ParseText("VELDOR p(0,0) IS\nSEQ\nx := a + 1;\nSKIP; ENDSEQ;\nENDDEF.",
                "VariableFactor", "Cannot access variable or constant");
  EXPECT_EQ(outcome.result, kParseAborted);
  // The reduction of a happens with + as the lookahead.
  EXPECT_EQ(outcome.reports,
            std::vector<std::string>{"Warning at line 3: Cannot access "
                                     "variable or constant at or before `+'."});
  // Neither the IntegerFactor of 1 nor the Assignment follows, which shows that no action runs
  // after the reporting one.
  EXPECT_EQ(outcome.actions.back(), "VariableFactor(a)");
}

// The check after every action runs once per action that reported nothing,
// and its message ends the parse just as the action's own would.
TEST(ParserTest, TheCheckAfterEachActionRunsOnceAndCanAbort) {
  const std::vector<std::string> lines = Lines("VELDOR p(0,0) IS\nSEQ SKIP; SKIP; ENDSEQ;\nENDDEF.");
  for (const bool action_reports : {false, true}) {
    CollectingSink sink;
    Scanner scanner(&lines, &sink);
    RecordingTranslator translator;
    translator.record_checks = true;
    translator.report_after = "SkipProcess";
    if (action_reports) translator.report_in = "SkipProcess";
    translator.report_message = "net full";
    EXPECT_EQ(Parse(scanner, translator.translator(), sink), kParseAborted);
    Actions expected = {"OpenProgram(p, 0, 0)", "done", "ResetOption(reset)", "done",
                        "OpenSeq", "done", "SkipProcess"};
    // After an action that reported, no check runs: one message only.
    if (!action_reports) expected.push_back("done");
    EXPECT_EQ(translator.actions, expected);
    EXPECT_EQ(sink.reports, std::vector<std::string>{
                                "Warning at line 2: net full at or before `SKIP'."});
  }
}

// OpenSeq stands in the middle of a rule and runs before the parser has read a further token, so
// the message names SEQ itself. A reduction that needed a lookahead names that next token instead.
TEST(ParserTest, ActionPointMessageNamesTheTokenBeforeIt) {
  const Outcome outcome = ParseText(
      "VELDOR p(0,0) IS\nSEQ SKIP; ENDSEQ;\n"
      "ENDDEF.",
      "OpenSeq", "SEQ refused here");
  EXPECT_EQ(outcome.result, kParseAborted);
  EXPECT_EQ(outcome.reports,
            std::vector<std::string>{
                "Warning at line 2: SEQ refused here at or before "
                "`SEQ'."});
  EXPECT_EQ(outcome.actions.back(), "OpenSeq");
}

// The stack holds 1024 entries. Before the first "(" of x := ((...1...));
// it holds 6 (state 0, header, declarations, target, :=, {open_assign});
// each "(" adds one, and the innermost "1" is followed by its ")", so n
// parentheses need n + 8 entries; the 1025th is the innermost ")", on the
// line after the "1".
std::string NestedProgram(int depth) {
  std::string text = "VELDOR p(0,0) IS\nx :=\n";
  for (int i = 0; i < depth; ++i) text += (i % 100 == 99) ? "(\n" : "(";
  text += "1\n";
  for (int i = 0; i < depth; ++i) text += (i % 100 == 99) ? ")\n" : ")";
  return text + ";\nENDDEF.";
}

// Tests both sides of the limit: 1016 + 8 = 1024 entries still fit, while one more parenthesis
// needs 1025.
TEST(ParserTest, StackHoldsAtMost1024Entries) {
  const Outcome deepest = ParseText(NestedProgram(1016));
  EXPECT_EQ(deepest.result, kParseAccepted);
  EXPECT_EQ(deepest.reports, std::vector<std::string>{});

  const Outcome too_deep = ParseText(NestedProgram(1017));
  EXPECT_EQ(too_deep.result, kParseAborted);
  EXPECT_EQ(too_deep.reports,
            std::vector<std::string>{
                "Warning at line 14: yyparse stack overflow at or before "
                "`)'."});
}

// The text before the name has 44 characters, so with 240 more the line is too long. A cut at 255
// keeps 211 letters of the name and drops the closing quote and period, which is why |expected|
// does not include them.
TEST(ParserTest, MessageLineIsCutTo255Characters) {
  const std::string name(240, 'a');
  const Outcome outcome =
      ParseText("VELDOR p(0,0) IS\nSKIP " + name + ";\nENDDEF.");
  const std::string expected =
      "Error at line 2: syntax error at or before `" + name;
  // Must hold before reports[0] is read, since indexing an empty vector is undefined.
  ASSERT_EQ(outcome.reports.size(), 1u);
  EXPECT_EQ(outcome.reports[0], expected.substr(0, kMaxMessageLength));
}

TEST(ParserTest, ScannerLimitIsReportedAndAborts) {
  // A string literal that runs over lines grows beyond 255 characters.
  const std::string text = "VELDOR p(0,0) IS\nSEQ x := '" +
                           std::string(200, 's') + "\n" +
                           std::string(200, 's') + "';\nENDSEQ;\nENDDEF.";
  const std::vector<std::string> lines = Lines(text);
  CollectingSink sink;
  Scanner scanner(&lines, &sink);
  RecordingTranslator translator;
  EXPECT_EQ(Parse(scanner, translator.translator(), sink), kParseAborted);
  ASSERT_TRUE(scanner.HasFatalError());
  ASSERT_EQ(sink.reports.size(), 1u);
  EXPECT_EQ(
      sink.reports[0].rfind(
          "Warning at line 3: " + scanner.FatalError() + " at or before `", 0),
      0u)
      << sink.reports[0];
  EXPECT_EQ(translator.actions.back(), "OpenAssign(@x)");
}

// A translator that builds nothing and refuses nothing: only the grammar
// decides.
TEST(ParserTest, ATranslatorThatRefusesNothingOnlyParses) {
  const std::vector<std::string> lines = Lines(
      "VELDOR p(0,0) IS\nSEQ x := 1 + 2; WHILE TRUE DO SKIP; ENDSEQ;\n"
      "ENDDEF.");
  CollectingSink sink;
  Scanner scanner(&lines, &sink);
  RecordingTranslator translator;
  EXPECT_EQ(Parse(scanner, translator.translator(), sink), kParseAccepted);
  EXPECT_EQ(sink.reports, std::vector<std::string>{});
}

}  // namespace
}  // namespace veldor
