#include "generate/processes.h"

namespace veldor {
namespace {

// The six neurons that let RESET, RETRY, ABORT and RETURN act on a scope.
void AddScopeFrameNeurons(Wiring& w, const std::string& p) {
  for (const char* role : {"Reset", "Retry", "Abort", "Resl", "dRet", "dAbr"}) {
    w.net().AddNeuron(p + role, 0);
  }
}

// Retry resets the scope and restarts it; Abort resets it and reports Out.
void AddScopeFrameLinks(Wiring& w, const std::string& p) {
  w.Link(p + "Retry", p + "Reset", 1.0L);
  w.Link(p + "Retry", p + "dRet", 1.0L);
  w.Link(p + "dRet", p + "In", 2.0L);  // overrides one concurrent inhibition
  w.Link(p + "Abort", p + "Reset", 1.0L);
  w.Link(p + "Abort", p + "dAbr", 1.0L);
  w.Link(p + "dAbr", p + "Out", 1.0L);
}

// An outer reset spreads into the scope and cancels its pending requests.
void AddOuterFrameLinks(Wiring& w, const std::string& r, const std::string& p) {
  w.Link(r + "Reset", p + "Reset", 1.0L);
  w.Link(r + "Reset", p + "Retry", -1.0L);
  w.Link(r + "Reset", p + "Abort", -1.0L);
  w.Link(r + "Reset", p + "Resl", -1.0L);
}

// Numbers a SEQ, PAR, CHOOSE or LOCK block and makes its In, Out and, with
// reset links, its scope frame.
std::string MakeCompoundBlock(Wiring& w, const char* mnemonic, std::string* current_block) {
  const std::string p = w.counters().NextPrefix(mnemonic);
  *current_block = p;
  w.net().AddNeuron(p + "In", 0);
  w.net().AddNeuron(p + "Out", 0);
  if (w.reset_enabled()) AddScopeFrameNeurons(w, p);
  return p;
}

void Hook(Wiring& w, const std::string& a, const std::string& r,
          const std::string& p, const std::string& activator) {
  w.InsertParBranch(a, r, p);
  w.InsertActivation(r, a, p, activator);
}

}  // namespace

void InsertSkip(Wiring& w, const std::string& a, const std::string& r,
                std::string* current_block, std::string* activator) {
  const std::string p = w.counters().NextPrefix("SKIP");
  *current_block = p;
  w.net().AddNeuron(p + "In", 0);
  w.net().AddNeuron(p + "Out", 0);
  Hook(w, a, r, p, *activator);
  w.Link(p + "In", p + "Out", 1.0L);
  w.Link(r + "Reset", p + "In", -1.0L);
  w.Link(r + "Reset", p + "Out", -1.0L);
  if (IsSequential(a)) *activator = p + "Out";
}

void InsertStop(Wiring& w, const std::string& a, const std::string& r,
                std::string* current_block, std::string* activator) {
  const std::string p = w.counters().NextPrefix("STOP");
  *current_block = p;
  w.net().AddNeuron(p + "In", 0);
  Hook(w, a, r, p, *activator);
  w.Link(r + "Reset", p + "In", -1.0L);
  // P Out is never made, so nothing the activator would start is linked.
  if (IsSequential(a)) *activator = p + "Out";
}

void InsertSeq(Wiring& w, const std::string& a, const std::string& r,
               std::string* current_block, const std::string& activator) {
  const std::string p = MakeCompoundBlock(w, "SEQ", current_block);
  Hook(w, a, r, p, activator);
  if (!w.reset_enabled()) return;
  AddScopeFrameLinks(w, p);
  if (w.IsRoot(r)) return;
  w.Link(r + "Reset", p + "In", -1.0L);
  w.Link(r + "Reset", p + "Out", -1.0L);
  AddOuterFrameLinks(w, r, p);
}

void InsertPar(Wiring& w, const std::string& a, const std::string& r,
               std::string* current_block, const std::string& activator) {
  const std::string p = MakeCompoundBlock(w, "PAR", current_block);
  w.net().AddNeuron(p + "Wait", 1);
  Hook(w, a, r, p, activator);
  w.Link(p + "Wait", p + "Wait", -1.0L);
  w.Link(p + "Wait", p + "Out", 1.0L);
  if (!w.reset_enabled()) return;
  w.Link(p + "Reset", p + "In", -1.0L);
  w.Link(p + "Reset", p + "Out", -1.0L);
  w.Link(p + "Reset", p + "Wait", -1.0L);
  AddScopeFrameLinks(w, p);
  if (w.IsRoot(r)) return;
  AddOuterFrameLinks(w, r, p);
  w.Link(r + "Reset", p + "Wait", -1.0L);
}

}  // namespace veldor
