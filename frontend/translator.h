// Translator: the translation actions that the grammar runs, one method per
// reduction or action point that translates anything. The grammar hands each
// method the values of the symbols it needs and stores the returned value as
// the value of the reduced symbol; productions that only pass a value on (a
// statement, a process alternative, a parenthesised expression) call nothing.
//
// A method that finds a failed check calls Report: the parser then aborts
// right after that method returns, so the first message ends the compile.
// Methods that read a literal's text (the Const*, IntegerFactor, RealFactor
// and BooleanFactor actions) find it in TokenText(): those reductions happen
// before the parser reads the next token.
//
// Every method is virtual so that tests can watch the parser's order of
// actions. The base implementations do nothing and give the empty value;
// NetTranslator builds the net.
#ifndef VELDOR_FRONTEND_TRANSLATOR_H_
#define VELDOR_FRONTEND_TRANSLATOR_H_

#include <string>
#include <string_view>

#include "frontend/messages.h"
#include "frontend/parse_value.h"

namespace veldor {

class Translator {
 public:
  Translator() = default;
  virtual ~Translator() = default;

  Translator(const Translator&) = delete;
  Translator& operator=(const Translator&) = delete;

  // Parse attaches its message routine for the duration of one parse (and
  // detaches it with nullptr). Report, Line and TokenText need one attached.
  void AttachMessages(MessageRoutine* messages) { messages_ = messages; }

  // --- program header, declarations, completion ---------------------------

  // {open_program}, after IS: name, input and output channel counts (Int).
  virtual void OpenProgram(const ParseValue& name, const ParseValue& inputs,
                           const ParseValue& outputs);
  // reset_option: |no_reset| when the header says NORESET.
  virtual void ResetOption(bool no_reset);
  // program, at ENDDEF DOT: the main statement's Block.
  virtual ParseValue Program(const ParseValue& main_statement);

  // const_def with an INTEGER_LITERAL, REAL_LITERAL or bool_literal; the
  // literal's text is TokenText().
  virtual void ConstInteger(const ParseValue& name);
  virtual void ConstReal(const ParseValue& name);
  virtual void ConstBoolean(const ParseValue& name);

  // array_type, sized by a constant's name or by an integer (Int); the
  // element type is a type word.
  virtual void ArrayOfNamedSize(const ParseValue& size_name,
                                const ParseValue& element_type);
  virtual void ArrayOfSize(const ParseValue& size,
                           const ParseValue& element_type);

  // name_list: each name as it is reduced, left to right.
  virtual void NameListItem(const ParseValue& name);
  // field_group of a RECORD: its names are fields, not variables, so they
  // must not stay listed for the next VAR declaration.
  virtual void FieldGroup() {}
  // var_decl: the type word of the names listed before it.
  virtual void VarDecl(const ParseValue& type);

  // param: VAR name : type, and name : type.
  virtual void VarParam(const ParseValue& name, const ParseValue& type);
  virtual void ValueParam(const ParseValue& name, const ParseValue& type);
  // {open_function} (with a parameter list) and {open_function_plain}, after
  // the result type.
  virtual void OpenFunction(const ParseValue& name, const ParseValue& type);
  virtual void OpenFunctionPlain(const ParseValue& name,
                                 const ParseValue& type);
  // function_decl, once its body statement is reduced.
  virtual void FunctionDecl(const ParseValue& body);
  // macro_decl with a parameter list, once its statement is reduced.
  virtual void MacroDecl() {}

  // --- processes ------------------------------------------------------------

  // target -> name: gives the target's symbol key.
  virtual ParseValue Target(const ParseValue& name);
  // {open_assign} after :=, then the assignment.
  virtual void OpenAssign(const ParseValue& target);
  virtual ParseValue Assignment(const ParseValue& target,
                                const ParseValue& expression);
  // {open_element_assign} after target [ index ], then the assignment.
  virtual void OpenElementAssign(const ParseValue& target,
                                 const ParseValue& index);
  virtual ParseValue ElementAssignment(const ParseValue& target,
                                       const ParseValue& index,
                                       const ParseValue& value);

