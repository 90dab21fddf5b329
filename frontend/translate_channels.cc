// Translation of SEND, RECEIVE, GUARD, START and WAIT.
#include "frontend/net_translator.h"

namespace veldor {

ParseValue NetTranslator::SendProcess(const ParseValue& target, const ParseValue& channel) {
  return Translator::SendProcess(target, channel);
}

ParseValue NetTranslator::ReceiveProcess(const ParseValue& target, const ParseValue& channel) {
  return Translator::ReceiveProcess(target, channel);
}

ParseValue NetTranslator::StartProcess(const ParseValue& guard) {
  return Translator::StartProcess(guard);
}

ParseValue NetTranslator::WaitProcess(const ParseValue& guard) {
  return Translator::WaitProcess(guard);
}

void NetTranslator::OpenGuard() { Translator::OpenGuard(); }

ParseValue NetTranslator::GuardProcess(const ParseValue& statement, const ParseValue& guard) {
  return Translator::GuardProcess(statement, guard);
}

}  // namespace veldor
