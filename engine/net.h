// The Net: the one network a compilation builds and a run steps. An ordered
// list of neurons (creation order), each with its outgoing synapses, newest
// first. Everything is addressed by name: a name is cut to 24 characters,
// compared byte for byte, and "the neuron X" is always the first neuron in
// list order named X. Missing names are silent: setters do nothing, GetValue
// and GetBias give -255, synapses to or from a missing neuron are not made.
//
// Underneath, names are hashed and every neuron knows who feeds it, so
// lookups are O(1) on average and removing a neuron touches only its own
// synapses and those of its feeders. The observable results are those of
// plain list walks.
#ifndef VELDOR_ENGINE_NET_H_
#define VELDOR_ENGINE_NET_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/activation.h"
#include "engine/big_array.h"
#include "engine/dense_tuner.h"
#include "engine/extended.h"
#include "engine/list_arena.h"
#include "engine/name_index.h"
#include "engine/neuron_name.h"
#include "engine/step_chooser.h"
#include "engine/stepper.h"

namespace veldor {

class NetView;
class StepPool;
class UnusedSweep;

// Returned by GetValue and GetBias for a name no neuron has.
inline constexpr extended kMissingValue = -255.0L;

enum class SynapseKind : std::uint8_t { kPlain, kProduct };

// A synapse as callers read it (OutgoingSynapses).
struct SynapseView {
  extended weight;
  std::string target;
  SynapseKind kind;
  std::string second;  // product synapses only; empty otherwise
};

// One neuron as NeuronAt reports it.
struct NeuronEntry {
  std::string name;
  extended value;
};

class Net {
 public:
  Net();
  ~Net();
  Net(const Net&) = delete;
  Net& operator=(const Net&) = delete;

  // --- building -----------------------------------------------------------

  // Removes every neuron and synapse; both counts end at 0. removeUnused is
  // left as it is.
  void ClearNet();
  // Same as ClearNet on this store (kept for the compile's start sequence).
  void InitNet();

  // Appends a neuron with value 0, no synapses and function sigma. Names are
  // not kept unique.
  void AddNeuron(std::string_view name, extended bias);

  // Adds a plain synapse at the front of |from|'s list. The target is the
  // last neuron named |to| before |from| in the list, or else the first one
  // named |to| from |from| on (so self-synapses are allowed). Nothing happens
  // when either end is missing.
  void AddSynapse(std::string_view from, std::string_view to, extended weight);

  // Adds a product synapse at the front of |source|'s list: its contribution
  // is ProductCode(value of |second|, value of |source|). |target| is found
  // relative to |source| as in AddSynapse. Nothing happens when any of the
  // three is missing.
  void AddProductSynapse(std::string_view source, std::string_view second,
                         std::string_view target, extended weight);

  // Removes the first synapse (newest first) in |from|'s list whose target is
  // named |to| and whose weight equals |weight| exactly.
  void RemoveSynapse(std::string_view from, std::string_view to, extended weight);

  // Removes the neuron, its outgoing synapses, every synapse whose target has
  // its name (also synapses to other neurons of that name), and every product
  // synapse that uses it as second factor.
  void RemoveNeuron(std::string_view name);

  void SetFunction(std::string_view name, ActivationFunction function);
  void SetBias(std::string_view name, extended bias);

  // One pass of the removal of unused neurons: from the second neuron on, each
  // neuron with bias exactly 0 whose name no synapse targets causes
  // RemoveNeuron(its name). Returns whether anything was removed.
  bool RemoveUnusedPass();
  // Repeats RemoveUnusedPass until it removes nothing; the result equals the
  // repeated passes exactly, but costs time in proportion to what it removes.
  void RemoveUnusedNeurons();

  // --- reading ------------------------------------------------------------

  bool NeuronExists(std::string_view name) const;
  extended GetValue(std::string_view name) const;
  extended GetBias(std::string_view name) const;
  // Sigma for a missing name.
  ActivationFunction GetFunction(std::string_view name) const;
  bool IsUntargeted(std::string_view name) const;

  // The i-th neuron in list order (from 1), its name cut to |max_length|;
  // {"N/A", 0} when i is out of range.
  NeuronEntry NeuronAt(int i, int max_length = kMaxNameLength) const;
  // The name of the |i|-th neuron in list order (from 1), as NeuronAt gives
  // it but without a copy: valid until the net changes. "N/A" out of range.
  std::string_view NameAt(int i) const;
  // The value of the |i|-th neuron in list order (from 1), without its
  // name: for traces, which read every neuron each iteration. 0 out of range.
  extended ValueAt(int i) const;
  // Every neuron's value in list order, into |values| (resized to the
  // neuron count): for full traces, one pass with no lookups.
  void ValuesInOrder(std::vector<extended>* values) const;

