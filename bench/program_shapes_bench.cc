// The dense step against the activity-driven one on compiled programs of
// different shapes, each generated at about 10^4, 10^5 and 10^6 neurons. How
// much of a net a step has to look at depends on the shape: a SEQ moves one
// pulse, a PAR starts all its branches at once, a variable read all over the
// program wakes every reader whenever it is written.
//
//   ProgramShape/<shape>/<neurons>/<stepper>   stepper dense, active, auto
//
// One benchmark iteration is a run from the start pulse for 2000 steps (500
// at 10^6 neurons) or to the program's end, whichever comes first. Counters:
// neurons; steps, those timed in one iteration; ends, whether the program
// ended in them; work_neurons and work_terms, what a step recomputed on
// average; active_share, the share of active steps; us_per_step. Every
// stepper runs on one thread, so the figures compare the steps and not the
// thread pool.
//
//   ProgramShape/<shape>/100000/active_tracked   the active stepper with a
//             StatementTracker told of every step: what following the
//             running statements adds to a step
//   ProgramShape/<shape>/100000/active_profiled  the same with the tracker
//             also counting each line's neuron updates, as the workbench
//             does for its profile
//
//   LoopRun   a 10^5-neuron WHILE loop stepped 10^6 times with the auto
//             stepper, once: the wall time of a long run
#include <benchmark/benchmark.h>

#include <cstdint>
#include <utility>
#include <iterator>
#include <memory>
#include <string>

#include "engine/net.h"
#include "frontend/compiler.h"
#include "bench/program_sources.h"
#include "frontend/diagnostics.h"
#include "session/random_source.h"
#include "session/statement_tracker.h"

