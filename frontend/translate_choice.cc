// Translation of CHOOSE and LOCK.
#include "frontend/net_translator.h"

namespace veldor {

void NetTranslator::OpenChoose() { Translator::OpenChoose(); }

ParseValue NetTranslator::ChooseProcess() { return Translator::ChooseProcess(); }

void NetTranslator::OpenLock(const ParseValue& lock) { Translator::OpenLock(lock); }

ParseValue NetTranslator::LockProcess(const ParseValue& lock) {
  return Translator::LockProcess(lock);
}

}  // namespace veldor
