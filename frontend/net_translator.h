// NetTranslator: the translation actions that build a program's Net. It
// keeps the translation state of one compile and calls one generator per
// construct. Each action reads as: check (Report and return on failure),
// record the source line, call the generator with the current Site, Keep
// what it placed.
//
// The definitions are split by construct family, one file each:
//   translate_program.cc     header, declarations, completion
//   translate_blocks.cc      common process rules, SKIP, STOP, SEQ, PAR
//   translate_expressions.cc assignments and expressions
//   translate_control.cc     IF, loops, BREAK, CONTINUE and timers
//   translate_channels.cc    SEND, RECEIVE, GUARD, START, WAIT
//   translate_choice.cc      CHOOSE and LOCK
//   translate_functions.cc   FUNCTION declarations and calls
//   translate_asm.cc         ASM blocks
//   translate_exceptions.cc  scope control and exceptions
#ifndef VELDOR_FRONTEND_NET_TRANSLATOR_H_
#define VELDOR_FRONTEND_NET_TRANSLATOR_H_

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/net.h"
#include "frontend/compiler.h"
#include "frontend/translation_state.h"
#include "frontend/translator.h"
#include "generate/gen_context.h"
#include "generate/scope_control.h"

namespace veldor {

// The most input channels, and the most output channels, a header may
// declare. Every input channel has a queue that the run feeds from at every
// iteration, so a count in the millions would only exhaust memory and time.
inline constexpr std::int32_t kMaxChannels = 65536;

class NetTranslator : public Translator {
 public:
  // Builds into |net|, which the caller has emptied, as |options| say;
  // records the header's facts in |outcome|.
  NetTranslator(Net& net, const CompileOptions& options, CompileOutcome& outcome);

  // translate_program.cc
  void OpenProgram(const ParseValue& name, const ParseValue& inputs,
                   const ParseValue& outputs) override;
  void ResetOption(bool no_reset) override;
  ParseValue Program(const ParseValue& main_statement) override;
  void ConstInteger(const ParseValue& name) override;
  void ConstReal(const ParseValue& name) override;
  void ConstBoolean(const ParseValue& name) override;
  void ArrayOfNamedSize(const ParseValue& size_name,
                        const ParseValue& element_type) override;
  void ArrayOfSize(const ParseValue& size, const ParseValue& element_type) override;
  void NameListItem(const ParseValue& name) override;
  void FieldGroup() override;
  void VarDecl(const ParseValue& type) override;

  // After every action: ends the compile once a neuron was refused for want
  // of room in the net.
  void ActionDone() override;

  // translate_blocks.cc
  ParseValue Target(const ParseValue& name) override;
  void CheckReset() override;
  ParseValue SkipProcess() override;
  ParseValue StopProcess() override;
  void OpenSeq() override;
  ParseValue SeqProcess() override;
  void OpenPar() override;
  ParseValue ParProcess() override;

  // translate_expressions.cc
  void OpenAssign(const ParseValue& target) override;
  ParseValue Assignment(const ParseValue& target, const ParseValue& expression) override;
  void OpenElementAssign(const ParseValue& target, const ParseValue& index) override;
  ParseValue ElementAssignment(const ParseValue& target, const ParseValue& index,
                               const ParseValue& value) override;
  ParseValue Relation(const ParseValue& left, const ParseValue& op,
                      const ParseValue& right) override;
  ParseValue AddOperation(const ParseValue& left, const ParseValue& op,
                          const ParseValue& right) override;
  ParseValue MulOperation(const ParseValue& left, const ParseValue& op,
                          const ParseValue& right) override;
  ParseValue IntegerFactor() override;
  ParseValue RealFactor() override;
  ParseValue BooleanFactor(const ParseValue& literal) override;
  ParseValue StringFactor() override;
  ParseValue LostExpression(ValueType discarded) override;
  ParseValue NotFactor(const ParseValue& operand) override;
  ParseValue NegateFactor(const ParseValue& operand) override;
  ParseValue RandomBoolean() override;
  ParseValue RandomReal() override;
  ParseValue VariableFactor(const ParseValue& name) override;
  ParseValue ConstIndexElement(const ParseValue& array, const ParseValue& index) override;
  ParseValue ExprIndexElement(const ParseValue& array, const ParseValue& index) override;
  ParseValue MaxOf(const ParseValue& first, const ParseValue& second) override;
  ParseValue MinOf(const ParseValue& first, const ParseValue& second) override;
  ParseValue PredOf(const ParseValue& operand) override;
  ParseValue SuccOf(const ParseValue& operand) override;
  ParseValue AbsOf(const ParseValue& operand) override;
  ParseValue IntegerOf(const ParseValue& operand) override;
  ParseValue RealOf(const ParseValue& operand) override;
  ParseValue BusyOf(const ParseValue& guard) override;
  ParseValue IsEmptyOf(const ParseValue& channel) override;

