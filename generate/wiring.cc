/*
 * Numbers blocks and ties each new one to its parent. The count of a PAR's branches or a CHOOSE's
 * alternatives is kept in the bias of a neuron, Wait or dIn, which is read to name the next latch
 * or entry and then holds the new count. Start comes before any numbering, since it clears the
 * counters and names the root.
 */
#include "generate/wiring.h"

#include <cmath>

#include "engine/codes.h"
#include "engine/neuron_name.h"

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

bool StartsWith(std::string_view text, std::string_view head) {
  return CutName(text).compare(0, head.size(), head) == 0;
}

}  // namespace

void BlockCounters::Reset(std::int32_t start) {
  start_ = start;
  counters_.clear();
}

// The counter is raised before use, so from start 0 the first number is 1. VI and then VR give VI1
// and VR2, because they share a counter.
std::string BlockCounters::NextPrefix(std::string_view mnemonic) {
  auto [it, inserted] = counters_.try_emplace(CounterKey(mnemonic), start_);
  ++it->second;
  return CutName(std::string(mnemonic) + Int64ToText(it->second));
}

bool IsSequential(std::string_view prefix) {
  return StartsWith(prefix, "SEQ") || StartsWith(prefix, "LCK");
}

void Wiring::Start(std::int32_t initial_suffix) {
  counters_.Reset(initial_suffix);
  root_ = "Mn" + Int64ToText(initial_suffix);
  reset_enabled_ = true;
}

void Wiring::InsertParBranch(const std::string& parent, const std::string& reset,
                             const std::string& p) {
  if (!StartsWith(parent, "PAR")) return;
  const std::string wait = parent + "Wait";
  const extended x = net_.GetBias(wait) - 1.0L;
  net_.SetBias(wait, x);
  // The first branch takes the bias from 1 to 0 and gets k = 1; the second takes it to -1 and gets
  // k = 2.
  const std::int64_t k = 1 - std::llrintl(x);
  const std::string latch = parent + "WPr" + Int64ToText(k);
  net_.AddNeuron(latch, 0);
  Link(latch, wait, 1.0L);
  Link(wait, latch, -1.0L);
  // The latch remembers a finished branch until Wait's pulse clears it, so branches may end in
  // different iterations.
  Link(latch, latch, 1.0L);
  Link(p + "Out", latch, 1.0L);
  if (reset_enabled_) Link(reset + "Reset", latch, -1.0L);
}

void Wiring::InsertActivation(const std::string& reset, const std::string& parent,
                              const std::string& p, const std::string& activator) {
  // Outside a CHOOSE only the start is linked here; the reset link to In is left to the caller.
  if (!StartsWith(parent, "CHO")) {
    Link(activator, p + "In", 1.0L);
    return;
  }
  const std::string counter = parent + "dIn";
  const extended x = net_.GetBias(counter);
  const std::int64_t k = static_cast<std::int64_t>(x);  // truncation
  const std::string entry = parent + "IN" + Int64ToText(k);
  net_.AddNeuron(entry, 0);
  Link(entry, p + "In", 1.0L);
  Link(p + "Out", parent + "Out", 1.0L);
  Link(reset + "Reset", p + "In", -1.0L);
  // Raised only after the name is formed: a bias of 1 gives entry IN1 and leaves 2 for the next
  // alternative.
  net_.SetBias(counter, x + 1.0L);
}

}  // namespace veldor
