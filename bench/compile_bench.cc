// Compiling a large generated program: scanning, parsing, generating,
// removing unused neurons, and the listing.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/generated_program.h"
#include "engine/equations.h"
#include "frontend/compiler.h"
#include "frontend/diagnostics.h"

namespace veldor {
namespace {

void CompileAndList(benchmark::State& state) {
  const std::vector<std::string> lines = ParOfSeqsProgram(state.range(0));
  Net net;
  std::size_t listed = 0;
  for (auto _ : state) {
    CollectingSink sink;
    CompileOutcome outcome = CompileProgram(lines, {}, net, sink);
    if (!outcome.accepted) state.SkipWithError("generated program did not compile");
    listed = ListEquationsText(net, {}).size();
  }
  state.counters["neurons"] = net.neuron_count();
  state.counters["synapses"] = net.synapse_count();
  state.counters["listing_bytes"] = static_cast<double>(listed);
}
BENCHMARK(CompileAndList)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

void CompileKeepUnused(benchmark::State& state) {
  const std::vector<std::string> lines = ParOfSeqsProgram(state.range(0));
  Net net;
  net.set_remove_unused(false);
  for (auto _ : state) {
    CollectingSink sink;
    CompileProgram(lines, {}, net, sink);
  }
  state.counters["neurons"] = net.neuron_count();
}
BENCHMARK(CompileKeepUnused)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veldor
