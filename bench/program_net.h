// Nets shaped like compiled programs, for the benchmarks, and the yardstick
// they are measured against.
//
// A compiled circuit is local: a neuron mostly has one to three inputs from
// neurons created just before or after it (its own block), some from
// anywhere (links between blocks), a few neurons are hubs with hundreds of
// inputs (resets, joins), and a few synapses are products. Weights and
// biases come mostly from a small set. Names follow the generators' form,
// block prefix plus role ("SEQ123Out"), and are unique.
//
// A shape is a plain description (indexes, not names) so that the same net
// can be built by name into a Net and laid out as a CSR array for the
// hand-written loop.
#ifndef VELDOR_BENCH_PROGRAM_NET_H_
#define VELDOR_BENCH_PROGRAM_NET_H_

#include <cstdint>
#include <string>
#include <vector>

#include "engine/extended.h"
#include "engine/net.h"

namespace veldor {

struct ShapeOptions {
  int neurons = 10000;
  // About this share of the neurons is what RemoveUnusedNeurons takes away:
  // chains of bias-0 neurons whose head nothing feeds, some running forward
  // in list order, some backward (those need several passes). 0 makes a net
  // that the removal leaves (almost) as it is.
  double unused_share = 0;
  std::uint64_t seed = 1;
};

inline constexpr std::uint32_t kNoSecond = 0xFFFFFFFFu;

struct ShapeSynapse {
  std::uint32_t from;
  std::uint32_t to;
  std::uint32_t second;  // the product's second factor, or kNoSecond
  extended weight;
};

struct NetShape {
  std::vector<std::string> names;      // list order; unique
  std::vector<extended> biases;
  std::vector<extended> values;        // start values
  std::vector<ShapeSynapse> synapses;  // in the order a compile makes them
};

// A deterministic shape for |options| (same options, same shape).
NetShape MakeProgramShape(const ShapeOptions& options);

// A random net of the kind general simulators are measured on: two
// synapses per neuron from anywhere, a few hubs of 200 inputs, weights and
// biases that keep most values strictly between 0 and 1, no products.
NetShape MakeRandomShape(int neurons, std::uint64_t seed = 1);

// A random net whose values clamp at 0 for about half the neurons, as
// compiled programs' do, but in no pattern a branch predictor can learn:
// two synapses per neuron with weights in (-1, 1), biases in (-0.5, 0.5),
// a hub of 200 inputs per 5000 neurons, start values in [0, 1]. Sources
// come from anywhere, or (|local|) from within 64 places of the target.
NetShape MakeClampingShape(int neurons, bool local, std::uint64_t seed = 1);

// Adds the shape's neurons and synapses by name to |net|, which should be
// empty, as a compile does: every synapse right after the later of its
// neurons.
void BuildNet(const NetShape& shape, Net* net);

// Sets every neuron's value to the shape's start value, by name.
void SetStartValues(const NetShape& shape, Net* net);

// The same net as rows of terms per target, in the step's order of
// accumulation, every neuron a sigma neuron.
struct CsrNet {
  std::vector<std::uint32_t> row;  // terms of neuron i: [row[i], row[i+1])
  std::vector<std::uint32_t> source;
  std::vector<std::uint32_t> second;  // kNoSecond for plain terms
  std::vector<extended> weight;
  std::vector<extended> bias;
};

CsrNet MakeCsr(const NetShape& shape);

// The yardstick: one step as a tight hand-written loop over the rows, with
// the same sums and rounding as Net::NetStep. |out| must have the size of
// |in|.
void CsrStep(const CsrNet& net, const std::vector<extended>& in,
             std::vector<extended>& out);

// The best hand-written loop we know for the same step, as a yardstick
// for the engine's own: targets in blocks of 1024 visited grouped by term
// count, each group in a loop of its own, source values prefetched 32
// terms ahead, and the rounding clamped as an integer (x87 fistp) with a
// slow path only for NaN, infinities and overflow. Targets with a product
// term take the plain loop.
struct TunedCsr {
  struct Group {
    std::uint32_t begin;  // into target/bias
    std::uint32_t end;
    std::uint32_t first_term;
    std::uint32_t term_count;
  };
  std::vector<Group> groups;
  std::vector<std::uint32_t> target;
  std::vector<extended> bias;
  std::vector<std::uint32_t> source;  // padded for the prefetch
  std::vector<extended> weight;
  std::vector<std::uint32_t> product_targets;  // stepped as CsrStep does
  const CsrNet* csr = nullptr;
};

TunedCsr MakeTunedCsr(const CsrNet& net);

void TunedCsrStep(const TunedCsr& net, const std::vector<extended>& in,
                  std::vector<extended>& out);

}  // namespace veldor

#endif  // VELDOR_BENCH_PROGRAM_NET_H_
