// Translation of CHOOSE and LOCK: compound blocks, opened before their body
// and closed after it like SEQ.
#include "frontend/net_translator.h"
#include "generate/choice.h"

namespace veldor {

// --- CHOOSE ----------------------------------------------------------------------

// The alternatives are started through their entries, so the body's
// activator is the one that came in.
void NetTranslator::OpenChoose() {
  MarkLine();
  const Site site = state_.CurrentSite();
  const Placed opened = InsertChoose(gen_, site);
  outcome_.uses_random = true;  // the draw reads the random source
  state_.EnterCompound(site, opened, BlockKind::kChoose);
}

// The draw is made once the alternatives are counted. With none there is
// nothing to pick, and no count of bits.
ParseValue NetTranslator::ChooseProcess() {
  const TranslationState::Compound choose = state_.LeaveCompound();
  if (!Check(AlternativesOf(gen_, choose.block) > 0,
             "CHOOSE needs at least one statement that does something")) {
    return {};
  }
  MarkLine();
  return KeepBlock(CloseChoose(gen_, choose.site, choose.block));
}

// --- LOCK ------------------------------------------------------------------------

// The first LOCK on a name makes the ring's counter neuron, which only
// counts the LOCKs while the program is translated.
void NetTranslator::OpenLock(const ParseValue& lock) {
  MarkLine();
  const std::string ring = LockCounterOf(lock.name);
  if (!net_.NeuronExists(ring)) state_.QueueRemoval(ring);
  const Site site = state_.CurrentSite();
  state_.EnterCompound(site, InsertLock(gen_, site, ring), BlockKind::kLock);
}

ParseValue NetTranslator::LockProcess(const ParseValue& lock) {
  (void)lock;  // the ring was chosen when the LOCK was opened
  const TranslationState::Compound locked = state_.LeaveCompound();
  return KeepBlock(CloseLock(gen_, locked.site, locked.block, state_.activator()));
}

}  // namespace veldor
