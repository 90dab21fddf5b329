#include "generate/gen_context.h"

#include "engine/codes.h"
#include "engine/neuron_name.h"
#include "generate/token_ring.h"
#include "naming/block_prefix.h"
#include "naming/roles.h"

namespace veldor {
namespace {

// Kinds that share one counter map to the group's key.
std::string CounterKey(std::string_view mnemonic) {
  if (mnemonic == "VI" || mnemonic == "VR" || mnemonic == "VB" ||
      mnemonic == "V?" || mnemonic == "VV" || mnemonic == "VA") {
    return "V*";
  }
  if (mnemonic == "LT" || mnemonic == "GT") return "LT/GT";
  return std::string(mnemonic);
}

}  // namespace

bool IsSequential(BlockKind kind) {
  return kind == BlockKind::kSeq || kind == BlockKind::kLock;
}

void BlockCounters::Reset(std::int32_t start) {
  start_ = start;
  counters_.clear();
}

std::string BlockCounters::NextPrefix(std::string_view mnemonic) {
  auto [it, inserted] = counters_.try_emplace(CounterKey(mnemonic), start_);
  ++it->second;
  return BlockPrefix(mnemonic, it->second);
}

void GenContext::Start(std::int32_t initial_suffix) {
  counters_.Reset(initial_suffix);
  circuits_.Clear();
  root_ = RootPrefix(initial_suffix);
  reset_enabled_ = true;
  random_source_made_ = false;
  neuron_limit_passed_ = false;
}

void GenContext::CloseRings() {
  for (const std::string& ring : circuits_.rings()) {
    Link(RingSlotDelayOf(ring, circuits_.SlotsOf(ring)), RingSlotOf(ring, 0), 1.0L);
  }
  circuits_.Clear();
}

void GenContext::ShowUnfinished() {
  for (const auto& [par, branches] : circuits_.open_pars()) {
    net_.SetBias(WaitOf(par), 1.0L - static_cast<extended>(branches));
  }
  for (const auto& [choose, alternatives] : circuits_.open_chooses()) {
    net_.SetBias(EntryCounterOf(choose), static_cast<extended>(alternatives) + 1.0L);
  }
  for (const std::string& ring : circuits_.rings()) {
    net_.SetBias(ring, static_cast<extended>(circuits_.SlotsOf(ring)));
  }
  CloseRings();
}

void LinkResets(GenContext& g, const Site& site, std::initializer_list<std::string> names) {
  for (const std::string& name : names) g.Link(ResetOf(site.reset), name, -1.0L);
}

void InsertParBranch(GenContext& g, const Site& site, const std::string& p) {
  if (site.parent_kind != BlockKind::kPar) return;
  const std::string wait = WaitOf(site.parent);
  const std::int64_t k = g.circuits().AddBranch(site.parent);
  const std::string latch = LatchOf(site.parent, k);
  g.Make(latch, 0);
  g.Link(latch, wait, 1.0L);
  g.Link(wait, latch, -1.0L);
  g.Link(latch, latch, 1.0L);
  g.Link(Out(p), latch, 1.0L);
  if (g.reset_enabled()) g.Link(ResetOf(site.reset), latch, -1.0L);
}

void InsertActivation(GenContext& g, const Site& site, const std::string& p) {
  if (site.parent_kind != BlockKind::kChoose) {
    g.Link(site.activator, In(p), 1.0L);
    return;
  }
  const std::int64_t k = g.circuits().AddAlternative(site.parent);
  const std::string entry = EntryOf(site.parent, k);
  g.Make(entry, 0);
  g.Link(entry, In(p), 1.0L);
  g.Link(Out(p), Out(site.parent), 1.0L);
  g.Link(ResetOf(site.reset), In(p), -1.0L);
}

void Hook(GenContext& g, const Site& site, const std::string& p) {
  InsertParBranch(g, site, p);
  InsertActivation(g, site, p);
}

void StartAfter(GenContext& g, const std::string& p, const std::string& first,
                const std::string& later) {
  g.net().RemoveSynapse(In(p), In(later), 1.0L);
  g.Link(Out(first), In(later), 1.0L);
}

std::string NextActivator(const Site& site, const std::string& p) {
  return IsSequential(site.parent_kind) ? Out(p) : site.activator;
}

}  // namespace veldor
