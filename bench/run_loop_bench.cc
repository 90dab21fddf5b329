// What a run costs beside its steps: the session's loop around each step
// (the stop test, the inputs due and fed, the counter, the random draw), and
// what a trace or a dump of every neuron adds to a dense step.
//
//   RunLoop/<entries>/steps_alone   InputReaders at about 10^5 neurons with
//             8 input channels, 2000 iterations with the auto stepper, the
//             inputs set where the session's run fed them, and nothing else
//   RunLoop/<entries>/session       the same run by Session with |entries|
//             input schedule entries: the loop as a run goes
//   RunLoop/<entries>/session_tracked  the same with the statement tracker,
//             as veldorc run keeps one
//   RunLoopSmall/...  the same with a single assignment pair beside the
//             readers (some 150 neurons), so that session - steps_alone is
//             the loop's own cost in ns
//
//   RunTrace/<shape>/<mode>   200 iterations of the program shape at about
//             10^5 neurons run by Session with the dense stepper; mode
//             plain (no trace), csv (a full --trace), vcd (a --vcd of every
//             neuron), written to /dev/null as veldorc writes them
//
// Counter us_per_iteration. Read the loop's share as session / steps_alone
// and a trace's as (csv - plain) / plain, from the same process.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "bench/program_sources.h"
#include "engine/net.h"
#include "engine/net_view.h"
#include "frontend/compiler.h"
#include "frontend/diagnostics.h"
#include "naming/channel_names.h"
#include "session/run_recorder.h"
#include "session/session.h"

namespace veldor {
namespace {

constexpr int kChannels = 8;
constexpr int kLoopIterations = 2000;
constexpr int kLoopUnits = 100'000 / 65;
constexpr std::int64_t kWithoutBudget = std::numeric_limits<std::int64_t>::max();

// Entry i of a schedule of |count|: the channels in turn, starts spread over
// the first 1500 iterations, one in four due once and the others every 200
// to 1000 iterations, typed and plain values mixed.
ScheduleEntry LoopEntry(int i) {
  const std::string label = "U" + std::to_string(1 + i % kChannels);
  const std::string start = std::to_string(1 + (i * 37) % 1500);
  const std::string cycle = i % 4 == 0 ? "0" : std::to_string(200 + (i * 53) % 800);
  const std::string value =
      i % 2 == 0 ? "int:" + std::to_string(i) : "0.50000000000" + std::to_string(10 + i % 90);
  return {label, start, cycle, value};
}

bool CompileInto(Session& session, const std::string& source) {
  CollectingSink sink;
  return session.Compile(SplitLines(source), sink).accepted && sink.reports.empty();
}

// One value set from outside: what a feed did before the step that brought
// the counter to |iteration|.
struct Feed {
  int iteration;
  NetView::Id slot;
  extended value;
};

// The session's run, and the feeds it made, found by watching the channel
// flags go from 1 to 0 around each feed.
struct LoopProgram {
  std::unique_ptr<Session> session;
  std::vector<Feed> feeds;
  std::vector<extended> final_values;
  std::string error;
};

// The input readers beside |units| assignment pairs: 1538 make about 10^5
// neurons; a single one leaves the loop's own cost nearly alone.
LoopProgram& CompiledLoop(int entries, int units) {
  static std::unique_ptr<LoopProgram> program;
  static std::pair<int, int> made_for{-1, -1};
  if (program && made_for == std::pair(entries, units)) return *program;
  program = std::make_unique<LoopProgram>();
  made_for = {entries, units};
  LoopProgram& p = *program;
  p.session = std::make_unique<Session>();
  Session& session = *p.session;
  if (!CompileInto(session, InputReaders(kChannels, units))) {
    p.error = "the input readers did not compile";
    return p;
  }
  for (int i = 0; i < entries; ++i) session.input_channels().AddEntry(LoopEntry(i), '.');
  session.set_max_iteration(kLoopIterations);
  session.net().set_stepper(StepperKind::kAuto);
  session.net().set_step_threading({1, 0});

  // The same loop as the session's, by hand, to see what was fed when.
  Net& net = session.net();
  InputChannels& channels = session.input_channels();
  net.ResetValues();
  net.SetValue(session.start_neuron(), 1.0L);
  channels.CheckIOChannels(1);
  const std::string& main = session.main_block_name();
  for (int iteration = 1; iteration < kLoopIterations; ++iteration) {
    channels.CheckIOChannels(iteration + 1);
    std::vector<bool> ready(kChannels + 1);
    for (int k = 1; k <= kChannels; ++k) ready[k] = net.GetValue(ChannelFlagNeuron(main, k)) == 1;
    channels.FeedInputChannels(net, main, '.');
    for (int k = 1; k <= kChannels; ++k) {
      if (!ready[k] || net.GetValue(ChannelFlagNeuron(main, k)) != 0) continue;
      const NetView view(net);
      const NetView::Id value = view.Find(ChannelValueNeuron(main, k));
      p.feeds.push_back({iteration + 1, value, view.value(value)});
      p.feeds.push_back({iteration + 1, view.Find(ChannelFlagNeuron(main, k)), 0.0L});
    }
    net.NetStep();
  }
  net.ValuesInOrder(&p.final_values);
  // Queues left by the run by hand would be fed by the session's first.
  channels.InsertNChannels(channels.channel_count());
  return p;
}

std::vector<extended> FinalValues(const Net& net) {
  std::vector<extended> values;
  net.ValuesInOrder(&values);
  return values;
}

void LoopCounters(benchmark::State& state, std::int64_t iterations, const LoopProgram& p) {
  state.counters["feeds"] = static_cast<double>(p.feeds.size() / 2);
  state.counters["us_per_iteration"] = benchmark::Counter(
      static_cast<double>(iterations), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
      benchmark::Counter::kIs1000);
}

// The steps of the run and the feeds' values set by slot, nothing else. The
// reset and the first step, a dense one, are left out of the time.
void StepsAlone(benchmark::State& state, int entries, int units) {
  LoopProgram& p = CompiledLoop(entries, units);
  if (!p.error.empty()) return state.SkipWithError(p.error.c_str());
  Net& net = p.session->net();
  const std::string start = p.session->start_neuron();
  std::int64_t iterations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    net.ResetValues();
    net.SetValue(start, 1.0L);
    std::size_t next = 0;
    while (next < p.feeds.size() && p.feeds[next].iteration == 2) {
      net.SetSlotValue(p.feeds[next].slot, p.feeds[next].value);
      ++next;
    }
    net.NetStep();
    state.ResumeTiming();
    for (int iteration = 2; iteration < kLoopIterations; ++iteration) {
      while (next < p.feeds.size() && p.feeds[next].iteration == iteration + 1) {
        net.SetSlotValue(p.feeds[next].slot, p.feeds[next].value);
        ++next;
      }
      net.NetStep();
    }
    iterations += kLoopIterations - 2;
  }
  if (FinalValues(net) != p.final_values) state.SkipWithError("the steps alone ran another run");
  LoopCounters(state, iterations, p);
}

void SessionLoop(benchmark::State& state, int entries, int units, bool tracked) {
  LoopProgram& p = CompiledLoop(entries, units);
  if (!p.error.empty()) return state.SkipWithError(p.error.c_str());
  Session& session = *p.session;
  session.EnableStatementTracking(tracked);
  std::int64_t iterations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Every run starts from the same queues.
    session.input_channels().InsertNChannels(kChannels);
    session.StartExecute();
    session.RunBatches(1);
    state.ResumeTiming();
    session.RunBatches(kWithoutBudget);
    iterations += kLoopIterations - 2;
  }
  session.EnableStatementTracking(false);
  if (FinalValues(session.net()) != p.final_values) {
    state.SkipWithError("the session ran another run");
  }
  LoopCounters(state, iterations, p);
}

