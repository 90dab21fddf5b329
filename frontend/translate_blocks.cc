// Translation of the simplest blocks: SKIP, STOP, SEQ and PAR.
#include "frontend/net_family.h"
#include "generate/processes.h"

namespace veldor {
namespace {

class NetBlocks final : public BlockActions, NetFamily {
 public:
  explicit NetBlocks(TranslationContext& context) : NetFamily(context) {}

  // --- SKIP, STOP ------------------------------------------------------------------

  ParseValue SkipProcess() override {
    MarkLine();
    return KeepBlock(InsertSkip(gen_, state_.CurrentSite()));
  }

  ParseValue StopProcess() override {
    MarkLine();
    return KeepBlock(InsertStop(gen_, state_.CurrentSite()));
  }

  // --- SEQ, PAR --------------------------------------------------------------------

  void OpenSeq() override {
    MarkLine();
    const Site site = state_.CurrentSite();
    state_.EnterCompound(site, InsertSeq(gen_, site), BlockKind::kSeq);
  }

  ParseValue SeqProcess() override {
    const TranslationState::Compound seq = state_.LeaveCompound();
    return KeepBlock(CloseSeq(gen_, seq.site, seq.block, state_.activator()));
  }

  void OpenPar() override {
    MarkLine();
    const Site site = state_.CurrentSite();
    state_.EnterCompound(site, InsertPar(gen_, site), BlockKind::kPar);
  }

  ParseValue ParProcess() override {
    const TranslationState::Compound par = state_.LeaveCompound();
    return KeepBlock(ClosePar(gen_, par.site, par.block));
  }
};

}  // namespace

std::unique_ptr<BlockActions> NetBlockActions(TranslationContext& context) {
  return std::make_unique<NetBlocks>(context);
}

}  // namespace veldor
