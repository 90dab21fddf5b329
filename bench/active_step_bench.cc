// The step on a compiled program, dense against activity-driven. A long
// SEQ of assignments runs one statement at a time, so in any iteration only
// the neurons next to the travelling pulse change; the dense step pays for
// the whole net each time, the active one for those few.
//
//   ProgramStep/<statements>/<stepper>   stepper 0 dense, 1 active, 2 auto;
//                                        us_per_step is the figure
//   ChangedShare/<per mille set>/<stepper> where the active step stops paying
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

// Where the active step stops paying: a net of pairs S -> T in which a
// share of the S neurons, spread evenly, is set from outside before every
// step, so that share of the S and of the T neurons changes and nothing
// else. Compare the per-step times of the two steppers at each share (per
// mille of the neurons; stepper 0 dense, 1 active, 2 auto). The SetValue
// calls cost the same for all.
void ChangedShare(benchmark::State& state) {
  constexpr int kPairs = 50000;
  static Net* net = [] {
    auto* n = new Net;
    for (int i = 0; i < kPairs; ++i) {
      n->AddNeuron("S" + std::to_string(i), 0);
      n->AddNeuron("T" + std::to_string(i), 0);
      n->AddSynapse("S" + std::to_string(i), "T" + std::to_string(i), 1.0L);
    }
    return n;
  }();
  net->set_stepper(static_cast<StepperKind>(state.range(1)));
  const auto share = static_cast<int>(state.range(0));
  std::vector<std::string> names;
  for (int i = 0; i < kPairs; ++i) {
    if (i * 1000LL / kPairs * share / 1000 != (i + 1) * 1000LL / kPairs * share / 1000) {
      names.push_back("S" + std::to_string(i));
    }
  }
  net->ResetValues();
  net->NetStep();
  extended v = 0;
  for (auto _ : state) {
    v = v == 0 ? 0.5L : 0;
    for (const std::string& name : names) net->SetValue(name, v);
    net->NetStep();
  }
  state.counters["set_per_step"] = static_cast<double>(names.size());
  state.counters["active"] = net->last_step_was_active();
}

BENCHMARK(ChangedShare)
    ->ArgsProduct({{0, 10, 50, 100, 200, 400, 1000}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace veldor
