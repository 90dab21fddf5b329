// Translation of what every process construct shares (targets, the reset
// check, the source line, keeping what a generator placed) and of the
// simplest blocks: SKIP, STOP, SEQ and PAR.
#include "frontend/net_translator.h"
#include "generate/processes.h"

namespace veldor {

// --- shared by every action ----------------------------------------------------

void NetTranslator::MarkLine() { net_.SetOriginLine(Line()); }

ParseValue NetTranslator::KeepBlock(const Placed& placed, ValueType type) {
  state_.Keep(placed);
  return ParseValue::Typed(state_.current_block(), type);
}

bool NetTranslator::Check(bool holds, std::string_view message) {
  if (!holds) Report(message);
  return holds;
}

bool NetTranslator::ResetLinksExist() {
  return Check(gen_.reset_enabled(), "NORESET flag is ON");
}

void NetTranslator::CheckReset() { ResetLinksExist(); }

Symbol NetTranslator::FindVariable(const std::string& name) const {
  return state_.symbols().FindVariable(state_.scopes(), state_.reset_scope(), name);
}

Symbol NetTranslator::Resolve(const std::string& name) const {
  return state_.symbols().Resolve(state_.scopes(), state_.reset_scope(), name);
}

// A variable's key, or failing that a constant's, with its type (a guard's
// or an exception's has none).
ParseValue NetTranslator::Target(const ParseValue& name) {
  const Symbol symbol = Resolve(name.name);
  if (!Check(symbol.found(), "Don't recognize variable")) return {};
  return ParseValue::Typed(symbol.key, symbol.value_type());
}

// A target without a type of its own (a guard, an exception) is judged by
// the condition of the innermost IF or WHILE around it that no such target
// has taken yet, and takes it: that IF or WHILE then answers for the next
// one out. Programs have always been judged so, and a program must keep
// the messages it gets.
ValueType NetTranslator::TargetType(const ParseValue& target) {
  if (target.type != ValueType::kOther) return target.type;
  return state_.TakeConditionType();
}

// --- SKIP, STOP ------------------------------------------------------------------

ParseValue NetTranslator::SkipProcess() {
  MarkLine();
  return KeepBlock(InsertSkip(gen_, state_.CurrentSite()));
}

ParseValue NetTranslator::StopProcess() {
  MarkLine();
  return KeepBlock(InsertStop(gen_, state_.CurrentSite()));
}

// --- SEQ, PAR --------------------------------------------------------------------

void NetTranslator::OpenSeq() {
  MarkLine();
  const Site site = state_.CurrentSite();
  state_.EnterCompound(site, InsertSeq(gen_, site), BlockKind::kSeq);
}

ParseValue NetTranslator::SeqProcess() {
  const TranslationState::Compound seq = state_.LeaveCompound();
  return KeepBlock(CloseSeq(gen_, seq.site, seq.block, state_.activator()));
}

void NetTranslator::OpenPar() {
  MarkLine();
  const Site site = state_.CurrentSite();
  state_.EnterCompound(site, InsertPar(gen_, site), BlockKind::kPar);
}

ParseValue NetTranslator::ParProcess() {
  const TranslationState::Compound par = state_.LeaveCompound();
  return KeepBlock(ClosePar(par.site, par.block));
}

}  // namespace veldor
