// Translation of IF, the loops, BREAK, CONTINUE and the timed processes.
#include "frontend/net_translator.h"
#include "frontend/tokens.h"

namespace veldor {

ParseValue NetTranslator::BreakProcess() {
  if (!ResetLinksExist()) return {};
  if (!Check(state_.InLoop(), "BREAK outside a WHILE or REPEAT loop")) return {};
  return Translator::BreakProcess();
}

ParseValue NetTranslator::ContinueProcess() {
  if (!ResetLinksExist()) return {};
  return Translator::ContinueProcess();
}

// TRY needs the scope frame to cancel its process; DELAY and CYCLE do not.
void NetTranslator::OpenTimed(const ParseValue& kind) {
  if (kind.int_value == token::kTry && !ResetLinksExist()) return;
  Translator::OpenTimed(kind);
}

void NetTranslator::OpenIf() { Translator::OpenIf(); }

ParseValue NetTranslator::IfProcess(const ParseValue& condition,
                                    const ParseValue& then_process,
                                    const ParseValue& else_process) {
  return Translator::IfProcess(condition, then_process, else_process);
}

void NetTranslator::OpenWhile() { Translator::OpenWhile(); }

ParseValue NetTranslator::WhileProcess(const ParseValue& condition, const ParseValue& process) {
  return Translator::WhileProcess(condition, process);
}

void NetTranslator::OpenRepeat() { Translator::OpenRepeat(); }

ParseValue NetTranslator::RepeatProcess(const ParseValue& statement,
                                        const ParseValue& condition) {
  return Translator::RepeatProcess(statement, condition);
}

ParseValue NetTranslator::TimedProcess(const ParseValue& kind, const ParseValue& alarm,
                                       const ParseValue& process) {
  return Translator::TimedProcess(kind, alarm, process);
}

}  // namespace veldor
