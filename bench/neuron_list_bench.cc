// Benchmarks of the neuron list of the Executor tab (session/neuron_list.h)
// on program-shaped nets of 10^5 and 10^6 neurons. The workbench rebuilds
// the list after every Step and at the ends of runs, so each of these must
// stay well below a tenth of a second at 10^5 neurons.
//
//   ListRebuild        MakeNeuronList with no filter: every neuron shown
//   ListRebuildVariables  the same over a net of variables, constants and
//                      array elements, each row decoded by its type
//   ListRebuildFilters three filters, one negated, two IO boxes, non-zero
//   ListRebuildByName  a rebuild while the name toggle keeps the order
//   ListSortByName     one click on the "Neuron Name" header
//   ListSortByValue    one click on the "Value" header (texts read back)
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "bench/program_net.h"
#include "engine/codes.h"
#include "engine/net.h"
#include "session/neuron_list.h"

namespace veldor {
namespace {

// A net of |neurons| neurons holding the values of a few steps of a run,
// so that the value texts mix the short and the fixed forms.
const Net& RunningNet(int neurons) {
  static std::map<int, std::unique_ptr<Net>> cache;
  std::unique_ptr<Net>& net = cache[neurons];
  if (!net) {
    ShapeOptions options;
    options.neurons = neurons;
    const NetShape shape = MakeProgramShape(options);
    net = std::make_unique<Net>();
    BuildNet(shape, net.get());
    SetStartValues(shape, net.get());
    for (int step = 0; step < 3; ++step) net->NetStep();
  }
  return *net;
}

// A net whose neurons all hold program values, which is the most the
// Decoded column can cost: integer, real and boolean variables, constants,
// array elements and, between them, one block neuron in six.
const Net& VariablesNet(int neurons) {
  static std::map<int, std::unique_ptr<Net>> cache;
  std::unique_ptr<Net>& net = cache[neurons];
  if (!net) {
    net = std::make_unique<Net>();
    for (int i = 0; i < neurons; ++i) {
      const std::string n = std::to_string(i);
      static const char* const kForms[] = {"VARIMn0:x", "VARRSEQ12:r", "VARBMn0:b",
                                           "CONI:k",    "SEQ",         "VARIMn0:a["};
      const int form = i % 6;
      std::string name = kForms[form] + n + (form == 4 ? "In" : form == 5 ? "]" : "");
      net->AddNeuron(name, 0);
      net->SetValue(name, form == 1 ? CodeReal(i * 0.5L) : form == 2 ? i % 2 : CodeInt(i));
    }
  }
  return *net;
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
}

void ReportRows(benchmark::State& state, const NeuronList& list) {
  state.counters["rows"] = static_cast<double>(list.size());
}

void ListRebuild(benchmark::State& state) {
  const Net& net = RunningNet(static_cast<int>(state.range(0)));
  NeuronList list;
  for (auto _ : state) list.Rebuild(net, NeuronFilter{}, '.');
  ReportRows(state, list);
}

void ListRebuildVariables(benchmark::State& state) {
  const Net& net = VariablesNet(static_cast<int>(state.range(0)));
  NeuronList list;
  for (auto _ : state) list.Rebuild(net, NeuronFilter{}, '.');
  ReportRows(state, list);
}

void ListRebuildFilters(benchmark::State& state) {
  const Net& net = RunningNet(static_cast<int>(state.range(0)));
  NeuronFilter filter;
  filter.texts = {"SEQ", "Out", "PAR"};
  filter.negated = {false, true, false};
  filter.input = true;
  filter.reset = true;
  filter.non_zero = true;
  NeuronList list;
  for (auto _ : state) list.Rebuild(net, filter, '.');
  ReportRows(state, list);
}

void ListRebuildByName(benchmark::State& state) {
  const Net& net = RunningNet(static_cast<int>(state.range(0)));
  NeuronList list;
  list.ClickHeader(NeuronList::Column::kName, '.');
  for (auto _ : state) list.Rebuild(net, NeuronFilter{}, '.');
  ReportRows(state, list);
}

// Each click must find the list in Net order, so the rebuild is part of the
// loop but not of the time.
void SortAfterRebuild(benchmark::State& state, NeuronList::Column column) {
  const Net& net = RunningNet(static_cast<int>(state.range(0)));
  NeuronList list;
  for (auto _ : state) {
    state.PauseTiming();
    list = NeuronList();
    list.Rebuild(net, NeuronFilter{}, '.');
    state.ResumeTiming();
    list.ClickHeader(column, '.');
  }
  ReportRows(state, list);
}

void ListSortByName(benchmark::State& state) {
  SortAfterRebuild(state, NeuronList::Column::kName);
}

void ListSortByValue(benchmark::State& state) {
  SortAfterRebuild(state, NeuronList::Column::kValue);
}

BENCHMARK(ListRebuild)->Apply(Sizes);
BENCHMARK(ListRebuildVariables)->Apply(Sizes);
BENCHMARK(ListRebuildFilters)->Apply(Sizes);
BENCHMARK(ListRebuildByName)->Apply(Sizes);
BENCHMARK(ListSortByName)->Apply(Sizes);
BENCHMARK(ListSortByValue)->Apply(Sizes);

}  // namespace
}  // namespace veldor
