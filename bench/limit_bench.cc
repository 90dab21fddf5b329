// The engine's dense step beside the fastest long-double step loop known for
// this machine (the grouped loop of the shared step_bench.cpp, "the limit",
// compiled in from VELDOR_LIMIT_LOOP), on the same nets, in one process,
// taking turns: each benchmark iteration runs a chunk of engine steps and
// then a chunk of limit steps of about the same length, so that both see the
// same machine (with a short pause between the two, not timed). Read the
// ratio, not the absolute times.
//
//   SideBySide/net:<n>/neurons/threads/plan
//     net      0 uniform, 1 local: half the values clamp at 0 (bench/program_net.h,
//              MakeClampingShape); 2 program: shaped like a compiled program;
//              3 inside: today's random net, values inside (0, 1)
//     threads  at most this many threads (the limit runs on exactly this many,
//              with OpenMP)
//     plan     0 the engine as it runs (the dense tuner picks threads and
//              clamp); 1 the branching clamp, 2 the branch-free clamp, both
//              on exactly |threads| threads of the engine's pool; 3 the
//              engine's own step kernel on |threads| OpenMP threads (the
//              clamp the tuner picked), to compare the pool with OpenMP
//   Counters: engine_ns and limit_ns per synapse, ratio = engine / limit,
//   at_zero the share of values at 0, threads and branch_free the plan of
//   the engine's last step.
//
// The limit loop has no product synapses: on the program-shaped net it reads
// a product as a plain synapse of weight 1, which times the same loads.
#include <benchmark/benchmark.h>
#include <omp.h>

#include <chrono>
#include <map>
#include <memory>
#include <thread>
#include <tuple>

#include "bench/program_net.h"
#include "engine/net.h"
#include "engine/net_view.h"
#include "engine/stepper.h"

#define main limit_loop_main
#include VELDOR_LIMIT_LOOP
#undef main

