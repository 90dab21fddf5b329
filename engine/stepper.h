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
// FlatNet holds that order as per-target term arrays over slot indexes, so a
// step reads no names and follows no lists; it is rebuilt whenever the
// topology, a bias or a function changes. Its results are bit-identical to
// ReferenceStep, the plain two-phase walk, which tests compare it with.
#ifndef VELDOR_ENGINE_STEPPER_H_
#define VELDOR_ENGINE_STEPPER_H_

#include <cstdint>
#include <vector>

#include "engine/net.h"

namespace veldor {

class FlatNet {
 public:
  explicit FlatNet(const Net& net);

  // True when |net| has not changed shape since this form was built.
  bool IsCurrent(const Net& net) const { return version_ == net.topology_version_; }

  // Replaces |values| (indexed by slot) with the values after one step.
  void Step(std::vector<extended>& values);

 private:
  struct Target {
    std::uint32_t slot;
    std::uint32_t first_term;  // into sources_/weights_
    std::uint32_t term_count;
    extended bias;
    ActivationFunction function;
    bool has_product;  // needs the general path
  };

  void StepRange(const std::vector<extended>& in, std::vector<extended>& out,
                 std::size_t begin, std::size_t end) const;
  extended SumPlain(const Target& t, const extended* in) const;
  extended SumGeneral(const Target& t, const extended* in) const;

  std::uint64_t version_;
  std::vector<Target> targets_;          // alive neurons, grouped for speed
  std::vector<std::uint32_t> sources_;   // per term: source slot
  std::vector<extended> weights_;        // per term: weight
  std::vector<std::uint32_t> seconds_;   // per term: second slot or kPlainTerm
  std::vector<extended> next_;
  std::size_t slot_count_;
};

// The step written as the plain two-phase walk over the Net's lists. Slow;
// kept as the yardstick that FlatNet must match bit for bit.
void ReferenceStep(Net& net);

}  // namespace veldor

#endif  // VELDOR_ENGINE_STEPPER_H_
