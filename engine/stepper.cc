#include "engine/stepper.h"

#include <algorithm>
#include <cmath>

namespace veldor {
namespace {

constexpr std::uint32_t kPlainTerm = 0xFFFFFFFFu;
constexpr extended kScale13 = 1e13L;
constexpr long long kOneScaled = 10000000000000LL;
// Targets are visited grouped by their number of terms inside blocks of this
// size: a varying count per neuron otherwise costs a mispredicted branch per
// neuron, while blocks keep the visit close to list order.
constexpr std::size_t kGroupBlock = 1024;

// function then RoundTo13, with sigma done on the rounded integer: clamping
// after rounding gives the same value as rounding after clamping.
inline extended Activation(ActivationFunction f, extended x) {
  if (f == ActivationFunction::kSigma && std::fabs(x) < 9.0e5L) {
    long long r = std::llrintl(x * kScale13);
    r = r < 0 ? 0 : (r > kOneScaled ? kOneScaled : r);
    return static_cast<extended>(r) / kScale13;
  }
  return RoundTo13(Activate(f, x));
}

}  // namespace

FlatNet::FlatNet(const Net& net)
    : version_(net.topology_version_), slot_count_(net.slots_.size()) {
  const std::vector<Net::Id>& order = net.Order();

  // Count terms per target slot, then lay them out in list order of targets.
  std::vector<std::uint32_t> count(slot_count_, 0);
  std::vector<bool> product(slot_count_, false);
  for (Net::Id source : order) {
    for (const Net::Synapse& s : net.slots_[source].out) {
      ++count[s.target];
      if (s.kind == SynapseKind::kProduct) product[s.target] = true;
    }
  }
  std::vector<std::uint32_t> next_term(slot_count_, 0);
  std::uint32_t total = 0;
  targets_.reserve(order.size());
  for (Net::Id id : order) {
    const Net::Slot& slot = net.slots_[id];
    next_term[id] = total;
    targets_.push_back(Target{id, total, count[id], slot.bias, slot.function,
                              product[id]});
    total += count[id];
  }
  sources_.resize(total);
  weights_.resize(total);
  seconds_.resize(total);
  // Within a target, terms follow source list order, then newest first.
  for (Net::Id source : order) {
    const std::vector<Net::Synapse>& out = net.slots_[source].out;
    for (auto it = out.rbegin(); it != out.rend(); ++it) {
      const std::uint32_t at = next_term[it->target]++;
      sources_[at] = source;
      weights_[at] = it->weight;
      seconds_[at] = it->kind == SynapseKind::kProduct ? it->second : kPlainTerm;
    }
  }

  for (std::size_t b = 0; b < targets_.size(); b += kGroupBlock) {
    auto first = targets_.begin() + b;
    auto last = targets_.begin() + std::min(b + kGroupBlock, targets_.size());
    std::stable_sort(first, last, [](const Target& x, const Target& y) {
      return x.term_count < y.term_count;
    });
  }
  next_.assign(slot_count_, 0.0L);
}

extended FlatNet::SumPlain(const Target& t, const extended* in) const {
  const std::uint32_t* src = sources_.data() + t.first_term;
  const extended* w = weights_.data() + t.first_term;
  extended sum = 0.0L;
  for (std::uint32_t k = 0; k < t.term_count; ++k) {
    sum = w[k] * in[src[k]] + sum;
  }
  return sum;
}

extended FlatNet::SumGeneral(const Target& t, const extended* in) const {
  extended sum = 0.0L;
  for (std::uint32_t k = t.first_term; k < t.first_term + t.term_count; ++k) {
    if (seconds_[k] == kPlainTerm) {
      sum = weights_[k] * in[sources_[k]] + sum;
    } else {
      sum = ProductCode(in[seconds_[k]], in[sources_[k]]) + sum;
    }
  }
  return sum;
}

void FlatNet::StepRange(const std::vector<extended>& in, std::vector<extended>& out,
                        std::size_t begin, std::size_t end) const {
  const extended* values = in.data();
  for (std::size_t i = begin; i < end; ++i) {
    const Target& t = targets_[i];
    const extended sum = t.has_product ? SumGeneral(t, values) : SumPlain(t, values);
    out[t.slot] = Activation(t.function, sum + t.bias);
  }
}

void FlatNet::Step(std::vector<extended>& values) {
  if (next_.size() != values.size()) next_.assign(values.size(), 0.0L);
  StepRange(values, next_, 0, targets_.size());
  values.swap(next_);
}

void ReferenceStep(Net& net) {
  std::vector<extended> input(net.slots_.size(), 0.0L);
  for (Net::Id source : net.Order()) {
    const std::vector<Net::Synapse>& out = net.slots_[source].out;
    for (auto it = out.rbegin(); it != out.rend(); ++it) {
      const extended v = net.values_[source];
      if (it->kind == SynapseKind::kPlain) {
        input[it->target] = (it->weight * v) + input[it->target];
      } else {
        input[it->target] = ProductCode(net.values_[it->second], v) + input[it->target];
      }
    }
  }
  for (Net::Id id : net.Order()) {
    const Net::Slot& slot = net.slots_[id];
    net.values_[id] = RoundTo13(Activate(slot.function, input[id] + slot.bias));
  }
}

}  // namespace veldor