namespace veldor {
namespace {

enum NetKind { kUniform, kLocal, kProgram, kInside };

NetShape ShapeOf(int kind, int neurons) {
  switch (kind) {
    case kUniform: return MakeClampingShape(neurons, false);
    case kLocal: return MakeClampingShape(neurons, true);
    case kProgram: return MakeProgramShape({.neurons = neurons});
    default: return MakeRandomShape(neurons);
  }
}

// The limit loop's form of a shape: rows by target in the engine's order of
// accumulation, weights as doubles (exact for the clamping and random nets).
::Net LimitForm(const NetShape& shape) {
  const CsrNet csr = MakeCsr(shape);
  ::Net net;
  net.n = static_cast<u32>(csr.bias.size());
  net.m = csr.source.size();
  net.rowptr.assign(csr.row.begin(), csr.row.end());
  net.src.assign(csr.source.begin(), csr.source.end());
  for (const extended w : csr.weight) net.w.push_back(static_cast<double>(w));
  for (const extended b : csr.bias) net.bias.push_back(static_cast<double>(b));
  for (const extended v : shape.values) net.x0.push_back(static_cast<u64>(std::llroundl(v * 1e13L)));
  return net;
}

struct SideBySideNet {
  NetShape shape;
  Net net;
  ::Net limit_net;
  Grouped<RecLD> grouped;
};

SideBySideNet& Prepared(int kind, int neurons) {
  static std::map<std::pair<int, int>, std::unique_ptr<SideBySideNet>> cache;
  std::unique_ptr<SideBySideNet>& p = cache[{kind, neurons}];
  if (!p) {
    p = std::make_unique<SideBySideNet>();
    p->shape = ShapeOf(kind, neurons);
    BuildNet(p->shape, &p->net);
    p->net.set_stepper(StepperKind::kDense);
    p->limit_net = LimitForm(p->shape);
    p->grouped = make_grouped<RecLD, long double>(p->limit_net);
  }
  return *p;
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The engine's kernel driven by OpenMP as the limit is: one parallel region
// per chunk, a barrier between steps, each thread a fixed range of blocks.
class OpenMpStep {
 public:
  OpenMpStep(const Net& net, int threads, SigmaClamp clamp)
      : flat_(NetView(net)), threads_(threads), clamp_(clamp) {
    const NetView view(net);
    a_.resize(view.slot_count());
    for (std::size_t s = 0; s < a_.size(); ++s) a_[s] = view.value(static_cast<NetView::Id>(s));
    b_ = a_;
    const std::size_t blocks = flat_.block_count();
    for (int t = 0; t <= threads; ++t) cuts_.push_back(blocks * static_cast<std::size_t>(t) / threads);
  }

  void Steps(long steps) {
#pragma omp parallel num_threads(threads_)
    {
      const int t = omp_get_thread_num();
      extended* in = a_.data();
      extended* out = b_.data();
      for (long s = 0; s < steps; ++s) {
        flat_.StepBlocks(in, out, cuts_[t], cuts_[t + 1], clamp_);
#pragma omp barrier
        std::swap(in, out);
      }
    }
    if (steps & 1) a_.swap(b_);
  }

 private:
  FlatNet flat_;
  int threads_;
  SigmaClamp clamp_;
  std::vector<extended> a_, b_;
  std::vector<std::size_t> cuts_;
};

void SideBySide(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  const int neurons = static_cast<int>(state.range(1));
  const int threads = static_cast<int>(state.range(2));
  const int plan = static_cast<int>(state.range(3));
  SideBySideNet& p = Prepared(kind, neurons);
  Net& net = p.net;
  // The tuner keeps what it learnt from one repetition to the next: the
  // figures are those of a long run, not of its first steps.
  if (net.step_threading().threads != threads) {
    net.set_step_threading({threads, DefaultStepThreading().min_work});
  }
  if (plan == 1 || plan == 2) {
    net.set_fixed_dense_plan(
        DensePlan{threads, plan == 1 ? SigmaClamp::kBranching : SigmaClamp::kBranchFree});
  } else {
    net.set_fixed_dense_plan(std::nullopt);
  }
  SetStartValues(p.shape, &net);
  // Settles the values, and lets the tuner find its plan.
  for (int s = 0; s < 60; ++s) net.NetStep();
  std::unique_ptr<OpenMpStep> omp_step;
  if (plan == 3) omp_step = std::make_unique<OpenMpStep>(net, threads, net.last_dense_plan().clamp);

  const KLDGrouped kernel{p.grouped.groups.data(), p.grouped.syn.data(), p.grouped.neu.data()};
  const auto bounds = partition(cost_grouped(p.grouped.groups), threads);
  std::vector<long double> la(p.limit_net.n), lb(p.limit_net.n);
  for (u32 i = 0; i < p.limit_net.n; ++i) la[i] = static_cast<long double>(p.limit_net.x0[i]) / 1e13L;
  long double* a = la.data();
  long double* b = lb.data();
  run_steps(kernel, a, b, static_cast<u32>(p.grouped.groups.size()), 60, threads, bounds);

  // A chunk of 2 * 10^7 synapses per thread (some tens of milliseconds),
  // and a pause after each: the threads of one side spin for a while after
  // their last step (OpenMP's for some milliseconds), and must not take the
  // cores the other side needs.
  const std::size_t synapses = p.limit_net.m;
  const long chunk = std::max<long>(
      2, static_cast<long>(2e7 * threads / static_cast<double>(synapses)));
  const auto pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); };
  double engine_seconds = 0, limit_seconds = 0;
  for (auto _ : state) {
    pause();
    auto start = Clock::now();
    if (omp_step) {
      omp_step->Steps(chunk);
    } else {
      for (long s = 0; s < chunk; ++s) net.NetStep();
    }
    engine_seconds += Seconds(start);
    pause();
    start = Clock::now();
    run_steps(kernel, a, b, static_cast<u32>(p.grouped.groups.size()), chunk, threads, bounds);
    limit_seconds += Seconds(start);
  }
  const double steps = static_cast<double>(state.iterations()) * static_cast<double>(chunk);
  state.counters["engine_ns"] = engine_seconds / steps / static_cast<double>(synapses) * 1e9;
  state.counters["limit_ns"] = limit_seconds / steps / static_cast<double>(synapses) * 1e9;
  state.counters["ratio"] = engine_seconds / limit_seconds;
  std::size_t zeros = 0;
  for (int i = 1; i <= net.neuron_count(); ++i) zeros += net.ValueAt(i) == 0;
  state.counters["at_zero"] = static_cast<double>(zeros) / net.neuron_count();
  state.counters["threads"] = omp_step ? threads : net.last_dense_plan().threads;
  state.counters["branch_free"] = net.last_dense_plan().clamp == SigmaClamp::kBranchFree;
}

// One thread on every net and size, each clamp fixed and as tuned; eight
// threads (and the engine's kernel on OpenMP) from 10^5 on.
void Cases(benchmark::internal::Benchmark* b) {
  b->ArgNames({"net", "neurons", "threads", "plan"});
  for (int kind : {kUniform, kLocal, kProgram, kInside}) {
    for (int n : {10000, 100000, 1000000}) {
      for (int plan : {0, 1, 2}) b->Args({kind, n, 1, plan});
      if (n >= 100000) {
        for (int plan : {0, 1, 2, 3}) b->Args({kind, n, 8, plan});
      }
    }
  }
}

BENCHMARK(SideBySide)->Apply(Cases)->Unit(benchmark::kMillisecond)->MinTime(0.3);

}  // namespace
}  // namespace veldor

BENCHMARK_MAIN();
