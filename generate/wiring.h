// What every generator shares: block numbering, the two wiring steps that
// hook a new block into its parent (a PAR's join, a CHOOSE's entries, or the
// activator), and the facts of the compile that decide which links exist.
//
// Control flow in a compiled net is a travelling pulse: a block starts when
// its In neuron fires and reports completion by a pulse on its Out neuron.
// Each synapse delays by one iteration.
#ifndef VELDOR_GENERATE_WIRING_H_
#define VELDOR_GENERATE_WIRING_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/net.h"

namespace veldor {

// The running numbers behind block prefixes. Every kind has its own counter
// except the groups that share one (expression leaves; < and >; the two
// assignment forms; handlers and exception passing).
class BlockCounters {
 public:
  // Sets every counter to |start|: the first block of each kind is then
  // numbered start + 1.
  void Reset(std::int32_t start);

  // Adds one to the counter of |mnemonic| and returns the new prefix, e.g.
  // "SKIP1", cut to 24 characters.
  std::string NextPrefix(std::string_view mnemonic);

 private:
  std::int64_t start_ = 0;
  std::unordered_map<std::string, std::int64_t> counters_;
};

// True when the prefix begins with "SEQ" or "LCK": blocks made inside run one
// after another.
bool IsSequential(std::string_view prefix);

// The generators' view of the compile: the Net they build, the counters and
// whether reset links exist (no NORESET).
class Wiring {
 public:
  Wiring(Net& net, BlockCounters& counters) : net_(net), counters_(counters) {}

  // Starts a compile's wiring: root prefix "Mn" + suffix, counters reset.
  void Start(std::int32_t initial_suffix);

  Net& net() { return net_; }
  BlockCounters& counters() { return counters_; }
  const std::string& root() const { return root_; }
  bool IsRoot(std::string_view prefix) const { return prefix == root_; }

  bool reset_enabled() const { return reset_enabled_; }
  void set_reset_enabled(bool on) { reset_enabled_ = on; }

  // Adds a synapse |from| -> |to| by name; missing ends make nothing.
  void Link(const std::string& from, const std::string& to, extended weight) {
    net_.AddSynapse(from, to, weight);
  }

  // When |parent| is a PAR, registers block |p| as its next branch: lowers the
  // PAR's Wait bias by one and makes the branch's join latch WPr<k>.
  void InsertParBranch(const std::string& parent, const std::string& reset,
                       const std::string& p);

  // When |parent| is a CHOOSE, makes |p| its next alternative (entry IN<k>);
  // otherwise links |activator| to p's In.
  void InsertActivation(const std::string& reset, const std::string& parent,
                        const std::string& p, const std::string& activator);

 private:
  Net& net_;
  BlockCounters& counters_;
  std::string root_ = "Mn0";
  bool reset_enabled_ = true;
};

}  // namespace veldor

#endif  // VELDOR_GENERATE_WIRING_H_
