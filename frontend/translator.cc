#include "frontend/translator.h"

#include <string>

namespace veldor {

// With no routine attached the message is dropped without a trace.
void Translator::Note(std::string_view message) {
  if (messages_ != nullptr) messages_->Note(message);
}

// Returns normally to the action, so a caller that must not go on after a failed check has to
// return by itself.
void Translator::Report(std::string_view message) {
  if (messages_ != nullptr) messages_->Report(message);
}

int Translator::Line() const {
  return messages_ != nullptr ? messages_->Line() : 0;
}

// The result is a reference, so the fallback is a static string that outlives the call; a local
// one would leave the caller with a dangling reference.
const std::string& Translator::TokenText() const {
  static const std::string kNone;
  return messages_ != nullptr ? messages_->TokenText() : kNone;
}

void Translator::OpenProgram(const ParseValue&, const ParseValue&,
                             const ParseValue&) {
  
}

void Translator::ResetOption(bool) {}

// The result is empty here, where NetTranslator gives the name of the main block.
ParseValue Translator::Program(const ParseValue&) {
  return {};
}

void Translator::ConstInteger(const ParseValue&) {}

void Translator::ConstReal(const ParseValue&) {}

void Translator::ConstBoolean(const ParseValue&) {}

void Translator::ArrayOfNamedSize(const ParseValue&, const ParseValue&) {
  
}

void Translator::ArrayOfSize(const ParseValue&, const ParseValue&) {
  
}

// Nothing is listed here. A subclass that collects names has to take them in VarDecl and drop them
// in FieldGroup, or a RECORD's fields would turn up in the next VAR declaration.
void Translator::NameListItem(const ParseValue&) {}

void Translator::VarDecl(const ParseValue&) {}

void Translator::VarParam(const ParseValue&, const ParseValue&) {
  
}

void Translator::ValueParam(const ParseValue&, const ParseValue&) {
  
}

// Functions with and without a parameter list come through separate actions, and neither calls the
// other. A subclass that enters a scope here must do so in OpenFunctionPlain too, and leave it in
// FunctionDecl.
void Translator::OpenFunction(const ParseValue&, const ParseValue&) {
  
}

void Translator::OpenFunctionPlain(const ParseValue&, const ParseValue&) {
  
}

void Translator::FunctionDecl(const ParseValue&) {
  
}

// This empty value is what OpenAssign and Assignment then receive as their target, so overriding
// those to read a key calls for overriding this as well.
ParseValue Translator::Target(const ParseValue&) {
  return {};
}

void Translator::OpenAssign(const ParseValue&) {
  
}

ParseValue Translator::Assignment(const ParseValue&, const ParseValue&) {
  return {};
}

// Runs before the value is known; only ElementAssignment receives all three parts.
void Translator::OpenElementAssign(const ParseValue&, const ParseValue&) {
  
}

ParseValue Translator::ElementAssignment(const ParseValue&, const ParseValue&,
                                         const ParseValue&) {
  return {};
}

ParseValue Translator::SkipProcess() { return {}; }

ParseValue Translator::StopProcess() { return {}; }

ParseValue Translator::RetryProcess(const ParseValue&) {
  return {};
}

ParseValue Translator::AbortProcess(const ParseValue&) {
  return {};
}

ParseValue Translator::ResetProcess(const ParseValue&) {
  return {};
}

// The opening actions return nothing and SeqProcess takes no arguments, so a subclass must
// remember the open block itself, as TranslationState does with its compound stack. The same holds
// for PAR and CHOOSE.
void Translator::OpenSeq() {}

ParseValue Translator::SeqProcess() { return {}; }

void Translator::OpenPar() {}

ParseValue Translator::ParProcess() { return {}; }

void Translator::OpenChoose() {}

ParseValue Translator::ChooseProcess() { return {}; }

void Translator::OpenLock(const ParseValue&) {}

ParseValue Translator::LockProcess(const ParseValue&) {
  return {};
}

void Translator::PassExceptions() {}

ParseValue Translator::ReturnProcess(const ParseValue&) {
  return {};
}

// No loop is passed in, here or to ContinueProcess; a subclass has to track the enclosing one.
ParseValue Translator::BreakProcess() { return {}; }

ParseValue Translator::ContinueProcess() { return {}; }

ParseValue Translator::SendProcess(const ParseValue&, const ParseValue&) {
  return {};
}

ParseValue Translator::ReceiveProcess(const ParseValue&, const ParseValue&) {
  return {};
}

void Translator::OpenTimed(const ParseValue&) {
  
}

ParseValue Translator::TimedProcess(const ParseValue&, const ParseValue&,
                                    const ParseValue&) {
  return {};
}

void Translator::CallArgument(const ParseValue&) {}

// CallStatement and CallValue hand this result on unchanged unless they are overridden.
ParseValue Translator::Call(const ParseValue&) {
  return {};
}

void Translator::OpenRepeat() {}

ParseValue Translator::RepeatProcess(const ParseValue&, const ParseValue&) {
  return {};
}

void Translator::OpenWhile() {}

ParseValue Translator::WhileProcess(const ParseValue&, const ParseValue&) {
  return {};
}

void Translator::OpenIf() {}

ParseValue Translator::IfProcess(const ParseValue&, const ParseValue&,
                                 const ParseValue&) {
  return {};
}

ParseValue Translator::StartProcess(const ParseValue&) {
  return {};
}

ParseValue Translator::WaitProcess(const ParseValue&) {
  return {};
}

void Translator::OpenGuard() {}

ParseValue Translator::GuardProcess(const ParseValue&, const ParseValue&) {
  return {};
}

ParseValue Translator::PropagateProcess() {
  return {};
}

// The call does not say whether RAISE or EXCEPTION led to it, so an override must suit both.
void Translator::CheckReset() {}

ParseValue Translator::RaiseProcess(const ParseValue&) {
  return {};
}

// A subclass that sets pending exceptions aside here must restore them in Handler, or they stay
// set aside after the handler ends.
void Translator::OpenHandler(const ParseValue&) {
  
}

void Translator::Handler(const ParseValue&, const ParseValue&) {
  
}

void Translator::OpenAsm() {}

ParseValue Translator::AsmProcess() { return {}; }

// Starts an equation that EquationFunction completes. The term actions between them return
// nothing, so a subclass has to gather the terms itself.
void Translator::EquationTarget(const ParseValue&) {}

void Translator::EquationFunction(const ParseValue&, const ParseValue&) {
  
}

void Translator::AsmNeuronTerm(const ParseValue&, const ParseValue&) {
  
}

void Translator::AsmVariableTerm(const ParseValue&, const ParseValue&) {
  
}

// The weight actions feed the term actions: without an override, AsmNeuronTerm and AsmVariableTerm
// get an empty weight in place of a Real.
ParseValue Translator::AsmRealWeight(const ParseValue&, const ParseValue&) {
  return {};
}

ParseValue Translator::AsmIntWeight(const ParseValue&, const ParseValue&) {
  return {};
}

ParseValue Translator::AsmCodedWeight(const ParseValue&, const ParseValue&,
                                      const ParseValue&) {
  return {};
}

ParseValue Translator::AsmNamedWeight(const ParseValue&, const ParseValue&) {
  return {};
}

// The result can be an operand of an enclosing operation, so a subclass that follows nesting must
// return a value of its own; the empty ones cannot be told apart.
ParseValue Translator::Relation(const ParseValue&, const ParseValue&,
                                const ParseValue&) {
  return {};
}

ParseValue Translator::AddOperation(const ParseValue&, const ParseValue&,
                                    const ParseValue&) {
  return {};
}

ParseValue Translator::MulOperation(const ParseValue&, const ParseValue&,
                                    const ParseValue&) {
  return {};
}

ParseValue Translator::IntegerFactor() {
  return {};
}

ParseValue Translator::RealFactor() { return {}; }

ParseValue Translator::BooleanFactor(const ParseValue&) {
  return {};
}

ParseValue Translator::StringFactor() { return {}; }

ParseValue Translator::LostExpression(ValueType) { return {}; }

ParseValue Translator::NotFactor(const ParseValue&) {
  return {};
}

ParseValue Translator::NegateFactor(const ParseValue&) {
  return {};
}

ParseValue Translator::RandomBoolean() {
  return {};
}

ParseValue Translator::RandomReal() { return {}; }

// Constant and computed indexes are separate actions; overriding one leaves the other at its
// default.
ParseValue Translator::ConstIndexElement(const ParseValue&, const ParseValue&) {
  return {};
}

ParseValue Translator::ExprIndexElement(const ParseValue&, const ParseValue&) {
  return {};
}

ParseValue Translator::VariableFactor(const ParseValue&) {
  return {};
}

ParseValue Translator::MaxOf(const ParseValue&, const ParseValue&) {
  return {};
}

ParseValue Translator::MinOf(const ParseValue&, const ParseValue&) {
  return {};
}

ParseValue Translator::PredOf(const ParseValue&) {
  return {};
}

ParseValue Translator::SuccOf(const ParseValue&) {
  return {};
}

ParseValue Translator::AbsOf(const ParseValue&) {
  return {};
}

ParseValue Translator::IntegerOf(const ParseValue&) {
  return {};
}

ParseValue Translator::RealOf(const ParseValue&) {
  return {};
}

ParseValue Translator::BusyOf(const ParseValue&) {
  return {};
}

// The built-in functions share no common hook, so behaviour meant for all of them has to be
// overridden in each, from MaxOf down to this one.
ParseValue Translator::IsEmptyOf(const ParseValue&) {
  return {};
}

}  // namespace veldor
