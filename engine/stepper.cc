#include "engine/stepper.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <thread>

#include <sched.h>

#include "engine/net_view.h"
#include "engine/sigma_clamp.h"
#include "engine/step_pool.h"

namespace veldor {
namespace {

constexpr std::uint32_t kPlainTerm = 0xFFFFFFFFu;
// Targets are visited grouped by their number of terms inside blocks of this
// size: a varying count per neuron otherwise costs a mispredicted branch per
// neuron, while blocks keep the visit close to list order.
constexpr std::size_t kGroupBlock = 1024;
// The source value of the term this far ahead is prefetched: sources that lie
// far from their target miss the caches.
constexpr std::size_t kPrefetchAhead = 32;
// Term counts that get a loop of their own; most compiled neurons have 1-3.
constexpr std::uint32_t kMaxUnrolled = 4;

inline void Prefetch(const extended* p) { __builtin_prefetch(p, 0, 3); }

// The cores this process may run on: a process pinned to one core must not
// spread its step over threads that all share it.
unsigned UsableCores() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0) {
    const int count = CPU_COUNT(&allowed);
    if (count > 0) return static_cast<unsigned>(count);
  }
  return std::thread::hardware_concurrency();
}

}  // namespace

StepThreading DefaultStepThreading() {
  return {static_cast<int>(std::clamp(UsableCores(), 1u, 8u)), std::size_t{1} << 16};
}


FlatNet::FlatNet(const NetView& net)
    : version_(net.topology_version()), slot_count_(net.slot_count()) {
  Lay(net);
  next_.assign(slot_count_, 0.0L);
}

bool FlatNet::IsCurrent(const NetView& net) const {
  return version_ == net.topology_version();
}

// Lays out the terms of every target in accumulation order, block by block,
// each block's fast targets grouped by term count and its general targets
// after them.
void FlatNet::Lay(const NetView& net) {
  const TargetCounts counts = CountTerms(net);
  FillTerms(net, counts, PlaceTargets(net, counts));
}

FlatNet::TargetCounts FlatNet::CountTerms(const NetView& net) const {
  TargetCounts counts{std::vector<std::uint32_t>(slot_count_, 0),
                      std::vector<bool>(slot_count_, false)};
  for (NetView::Id source : net.order()) {
    for (const NetView::Synapse& s : net.out(source)) {
      ++counts.terms[s.target];
      if (s.kind == SynapseKind::kProduct) counts.general[s.target] = true;
    }
  }
  for (NetView::Id id : net.order()) {
    if (net.function(id) != ActivationFunction::kSigma) counts.general[id] = true;
  }
  return counts;
}

// Fixes the visit order and the runs, block by block, and returns the first
// term of every target.
std::vector<std::uint32_t> FlatNet::PlaceTargets(const NetView& net,
                                                 const TargetCounts& counts) {
  const std::vector<NetView::Id>& order = net.order();
  const std::vector<std::uint32_t>& count = counts.terms;
  const std::vector<bool>& general = counts.general;
  targets_.assign(slot_count_, TargetRef{});
  std::vector<std::uint32_t> first_term(slot_count_, 0);
  std::vector<NetView::Id> visit;
  visit.reserve(order.size());
  std::uint32_t fast_terms = 0, general_terms = 0;
  block_runs_.push_back(0);
  block_work_.push_back(0);
  for (std::size_t b = 0; b < order.size(); b += kGroupBlock) {
    const std::size_t block_end = std::min(b + kGroupBlock, order.size());
    const std::size_t block_start = visit.size();
    visit.insert(visit.end(), order.begin() + b, order.begin() + block_end);
    std::stable_sort(visit.begin() + block_start, visit.end(),
                     [&](NetView::Id x, NetView::Id y) -> bool {
                       if (general[x] != general[y]) return general[y];
                       return !general[x] && count[x] < count[y];
                     });
    std::size_t work = 0;
    for (std::size_t i = block_start; i < visit.size(); ++i) {
      const NetView::Id id = visit[i];
      work += count[id] + 1;
      if (general[id]) {
        const auto at = static_cast<std::uint32_t>(general_.size());
        if (runs_.empty() || !runs_.back().general || runs_.size() == block_runs_.back()) {
          runs_.push_back(Run{at, at, general_terms, 0, true});
        }
        ++runs_.back().end;
        general_.push_back(General{id, general_terms, count[id], net.function(id), net.bias(id)});
        targets_[id] = TargetRef{at, general_terms, count[id], true};
        first_term[id] = general_terms;
        general_terms += count[id];
      } else {
        const auto at = static_cast<std::uint32_t>(slots_.size());
        if (runs_.size() == block_runs_.back() || runs_.back().general ||
            runs_.back().term_count != count[id]) {
          runs_.push_back(Run{at, at, fast_terms, count[id], false});
        }
        ++runs_.back().end;
        slots_.push_back(id);
        biases_.push_back(net.bias(id));
        targets_[id] = TargetRef{at, fast_terms, count[id], false};
        first_term[id] = fast_terms;
        fast_terms += count[id];
      }
    }
    block_runs_.push_back(static_cast<std::uint32_t>(runs_.size()));
    block_work_.push_back(block_work_.back() + work);
  }
  sources_.assign(fast_terms + kPrefetchAhead, 0);
  weights_.resize(fast_terms);
  general_sources_.resize(general_terms);
  general_seconds_.resize(general_terms);
  general_weights_.resize(general_terms);
  return first_term;
}

