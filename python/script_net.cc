#include "python/script_net.h"

#include <cctype>
#include <cmath>
#include <set>
#include <string_view>
#include <utility>

#include "cli/report.h"
#include "engine/codes.h"
#include "engine/equations.h"
#include "engine/neuron_name.h"
#include "frontend/compiler.h"
#include "frontend/diagnostics.h"
#include "naming/constructs.h"
#include "naming/roles.h"
#include "session/neuron_coding.h"
#include "session/random_source.h"

namespace veldor {
namespace {

// Keeps the messages of one compile in the order they came.
class MessageCollector : public DiagnosticSink {
 public:
  void Report(const std::string& line) override { messages.push_back({MessageLineNumber(line), line}); }
  void Note(const std::string& line) override { Report(line); }
  std::vector<CompileMessage> messages;
};

// "Uk:START:CYCLE:VALUE" into its four texts; VALUE may hold colons of its
// own ("int:42").
std::optional<ScheduleEntry> ParseInput(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (int i = 0; i < 3; ++i) {
    const std::size_t colon = text.find(':', from);
    if (colon == std::string::npos) return std::nullopt;
    parts.push_back(text.substr(from, colon - from));
    from = colon + 1;
  }
  parts.push_back(text.substr(from));
  if (!ChannelOfLabel(parts[0])) return std::nullopt;
  return ScheduleEntry{parts[0], parts[1], parts[2], parts[3]};
}

// How often the run asks its poll: seldom enough to cost nothing, often
// enough for a prompt interrupt even on a big net.
constexpr int kPollEvery = 64;

// The trace rows of a run, read straight from the net's list positions.
class TraceRecorder {
 public:
  TraceRecorder(const Net& net, const std::vector<std::string>& neurons,
                std::vector<double>* trace, std::vector<std::int32_t>* iterations)
      : net_(net), trace_(trace), iterations_(iterations) {
    std::unordered_map<std::string, int> first_position;
    for (int i = net.neuron_count(); i >= 1; --i) first_position[net.NeuronAt(i).name] = i;
    for (const std::string& name : neurons) {
      const auto found = first_position.find(CutName(name));
      positions_.push_back(found == first_position.end() ? 0 : found->second);
    }
  }

  void Row(int counter) {
    iterations_->push_back(counter);
    for (const int position : positions_) {
      trace_->push_back(position == 0 ? static_cast<double>(kMissingValue)
                                      : static_cast<double>(net_.ValueAt(position)));
    }
  }