// --- traces ------------------------------------------------------------------

constexpr int kTraceIterations = 200;

enum class TraceMode { kPlain, kCsv, kVcd };

Session& CompiledShape(int shape) {
  static std::unique_ptr<Session> session;
  static int made_for = -1;
  if (session && made_for == shape) return *session;
  session = std::make_unique<Session>();
  made_for = shape;
  if (!CompileInto(*session, ShapeSourceFor(kProgramShapes[shape], 100'000))) {
    session.reset();
    made_for = -1;
    static Session empty;
    return empty;
  }
  return *session;
}

void RunTrace(benchmark::State& state, int shape, TraceMode mode) {
  Session& session = CompiledShape(shape);
  if (!session.compiled()) return state.SkipWithError("the shape did not compile");
  session.net().set_stepper(StepperKind::kDense);
  session.net().set_step_threading({1, 0});
  session.set_max_iteration(kTraceIterations);
  std::ofstream sink("/dev/null", std::ios::binary);
  std::unique_ptr<RunRecorder> recorder;
  if (mode != TraceMode::kPlain) {
    RunRecorder::Outputs outputs;
    (mode == TraceMode::kCsv ? outputs.csv : outputs.vcd) = &sink;
    recorder = std::make_unique<RunRecorder>(session.net(), std::vector<std::string>{},
                                             outputs, "2027-01-01 00:00:00 UTC", "shape");
    session.set_observers(recorder->Observers());
  }
  std::int64_t iterations = 0;
  for (auto _ : state) {
    session.Execute();
    iterations += session.iteration() - 1;  // a program may end before the limit
  }
  session.set_observers({});
  session.net().set_change_journal(false);
  state.counters["neurons"] = session.net().neuron_count();
  state.counters["iterations"] = session.iteration();
  state.counters["us_per_iteration"] = benchmark::Counter(
      static_cast<double>(iterations), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
      benchmark::Counter::kIs1000);
}

[[maybe_unused]] const bool kRegistered = [] {
  for (const int units : {kLoopUnits, 1}) {
    for (const int entries : {0, 500}) {
      const std::string prefix = std::string(units == 1 ? "RunLoopSmall/" : "RunLoop/") +
                                 std::to_string(entries) + "/";
      benchmark::RegisterBenchmark((prefix + "steps_alone").c_str(), StepsAlone, entries, units)
          ->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark((prefix + "session").c_str(), SessionLoop, entries, units,
                                   false)
          ->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark((prefix + "session_tracked").c_str(), SessionLoop, entries,
                                   units, true)
          ->Unit(benchmark::kMicrosecond);
    }
  }
  constexpr struct {
    const char* name;
    TraceMode mode;
  } kModes[] = {{"plain", TraceMode::kPlain}, {"csv", TraceMode::kCsv}, {"vcd", TraceMode::kVcd}};
  for (int shape = 0; shape < static_cast<int>(std::size(kProgramShapes)); ++shape) {
    for (const auto& mode : kModes) {
      const std::string name =
          std::string("RunTrace/") + kProgramShapes[shape].name + "/" + mode.name;
      benchmark::RegisterBenchmark(name.c_str(), RunTrace, shape, mode.mode)
          ->Unit(benchmark::kMillisecond);
    }
  }
  return true;
}();

}  // namespace
}  // namespace veldor
