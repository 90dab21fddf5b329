// The step of the network, and the flat form it runs over.
//
// One iteration has two phases. Accumulation: every neuron's input is the
// sum, from 0, of its contributions added one at a time in this order: by
// source in list order, and for one source by its synapse list (newest
// first); a plain synapse contributes weight * source value, a product
// synapse ProductCode(second's value, source's value). Activation: value :=
// RoundTo13(function(input + bias)). No value changes before all inputs are
// summed.
//
// FlatNet holds that order as per-target term arrays over slot indexes
// (read through NetView), so a step reads no names and follows no lists; it is rebuilt whenever the
// topology, a bias or a function changes. Its results are bit-identical to
// ReferenceStep, the plain two-phase walk, which tests compare it with.
//
// Large nets are stepped by several threads of the Net's own pool
// (engine/step_pool.h), each owning a range of targets; since every target is summed by one thread in
// the order above, the results do not depend on the number of threads.
//
// The active step gives the same values by recomputing only the targets
// whose input can have changed: a neuron none of whose sources (nor
// product factors) changed value since its last computation would sum the
// same terms in the same order to the same bits, so it keeps its value.
// Given the slots that changed in the last step or were set from outside
// since, it recomputes their targets and the outside-set slots themselves,
// and reports which values changed now. Two shortcuts keep it from paying
// for shared variables: readers of a widely read slot that their other
// inputs hold at 0 or 1 are skipped (engine/held_readers.h), and targets of
// many terms are summed over their nonzero terms (engine/sparse_sums.h).
#ifndef VELDOR_ENGINE_STEPPER_H_
#define VELDOR_ENGINE_STEPPER_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/activation.h"
#include "engine/extended.h"
#include "engine/held_readers.h"
#include "engine/sigma_clamp.h"
#include "engine/sparse_sums.h"

namespace veldor {

class Net;
class NetView;
class StepPool;

// How NetStep computes an iteration. kDense recomputes every neuron;
// kActive recomputes only the neurons whose inputs can have changed (the
// same values, bit for bit); kAuto takes whichever of the two costs less
// as the run goes (engine/step_chooser.h).
enum class StepperKind { kDense, kActive, kAuto };

// When a dense step uses more than one thread. Threads never change
// results: every neuron is summed by one thread in the defined order.
struct StepThreading {
  // Threads per step, the calling one included; 1 steps on the caller only.
  int threads;
  // Nets with fewer terms plus neurons than this step on the caller only:
  // below it waking the pool costs more than it saves. 0 always uses the
  // pool (for tests).
  std::size_t min_work;
};

// The cores this process may run on (its CPU affinity), at most 8, from
// 65536 terms plus neurons.
StepThreading DefaultStepThreading();

class FlatNet {
 public:
  explicit FlatNet(const NetView& net);

  // True when the net has not changed shape since this form was built.
  bool IsCurrent(const NetView& net) const;

  // How many threads a dense step with |threading| uses.
  int PartsFor(const StepThreading& threading) const;
  // Replaces |values| (indexed by slot) with the values after one step, cut
  // into |parts| shares run on |pool| (which may be null for one part), its
  // sigma neurons clamped with |clamp| (the same bits either way).
  void Step(std::vector<extended>& values, int parts, SigmaClamp clamp, StepPool* pool);

  // One active step: |changed| holds the slots whose value differs from the
  // one the last step saw (changed by it, or set since); on return it holds
  // those the step changed. |outside| are slots set from outside since the
  // last step, which are recomputed whatever their sources did. Returns
  // false, doing nothing, when the work would pass |max_terms| terms: the
  // caller then steps densely.
  bool StepActive(std::vector<extended>& values, std::vector<std::uint32_t>& changed,
                  const std::vector<std::uint32_t>& outside, std::size_t max_terms);
  // Builds what the active step reads besides the terms (which targets read
  // each slot); StepActive does so itself when it is missing.
  void PrepareActive();

  // After a dense Step: the slots whose value it changed, bit for bit.
  void ChangedByLastStep(const std::vector<extended>& values,
                         std::vector<std::uint32_t>& changed) const;

  // The terms plus targets of one dense step.
  std::size_t total_work() const { return block_work_.back(); }
  std::size_t target_count() const { return slots_.size() + general_.size(); }
  // The targets and terms the last StepActive recomputed.
  std::size_t active_targets() const { return affected_.size(); }
  std::size_t active_terms() const { return active_terms_; }
  // The slots the last StepActive recomputed.
  const std::vector<std::uint32_t>& active_slots() const { return affected_; }