  virtual ParseValue SkipProcess();
  virtual ParseValue StopProcess();
  // RETRY, ABORT and RESET with the caret count (Int, 0 without carets).
  virtual ParseValue RetryProcess(const ParseValue& depth);
  virtual ParseValue AbortProcess(const ParseValue& depth);
  virtual ParseValue ResetProcess(const ParseValue& depth);

  // Compound blocks: the action after the opening keyword (after LOCK v ;
  // for a LOCK) and the one at the closing keyword.
  virtual void OpenSeq();
  virtual ParseValue SeqProcess();
  virtual void OpenPar();
  virtual ParseValue ParProcess();
  virtual void OpenChoose();
  virtual ParseValue ChooseProcess();
  virtual void OpenLock(const ParseValue& lock);
  virtual ParseValue LockProcess(const ParseValue& lock);
  // {pass_exceptions}, just before the closing keyword of a compound block.
  virtual void PassExceptions();

  virtual ParseValue ReturnProcess(const ParseValue& name);
  virtual ParseValue BreakProcess();
  virtual ParseValue ContinueProcess();
  virtual ParseValue SendProcess(const ParseValue& target,
                                 const ParseValue& channel);
  virtual ParseValue ReceiveProcess(const ParseValue& target,
                                    const ParseValue& channel);

  // {open_timed} after TRY, DELAY or CYCLE (kind: the token code, Int), then
  // the timed process with its alarm name and its process's Block.
  virtual void OpenTimed(const ParseValue& kind);
  virtual ParseValue TimedProcess(const ParseValue& kind,
                                  const ParseValue& alarm,
                                  const ParseValue& process);

  // arg_list: each argument name as it is reduced, left to right; then the
  // call (as a process or as an expression factor).
  virtual void CallArgument(const ParseValue& name);
  virtual ParseValue Call(const ParseValue& function);
  // The call |call| (Call's value) stands as a statement, or as a value in
  // an expression; by default nothing more.
  virtual ParseValue CallStatement(const ParseValue& call) { return call; }
  virtual ParseValue CallValue(const ParseValue& call) { return call; }

  // condition: the expression of an IF, WHILE or REPEAT, complete; by
  // default passed on.
  virtual ParseValue Condition(const ParseValue& expression) { return expression; }
  virtual void OpenRepeat();
  virtual ParseValue RepeatProcess(const ParseValue& statement,
                                   const ParseValue& condition);
  virtual void OpenWhile();
  virtual ParseValue WhileProcess(const ParseValue& condition,
                                  const ParseValue& process);
  virtual void OpenIf();
  virtual ParseValue IfProcess(const ParseValue& condition,
                               const ParseValue& then_process,
                               const ParseValue& else_process);

  virtual ParseValue StartProcess(const ParseValue& guard);
  virtual ParseValue WaitProcess(const ParseValue& guard);
  virtual void OpenGuard();
  virtual ParseValue GuardProcess(const ParseValue& statement,
                                  const ParseValue& guard);

  virtual ParseValue PropagateProcess();
  // {check_reset}, after RAISE and after EXCEPTION.
  virtual void CheckReset();
  virtual ParseValue RaiseProcess(const ParseValue& exception);
  // {open_handler} after WHEN e, then the handler once its statement is
  // reduced.
  virtual void OpenHandler(const ParseValue& exception);
  virtual void Handler(const ParseValue& exception,
                       const ParseValue& statement);

  // --- assembler blocks -----------------------------------------------------