// Within a target, terms follow source list order, then newest first.
void FlatNet::FillTerms(const NetView& net, const TargetCounts& counts,
                        std::vector<std::uint32_t> first_term) {
  for (NetView::Id source : net.order()) {
    const auto out = net.out(source);
    for (auto it = out.rbegin(); it != out.rend(); ++it) {
      const std::uint32_t at = first_term[it->target]++;
      if (counts.general[it->target]) {
        general_sources_[at] = source;
        general_weights_[at] = it->weight;
        general_seconds_[at] = it->kind == SynapseKind::kProduct ? it->second : kPlainTerm;
      } else {
        sources_[at] = source;
        weights_[at] = it->weight;
      }
    }
  }
}

// The sum starts with the first term rather than with 0 + first term: the
// two differ only in the sign of a zero sum, which SigmaRounded maps to +0
// either way.
template <int kCount, SigmaClamp kClamp>
void FlatNet::StepFast(const Run& run, const extended* in, extended* out) const {
  const std::uint32_t* src = sources_.data() + run.first_term;
  const extended* w = weights_.data() + run.first_term;
  for (std::uint32_t t = run.begin; t < run.end; ++t) {
    if constexpr (kCount == 0) {
      out[slots_[t]] = SigmaRounded<kClamp>(biases_[t]);
    } else {
      for (int k = 0; k < kCount; ++k) Prefetch(in + src[k + kPrefetchAhead]);
      extended sum = w[0] * in[src[0]];
      for (int k = 1; k < kCount; ++k) sum = w[k] * in[src[k]] + sum;
      out[slots_[t]] = SigmaRounded<kClamp>(sum + biases_[t]);
      src += kCount;
      w += kCount;
    }
  }
}

template <SigmaClamp kClamp>
void FlatNet::StepFastAny(const Run& run, const extended* in, extended* out) const {
  const std::uint32_t n = run.term_count;
  const std::uint32_t* src = sources_.data() + run.first_term;
  const extended* w = weights_.data() + run.first_term;
  for (std::uint32_t t = run.begin; t < run.end; ++t) {
    extended sum = 0.0L;
    for (std::uint32_t k = 0; k < n; ++k) {
      Prefetch(in + src[k + kPrefetchAhead]);
      sum = w[k] * in[src[k]] + sum;
    }
    out[slots_[t]] = SigmaRounded<kClamp>(sum + biases_[t]);
    src += n;
    w += n;
  }
}

void FlatNet::StepGeneral(const Run& run, const extended* in, extended* out) const {
  for (std::uint32_t g = run.begin; g < run.end; ++g) {
    const General& t = general_[g];
    extended sum = 0.0L;
    for (std::uint32_t k = t.first_term; k < t.first_term + t.term_count; ++k) {
      if (general_seconds_[k] == kPlainTerm) {
        sum = general_weights_[k] * in[general_sources_[k]] + sum;
      } else {
        sum = ProductCode(in[general_seconds_[k]], in[general_sources_[k]]) + sum;
      }
    }
    out[t.slot] = RoundTo13(Activate(t.function, sum + t.bias));
  }
}

template <SigmaClamp kClamp>
void FlatNet::StepRun(const Run& run, const extended* in, extended* out) const {
  if (run.general) return StepGeneral(run, in, out);
  switch (run.term_count) {
    case 0: return StepFast<0, kClamp>(run, in, out);
    case 1: return StepFast<1, kClamp>(run, in, out);
    case 2: return StepFast<2, kClamp>(run, in, out);
    case 3: return StepFast<3, kClamp>(run, in, out);
    case 4: return StepFast<4, kClamp>(run, in, out);
    default: return StepFastAny<kClamp>(run, in, out);
  }
}
static_assert(kMaxUnrolled == 4, "StepRun's cases must cover the unrolled counts");

void FlatNet::StepBlocks(const extended* in, extended* out, std::size_t first,
                         std::size_t last, SigmaClamp clamp) const {
  const std::uint32_t begin = block_runs_[first], end = block_runs_[last];
  if (clamp == SigmaClamp::kBranchFree) {
    for (std::uint32_t r = begin; r < end; ++r) StepRun<SigmaClamp::kBranchFree>(runs_[r], in, out);
  } else {
    for (std::uint32_t r = begin; r < end; ++r) StepRun<SigmaClamp::kBranching>(runs_[r], in, out);
  }
}