  // The neuron's synapses, newest first; empty for a missing name.
  std::vector<SynapseView> OutgoingSynapses(std::string_view name) const;

  int neuron_count() const { return neuron_count_; }
  int synapse_count() const { return synapse_count_; }

  // The option "Remove Unused Neurons": on by default; read by the compiler.
  bool remove_unused() const { return remove_unused_; }
  void set_remove_unused(bool on) { remove_unused_ = on; }

  // --- values and running -------------------------------------------------

  void SetValue(std::string_view name, extended value);
  // The same for the neuron in |slot| (as NetView numbers them; NetView::Find
  // gives a name's): for callers that set the same neurons every iteration
  // and so find them once, while NetView::topology_version stays.
  // REQUIRES: |slot| is a live slot.
  void SetSlotValue(std::uint32_t slot, extended value);
  // Sets every value to 0; biases, functions and synapses stay.
  void ResetValues();
  // Sets every value at once, indexed by slot as NetView numbers them
  // (|values| has one per slot): for steps computed outside the Net.
  void SetAllValues(std::vector<extended> values);
  // One synchronous iteration of the whole net (see engine/stepper.h for the
  // exact order of accumulation and the rounding).
  void NetStep();

  StepperKind stepper() const { return stepper_; }
  void set_stepper(StepperKind kind) { stepper_ = kind; }
  // How the last NetStep went: true for an active step.
  bool last_step_was_active() const { return last_step_active_; }
  // What the last NetStep recomputed: neurons and the terms they summed.
  struct StepWork {
    std::size_t neurons = 0;
    std::size_t terms = 0;
  };
  StepWork last_step_work() const { return last_step_work_; }
  // True when the next NetStep is known to change nothing: the last one
  // changed no value and nothing was set since. Never with the dense
  // stepper, which keeps no account of changes.
  bool Quiet() const { return activity_known_ && changed_.empty() && set_outside_.empty(); }

  const StepThreading& step_threading() const { return step_threading_; }
  void set_step_threading(const StepThreading& threading);
  // The dense step measures which thread count (at most the threading's)
  // and which sigma clamp run fastest (engine/dense_tuner.h); a fixed plan
  // is used as it is instead, its threads still bounded by the threading's
  // min_work and by the net's blocks (for tests and benchmarks). nullopt
  // measures again.
  void set_fixed_dense_plan(std::optional<DensePlan> plan);
  // The plan of the last dense step.
  const DensePlan& last_dense_plan() const { return last_dense_plan_; }

  // What the last NetStep changed, by slot as NetView numbers them, when the
  // step kept account of it (an active step, or a dense one that noted its
  // changes for the next active step); null when it did not, or when the
  // values were reset or the shape changed since.
  const std::vector<std::uint32_t>* LastStepChanges() const {
    return activity_known_ ? &changed_ : nullptr;
  }
  // The slots the last NetStep recomputed when it was an active step; null
  // after a dense step, which recomputed every neuron.
  const std::vector<std::uint32_t>* LastStepRecomputed() const;

  // --- changes, for writers that record only what changed -------------------

  // Keeps, from now on, which neurons' values may have changed: by a step
  // or set from outside. Off at start; costs nothing while off.
  void set_change_journal(bool on);
  // The list positions (from 1), ascending and each once, of the neurons
  // whose value may have changed since the last call (since the journal
  // was switched on, at first): a superset of those that did. Returns
  // false, with |positions| empty, when any may have (after a reset or a
  // change of shape): the caller then looks at them all. A dense step
  // journals what it changed, found by comparing every value with the one
  // before, which costs it a pass over the values while the journal is on.
  bool TakeChanges(std::vector<int>* positions);

  // --- facts beside the equations ------------------------------------------

  // The source line recorded for neurons added from now on (0: none).
  void SetOriginLine(int line) { origin_line_ = line; }
  // The source line of the statement that made the neuron; 0 when unknown
  // or missing.
  int OriginLineOf(std::string_view name) const;

 private:
  friend class NetView;
  friend class UnusedSweep;

  using Id = std::uint32_t;
  static constexpr Id kNone = 0xFFFFFFFFu;

  struct Synapse {
    extended weight;
    Id target;
    Id second;  // kNone for plain synapses
    SynapseKind kind;
  };

  // A neuron's place. Its lists live in the Net's arenas, so a neuron
  // costs no heap node of its own.
  struct Slot {
    std::uint32_t name_id;          // the name is name_index_.Text(name_id)
    int origin_line;
    std::uint32_t mark;             // scratch for de-duplicating visits
    ActivationFunction function;
    bool alive;
    ListRef out;                    // synapses, oldest first: list order is reversed
    ListRef feeders;                // sources of synapses into this slot; may
                                    // hold stale or repeated entries
  };