 private:
  const Net& net_;
  std::vector<int> positions_;  // 0: no such neuron
  std::vector<double>* trace_;
  std::vector<std::int32_t>* iterations_;
};

}  // namespace

int MessageLineNumber(const std::string& text) {
  static constexpr std::string_view kAtLine = "at line ";
  const std::size_t at = text.find(kAtLine);
  if (at == std::string::npos) return 0;
  int line = 0;
  for (std::size_t i = at + kAtLine.size();
       i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    line = line * 10 + (text[i] - '0');
  }
  return line;
}

ScriptNet::ScriptNet() = default;

std::unique_ptr<ScriptNet> ScriptNet::Compile(const std::string& source, int suffix,
                                              bool keep_unused,
                                              std::vector<CompileMessage>* messages) {
  std::unique_ptr<ScriptNet> net(new ScriptNet());
  net->session_.settings().initial_suffix = suffix;
  net->session_.set_remove_unused(!keep_unused);
  MessageCollector sink;
  const CompileReport report = net->session_.Compile(SplitLines(source), sink);
  *messages = std::move(sink.messages);
  if (!report.accepted) return nullptr;
  net->IndexVariables();
  return net;
}

void ScriptNet::IndexVariables() {
  for (const ProgramVariable& v : session_.variables()) {
    if (v.type == ValueType::kChannel) {
      variable_neurons_.emplace(v.name, VariableNeuron{v.key, v.content});
      continue;
    }
    if (v.elements == 0) {
      variable_neurons_.emplace(v.name, VariableNeuron{v.key, v.type});
      continue;
    }
    for (std::int64_t i = 1; i <= v.elements; ++i) {
      variable_neurons_.emplace(IndexedName(v.name, i), VariableNeuron{ElementOf(v.key, i), v.type});
    }
  }
}

std::string ScriptNet::NeuronOf(const std::string& name) const {
  const auto found = variable_neurons_.find(name);
  return found != variable_neurons_.end() ? found->second.neuron : name;
}

std::optional<extended> ScriptNet::CodeOfVariable(const std::string& name, double value) const {
  const auto found = variable_neurons_.find(name);
  if (found == variable_neurons_.end()) return std::nullopt;
  switch (found->second.type) {
    case ValueType::kInteger:
      return CodeInt(std::llround(value));
    case ValueType::kReal:
      return CodeReal(static_cast<extended>(value));
    case ValueType::kBoolean:
      return value != 0 ? 1.0L : 0.0L;
    default:
      return static_cast<extended>(value);
  }
}

void ScriptNet::Rewind(std::optional<std::uint64_t> random_state) {
  session_.random() = RandomSource();
  if (random_state) session_.random().Reseed(*random_state);
  InputChannels& channels = session_.input_channels();
  while (channels.TakeEntry(0)) {
  }
  channels.InsertNChannels(channels.channel_count());  // empties the queues
}

bool ScriptNet::Run(const RunRequest& request, RunRecord* record, std::string* error) {
  Rewind(request.random_state);
  for (const std::string& input : request.inputs) {
    const std::optional<ScheduleEntry> entry = ParseInput(input);
    if (!entry || !session_.input_channels().AddEntry(*entry, '.')) {
      *error = "input '" + input + "' is not Uk:START:CYCLE:VALUE";
      Rewind();
      return false;
    }
  }
  session_.set_max_iteration(request.max_iter);
  session_.set_iteration_step(1);
  session_.settings().seed = request.seed;
  session_.net().set_stepper(request.stepper);
  session_.set_break_neuron(request.stop_neuron ? NeuronOf(*request.stop_neuron) : "");
  session_.set_stop_value(request.stop_neuron ? std::optional<extended>(request.stop_value)
                                              : std::nullopt);
  session_.set_break_lines({request.break_lines.begin(), request.break_lines.end()});
  // As in veldorc, the running statements are kept for the end of the run.
  session_.EnableStatementTracking(true);

  *record = RunRecord();
  record->watched = request.watch;
  std::vector<std::string> neurons;
  for (const std::string& name : request.watch) {
    neurons.push_back(NeuronOf(name));
    record->watched_types.push_back(ContentOf(name));
  }
  TraceRecorder recorder(session_.net(), neurons, &record->trace, &record->iterations);
  const RunResult result = Observed(
      [this] { return session_.Execute(); },
      [&](int counter) {
        if (!neurons.empty()) recorder.Row(counter);
      },
      request.poll);
  record->end = EndOf(result);
  record->variables = Variables();
  if ((result == RunResult::kLimitReached || result == RunResult::kInterrupted) &&
      session_.statement_tracker()) {
    record->running = session_.statement_tracker()->WhyLines();
  }
  return true;
}

RunEnd ScriptNet::EndOf(RunResult result) const {
  RunEnd end{result, session_.iteration(), session_.breakpoint_line(), ""};
  end.text = EndLine(result, end.iteration, session_.break_neuron(),
                     session_.stop_value().value_or(0), end.breakpoint_line);
  return end;
}

RunResult ScriptNet::Observed(const std::function<RunResult()>& command,
                              const std::function<void(int counter)>& row,
                              const std::function<bool()>& poll) {
  // Without observers, quiet stretches of the run are skipped whole.
  if (!row && !poll) return command();
  int until_poll = kPollEvery;
  SessionObservers observers;
  observers.iteration_reached = [&](int counter) {
    if (row) row(counter);
    if (--until_poll > 0 || !poll) return;
    until_poll = kPollEvery;
    if (poll()) session_.RequestStop();
  };
  session_.set_observers(std::move(observers));
  const RunResult result = command();
  session_.set_observers({});
  return result;
}

RunEnd ScriptNet::Step(std::int64_t n, const std::function<bool()>& poll) {
  RunResult result = session_.StartContinue();
  if (result == RunResult::kPaused && n > 0) {
    result = Observed([&] { return session_.RunBatches(n); }, {}, poll);
  }
  return EndOf(result);
}

void ScriptNet::Reset() {
  Rewind();
  session_.StartExecute();
}

bool ScriptNet::HasNeuron(const std::string& name) const {
  return session_.net().NeuronExists(NeuronOf(name));
}

extended ScriptNet::Value(const std::string& name) const {
  return session_.net().GetValue(NeuronOf(name));
}

void ScriptNet::SetValue(const std::string& name, extended value) {
  session_.net().SetValue(NeuronOf(name), value);
}

ValueType ScriptNet::ContentOf(const std::string& name) const {
  return NeuronCoder(session_.net(), session_.variables()).ContentOf(NeuronOf(name));
}

std::vector<VariableReading> ScriptNet::Variables() const {
  return ReadVariables(session_.net(), session_.variables());
}

std::vector<NeuronRecord> ScriptNet::Neurons() const {
  const Net& net = session_.net();
  std::vector<NeuronRecord> neurons;
  neurons.reserve(net.neuron_count());
  for (int i = 1; i <= net.neuron_count(); ++i) {
    std::string name = net.NeuronAt(i).name;
    Construct construct = ConstructOfNeuron(name);
    const int line = net.OriginLineOf(name);
    neurons.push_back({std::move(name), line, std::move(construct.block),
                       std::move(construct.kind)});
  }
  return neurons;
}

SynapseTable ScriptNet::Synapses() const {
  const Net& net = session_.net();
  SynapseTable table;
  table.neurons = net.neuron_count();
  std::vector<std::string> names;
  std::unordered_map<std::string, std::int64_t> first_position;
  for (int i = 1; i <= net.neuron_count(); ++i) names.push_back(net.NeuronAt(i).name);
  for (std::int64_t i = static_cast<std::int64_t>(names.size()) - 1; i >= 0; --i) {
    first_position[names[i]] = i;
  }
  const auto position = [&](const std::string& name) -> std::int64_t {
    const auto found = first_position.find(name);
    return found == first_position.end() ? -1 : found->second;
  };
  for (std::size_t source = 0; source < names.size(); ++source) {
    for (const SynapseView& synapse : net.OutgoingSynapses(names[source])) {
      const bool product = synapse.kind == SynapseKind::kProduct;
      table.sources.push_back(static_cast<std::int64_t>(source));
      table.targets.push_back(position(synapse.target));
      table.seconds.push_back(product ? position(synapse.second) : -1);
      table.weights.push_back(static_cast<double>(synapse.weight));
      table.products.push_back(product ? 1 : 0);
    }
  }
  return table;
}

std::vector<std::string> ScriptNet::Equations() const {
  std::vector<std::string> lines;
  ListEquations(session_.net(), session_.number_format(),
                [&lines](const std::string& line) { lines.push_back(line); });
  return lines;
}

}  // namespace veldor