  virtual void OpenAsm();
  // At ENDASM.
  virtual ParseValue AsmProcess();
  // {equation_target} after "x(t+n) =", with the neuron name x.
  virtual void EquationTarget(const ParseValue& neuron);
  // {equation_function} after the last coefficient: the function name and
  // the bias (Real).
  virtual void EquationFunction(const ParseValue& function,
                                const ParseValue& bias);
  // asm_term: weight * y(t), and weight * v (a variable or constant).
  virtual void AsmNeuronTerm(const ParseValue& weight,
                             const ParseValue& neuron);
  virtual void AsmVariableTerm(const ParseValue& weight,
                               const ParseValue& variable);
  // asm_weight forms; sign is a Real (1 or -1). Each gives the coefficient
  // (Real). The empty coefficient is 0 and needs no translation.
  virtual ParseValue AsmRealWeight(const ParseValue& sign,
                                   const ParseValue& real);
  virtual ParseValue AsmIntWeight(const ParseValue& sign,
                                  const ParseValue& integer);
  virtual ParseValue AsmCodedWeight(const ParseValue& sign,
                                    const ParseValue& coding,
                                    const ParseValue& inner);
  virtual ParseValue AsmNamedWeight(const ParseValue& sign,
                                    const ParseValue& name);

  // --- expressions ----------------------------------------------------------
  // Operators come as token codes (Int); operands as Blocks.

  virtual ParseValue Relation(const ParseValue& left, const ParseValue& op,
                              const ParseValue& right);
  virtual ParseValue AddOperation(const ParseValue& left, const ParseValue& op,
                                  const ParseValue& right);
  virtual ParseValue MulOperation(const ParseValue& left, const ParseValue& op,
                                  const ParseValue& right);

  // Literals; the text is TokenText(). |literal| is the token code of TRUE
  // or FALSE.
  virtual ParseValue IntegerFactor();
  virtual ParseValue RealFactor();
  virtual ParseValue BooleanFactor(const ParseValue& literal);
  // A string literal where a value is expected; by default nothing.
  virtual ParseValue StringFactor();
  // An expression the parser gave up after a syntax error (it goes on
  // after it). |discarded| is the type of the innermost operand given up
  // with it (kOther: none); by default nothing.
  virtual ParseValue LostExpression(ValueType discarded);
  virtual ParseValue NotFactor(const ParseValue& operand);
  virtual ParseValue NegateFactor(const ParseValue& operand);
  virtual ParseValue RandomBoolean();
  virtual ParseValue RandomReal();
  // name [* n], name [expression], and a plain name.
  virtual ParseValue ConstIndexElement(const ParseValue& array,
                                       const ParseValue& index);
  virtual ParseValue ExprIndexElement(const ParseValue& array,
                                      const ParseValue& index);
  virtual ParseValue VariableFactor(const ParseValue& name);

  // Built-in functions.
  virtual ParseValue MaxOf(const ParseValue& first, const ParseValue& second);
  virtual ParseValue MinOf(const ParseValue& first, const ParseValue& second);
  virtual ParseValue PredOf(const ParseValue& operand);
  virtual ParseValue SuccOf(const ParseValue& operand);
  virtual ParseValue AbsOf(const ParseValue& operand);
  virtual ParseValue IntegerOf(const ParseValue& operand);
  virtual ParseValue RealOf(const ParseValue& operand);
  virtual ParseValue BusyOf(const ParseValue& guard);
  virtual ParseValue IsEmptyOf(const ParseValue& channel);

  // --- after every action -----------------------------------------------------

  // Runs after each action that reported nothing, for the checks that no
  // single action owns (the size of the net): a Report here ends the parse
  // like one in the action itself.
  virtual void ActionDone() {}

 protected:
  // Formats and sends |message| through the parser's message routine; the
  // parse stops after the current action.
  void Report(std::string_view message);
  // Sends |message| as a note: the compile goes on.
  void Note(std::string_view message);
  // The line number and token text the next message would name.
  int Line() const;
  const std::string& TokenText() const;

 private:
  MessageRoutine* messages_ = nullptr;
};

}  // namespace veldor

#endif  // VELDOR_FRONTEND_TRANSLATOR_H_
