#include "generate/processes.h"

#include <vector>

#include "naming/roles.h"
#include "generate/scope_frame.h"

namespace veldor {
namespace {

// Numbers a SEQ, PAR, CHOOSE or LOCK block and makes its In, Out and, with
// reset links, its scope frame.
std::string MakeCompoundBlock(GenContext& g, const char* mnemonic) {
  const std::string p = g.NextPrefix(mnemonic);
  g.Make(In(p), 0);
  g.Make(Out(p), 0);
  if (g.reset_enabled()) AddScopeFrameNeurons(g, p);
  return p;
}

// Notes a SEQ or PAR that its scope's In starts directly, so that a RETRY
// of the scope can mend the restart of a PAR in that chain.
void NoteStartedAtOnce(GenContext& g, const Site& site, const std::string& p, bool is_par) {
  if (site.parent_kind == BlockKind::kChoose || g.IsRoot(site.reset)) return;
  if (site.activator != In(site.reset)) return;
  g.circuits().AddStartedAtOnce(site.reset, p, is_par);
}

}  // namespace

Placed InsertSkip(GenContext& g, const Site& site) {
  const std::string p = g.NextPrefix("SKIP");
  g.Make(In(p), 0);
  g.Make(Out(p), 0);
  Hook(g, site, p);
  g.Link(In(p), Out(p), 1.0L);
  g.Link(ResetOf(site.reset), In(p), -1.0L);
  g.Link(ResetOf(site.reset), Out(p), -1.0L);
  return {p, NextActivator(site, p)};
}

Placed InsertStop(GenContext& g, const Site& site) {
  const std::string p = g.NextPrefix("STOP");
  g.Make(In(p), 0);
  Hook(g, site, p);
  g.Link(ResetOf(site.reset), In(p), -1.0L);
  // P Out is never made, so nothing the activator would start is linked.
  return {p, NextActivator(site, p)};
}

Placed InsertSeq(GenContext& g, const Site& site) {
  const std::string p = MakeCompoundBlock(g, "SEQ");
  Hook(g, site, p);
  if (g.reset_enabled()) {
    AddScopeFrameLinks(g, p);
    if (!g.IsRoot(site.reset)) {
      g.Link(ResetOf(site.reset), In(p), -1.0L);
      g.Link(ResetOf(site.reset), Out(p), -1.0L);
      AddOuterFrameLinks(g, site.reset, p);
      NoteStartedAtOnce(g, site, p, /*is_par=*/false);
    }
  }
  return {p, In(p)};
}

Placed InsertPar(GenContext& g, const Site& site) {
  const std::string p = MakeCompoundBlock(g, "PAR");
  g.Make(WaitOf(p), 1);
  Hook(g, site, p);
  g.Link(WaitOf(p), WaitOf(p), -1.0L);
  g.Link(WaitOf(p), Out(p), 1.0L);
  if (g.reset_enabled()) {
    g.Link(ResetOf(p), In(p), -1.0L);
    g.Link(ResetOf(p), Out(p), -1.0L);
    g.Link(ResetOf(p), WaitOf(p), -1.0L);
    AddScopeFrameLinks(g, p, /*abort_weight=*/2.0L);
    if (!g.IsRoot(site.reset)) {
      AddOuterFrameLinks(g, site.reset, p);
      g.Link(ResetOf(site.reset), WaitOf(p), -1.0L);
      NoteStartedAtOnce(g, site, p, /*is_par=*/true);
    }
  }
  return {p, In(p)};
}

void MendRestartOf(GenContext& g, const std::string& scope) {
  std::vector<CircuitRegistry::StartedAtOnce>* started = g.circuits().StartedAtOnceBy(scope);
  if (started == nullptr) return;
  for (CircuitRegistry::StartedAtOnce& block : *started) {
    if (block.is_par && !block.restart_mended) {
      g.net().RemoveSynapse(In(scope), In(block.block), 1.0L);
      g.Link(In(scope), In(block.block), 2.0L);  // over the PAR's own Reset
      block.restart_mended = true;
    }
    MendRestartOf(g, block.block);
  }
}

Placed CloseSeq(GenContext& g, const Site& site, const std::string& seq,
                const std::string& body_activator) {
  g.Link(body_activator, Out(seq), 1.0L);
  return {seq, NextActivator(site, seq)};
}

Placed ClosePar(GenContext& g, const Site& site, const std::string& par) {
  g.net().SetBias(WaitOf(par), 1.0L - static_cast<extended>(g.circuits().BranchesOf(par)));
  g.circuits().ClosePar(par);
  return {par, NextActivator(site, par)};
}

}  // namespace veldor