int FlatNet::PartsFor(const StepThreading& threading) const {
  const std::size_t blocks = block_runs_.size() - 1;
  if (block_work_.back() < threading.min_work) return 1;
  return static_cast<int>(
      std::clamp<std::size_t>(static_cast<std::size_t>(std::max(1, threading.threads)), 1,
                              std::max<std::size_t>(blocks, 1)));
}

void FlatNet::Step(std::vector<extended>& values, int parts, SigmaClamp clamp,
                   StepPool* pool) {
  ++dense_steps_;
  if (next_.size() != values.size()) next_.assign(values.size(), 0.0L);
  const extended* in = values.data();
  extended* out = next_.data();
  const std::size_t blocks = block_runs_.size() - 1;
  const std::size_t work = block_work_.back();
  if (parts <= 1 || pool == nullptr) {
    StepBlocks(in, out, 0, blocks, clamp);
  } else {
    // Part p takes the blocks whose work starts in its share of the total.
    auto cut = [&](int p) {
      const std::size_t share = work * static_cast<std::size_t>(p) / parts;
      return static_cast<std::size_t>(
          std::lower_bound(block_work_.begin(), block_work_.end() - 1, share) -
          block_work_.begin());
    };
    pool->Run(parts, [&](int p) {
      StepBlocks(in, out, p == 0 ? 0 : cut(p), p + 1 == parts ? blocks : cut(p + 1), clamp);
    });
  }
  values.swap(next_);
}

void FlatNet::PrepareActive() {
  if (fanout_begin_.empty()) BuildFanout();
}

void FlatNet::BuildFanout() {
  std::vector<std::uint32_t> count(slot_count_ + 1, 0);
  auto for_each_read = [&](auto&& visit) {
    for (std::uint32_t slot = 0; slot < slot_count_; ++slot) {
      const TargetRef& r = targets_[slot];
      if (r.index == kNoTarget) continue;
      for (std::uint32_t k = r.first_term; k < r.first_term + r.term_count; ++k) {
        if (r.general) {
          visit(general_sources_[k], slot);
          if (general_seconds_[k] != kPlainTerm) visit(general_seconds_[k], slot);
        } else {
          visit(sources_[k], slot);
        }
      }
    }
  };
  for_each_read([&](std::uint32_t source, std::uint32_t) { ++count[source + 1]; });
  for (std::size_t s = 1; s <= slot_count_; ++s) count[s] += count[s - 1];
  fanout_begin_ = count;
  fanout_.assign(count[slot_count_], 0);
  for_each_read([&](std::uint32_t source, std::uint32_t target) {
    fanout_[count[source]++] = target;
  });
  marks_.assign(slot_count_, 0);
  held_.Begin(fanout_begin_);
  sparse_.Begin(slot_count_);
  for (std::uint32_t slot = 0; slot < slot_count_; ++slot) {
    const TargetRef& r = targets_[slot];
    if (r.index == kNoTarget || r.general) continue;
    const std::uint32_t* sources = sources_.data() + r.first_term;
    const extended* weights = weights_.data() + r.first_term;
    held_.AddPlainTarget(slot, sources, weights, r.term_count, biases_[r.index]);
    sparse_.AddPlainTarget(slot, sources, weights, r.term_count);
  }
  held_.Finish(fanout_begin_, fanout_);
  sparse_.Finish();
}

// Exactly the arithmetic of StepFast, StepFastAny and StepGeneral for one
// target, term by term in the same order; a wide sum leaves out terms that
// add a zero, which changes no bit of the result (engine/sparse_sums.h).
extended FlatNet::TargetValue(std::uint32_t slot, const extended* in, std::size_t& terms) const {
  const TargetRef& r = targets_[slot];
  if (r.general) {
    const General& t = general_[r.index];
    extended sum = 0.0L;
    for (std::uint32_t k = t.first_term; k < t.first_term + t.term_count; ++k) {
      if (general_seconds_[k] == kPlainTerm) {
        sum = general_weights_[k] * in[general_sources_[k]] + sum;
      } else {
        sum = ProductCode(in[general_seconds_[k]], in[general_sources_[k]]) + sum;
      }
    }
    terms += t.term_count;
    return RoundTo13(Activate(t.function, sum + t.bias));
  }
  const std::uint32_t n = r.term_count;
  const std::uint32_t* src = sources_.data() + r.first_term;
  const extended* w = weights_.data() + r.first_term;
  if (n == 0) return SigmaRoundedBranching(biases_[r.index]);
  if (n > kMaxUnrolled && sparse_.Covers(slot)) {
    return SigmaRoundedBranching(sparse_.Sum(slot, in, terms) + biases_[r.index]);
  }
  terms += n;
  if (n <= kMaxUnrolled) {
    extended sum = w[0] * in[src[0]];
    for (std::uint32_t k = 1; k < n; ++k) sum = w[k] * in[src[k]] + sum;
    return SigmaRoundedBranching(sum + biases_[r.index]);
  }
  extended sum = 0.0L;
  for (std::uint32_t k = 0; k < n; ++k) sum = w[k] * in[src[k]] + sum;
  return SigmaRoundedBranching(sum + biases_[r.index]);
}