namespace veldor {
namespace {

using Shape = ProgramShapeSource;
constexpr auto& kShapes = kProgramShapes;

// At 10^6 neurons a dense step takes some 10 ms: shorter runs there.
int StepsFor(int neurons) { return neurons >= 1'000'000 ? 500 : 2000; }

// Starts a run as the session does: the start pulse, the seed of the random
// neuron (when there is one).
void StartRun(Net& net, RandomSource& random) {
  net.ResetValues();
  net.SetValue("Mn0In", 1);
  if (net.NeuronExists("GuessR")) net.SetValue("GuessR", random.Next());
}

// The run's own part of a step: a fresh draw for the random neuron.
void Draw(Net& net, bool random_neuron, RandomSource& random) {
  if (random_neuron) net.SetValue("GuessR", random.Next());
}

struct Program {
  int shape = -1;
  int target = 0;
  std::unique_ptr<Net> net;
  std::string error;  // why it cannot be measured; empty when it can
  int steps = 0;      // one benchmark iteration
  bool ends = false;  // Mn0Out fired within them
};

// Compiles the program and runs it once to see that the pulse travels. Only
// the last program is kept: a 10^6-neuron net takes hundreds of megabytes,
// and the benchmarks of one program run one after the other.
Program& CompiledProgram(int shape, int target) {
  static Program program;
  if (program.shape == shape && program.target == target) return program;
  program = Program{shape, target, std::make_unique<Net>(), {}, 0, false};
  const Shape& s = kShapes[shape];
  CollectingSink sink;
  const CompileOutcome outcome = CompileProgram(
      SplitLines(s.source(target / s.neurons_per_unit)), CompileOptions{}, *program.net, sink);
  if (!outcome.accepted || outcome.expression_lost || !sink.reports.empty()) {
    program.error = "did not compile: " + (sink.reports.empty() ? "" : sink.reports.front());
    return program;
  }
  Net& net = *program.net;
  // A generator that drifted from its neurons_per_unit would quietly
  // measure another size.
  if (net.neuron_count() < target * 0.9 || net.neuron_count() > target * 1.1) {
    program.error = "aimed at " + std::to_string(target) + " neurons, made " +
                    std::to_string(net.neuron_count());
    return program;
  }
  net.set_stepper(StepperKind::kActive);
  const bool random_neuron = net.NeuronExists("GuessR");
  RandomSource random;
  StartRun(net, random);
  const int limit = StepsFor(target);
  while (program.steps < limit) {
    net.NetStep();
    Draw(net, random_neuron, random);
    ++program.steps;
    if (net.GetValue("Mn0Out") == 1) {
      program.ends = true;
      break;
    }
    if (!random_neuron && net.Quiet()) {
      program.error = "stopped before its end";
      break;
    }
  }
  return program;
}

// What follows the run besides the step.
enum class Following { kNothing, kStatements, kStatementsAndProfile };

void ProgramShape(benchmark::State& state, int shape, int target, StepperKind stepper,
                  Following following) {
  Program& program = CompiledProgram(shape, target);
  if (!program.error.empty()) {
    state.SkipWithError(program.error.c_str());
    return;
  }
  Net& net = *program.net;
  std::unique_ptr<StatementTracker> tracker;
  if (following != Following::kNothing) {
    tracker = std::make_unique<StatementTracker>(net);
    tracker->set_profiling(following == Following::kStatementsAndProfile);
  }
  net.set_stepper(stepper);
  net.set_step_threading({1, 0});
  const bool random_neuron = net.NeuronExists("GuessR");
  RandomSource random;
  std::int64_t steps = 0, active = 0;
  double work_neurons = 0, work_terms = 0;
  for (auto _ : state) {
    // After a reset nothing is known of what changed, so the first step is
    // dense whatever the stepper; it goes with the reset, outside the time,
    // and the figures are those of the run that follows.
    state.PauseTiming();
    random = RandomSource();  // the same draws, so the same run, each time
    StartRun(net, random);
    if (tracker) tracker->RunStarted(1);
    net.NetStep();
    if (tracker) tracker->Stepped(2);
    Draw(net, random_neuron, random);
    state.ResumeTiming();
    for (int i = 1; i < program.steps; ++i) {
      net.NetStep();
      if (tracker) tracker->Stepped(i + 2);
      Draw(net, random_neuron, random);
      active += net.last_step_was_active();
      work_neurons += static_cast<double>(net.last_step_work().neurons);
      work_terms += static_cast<double>(net.last_step_work().terms);
    }
    steps += program.steps - 1;
  }
  const double n = steps ? static_cast<double>(steps) : 1;
  state.counters["neurons"] = net.neuron_count();
  state.counters["steps"] = program.steps - 1;
  state.counters["ends"] = program.ends;
  state.counters["work_neurons"] = work_neurons / n;
  state.counters["work_terms"] = work_terms / n;
  state.counters["active_share"] = static_cast<double>(active) / n;
  state.counters["us_per_step"] = benchmark::Counter(
      static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
      benchmark::Counter::kIs1000);
}

// A loop whose body is a SEQ of assignment groups, about 10^5 neurons in
// all; one pass takes some 40,000 iterations, so a run of 10^6 iterations
// stays inside the loop.
std::string LongLoop() {
  return ShapeHeader() + "VAR n : INTEGER;\nSEQ\n  n := 0;\n  WHILE n < 1000 DO\n    SEQ\n" +
         AssignmentGroups(1500) + "    n := n + 1;\n    ENDSEQ;\nENDSEQ;\n" + ShapeFooter();
}

void LoopRun(benchmark::State& state) {
  Net net;
  CollectingSink sink;
  const CompileOutcome outcome = CompileProgram(SplitLines(LongLoop()), {}, net, sink);
  if (!outcome.accepted || !sink.reports.empty()) {
    state.SkipWithError("the loop did not compile");
    return;
  }
  net.set_stepper(StepperKind::kAuto);
  constexpr int kIterations = 1'000'000;
  bool ended = false;
  for (auto _ : state) {
    net.ResetValues();
    net.SetValue("Mn0In", 1);
    for (int i = 0; i < kIterations; ++i) {
      net.NetStep();
      ended = ended || net.GetValue("Mn0Out") == 1;
    }
  }
  state.counters["neurons"] = net.neuron_count();
  state.counters["ended"] = ended;
}

BENCHMARK(LoopRun)->Iterations(1)->Unit(benchmark::kSecond);

[[maybe_unused]] const bool kRegistered = [] {
  constexpr struct {
    const char* name;
    StepperKind kind;
  } kSteppers[] = {{"dense", StepperKind::kDense},
                   {"active", StepperKind::kActive},
                   {"auto", StepperKind::kAuto}};
  for (int shape = 0; shape < static_cast<int>(std::size(kShapes)); ++shape) {
    for (const int target : {10'000, 100'000, 1'000'000}) {
      for (const auto& stepper : kSteppers) {
        const std::string name = std::string("ProgramShape/") + kShapes[shape].name + "/" +
                                 std::to_string(target) + "/" + stepper.name;
        auto* benchmark =
            benchmark::RegisterBenchmark(name.c_str(), ProgramShape, shape, target, stepper.kind,
                                         Following::kNothing)
                ->Unit(benchmark::kMicrosecond);
        // Each iteration starts with a reset and a dense step outside the
        // time, some 12 ms at 10^6 neurons; left to the minimum time, a
        // cheap active run would repeat them thousands of times.
        if (target >= 1'000'000) {
          benchmark->Iterations(stepper.kind == StepperKind::kDense ? 1 : 3);
        }
      }
    }
  }
  const std::pair<const char*, Following> followings[] = {
      {"active_tracked", Following::kStatements},
      {"active_profiled", Following::kStatementsAndProfile}};
  for (const auto& [suffix, following] : followings) {
    for (int shape = 0; shape < static_cast<int>(std::size(kShapes)); ++shape) {
      const std::string name =
          std::string("ProgramShape/") + kShapes[shape].name + "/100000/" + suffix;
      benchmark::RegisterBenchmark(name.c_str(), ProgramShape, shape, 100'000,
                                   StepperKind::kActive, following)
          ->Unit(benchmark::kMicrosecond);
    }
  }
  return true;
}();

}  // namespace
}  // namespace veldor
