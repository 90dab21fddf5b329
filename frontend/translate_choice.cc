// Translation of CHOOSE and LOCK: compound blocks, opened before their body
// and closed after it like SEQ.
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/net_family.h"
#include "generate/choice.h"
#include "generate/token_ring.h"
#include "naming/roles.h"

namespace veldor {
namespace {

class NetChoice final : public ChoiceActions, NetFamily {
 public:
  explicit NetChoice(TranslationContext& context) : NetFamily(context) {}

  // --- CHOOSE ----------------------------------------------------------------------

  // The alternatives are started through their entries, so the body's
  // activator is the one that came in.
  void OpenChoose() override {
    MarkLine();
    const Site site = state_.CurrentSite();
    const Placed opened = InsertChoose(gen_, site);
    outcome_.uses_random = true;  // the draw reads the random source
    state_.EnterCompound(site, opened, BlockKind::kChoose);
  }

  // The draw is made once the alternatives are counted. With none there is
  // nothing to pick, and no count of bits.
  ParseValue ChooseProcess() override {
    const TranslationState::Compound choose = state_.LeaveCompound();
    if (!Check(AlternativesOf(gen_, choose.block) > 0,
               "CHOOSE needs at least one statement that does something")) {
      return {};
    }
    MarkLine();
    return KeepBlock(CloseChoose(gen_, choose.site, choose.block));
  }

  // --- LOCK ------------------------------------------------------------------------

  // A ring's neurons are its counter's name and a number: the ring of m1
  // would take the name of slot 1 of m, and a name cut to 24 characters
  // makes slots one neuron. Either way a token is lost or multiplied and the
  // LOCKs hang or stop excluding each other, so such a name is refused.
  bool LockRingFits(const std::string& name, const std::string& ring) {
    const std::int64_t locks = gen_.circuits().SlotsOf(ring);
    std::vector<std::string> adds;
    if (locks == 0) adds = {ring, RingSlotOf(ring, 0), RingSlotDelayOf(ring, 0)};
    adds.push_back(RingSlotOf(ring, locks + 1));
    adds.push_back(RingSlotDelayOf(ring, locks + 1));
    for (std::size_t i = 0; i < adds.size(); ++i) {
      for (std::size_t j = 0; j < i; ++j) {
        if (!Check(adds[i] != adds[j], "Name of LOCK " + name +
                                           " too long: its ring's neurons' names agree in "
                                           "their first 24 characters")) {
          return false;
        }
      }
    }
    for (const std::string& neuron : adds) {
      if (!Check(!net_.NeuronExists(neuron), "Name of LOCK " + name +
                                                 " clashes with the ring of another LOCK: "
                                                 "rename one of them")) {
        return false;
      }
    }
    return true;
  }

  // The first LOCK on a name makes the ring's counter neuron, which only
  // counts the LOCKs while the program is translated.
  void OpenLock(const ParseValue& lock) override {
    const std::string ring = LockCounterOf(lock.name);
    if (!LockRingFits(lock.name, ring)) return;
    MarkLine();
    if (gen_.circuits().SlotsOf(ring) == 0) state_.QueueRemoval(ring);
    const Site site = state_.CurrentSite();
    state_.EnterCompound(site, InsertLock(gen_, site, ring), BlockKind::kLock);
  }

  ParseValue LockProcess(const ParseValue& lock) override {
    (void)lock;  // the ring was chosen when the LOCK was opened
    const TranslationState::Compound locked = state_.LeaveCompound();
    return KeepBlock(CloseLock(gen_, locked.site, locked.block, state_.activator()));
  }

};

}  // namespace

std::unique_ptr<ChoiceActions> NetChoiceActions(TranslationContext& context) {
  return std::make_unique<NetChoice>(context);
}

}  // namespace veldor
