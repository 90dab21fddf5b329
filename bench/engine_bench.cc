// Benchmarks of the engine on nets shaped like compiled programs, at 10^4,
// 10^5 and 10^6 neurons. Names are Operation/neurons, so that
// --benchmark_filter=Step or --benchmark_filter=/1000000 pick a group.
//
//   NetStep            one step over the flat form (ns_per_synapse); net:0 a
//                      program-shaped net, net:1 a random net whose values stay
//                      inside (0, 1), net:2 and net:3 random nets where half the
//                      values clamp at 0 (sources from anywhere, or near)
//   NetStepFewerThreads  a fixed thread count right after 8-thread steps
//   YardstickStep      the same step as a plain hand-written CSR loop
//   TunedLoopStep      the same step as the best hand-written loop we know
//   NetStepAfterChange the first step after a change: flat form plus step
//   ListEquations      the whole equation listing
//   RemoveUnused       RemoveUnusedNeurons on a net of which a third is unused
//   BuildByName        AddNeuron and AddSynapse for the whole net
//
// Each net is built once and shared by the benchmarks of its size.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "bench/program_net.h"
#include "engine/equations.h"
#include "engine/net.h"
#include "engine/stepper.h"

namespace veldor {
namespace {

struct Prepared {
  NetShape shape;
  Net net;
  CsrNet csr;
  TunedCsr tuned;
  bool yardstick_agrees = false;
};

// Steps the net and the yardstick side by side; they must agree bit for bit.
bool YardstickAgrees(Prepared& p) {
  std::vector<extended> in = p.shape.values, out(in.size());
  std::vector<extended> tuned_in = in, tuned_out(in.size());
  for (int step = 0; step < 3; ++step) {
    p.net.NetStep();
    CsrStep(p.csr, in, out);
    in.swap(out);
    TunedCsrStep(p.tuned, tuned_in, tuned_out);
    tuned_in.swap(tuned_out);
    for (std::size_t i = 0; i < in.size(); ++i) {
      const extended v = p.net.NeuronAt(static_cast<int>(i + 1)).value;
      if (!(v == in[i] && std::signbit(v) == std::signbit(in[i]))) return false;
      if (!(v == tuned_in[i] && std::signbit(v) == std::signbit(tuned_in[i]))) return false;
    }
  }
  SetStartValues(p.shape, &p.net);
  return true;
}

NetShape MakeShape(int neurons, int shape) {
  switch (shape) {
    case 0: return MakeProgramShape({.neurons = neurons});
    case 1: return MakeRandomShape(neurons);
    default: return MakeClampingShape(neurons, shape == 3);
  }
}

// Shape 0 is shaped like a compiled program, 1 is a random net, 2 and 3
// random nets that clamp.
Prepared& PreparedNet(int neurons, int shape = 0) {
  static std::map<std::pair<int, int>, std::unique_ptr<Prepared>> cache;
  std::unique_ptr<Prepared>& p = cache[{neurons, shape}];
  if (!p) {
    p = std::make_unique<Prepared>();
    p->shape = MakeShape(neurons, shape);
    BuildNet(p->shape, &p->net);
    // The dense step is what these figures are about; the active one has
    // benchmarks of its own (active_step_bench.cc).
    p->net.set_stepper(StepperKind::kDense);
    SetStartValues(p->shape, &p->net);
    p->csr = MakeCsr(p->shape);
    p->tuned = MakeTunedCsr(p->csr);
    p->yardstick_agrees = YardstickAgrees(*p);
  }
  return *p;
}

const NetShape& UnusedShape(int neurons) {
  static std::map<int, NetShape> cache;
  auto it = cache.find(neurons);
  if (it == cache.end()) {
    it = cache.emplace(neurons, MakeProgramShape({.neurons = neurons, .unused_share = 1.0 / 3}))
             .first;
  }
  return it->second;
}

// A net's values settle within some steps (most neurons end at 0 or 1);
// every step benchmark starts from the same settled values, so that none
// depends on what ran before it.
constexpr int kSettlingSteps = 30;

void Settle(Prepared& p) {
  SetStartValues(p.shape, &p.net);
  for (int step = 0; step < kSettlingSteps; ++step) p.net.NetStep();
}

// Runs |step| in the benchmark loop and reports the time per synapse. The
// loop is timed here as well, since counters cannot read the library's clock.
template <typename Step>
void TimePerSynapse(benchmark::State& state, std::size_t synapses, Step step) {
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) step();
  const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
  state.counters["ns_per_synapse"] =
      spent.count() / (static_cast<double>(state.iterations()) * static_cast<double>(synapses));
  state.counters["synapses"] = static_cast<double>(synapses);
}

// Steps |net| with |threads| for the time of one benchmark.
class ThreadsFor {
 public:
  ThreadsFor(Net& net, int threads) : net_(net), saved_(net.step_threading()) {
    net.set_step_threading({threads, saved_.min_work});
  }
  ~ThreadsFor() { net_.set_step_threading(saved_); }