  // Every distinct name seen since the last clear.
  struct NameEntry {
    ListRef ids;                // alive neurons with this name, in list order
    std::int64_t incoming = 0;  // synapses whose target has this name
  };

  Id Find(std::string_view name) const;  // first alive neuron, or kNone
  Id FindTargetFor(Id from, std::string_view to) const;
  std::uint32_t InternName(std::string_view cut_name);
  void PushSynapse(Id from, const Synapse& s);
  void ForgetSynapse(const Synapse& s);  // counts and sweep hook
  void RemoveSlot(Id id);
  // Removes the synapses of |source| for which |doomed| holds.
  template <typename Doomed>
  void RemoveSynapsesWhere(Id source, Doomed doomed);
  void RemoveSynapsesOf(Id source, std::uint32_t target_name_id);
  void RemoveProductsUsing(Id source, Id second);
  const std::vector<Id>& Order() const;  // alive ids in list order
  void TopologyChanged() { ++topology_version_; order_valid_ = false; }
  // The active step, within what the stepper allows; false when it gave
  // up, leaving the values as they were.
  bool TryActiveStep(bool automatic);

  std::span<const Id> IdsNamed(std::uint32_t name_id) const {
    return ids_.View(names_[name_id].ids);
  }
  std::span<const Synapse> OutOf(Id id) const { return synapses_.View(slots_[id].out); }

  GrowArray<Slot> slots_;
  GrowArray<extended> biases_;    // by slot
  std::vector<extended> values_;  // by slot; double-buffered by the step
  ListArena<Synapse> synapses_;   // every slot's out list
  ListArena<Id> ids_;             // feeders and the slots of a name
  // By slot, the sources of product synapses naming it as second factor
  // (may be stale): few slots have any.
  std::unordered_map<Id, std::vector<Id>> second_users_;
  std::vector<Synapse> removed_;  // scratch of the removals
  std::uint32_t NameIdOf(std::string_view name) const;  // or kNone
  std::string_view NameOf(Id id) const { return name_index_.Text(slots_[id].name_id); }

  NameIndex name_index_;
  GrowArray<NameEntry> names_;
  int neuron_count_ = 0;
  int synapse_count_ = 0;
  bool remove_unused_ = true;
  int origin_line_ = 0;
  std::uint32_t mark_epoch_ = 0;
  std::uint64_t topology_version_ = 0;
  UnusedSweep* sweep_ = nullptr;  // set while RemoveUnusedNeurons runs

  mutable std::vector<Id> order_;
  mutable bool order_valid_ = true;

  std::unique_ptr<FlatNet> flat_;  // the step's form, rebuilt on change
  StepThreading step_threading_;
  std::unique_ptr<StepPool> pool_;  // started at the first threaded step
  StepperKind stepper_ = StepperKind::kAuto;
  // What the active step needs: the slots the last step changed, the ones
  // set from outside since, and whether both are known (not after a
  // rebuild of the flat form or a reset of all values).
  std::vector<std::uint32_t> changed_;
  std::vector<std::uint32_t> set_outside_;
  bool activity_known_ = false;
  bool last_step_active_ = false;
  StepWork last_step_work_;
  StepChooser chooser_;  // for kAuto
  DenseTuner dense_tuner_;
  std::optional<DensePlan> fixed_dense_plan_;
  DensePlan last_dense_plan_;

  // The change journal: slots touched since the last TakeChanges, or all.
  void JournalAll() {
    journal_all_ = true;
    journal_.clear();
  }
  // A journal longer than the net says no more than "all" would.
  void Journal(Id id) {
    if (!journal_on_ || journal_all_) return;
    journal_.push_back(id);
    if (journal_.size() > slots_.size()) JournalAll();
  }
  void JournalChanged() {
    if (!journal_on_ || journal_all_) return;
    journal_.insert(journal_.end(), changed_.begin(), changed_.end());
    if (journal_.size() > slots_.size()) JournalAll();
  }
  void JournalDenseStep();  // after a dense step that noted no changes
  bool journal_on_ = false;
  bool journal_all_ = true;
  std::vector<Id> journal_;
  std::vector<std::uint32_t> dense_changes_;  // scratch of JournalDenseStep
  std::uint64_t journal_version_ = 0;  // the shape position_of_ was made for
  std::vector<int> position_of_;        // by slot: list position, 0 when dead
};

}  // namespace veldor

#endif  // VELDOR_ENGINE_NET_H_
