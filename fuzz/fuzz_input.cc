#include "fuzz/fuzz_input.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/equations.h"
#include "engine/net.h"
#include "frontend/compiler.h"
#include "frontend/diagnostics.h"
#include "session/number_reading.h"
#include "session/session.h"
#ifdef VELDOR_FUZZ_INTERPRETER
#include "interpreter/interpret.h"
#endif

namespace veldor::fuzz {
namespace {

// Messages are not looked at; keeping them would only cost memory.
class DiscardingSink : public DiagnosticSink {
 public:
  void Report(const std::string&) override {}
  void Note(const std::string&) override {}
};

// Many fuzz processes share the machine: a step stays on its caller.
constexpr StepThreading kOneThread{1, 0};

std::vector<std::string> Fields(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> fields;
  for (std::string field; in >> field;) fields.push_back(field);
  return fields;
}

// Settings first, whatever their place: the decimal separator decides
// which schedule values Add accepts.
void ApplySetting(const std::vector<std::string>& f, Session& session) {
  const std::string& word = f[0];
  if (word == "keep" && f.size() == 1) session.set_remove_unused(false);
  if (word == "comma" && f.size() == 1) session.settings().decimal_separator = ',';
  if (f.size() != 2) return;
  const std::optional<std::int32_t> n = ReadInteger(f[1]);
  if (!n) return;
  if (word == "step") session.set_iteration_step(*n);
  if (word == "suffix") session.settings().initial_suffix = *n;
}

void ApplyScheduleItem(const std::vector<std::string>& f, Session& session) {
  const char separator = session.settings().decimal_separator;
  if (f.size() == 4 && f[0].front() == 'U') {
    session.input_channels().AddEntry({f[0], f[1], f[2], f[3]}, separator);
  } else if (f.size() == 2 && f[0] == "sort") {
    if (const std::optional<std::int32_t> column = ReadInteger(f[1])) {
      session.input_channels().SortSchedule(std::clamp(*column, 0, 3), separator);
    }
  }
}

// Compile empties the break neuron, so this comes after it.
void ApplyBreak(const std::vector<std::string>& f, Session& session) {
  if (f.size() != 3 || f[0] != "break") return;
  session.set_break_neuron(f[1]);
  session.set_stop_value(ReadReal(f[2], session.settings().decimal_separator));
}

int RunIterationsFor(const Net& net) {
  const long per_run = kRunNeuronSteps / std::max(1, net.neuron_count());
  return static_cast<int>(std::clamp(per_run, 2L, long{kRunIterations}));
}

using RunItems = std::vector<std::vector<std::string>>;

// The fields of each non-blank line after the "%%" line; |lines| keeps the
// program part.
RunItems TakeRunPart(std::vector<std::string>& lines) {
  const auto marker = std::find(lines.begin(), lines.end(), "%%");
  RunItems items;
  for (auto line = marker; line != lines.end(); ++line) {
    if (line == marker) continue;
    if (static_cast<int>(items.size()) == kMaxRunItems) break;
    std::vector<std::string> f = Fields(*line);
    if (!f.empty()) items.push_back(std::move(f));
  }
  lines.erase(marker, lines.end());
  return items;
}

}  // namespace

namespace {

// Arrays up to the default limit (millions of neurons) are valid programs but
// take seconds under the sanitizers; the fuzzers look for faults, not size.
constexpr std::int64_t kFuzzMaxNeurons = 100'000;

CompileOutcome CompileSmall(const std::vector<std::string>& lines, CompileOptions options,
                            Net& net, DiagnosticSink& sink) {
  options.max_neurons = kFuzzMaxNeurons;
  return CompileProgram(lines, options, net, sink);
}

// The interpreter over the same program and schedule.
void Interpret(const std::vector<std::string>& lines, const Session& session) {
#ifdef VELDOR_FUZZ_INTERPRETER
  InterpretRequest request;
  for (const std::string& line : lines) request.source += line + "\n";
  request.inputs = session.input_channels().schedule();
  request.max_iterations = kRunIterations;
  request.max_actions = kInterpretActions;
  request.max_neurons = kFuzzMaxNeurons;
  request.decimal_separator = session.settings().decimal_separator;
  veldor::Interpret(request);
#else
  (void)lines;
  (void)session;
#endif
}

}  // namespace

void CompileInput(std::string_view input) {
  Net net;
  net.set_step_threading(kOneThread);
  DiscardingSink sink;
  CompileSmall(SplitLines(std::string(input)), CompileOptions(), net, sink);
  ListEquations(net, NumberFormat(), [](const std::string&) {});
}

void RunInput(std::string_view input) {
  std::vector<std::string> lines = SplitLines(std::string(input));
  const RunItems items = TakeRunPart(lines);

  Session session(CompileSmall);
  session.net().set_step_threading(kOneThread);
  for (const auto& f : items) ApplySetting(f, session);
  for (const auto& f : items) ApplyScheduleItem(f, session);
  SessionObservers observers;
  observers.equation_line = [](const std::string&) {};
  session.set_observers(std::move(observers));

  DiscardingSink sink;
  if (!session.Compile(lines, sink).accepted) return;
  session.set_max_iteration(RunIterationsFor(session.net()));
  for (const auto& f : items) ApplyBreak(f, session);
  session.Execute();
  for (int i = 0; i < 3; ++i) session.Step();
  session.Continue();
  Interpret(lines, session);
}

}  // namespace veldor::fuzz