namespace {

// Values compare by their bits: a NaN or a -0 that becomes +0 is a change.
bool SameBits(const extended& a, const extended& b) {  // in memory: no x87 round trip
  static_assert(sizeof(extended) >= 10);
  return std::memcmp(&a, &b, 10) == 0;
}

}  // namespace

void FlatNet::ChangedByLastStep(const std::vector<extended>& values,
                                std::vector<std::uint32_t>& changed) const {
  changed.clear();
  if (next_.size() != values.size()) {
    for (std::uint32_t s = 0; s < values.size(); ++s) changed.push_back(s);
    return;
  }
  for (std::uint32_t s = 0; s < slot_count_; ++s) {
    if (targets_[s].index != kNoTarget && !SameBits(values[s], next_[s])) changed.push_back(s);
  }
}

bool FlatNet::StepActive(std::vector<extended>& values, std::vector<std::uint32_t>& changed,
                         const std::vector<std::uint32_t>& outside, std::size_t max_terms) {
  PrepareActive();
  if (++epoch_ == 0) {
    std::fill(marks_.begin(), marks_.end(), 0);
    epoch_ = 1;
  }
  if (dense_steps_synced_ != dense_steps_) {
    held_.ReleaseAll();
    sparse_.MarkAll(values.data());
    dense_steps_synced_ = dense_steps_;
  } else if (!sparse_.empty()) {
    for (const std::uint32_t slot : changed) sparse_.Mark(slot, values[slot]);
    for (const std::uint32_t slot : outside) sparse_.Mark(slot, values[slot]);
  }
  affected_.clear();
  std::size_t work = 0;
  auto affect = [&](std::uint32_t target) {
    if (target >= slot_count_ || marks_[target] == epoch_ || targets_[target].index == kNoTarget) {
      return;
    }
    marks_[target] = epoch_;
    affected_.push_back(target);
    work += targets_[target].term_count + 1;
  };
  auto wake_readers = [&](std::uint32_t source) {
    if (held_.MaySkipHeld(source, values[source])) return held_.ForEachLiveReader(source, affect);
    for (std::uint32_t i = fanout_begin_[source]; i < fanout_begin_[source + 1]; ++i) {
      affect(fanout_[i]);
    }
  };
  for (const std::uint32_t source : changed) {
    if (source >= slot_count_) continue;
    wake_readers(source);
    if (work > max_terms) return false;
  }
  for (const std::uint32_t slot : outside) {
    if (slot >= slot_count_) continue;
    affect(slot);
    wake_readers(slot);
    if (work > max_terms) return false;
  }
  // Every new value from the old ones first, then all written at once.
  affected_values_.resize(affected_.size());
  active_terms_ = 0;
  for (std::size_t i = 0; i < affected_.size(); ++i) {
    affected_values_[i] = TargetValue(affected_[i], values.data(), active_terms_);
  }
  for (std::size_t i = 0; i < affected_.size(); ++i) {
    held_.Judge(affected_[i], values.data(), affected_values_[i]);
  }
  changed.clear();
  for (std::size_t i = 0; i < affected_.size(); ++i) {
    extended& value = values[affected_[i]];
    if (!SameBits(value, affected_values_[i])) changed.push_back(affected_[i]);
    value = affected_values_[i];
  }
  return true;
}

std::vector<extended> ReferenceValues(const NetView& net) {
  std::vector<extended> input(net.slot_count(), 0.0L);
  for (NetView::Id source : net.order()) {
    const auto out = net.out(source);
    for (auto it = out.rbegin(); it != out.rend(); ++it) {
      const extended v = net.value(source);
      if (it->kind == SynapseKind::kPlain) {
        input[it->target] = (it->weight * v) + input[it->target];
      } else {
        input[it->target] = ProductCode(net.value(it->second), v) + input[it->target];
      }
    }
  }
  std::vector<extended> next(net.slot_count(), 0.0L);
  for (NetView::Id id = 0; id < net.slot_count(); ++id) next[id] = net.value(id);
  for (NetView::Id id : net.order()) {
    next[id] = RoundTo13(Activate(net.function(id), input[id] + net.bias(id)));
  }
  return next;
}

void ReferenceStep(Net& net) { net.SetAllValues(ReferenceValues(NetView(net))); }

}  // namespace veldor