  // translate_control.cc
  ParseValue Condition(const ParseValue& expression) override;
  void OpenIf() override;
  ParseValue IfProcess(const ParseValue& condition, const ParseValue& then_process,
                       const ParseValue& else_process) override;
  void OpenWhile() override;
  ParseValue WhileProcess(const ParseValue& condition, const ParseValue& process) override;
  void OpenRepeat() override;
  ParseValue RepeatProcess(const ParseValue& statement, const ParseValue& condition) override;
  ParseValue BreakProcess() override;
  ParseValue ContinueProcess() override;
  void OpenTimed(const ParseValue& kind) override;
  ParseValue TimedProcess(const ParseValue& kind, const ParseValue& alarm,
                          const ParseValue& process) override;

  // translate_channels.cc
  ParseValue SendProcess(const ParseValue& target, const ParseValue& channel) override;
  ParseValue ReceiveProcess(const ParseValue& target, const ParseValue& channel) override;
  ParseValue StartProcess(const ParseValue& guard) override;
  ParseValue WaitProcess(const ParseValue& guard) override;
  void OpenGuard() override;
  ParseValue GuardProcess(const ParseValue& statement, const ParseValue& guard) override;

  // translate_choice.cc
  void OpenChoose() override;
  ParseValue ChooseProcess() override;
  void OpenLock(const ParseValue& lock) override;
  ParseValue LockProcess(const ParseValue& lock) override;

  // translate_functions.cc
  void VarParam(const ParseValue& name, const ParseValue& type) override;
  void ValueParam(const ParseValue& name, const ParseValue& type) override;
  void OpenFunction(const ParseValue& name, const ParseValue& type) override;
  void OpenFunctionPlain(const ParseValue& name, const ParseValue& type) override;
  void FunctionDecl(const ParseValue& body) override;
  void MacroDecl() override;
  void CallArgument(const ParseValue& name) override;
  ParseValue Call(const ParseValue& function) override;
  ParseValue CallStatement(const ParseValue& call) override;
  ParseValue CallValue(const ParseValue& call) override;

  // translate_asm.cc
  void OpenAsm() override;
  ParseValue AsmProcess() override;
  void EquationTarget(const ParseValue& neuron) override;
  void EquationFunction(const ParseValue& function, const ParseValue& bias) override;
  void AsmNeuronTerm(const ParseValue& weight, const ParseValue& neuron) override;
  void AsmVariableTerm(const ParseValue& weight, const ParseValue& variable) override;
  ParseValue AsmRealWeight(const ParseValue& sign, const ParseValue& real) override;
  ParseValue AsmIntWeight(const ParseValue& sign, const ParseValue& integer) override;
  ParseValue AsmCodedWeight(const ParseValue& sign, const ParseValue& coding,
                            const ParseValue& inner) override;
  ParseValue AsmNamedWeight(const ParseValue& sign, const ParseValue& name) override;

  // translate_exceptions.cc: PROPAGATE needs an enclosing handler.
  ParseValue RetryProcess(const ParseValue& depth) override;
  ParseValue AbortProcess(const ParseValue& depth) override;
  ParseValue ResetProcess(const ParseValue& depth) override;
  ParseValue ReturnProcess(const ParseValue& name) override;
  ParseValue PropagateProcess() override;
  void PassExceptions() override;
  ParseValue RaiseProcess(const ParseValue& exception) override;
  void OpenHandler(const ParseValue& exception) override;
  void Handler(const ParseValue& exception, const ParseValue& statement) override;

 private:
  // Constructs that need the scope frame ask this first: under NORESET it
  // reports "NORESET flag is ON" and gives false.
  bool ResetLinksExist();
  // Records the current source line for the neurons made next.
  void MarkLine();
  // Keeps what a generator placed and gives it as the reduced symbol's
  // value, an expression's with the type of its value.
  ParseValue KeepBlock(const Placed& placed, ValueType type = ValueType::kOther);
  // The variable |name| visible from the current scope; Resolve: failing
  // that, the constant.
  Symbol FindVariable(const std::string& name) const;
  Symbol Resolve(const std::string& name) const;
  // The type an assignment, SEND or RECEIVE judges |target| by.
  ValueType TargetType(const ParseValue& target);
  // Reports |message| unless |holds|; gives |holds|.
  bool Check(bool holds, std::string_view message);

