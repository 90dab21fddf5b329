// Translation of IF, the loops, BREAK, CONTINUE and the timed processes.
// Their components (condition, branches, body, the timed process) are made
// detached and wired by the construct's generator at the end; a loop's own
// block is made at its keyword, so that a BREAK inside can reach it.
#include "frontend/net_translator.h"
#include "frontend/parser.h"
#include "generate/control.h"
#include "generate/timers.h"

namespace veldor {

// The condition's type, unless a target inside took it (TargetType).
bool NetTranslator::ConditionIsBoolean(std::string_view message) {
  return Check(state_.TakeConditionType() == ValueType::kBoolean, message);
}

ParseValue NetTranslator::Condition(const ParseValue& expression) {
  state_.OpenCondition(expression.type);
  return expression;
}

// --- IF ------------------------------------------------------------------------------

void NetTranslator::OpenIf() { state_.Detach("if"); }

ParseValue NetTranslator::IfProcess(const ParseValue& condition, const ParseValue& then_process,
                                    const ParseValue& else_process) {
  state_.Reattach();
  if (!ConditionIsBoolean("IF must have a boolean expression")) return {};
  MarkLine();
  return KeepBlock(
      InsertIf(gen_, state_.CurrentSite(), condition.name, then_process.name, else_process.name));
}

// --- WHILE, REPEAT ---------------------------------------------------------------------

void NetTranslator::OpenLoop(Placed (*open)(GenContext&, const Site&), std::string_view word) {
  MarkLine();
  const Site site = state_.CurrentSite();
  KeepBlock(open(gen_, site));
  state_.PushLoop(state_.current_block());
  loop_scopes_.push_back(site.reset);
  state_.Detach(word);
}

std::string NetTranslator::CloseLoop() {
  const std::string loop = state_.InnermostLoop();
  state_.PopLoop();
  if (!loop_scopes_.empty()) loop_scopes_.pop_back();
  return loop;
}

void NetTranslator::OpenWhile() { OpenLoop(InsertWhile, "while"); }

ParseValue NetTranslator::WhileProcess(const ParseValue& condition, const ParseValue& process) {
  state_.Reattach();
  if (!ConditionIsBoolean("WHILE must have a boolean expression")) return {};
  const std::string loop = CloseLoop();
  return KeepBlock(CloseWhile(gen_, state_.CurrentSite(), loop, condition.name, process.name));
}

void NetTranslator::OpenRepeat() { OpenLoop(InsertRepeat, "repeat"); }

ParseValue NetTranslator::RepeatProcess(const ParseValue& statement, const ParseValue& condition) {
  state_.Reattach();
  if (!ConditionIsBoolean("REPEAT must have a boolean expression")) return {};
  const std::string loop = CloseLoop();
  return KeepBlock(CloseRepeat(gen_, state_.CurrentSite(), loop, condition.name, statement.name));
}

// --- BREAK, CONTINUE -------------------------------------------------------------------

// A BREAK ends the loop body's scope, when the body has one of its own: with
// no SEQ, PAR, CHOOSE or LOCK opened inside the loop, the scope at hand is
// the one that holds the loop, and resetting it would drop the statement
// that follows the loop.
ParseValue NetTranslator::BreakProcess() {
  if (!ResetLinksExist()) return {};
  if (!Check(state_.InLoop(), "BREAK outside a WHILE or REPEAT loop")) return {};
  MarkLine();
  const Site site = state_.CurrentSite();
  const bool body_has_scope = loop_scopes_.empty() || loop_scopes_.back() != site.reset;
  return KeepBlock(InsertBreak(gen_, site, state_.InnermostLoop(), body_has_scope));
}

ParseValue NetTranslator::ContinueProcess() {
  if (!ResetLinksExist()) return {};
  MarkLine();
  return KeepBlock(InsertContinue(gen_, state_.CurrentSite()));
}

// --- TRY, DELAY, CYCLE ------------------------------------------------------------------

// TRY needs the scope frame to cancel its process; DELAY and CYCLE do not.
void NetTranslator::OpenTimed(const ParseValue& kind) {
  if (kind.int_value == TOK_TRY && !ResetLinksExist()) return;
  state_.Detach("alarm");
}

ParseValue NetTranslator::TimedProcess(const ParseValue& kind, const ParseValue& alarm,
                                       const ParseValue& process) {
  state_.Reattach();
  const Symbol alarm_symbol = Resolve(alarm.name);
  if (!Check(alarm_symbol.found(), "Cannot access variable or constant for alarm")) return {};
  if (!Check(alarm_symbol.type == ValueType::kInteger, "Alarm Guards must be integer variables")) {
    return {};
  }
  const std::string& time = alarm_symbol.key;
  MarkLine();
  const Site site = state_.CurrentSite();
  switch (kind.int_value) {
    case TOK_TRY:
      return KeepBlock(InsertTry(gen_, site, process.name, time));
    case TOK_DELAY:
      return KeepBlock(InsertDelay(gen_, site, process.name, time));
    default:
      return KeepBlock(InsertCycle(gen_, site, process.name, time));
  }
}

}  // namespace veldor