  // Steps the targets of blocks [first, last): the share of one thread.
  void StepBlocks(const extended* in, extended* out, std::size_t first,
                  std::size_t last, SigmaClamp clamp) const;
  std::size_t block_count() const { return block_runs_.size() - 1; }

 private:
  // Targets of one block visited together. Fast runs are sigma neurons with
  // plain synapses only, all with term_count terms, laid out one after the
  // other from first_term; general runs index general_ instead.
  struct Run {
    std::uint32_t begin;  // into slots_/biases_ (fast) or general_ (general)
    std::uint32_t end;
    std::uint32_t first_term;
    std::uint32_t term_count;
    bool general;
  };

  // A target that needs the exact general path: a product synapse or a
  // function other than sigma.
  struct General {
    std::uint32_t slot;
    std::uint32_t first_term;  // into the general_* term arrays
    std::uint32_t term_count;
    ActivationFunction function;
    extended bias;
  };

  // Where one target's terms are, for the active step.
  struct TargetRef {
    std::uint32_t index = kNoTarget;  // into slots_/biases_, or general_
    std::uint32_t first_term = 0;
    std::uint32_t term_count = 0;
    bool general = false;
  };
  static constexpr std::uint32_t kNoTarget = 0xFFFFFFFFu;

  // Lay's three passes: what every target needs, where its terms go, and
  // the terms themselves.
  struct TargetCounts {
    std::vector<std::uint32_t> terms;  // by slot
    std::vector<bool> general;         // by slot
  };
  void Lay(const NetView& net);
  TargetCounts CountTerms(const NetView& net) const;
  std::vector<std::uint32_t> PlaceTargets(const NetView& net, const TargetCounts& counts);
  void FillTerms(const NetView& net, const TargetCounts& counts,
                 std::vector<std::uint32_t> first_term);
  void BuildFanout();
  // |terms| grows by the terms summed.
  extended TargetValue(std::uint32_t slot, const extended* in, std::size_t& terms) const;
  void SplitWork();
  template <SigmaClamp kClamp>
  void StepRun(const Run& run, const extended* in, extended* out) const;
  template <int kCount, SigmaClamp kClamp>
  void StepFast(const Run& run, const extended* in, extended* out) const;
  template <SigmaClamp kClamp>
  void StepFastAny(const Run& run, const extended* in, extended* out) const;
  void StepGeneral(const Run& run, const extended* in, extended* out) const;

  std::uint64_t version_;
  std::size_t slot_count_;
  std::vector<Run> runs_;
  std::vector<std::uint32_t> block_runs_;  // runs of block b: [block_runs_[b], block_runs_[b+1])
  std::vector<std::size_t> block_work_;    // prefix sums of terms plus targets per block
  // Fast targets and their terms.
  std::vector<std::uint32_t> slots_;
  std::vector<extended> biases_;
  std::vector<std::uint32_t> sources_;  // padded for prefetching past the end
  std::vector<extended> weights_;
  // General targets and their terms.
  std::vector<General> general_;
  std::vector<std::uint32_t> general_sources_;
  std::vector<std::uint32_t> general_seconds_;  // second slot, or kPlainTerm
  std::vector<extended> general_weights_;

  std::vector<extended> next_;

  // For the active step: each slot's terms, and which targets read it
  // (CSR: the targets of slot s are fanout_[fanout_begin_[s] ..
  // fanout_begin_[s + 1])), built at the first active step.
  std::vector<TargetRef> targets_;
  std::vector<std::uint32_t> fanout_begin_;
  std::vector<std::uint32_t> fanout_;
  std::vector<std::uint32_t> marks_;  // epoch per slot, for deduplication
  std::uint32_t epoch_ = 0;
  std::vector<std::uint32_t> affected_;
  std::vector<extended> affected_values_;
  std::size_t active_terms_ = 0;
  // Readers of wide slots that the active step may skip, and sums of many
  // terms over their nonzero ones. Dense steps keep neither up to date, so
  // the first active step after one starts them afresh.
  HeldReaders held_;
  SparseSums sparse_;
  std::uint64_t dense_steps_ = 0;
  std::uint64_t dense_steps_synced_ = ~std::uint64_t{0};
};

// The step written as the plain two-phase walk over the Net's lists: the
// values after one step, by slot. Slow; kept as the yardstick that FlatNet
// must match bit for bit.
std::vector<extended> ReferenceValues(const NetView& net);
// Steps |net| with ReferenceValues.
void ReferenceStep(Net& net);

}  // namespace veldor

#endif  // VELDOR_ENGINE_STEPPER_H_