 private:
  Net& net_;
  StepThreading saved_;
};

void NetStep(benchmark::State& state) {
  Prepared& p = PreparedNet(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  ThreadsFor threads(p.net, 1);
  Settle(p);
  TimePerSynapse(state, p.net.synapse_count(), [&] { p.net.NetStep(); });
}

// The tuner's choice within the default setting (threads for the larger
// nets), or within a given count.
void NetStepThreaded(benchmark::State& state) {
  Prepared& p = PreparedNet(static_cast<int>(state.range(0)));
  const int count = static_cast<int>(state.range(1));
  ThreadsFor threads(p.net, count > 0 ? count : DefaultStepThreading().threads);
  Settle(p);
  TimePerSynapse(state, p.net.synapse_count(), [&] { p.net.NetStep(); });
}

// A fixed number of threads, right after steps on eight: the workers left
// over must cost nothing (set against NetStepThreaded with the same count).
void NetStepFewerThreads(benchmark::State& state) {
  Prepared& p = PreparedNet(static_cast<int>(state.range(0)));
  const int count = static_cast<int>(state.range(1));
  ThreadsFor threads(p.net, 8);
  p.net.set_fixed_dense_plan(DensePlan{8, SigmaClamp::kBranching});
  for (int step = 0; step < 3; ++step) p.net.NetStep();
  p.net.set_fixed_dense_plan(DensePlan{count, SigmaClamp::kBranching});
  Settle(p);
  TimePerSynapse(state, p.net.synapse_count(), [&] { p.net.NetStep(); });
  p.net.set_fixed_dense_plan(std::nullopt);
}

// Times |step| (in, out) on the settled start values, once the yardsticks
// are known to agree with NetStep.
template <typename Step>
void TimeYardstick(benchmark::State& state, Prepared& p, Step step) {
  if (!p.yardstick_agrees) {
    state.SkipWithError("the yardstick's values differ from NetStep's");
    return;
  }
  std::vector<extended> in = p.shape.values, out(in.size());
  for (int i = 0; i < kSettlingSteps; ++i) {
    step(in, out);
    in.swap(out);
  }
  TimePerSynapse(state, p.csr.source.size(), [&] {
    step(in, out);
    in.swap(out);
    benchmark::DoNotOptimize(in.data());
  });
}

void YardstickStep(benchmark::State& state) {
  Prepared& p = PreparedNet(static_cast<int>(state.range(0)));
  TimeYardstick(state, p, [&](const std::vector<extended>& in, std::vector<extended>& out) {
    CsrStep(p.csr, in, out);
  });
}

void TunedLoopStep(benchmark::State& state) {
  Prepared& p = PreparedNet(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  TimeYardstick(state, p, [&](const std::vector<extended>& in, std::vector<extended>& out) {
    TunedCsrStep(p.tuned, in, out);
  });
}

void NetStepAfterChange(benchmark::State& state) {
  Prepared& p = PreparedNet(static_cast<int>(state.range(0)));
  const std::string& first = p.shape.names[0];
  const extended bias = p.net.GetBias(first);
  for (auto _ : state) {
    p.net.SetBias(first, bias);  // any change rebuilds the flat form
    p.net.NetStep();
  }
}

void ListEquations(benchmark::State& state) {
  Prepared& p = PreparedNet(static_cast<int>(state.range(0)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    ListEquations(p.net, NumberFormat{}, [&](const std::string& line) { bytes += line.size(); });
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void RemoveUnused(benchmark::State& state) {
  const NetShape& shape = UnusedShape(static_cast<int>(state.range(0)));
  int removed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto net = std::make_unique<Net>();
    BuildNet(shape, net.get());
    const int before = net->neuron_count();
    state.ResumeTiming();
    net->RemoveUnusedNeurons();
    state.PauseTiming();
    removed = before - net->neuron_count();
    net.reset();
    state.ResumeTiming();
  }
  state.counters["removed"] = removed;
  state.counters["neurons"] = static_cast<double>(shape.names.size());
}

void BuildByName(benchmark::State& state) {
  const NetShape& shape = PreparedNet(static_cast<int>(state.range(0))).shape;
  for (auto _ : state) {
    auto net = std::make_unique<Net>();
    BuildNet(shape, net.get());
    state.PauseTiming();
    net.reset();
    state.ResumeTiming();
  }
  state.counters["synapses"] = static_cast<double>(shape.synapses.size());
}

void Sizes(benchmark::internal::Benchmark* b) { b->Arg(10000)->Arg(100000)->Arg(1000000); }

// The dense step against the yardsticks on both shapes of net.
void SizesAndShapes(benchmark::internal::Benchmark* b) {
  b->ArgsProduct({{10000, 100000, 1000000}, {0, 1, 2, 3}})->ArgNames({"", "net"});
}

BENCHMARK(NetStep)->Apply(SizesAndShapes)->Unit(benchmark::kMicrosecond);
BENCHMARK(NetStepThreaded)
    ->ArgsProduct({{10000, 100000, 1000000}, {2, 4, 8}})
    ->ArgNames({"", "threads"})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(NetStepFewerThreads)
    ->ArgsProduct({{100000, 1000000}, {1, 2, 4}})
    ->ArgNames({"", "threads"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(YardstickStep)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(TunedLoopStep)->Apply(SizesAndShapes)->Unit(benchmark::kMicrosecond);
BENCHMARK(NetStepAfterChange)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(ListEquations)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(RemoveUnused)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BuildByName)->Apply(Sizes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veldor

BENCHMARK_MAIN();