  // Expressions (translate_expressions.cc).
  ParseValue Literal(const std::string& text, ValueType kind);
  using UnaryGenerator = Placed (*)(GenContext&, const Site&, const std::string&);
  using BinaryGenerator = Placed (*)(GenContext&, const Site&, const std::string&,
                                     const std::string&);
  // A one-operand operator: the operand's type must be one of |accepted|,
  // else |message|; the block is |make|'s. The type stays, or becomes
  // |result|.
  ParseValue UnaryOperation(const ParseValue& operand, std::initializer_list<ValueType> accepted,
                            std::string_view message, UnaryGenerator make,
                            std::optional<ValueType> result = std::nullopt);
  ParseValue Extremum(const ParseValue& first, const ParseValue& second,
                      std::string_view message, BinaryGenerator make);
  ParseValue RandomValue(const char* source, ValueType type);
  // The key of the channel or guard |name| of type |type|, or "" after
  // reporting |message|.
  std::string FindFlagged(const std::string& name, ValueType type, std::string_view message);
  // The array |name| visible here; one not found() after reporting.
  Symbol FindArray(const std::string& name);
  // True when |key| is an array's (its elements are neurons, its key not).
  bool IsWholeArray(const std::string& key) const;
  // Reports a value whose type is not its target's.
  bool AssignedTypesAgree(const ParseValue& target, const ParseValue& value);

  // Control flow and timers (translate_control.cc).
  // Takes the condition's type; reports |message| unless it is BOOLEAN.
  bool ConditionIsBoolean(std::string_view message);
  // Makes the loop block with |open| at the current site, puts it on the
  // loop stack and detaches its components with |word|.
  void OpenLoop(Placed (*open)(GenContext&, const Site&), std::string_view word);
  // Takes the innermost loop off the loop stack and gives it.
  std::string CloseLoop();
  // The reset scope each open loop was made in, innermost last: a BREAK in
  // that same scope is in a loop body that has no scope of its own.
  std::vector<std::string> loop_scopes_;

  // Channels and guards (translate_channels.cc).
  // The channel |channel| of a SEND or RECEIVE of |target|: its key, or ""
  // after reporting.
  std::string TransferChannel(const ParseValue& target, const ParseValue& channel);
  // The key of the guard variable |guard|, or "" after reporting.
  std::string FindGuard(const ParseValue& guard);
  // Records that values of |type| travel through |channel|.
  void NoteChannelContent(const std::string& channel, ValueType type);

  // CHOOSE and LOCK (translate_choice.cc).
  // True when the neurons a LOCK on |name| adds to its |ring| are new and
  // distinct; else reports why the ring would share neurons.
  bool LockRingFits(const std::string& name, const std::string& ring);
  // The LOCKs made so far on each ring, by its counter neuron's name.
  std::unordered_map<std::string, std::int64_t> locks_per_ring_;

  // Scope control (translate_exceptions.cc): RESET, ABORT or RETRY of the
  // scope |depth| carets out.
  ParseValue ScopeRequest(const ParseValue& depth, veldor::ScopeRequest request);

  // Functions (translate_functions.cc).
  bool FunctionDeclarable(const std::string& name, const std::string& function);
  void OpenFunctionBlock(const std::string& function, const std::vector<std::string>& parameters);
  bool ArgumentsFit(const std::string& name, const std::string& function,
                    const std::vector<Symbol>& arguments);

  // Declarations (translate_program.cc).
  void DeclareConstant(const char* kind, const ParseValue& name);
  // Records |name| as declared in |scope|; reports "|name| is declared
  // twice" and gives false when the scope has declared it already.
  bool DeclaredOnce(const std::string& scope, const std::string& name);
  // "(a net holds at most N neurons)", the tail of every message of the limit.
  std::string NeuronLimitText() const;
  bool ArrayFits(std::int64_t elements);
  bool ArraySizeUsable(std::int64_t size);
  // The array's key, or "" after reporting why it cannot be made.
  std::string DeclareArray(const Site& site, const std::string& name);

  // The ASM block being translated: where it stands, its prefix, the
  // neuron of the line being read, and whether that is the first line.
  struct AsmBlock {
    Site site;
    std::string block;
    std::string target;
    bool first_line = true;
  };

  // A parameter of the function being declared, as its list is read.
  struct Parameter {
    std::string name;
    ValueType type;
    bool by_reference;
  };

  Net& net_;
  std::int32_t initial_suffix_;
  std::int64_t max_neurons_;
  CompileOutcome& outcome_;
  TranslationState state_;
  GenContext gen_;
  AsmBlock asm_;
  std::vector<Parameter> parameters_;
  std::vector<Symbol> call_arguments_;
  // Each function's parameter keys, in source order.
  std::unordered_map<std::string, std::vector<std::string>> function_parameters_;
  // Per channel key, the one type of what travels through it (kOther: mixed).
  std::unordered_map<std::string, ValueType> channel_contents_;
};

}  // namespace veldor

#endif  // VELDOR_FRONTEND_NET_TRANSLATOR_H_
