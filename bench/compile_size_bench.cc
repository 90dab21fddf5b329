// What a compile costs per neuron, from 10^5 neurons up to the limit of
// 10^7, in time and in memory, on two program shapes: one big ARRAY (few
// lines, seven neurons an element) and a long PAR of SEQs of statements
// (many lines, every block named and linked by name).
//
// Each iteration compiles into a fresh Net, as veldorc does; the Net is
// freed outside the timing. Counters:
//   neurons, synapses    the net built (before the removal of unused ones)
//   s_per_neuron         wall time of one compile per neuron built
//   peak_bytes_per_neuron  growth of the process's peak resident set over
//                        the benchmark, per neuron: meaningful when the
//                        benchmark runs alone in its process, e.g.
//   veldor_bench --benchmark_filter='CompileSize/Array/1000000$'
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/generated_program.h"
#include "engine/net.h"
#include "frontend/compiler.h"
#include "frontend/diagnostics.h"

namespace veldor {
namespace {

long PeakResidentBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss * 1024L;
}

long ResidentBytes() {
  long pages = 0;
  long resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * sysconf(_SC_PAGESIZE);
}

// The root block makes 3 neurons, an array of n elements 18 + 7n.
std::vector<std::string> ArrayProgram(long neurons) {
  const long elements = (neurons - 21) / 7;
  return {"VELDOR big(0,0) IS", "VAR a : ARRAY [" + std::to_string(elements) + "] OF INTEGER;",
          "SKIP;", "ENDDEF."};
}

// About |neurons| neurons of SEQ bodies in one PAR (ParOfSeqsProgram).
std::vector<std::string> StatementsProgram(long neurons) { return ParOfSeqsProgram(neurons / 5); }

void CompileSize(benchmark::State& state, std::vector<std::string> (*program)(long)) {
  const std::vector<std::string> lines = program(state.range(0));
  const long resident_before = ResidentBytes();
  int neurons = 0;
  int synapses = 0;
  for (auto _ : state) {
    auto net = std::make_unique<Net>();
    net->set_remove_unused(false);  // the net as built, neuron for neuron
    CollectingSink sink;
    const CompileOutcome outcome = CompileProgram(lines, {}, *net, sink);
    if (!outcome.accepted) state.SkipWithError("generated program did not compile");
    neurons = net->neuron_count();
    synapses = net->synapse_count();
    state.PauseTiming();
    net.reset();
    state.ResumeTiming();
  }
  state.counters["neurons"] = neurons;
  state.counters["synapses"] = synapses;
  state.counters["s_per_neuron"] = benchmark::Counter(
      neurons, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["peak_bytes_per_neuron"] =
      static_cast<double>(PeakResidentBytes() - resident_before) / std::max(1, neurons);
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(100'000)->Arg(1'000'000)->Arg(5'000'000)->Arg(10'000'000);
  b->Unit(benchmark::kMillisecond)->Iterations(1);
}

BENCHMARK_CAPTURE(CompileSize, Array, ArrayProgram)->Apply(Sizes);
BENCHMARK_CAPTURE(CompileSize, Statements, StatementsProgram)->Apply(Sizes);

}  // namespace
}  // namespace veldor
