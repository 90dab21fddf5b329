// Translation of scope control (RETRY, ABORT, RESET, RETURN) and of
// exceptions. Their generators come with the exception constructs; until
// then only the checks that come first are made here.
#include "frontend/net_translator.h"

namespace veldor {

ParseValue NetTranslator::RetryProcess(const ParseValue& depth) {
  if (!ResetLinksExist()) return {};
  return Translator::RetryProcess(depth);
}

ParseValue NetTranslator::AbortProcess(const ParseValue& depth) {
  if (!ResetLinksExist()) return {};
  return Translator::AbortProcess(depth);
}

ParseValue NetTranslator::ResetProcess(const ParseValue& depth) {
  if (!ResetLinksExist()) return {};
  return Translator::ResetProcess(depth);
}

ParseValue NetTranslator::ReturnProcess(const ParseValue& name) {
  if (!ResetLinksExist()) return {};
  return Translator::ReturnProcess(name);
}

ParseValue NetTranslator::PropagateProcess() {
  if (!ResetLinksExist()) return {};
  if (!Check(state_.InHandler(), "PROPAGATE outside an exception handler")) return {};
  return Translator::PropagateProcess();
}

// Exceptions are raised only by RAISE, whose translation reports that it is
// not supported yet, so nothing is pending here.
void NetTranslator::PassExceptions() {}

}  // namespace veldor
