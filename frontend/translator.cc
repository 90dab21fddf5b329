#include "frontend/translator.h"

#include <string>

namespace veldor {

// Until a construct's translation is written, its actions report it, so that
// no program compiles into a silently incomplete Net.
ParseValue Translator::NotSupported(std::string_view subject) {
  Report(std::string(subject) + " not supported yet");
  return ParseValue();
}

void Translator::Note(std::string_view message) {
  if (messages_ != nullptr) messages_->Note(message);
}

void Translator::Report(std::string_view message) {
  if (messages_ != nullptr) messages_->Report(message);
}

int Translator::Line() const {
  return messages_ != nullptr ? messages_->Line() : 0;
}

const std::string& Translator::TokenText() const {
  static const std::string kNone;
  return messages_ != nullptr ? messages_->TokenText() : kNone;
}

void Translator::OpenProgram(const ParseValue&, const ParseValue&,
                             const ParseValue&) {
  NotSupported("the program header is");
}

void Translator::ResetOption(bool) { NotSupported("the program header is"); }

ParseValue Translator::Program(const ParseValue&) {
  return NotSupported("ENDDEF is");
}

void Translator::ConstInteger(const ParseValue&) { NotSupported("CONST is"); }

void Translator::ConstReal(const ParseValue&) { NotSupported("CONST is"); }

void Translator::ConstBoolean(const ParseValue&) { NotSupported("CONST is"); }

void Translator::ArrayOfNamedSize(const ParseValue&, const ParseValue&) {
  NotSupported("ARRAY is");
}

void Translator::ArrayOfSize(const ParseValue&, const ParseValue&) {
  NotSupported("ARRAY is");
}

void Translator::NameListItem(const ParseValue&) { NotSupported("VAR is"); }

void Translator::VarDecl(const ParseValue&) { NotSupported("VAR is"); }

void Translator::VarParam(const ParseValue&, const ParseValue&) {
  NotSupported("FUNCTION is");
}

void Translator::ValueParam(const ParseValue&, const ParseValue&) {
  NotSupported("FUNCTION is");
}

void Translator::OpenFunction(const ParseValue&, const ParseValue&) {
  NotSupported("FUNCTION is");
}

void Translator::OpenFunctionPlain(const ParseValue&, const ParseValue&) {
  NotSupported("FUNCTION is");
}

void Translator::FunctionDecl(const ParseValue&) {
  NotSupported("FUNCTION is");
}

ParseValue Translator::Target(const ParseValue&) {
  return NotSupported("targets are");
}

void Translator::OpenAssign(const ParseValue&) {
  NotSupported("assignment is");
}

ParseValue Translator::Assignment(const ParseValue&, const ParseValue&) {
  return NotSupported("assignment is");
}

void Translator::OpenElementAssign(const ParseValue&, const ParseValue&) {
  NotSupported("assignment is");
}

ParseValue Translator::ElementAssignment(const ParseValue&, const ParseValue&,
                                         const ParseValue&) {
  return NotSupported("assignment is");
}

ParseValue Translator::SkipProcess() { return NotSupported("SKIP is"); }

ParseValue Translator::StopProcess() { return NotSupported("STOP is"); }

ParseValue Translator::RetryProcess(const ParseValue&) {
  return NotSupported("RETRY is");
}

ParseValue Translator::AbortProcess(const ParseValue&) {
  return NotSupported("ABORT is");
}

ParseValue Translator::ResetProcess(const ParseValue&) {
  return NotSupported("RESET is");
}

void Translator::OpenSeq() { NotSupported("SEQ is"); }

ParseValue Translator::SeqProcess() { return NotSupported("SEQ is"); }

void Translator::OpenPar() { NotSupported("PAR is"); }

ParseValue Translator::ParProcess() { return NotSupported("PAR is"); }

void Translator::OpenChoose() { NotSupported("CHOOSE is"); }

ParseValue Translator::ChooseProcess() { return NotSupported("CHOOSE is"); }

void Translator::OpenLock(const ParseValue&) { NotSupported("LOCK is"); }

ParseValue Translator::LockProcess(const ParseValue&) {
  return NotSupported("LOCK is");
}

void Translator::PassExceptions() { NotSupported("exceptions are"); }

ParseValue Translator::ReturnProcess(const ParseValue&) {
  return NotSupported("RETURN is");
}

ParseValue Translator::BreakProcess() { return NotSupported("BREAK is"); }

ParseValue Translator::ContinueProcess() { return NotSupported("CONTINUE is"); }

ParseValue Translator::SendProcess(const ParseValue&, const ParseValue&) {
  return NotSupported("SEND is");
}

ParseValue Translator::ReceiveProcess(const ParseValue&, const ParseValue&) {
  return NotSupported("RECEIVE is");
}

void Translator::OpenTimed(const ParseValue&) {
  NotSupported("TRY, DELAY and CYCLE are");
}

ParseValue Translator::TimedProcess(const ParseValue&, const ParseValue&,
                                    const ParseValue&) {
  return NotSupported("TRY, DELAY and CYCLE are");
}

void Translator::CallArgument(const ParseValue&) { NotSupported("calls are"); }

ParseValue Translator::Call(const ParseValue&) {
  return NotSupported("calls are");
}

void Translator::OpenRepeat() { NotSupported("REPEAT is"); }

ParseValue Translator::RepeatProcess(const ParseValue&, const ParseValue&) {
  return NotSupported("REPEAT is");
}

void Translator::OpenWhile() { NotSupported("WHILE is"); }

ParseValue Translator::WhileProcess(const ParseValue&, const ParseValue&) {
  return NotSupported("WHILE is");
}

void Translator::OpenIf() { NotSupported("IF is"); }

ParseValue Translator::IfProcess(const ParseValue&, const ParseValue&,
                                 const ParseValue&) {
  return NotSupported("IF is");
}

ParseValue Translator::StartProcess(const ParseValue&) {
  return NotSupported("START is");
}

ParseValue Translator::WaitProcess(const ParseValue&) {
  return NotSupported("WAIT is");
}

void Translator::OpenGuard() { NotSupported("GUARD is"); }

ParseValue Translator::GuardProcess(const ParseValue&, const ParseValue&) {
  return NotSupported("GUARD is");
}

ParseValue Translator::PropagateProcess() {
  return NotSupported("PROPAGATE is");
}

void Translator::CheckReset() { NotSupported("exceptions are"); }

ParseValue Translator::RaiseProcess(const ParseValue&) {
  return NotSupported("RAISE is");
}

void Translator::OpenHandler(const ParseValue&) {
  NotSupported("exceptions are");
}

void Translator::Handler(const ParseValue&, const ParseValue&) {
  NotSupported("exceptions are");
}

void Translator::OpenAsm() { NotSupported("ASM is"); }

ParseValue Translator::AsmProcess() { return NotSupported("ASM is"); }

void Translator::EquationTarget(const ParseValue&) { NotSupported("ASM is"); }

void Translator::EquationFunction(const ParseValue&, const ParseValue&) {
  NotSupported("ASM is");
}

void Translator::AsmNeuronTerm(const ParseValue&, const ParseValue&) {
  NotSupported("ASM is");
}

void Translator::AsmVariableTerm(const ParseValue&, const ParseValue&) {
  NotSupported("ASM is");
}

ParseValue Translator::AsmRealWeight(const ParseValue&, const ParseValue&) {
  return NotSupported("ASM is");
}

ParseValue Translator::AsmIntWeight(const ParseValue&, const ParseValue&) {
  return NotSupported("ASM is");
}

ParseValue Translator::AsmCodedWeight(const ParseValue&, const ParseValue&,
                                      const ParseValue&) {
  return NotSupported("ASM is");
}

ParseValue Translator::AsmNamedWeight(const ParseValue&, const ParseValue&) {
  return NotSupported("ASM is");
}

ParseValue Translator::Relation(const ParseValue&, const ParseValue&,
                                const ParseValue&) {
  return NotSupported("expressions are");
}

ParseValue Translator::AddOperation(const ParseValue&, const ParseValue&,
                                    const ParseValue&) {
  return NotSupported("expressions are");
}

ParseValue Translator::MulOperation(const ParseValue&, const ParseValue&,
                                    const ParseValue&) {
  return NotSupported("expressions are");
}

ParseValue Translator::IntegerFactor() {
  return NotSupported("expressions are");
}

ParseValue Translator::RealFactor() { return NotSupported("expressions are"); }

ParseValue Translator::BooleanFactor(const ParseValue&) {
  return NotSupported("expressions are");
}

ParseValue Translator::StringFactor() { return {}; }

ParseValue Translator::LostExpression() { return {}; }

ParseValue Translator::NotFactor(const ParseValue&) {
  return NotSupported("expressions are");
}

ParseValue Translator::NegateFactor(const ParseValue&) {
  return NotSupported("expressions are");
}

ParseValue Translator::RandomBoolean() {
  return NotSupported("expressions are");
}

ParseValue Translator::RandomReal() { return NotSupported("expressions are"); }

ParseValue Translator::ConstIndexElement(const ParseValue&, const ParseValue&) {
  return NotSupported("expressions are");
}

ParseValue Translator::ExprIndexElement(const ParseValue&, const ParseValue&) {
  return NotSupported("expressions are");
}

ParseValue Translator::VariableFactor(const ParseValue&) {
  return NotSupported("expressions are");
}

ParseValue Translator::MaxOf(const ParseValue&, const ParseValue&) {
  return NotSupported("expressions are");
}

ParseValue Translator::MinOf(const ParseValue&, const ParseValue&) {
  return NotSupported("expressions are");
}

ParseValue Translator::PredOf(const ParseValue&) {
  return NotSupported("expressions are");
}

ParseValue Translator::SuccOf(const ParseValue&) {
  return NotSupported("expressions are");
}

ParseValue Translator::AbsOf(const ParseValue&) {
  return NotSupported("expressions are");
}

ParseValue Translator::IntegerOf(const ParseValue&) {
  return NotSupported("expressions are");
}

ParseValue Translator::RealOf(const ParseValue&) {
  return NotSupported("expressions are");
}

ParseValue Translator::BusyOf(const ParseValue&) {
  return NotSupported("expressions are");
}

ParseValue Translator::IsEmptyOf(const ParseValue&) {
  return NotSupported("expressions are");
}

}  // namespace veldor
