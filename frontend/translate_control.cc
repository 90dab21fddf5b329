// Translation of loops and timed processes. Their generators come with the
// control-flow constructs; until then only the checks that come first are
// made here.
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

}  // namespace veldor
