// The step on a compiled program, dense against activity-driven. A long
// SEQ of assignments runs one statement at a time, so in any iteration only
// the neurons next to the travelling pulse change; the dense step pays for
// the whole net each time, the active one for those few.
//
//   ProgramStep/<statements>/<stepper>   stepper 0 dense, 1 active, 2 auto;
//                                        us_per_step is the figure
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "engine/net.h"
#include "frontend/compiler.h"
#include "frontend/diagnostics.h"

namespace veldor {
namespace {

std::string LongProgram(int statements) {
  std::string text = "VELDOR big(0,0) IS\nVAR x, y : INTEGER; b : BOOLEAN; r : REAL;\nSEQ\n";
  for (int i = 0; i < statements; ++i) {
    text += "  x := MAX(x + 1, y) - PRED(3); b := (x < y) AND NOT b; r := r * 1.5;\n";
  }
  return text + "ENDSEQ;\nENDDEF.\n";
}

Net& CompiledNet(int statements) {
  static std::map<int, std::unique_ptr<Net>> cache;
  std::unique_ptr<Net>& net = cache[statements];
  if (!net) {
    net = std::make_unique<Net>();
    CollectingSink sink;
    CompileProgram(SplitLines(LongProgram(statements)), CompileOptions{}, *net, sink);
  }
  return *net;
}

// One benchmark iteration is a run's first kSteps iterations from the
// start pulse: the pulse is then well inside the SEQ, as in a real run.
constexpr int kSteps = 2000;

void ProgramStep(benchmark::State& state) {
  Net& net = CompiledNet(static_cast<int>(state.range(0)));
  net.set_stepper(static_cast<StepperKind>(state.range(1)));
  int active = 0, steps = 0;
  for (auto _ : state) {
    net.ResetValues();
    net.SetValue("Mn0In", 1);
    for (int i = 0; i < kSteps; ++i) {
      net.NetStep();
      active += net.last_step_was_active();
    }
    steps += kSteps;
  }
  state.counters["neurons"] = net.neuron_count();
  state.counters["active_share"] = steps ? static_cast<double>(active) / steps : 0;
  state.counters["us_per_step"] = benchmark::Counter(
      static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
      benchmark::Counter::kIs1000);
}

BENCHMARK(ProgramStep)
    ->ArgsProduct({{1000, 10000}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace veldor
