// Compiling a large generated program: scanning, parsing, generating,
// removing unused neurons, and the listing.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/equations.h"
#include "frontend/compiler.h"
#include "frontend/diagnostics.h"

namespace veldor {
namespace {

// A program of about |statements| statements: a PAR of SEQ bodies, each a
// run of SKIPs and small PARs, with variables declared in every body.
std::vector<std::string> GeneratedProgram(int statements) {
  std::vector<std::string> lines = {"VELDOR big(2,1) IS", "VAR a : ARRAY [50] OF INTEGER;",
                                    "PAR"};
  int made = 0;
  while (made < statements) {
    lines.push_back("  SEQ");
    lines.push_back("    VAR x, y : INTEGER; r : REAL;");
    for (int i = 0; i < 48 && made < statements; ++i, ++made) {
      if (i % 4 == 3) {
        lines.push_back("    PAR SKIP; SEQ SKIP; SKIP; ENDSEQ; ENDPAR;");
        made += 4;
      } else {
        lines.push_back("    SKIP;");
      }
    }
    lines.push_back("  ENDSEQ;");
    ++made;
  }
  lines.push_back("ENDPAR;");
  lines.push_back("ENDDEF.");
  return lines;
}

void CompileAndList(benchmark::State& state) {
  const std::vector<std::string> lines = GeneratedProgram(static_cast<int>(state.range(0)));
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
  const std::vector<std::string> lines = GeneratedProgram(static_cast<int>(state.range(0)));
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
