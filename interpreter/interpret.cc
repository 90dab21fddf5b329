#include "interpreter/interpret.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "engine/net.h"
#include "frontend/compiler.h"
#include "frontend/parse.h"
#include "frontend/scanner.h"
#include "interpreter/evaluator.h"
#include "interpreter/tree_translator.h"
#include "naming/roles.h"
#include "naming/symbol_key.h"
#include "session/variable_values.h"

namespace veldor {
namespace {

// The line a compiler message names ("... at line 4: ..."); 0 when none.
int LineOfMessage(const std::string& message) {
  constexpr std::string_view kAtLine = "at line ";
  const std::size_t at = message.find(kAtLine);
  if (at == std::string::npos) return 0;
  return std::atoi(message.c_str() + at + kAtLine.size());
}

// Feeds the interpreted input channels exactly as a run feeds the net's:
// the schedule's entries are queued when due, and a queued value enters a
// channel that is empty. The compiled net serves as the place the feeding
// reads the flags from and writes the values to.
class NetInputFeed {
 public:
  NetInputFeed(Net& net, const CompileOutcome& outcome, const InterpretRequest& request)
      : net_(net), main_(outcome.main_block_name), separator_(request.decimal_separator) {
    channels_.InsertNChannels(outcome.input_channels);
    for (const ScheduleEntry& entry : request.inputs) channels_.AddEntry(entry, separator_);
    count_ = std::max(0, outcome.input_channels);
  }

  InputFeed Callbacks() {
    InputFeed feed;
    feed.next_due = [this](std::int64_t from) -> std::int64_t {
      if (AnyQueued()) return from;
      const std::optional<std::int64_t> due = channels_.NextDue(from);
      return due ? *due : -1;
    };
    feed.feed = [this](std::int64_t iteration, const std::vector<bool>& empty,
                       std::vector<std::pair<int, extended>>* fed) {
      if (iteration > checked_through_) {
        channels_.CheckIOChannels(static_cast<int>(iteration));
        checked_through_ = iteration;
      }
      for (int k = 1; k <= count_; ++k) {
        net_.SetValue(ChannelFlagNeuron(main_, k), empty[k - 1] ? 1.0L : 0.0L);
      }
      channels_.FeedInputChannels(net_, main_, separator_);
      for (int k = 1; k <= count_; ++k) {
        if (empty[k - 1] && net_.GetValue(ChannelFlagNeuron(main_, k)) != 1.0L) {
          fed->emplace_back(k, net_.GetValue(ChannelValueNeuron(main_, k)));
        }
      }
    };
    return feed;
  }

 private:
  bool AnyQueued() const {
    for (int k = 1; k <= count_; ++k) {
      const InputQueue* queue = channels_.queue(k);
      if (queue != nullptr && !queue->IsEmpty()) return true;
    }
    return false;
  }

  Net& net_;
  std::string main_;
  char separator_;
  InputChannels channels_;
  int count_ = 0;
  std::int64_t checked_through_ = 0;
};

// The program's variables as the interpreter leaves them, written into the
// compiled net's neurons, so that they print as a run's do.
std::vector<std::string> FinalLines(const ProgramTree& tree, const EvaluationResult& result,
                                    const CompileOutcome& outcome, Net& net,
                                    char decimal_separator) {
  std::unordered_map<std::string, int> program_variables;
  for (const int v : tree.scopes[0].variables) program_variables.emplace(tree.variables[v].name, v);
  for (const ProgramVariable& pv : outcome.variables) {
    const auto found = program_variables.find(pv.name);
    if (found == program_variables.end()) continue;
    const Variable& v = tree.variables[found->second];
    if (pv.type == ValueType::kChannel) {
      if (!net.NeuronExists(pv.key)) continue;
      const bool full = result.channel_full[found->second];
      net.SetValue(FlagOf(pv.key), full ? 0.0L : 1.0L);
      net.SetValue(pv.key, result.slots[v.first_slot]);
      continue;
    }
    if (pv.elements == 0) {
      net.SetValue(pv.key, result.slots[v.first_slot]);
      continue;
    }
    for (std::int64_t i = 1; i <= pv.elements && i <= v.elements; ++i) {
      net.SetValue(ElementOf(pv.key, i), result.slots[v.first_slot + i - 1]);
    }
  }
  return VariableLines(net, outcome.variables, decimal_separator);
}

InterpretStatus StatusOf(EvaluationEnd end) {
  switch (end) {
    case EvaluationEnd::kFinished: return InterpretStatus::kFinished;
    case EvaluationEnd::kBlocked: return InterpretStatus::kBlocked;
    default: return InterpretStatus::kStillRunning;
  }
}

std::string EndMessage(const EvaluationResult& result) {
  switch (result.end) {
    case EvaluationEnd::kFinished:
      return "finished at iteration " + std::to_string(result.iteration);
    case EvaluationEnd::kTimeLimit:
      return "still running at iteration " + std::to_string(result.iteration) +
             ", limit reached";
    case EvaluationEnd::kActionLimit:
      return "still running at iteration " + std::to_string(result.iteration) +
             ", action limit reached";
    case EvaluationEnd::kBlocked:
      return "blocked at iteration " + std::to_string(result.iteration) +
             ": no process can go on";
  }
  return {};
}

}  // namespace

InterpretOutcome Interpret(const InterpretRequest& request) {
  InterpretOutcome outcome;
  const std::vector<std::string> lines = SplitLines(request.source);

  Net net;
  net.set_remove_unused(!request.keep_unused);
  CollectingSink compile_sink;
  CompileOptions options;
  options.max_neurons = request.max_neurons;
  const CompileOutcome compiled = CompileProgram(lines, options, net, compile_sink);
  if (!compiled.accepted) {
    outcome.status = InterpretStatus::kCompileError;
    outcome.message = compile_sink.reports.empty() ? "the program does not compile"
                                                   : compile_sink.reports.front();
    outcome.message_line = LineOfMessage(outcome.message);
    return outcome;
  }

  TreeTranslator translator;
  CollectingSink parse_sink;
  Scanner scanner(&lines, &parse_sink);
  const bool parsed = Parse(scanner, translator.translator(), parse_sink) == kParseAccepted;
  const ProgramTree& tree = translator.tree();
  if (!parsed) {
    outcome.status = InterpretStatus::kRefused;
    outcome.message = parse_sink.reports.empty() ? "the interpreter could not read the program"
                                                 : parse_sink.reports.front();
    return outcome;
  }
  if (!tree.refusal.empty()) {
    outcome.status = InterpretStatus::kRefused;
    outcome.message = tree.refusal;
    outcome.message_line = tree.refusal_line;
    return outcome;
  }

  NetInputFeed feed(net, compiled, request);
  const InputFeed callbacks = feed.Callbacks();
  EvaluationLimits limits;
  limits.max_iterations = request.max_iterations;
  limits.max_actions = request.max_actions;
  const EvaluationResult result = Evaluate(tree, request.choices, limits, &callbacks);

  outcome.status = StatusOf(result.end);
  outcome.message = EndMessage(result);
  outcome.variable_lines =
      FinalLines(tree, result, compiled, net, request.decimal_separator);
  return outcome;
}

}  // namespace veldor
