// What every generator shares: the context it builds in (GenContext), where
// the new block goes (Site), what it made (Placed), block numbering, and the
// two wiring steps that hook a new block into its parent: a PAR's join, a
// CHOOSE's entries, or the activator.
//
// Control flow in a compiled net is a travelling pulse: a block starts when
// its In neuron fires and reports completion by a pulse on its Out neuron.
// Each synapse delays by one iteration.
//
// Every process generator has the form
//
//   Placed InsertX(GenContext& g, const Site& site, further arguments...);
//
// and runs the same steps: number its prefix P, make its neurons in the
// order of the listing, Hook P into the site's parent, add its own synapses
// and reset links, and give the activator for what follows (P's Out inside
// a SEQ or LOCK, the site's activator elsewhere). Generators never look at
// parser state: what they need comes in the Site and the arguments.
#ifndef VELDOR_GENERATE_GEN_CONTEXT_H_
#define VELDOR_GENERATE_GEN_CONTEXT_H_

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/net.h"
#include "generate/circuit_registry.h"
#include "symbols/name_tree.h"
#include "symbols/symbol_table.h"

namespace veldor {

// What kind of block a prefix on the parent stack is. The kind decides how
// a block made under it is started and joined.
enum class BlockKind {
  kRoot,      // the program's root block Mn<s>
  kSeq,       // SEQ: its statements run one after another
  kPar,       // PAR: its statements run at once and are joined
  kChoose,    // CHOOSE: one of its statements runs, through an entry
  kLock,      // LOCK: sequential, like SEQ
  kFunction,  // a function block
  kDetached,  // "dummy ...": components made before their construct
};

// True for the kinds whose statements run one after another (SEQ, LOCK).
bool IsSequential(BlockKind kind);

// Where a new block goes: made under |parent| (of |parent_kind|), inhibited
// by the Reset of the scope |reset|, started by the pulse of |activator|.
struct Site {
  std::string parent;
  BlockKind parent_kind = BlockKind::kRoot;
  std::string reset;
  std::string activator;
};

// What a generator made: the prefix of its block, and the activator for
// what comes next (for a compound block just opened: for its body).
struct Placed {
  std::string block;
  std::string activator;
};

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

// The generators' view of a compile: the Net they build, the symbol table
// declarations register in, the scope tree lookups walk, the block numbering,
// the circuits still being built and whether reset links exist (no NORESET).
class GenContext {
 public:
  GenContext(Net& net, SymbolTable& symbols, NameTree& scopes)
      : net_(net), symbols_(symbols), scopes_(scopes) {}
  GenContext(const GenContext&) = delete;
  GenContext& operator=(const GenContext&) = delete;
  // A compile that stopped before FinishProgram leaves its net as it stood:
  // see ShowUnfinished.
  ~GenContext() { ShowUnfinished(); }

  // Starts a compile: root prefix "Mn" + suffix, counters at the suffix,
  // reset links enabled, no neuron refused yet.
  void Start(std::int32_t initial_suffix);

  Net& net() { return net_; }
  CircuitRegistry& circuits() { return circuits_; }
  SymbolTable& symbols() { return symbols_; }
  NameTree& scopes() { return scopes_; }

  const std::string& root() const { return root_; }
  bool IsRoot(std::string_view prefix) const { return prefix == root_; }

  bool reset_enabled() const { return reset_enabled_; }
  void set_reset_enabled(bool on) { reset_enabled_ = on; }

  // Whether this compile has made the random source (GuessR, GuessBd,
  // GuessB); it is made once, for the first random value read.
  bool random_source_made() const { return random_source_made_; }
  void set_random_source_made() { random_source_made_ = true; }

  // The next prefix for |mnemonic| ("SKIP" gives "SKIP1", "SKIP2", ...).
  std::string NextPrefix(std::string_view mnemonic) { return counters_.NextPrefix(mnemonic); }

  // The most neurons the net may hold. Past it Make adds nothing and
  // neuron_limit_passed() turns true; the translation ends the compile after
  // the action that passed it, so nothing there is built, and links to the
  // neurons not made are silent misses like any other.
  void set_max_neurons(std::int64_t max) { max_neurons_ = max; }
  bool neuron_limit_passed() const { return neuron_limit_passed_; }

  // Adds a neuron (see Net::AddNeuron) while the net has room for it. One
  // comparison with the count the Net keeps anyway: it costs nothing.
  void Make(const std::string& name, extended bias) {
    if (net_.neuron_count() >= max_neurons_) {
      neuron_limit_passed_ = true;
      return;
    }
    net_.AddNeuron(name, bias);
  }

  // Adds a synapse |from| -> |to| by name; missing ends make nothing.
  void Link(const std::string& from, const std::string& to, extended weight) {
    net_.AddSynapse(from, to, weight);
  }

  // Closes every token ring: its last slot hands the token back to slot 0.
  // The program's completion does it once all slots are known; the circuit
  // registry is empty afterwards.
  void CloseRings();

  // For a compile that stops early, so that its net lists the circuits still
  // open as they stood: each open PAR's Wait and CHOOSE's dIn show the
  // branches and alternatives counted so far (1 - n and n + 1), each ring's
  // own neuron its slots, and the rings are closed. Does nothing once the
  // program is complete (CloseRings empties the registry).
  void ShowUnfinished();

 private:
  Net& net_;
  SymbolTable& symbols_;
  NameTree& scopes_;
  BlockCounters counters_;
  CircuitRegistry circuits_;
  std::string root_ = "Mn0";
  bool reset_enabled_ = true;
  bool random_source_made_ = false;
  std::int64_t max_neurons_ = INT64_MAX;
  bool neuron_limit_passed_ = false;
};

// The site's scope Reset inhibits each of |names| (-1.0), in that order.
// Under NORESET the root has no Reset, and nothing is linked.
void LinkResets(GenContext& g, const Site& site, std::initializer_list<std::string> names);

// When the site's parent is a PAR, registers block |p| as its next branch k
// (counted in the circuit registry) and makes the branch's join latch
// WPr<k>, which p's Out sets and the Wait clears.
void InsertParBranch(GenContext& g, const Site& site, const std::string& p);

// When the site's parent is a CHOOSE, makes |p| its next alternative k
// (counted in the circuit registry; entry IN<k>, p's Out to the CHOOSE's
// Out); otherwise links the site's activator to p's In.
void InsertActivation(GenContext& g, const Site& site, const std::string& p);

// Both wiring steps, in their order.
void Hook(GenContext& g, const Site& site, const std::string& p);

// Makes block |later|, which block |p|'s In starts together with |first|,
// start at |first|'s Out instead: for two operands that would use one
// array's access circuit at the same time.
void StartAfter(GenContext& g, const std::string& p, const std::string& first,
                const std::string& later);

// The activator after a block |p| placed at |site|: p's Out inside a SEQ or
// LOCK, so the next statement waits for p; the site's activator elsewhere.
std::string NextActivator(const Site& site, const std::string& p);

}  // namespace veldor

#endif  // VELDOR_GENERATE_GEN_CONTEXT_H_
