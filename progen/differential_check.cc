#include "progen/differential_check.h"

#include <algorithm>
#include <sstream>
#include <string_view>

#include "frontend/compiler.h"
#include "frontend/diagnostics.h"
#include "interpreter/interpret.h"
#include "session/session.h"
#include "session/variable_values.h"

namespace veldor::progen {

const char* VerdictName(Verdict verdict) {
  switch (verdict) {
    case Verdict::kSame: return "same";
    case Verdict::kValuesDiffer: return "values differ";
    case Verdict::kEndDiffers: return "end differs";
    case Verdict::kNeitherEnded: return "neither ended";
    case Verdict::kNetRefused: return "compiler refused";
    case Verdict::kInterpreterRefused: return "interpreter refused";
  }
  return "?";
}

namespace {
constexpr std::string_view kInputPrefix = "-- input: ";
}  // namespace

std::vector<ScheduleEntry> ProgramInputs(const std::string& program) {
  std::vector<ScheduleEntry> inputs;
  std::istringstream lines(program);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind(kInputPrefix, 0) != 0) continue;
    std::vector<std::string> fields;
    std::istringstream rest(line.substr(kInputPrefix.size()));
    for (std::string field; std::getline(rest, field, ':');) fields.push_back(field);
    if (fields.size() < 4) continue;
    // The value may hold a colon of its own ("int:5").
    std::string value = fields[3];
    for (std::size_t i = 4; i < fields.size(); ++i) value += ":" + fields[i];
    inputs.push_back({fields[0], fields[1], fields[2], value});
  }
  return inputs;
}

std::string InputLine(const ScheduleEntry& entry) {
  return std::string(kInputPrefix) + entry.label + ":" + entry.start + ":" + entry.cycle + ":" +
         entry.value;
}

SideResult RunOnNet(const std::string& program, const CheckOptions& options) {
  SideResult side;
  Session session;
  CollectingSink sink;
  const CompileReport report = session.Compile(SplitLines(program), sink);
  if (!report.accepted) {
    side.refused = true;
    side.message = sink.reports.empty() ? report.result_text : sink.reports.front();
    return side;
  }
  session.set_max_iteration(static_cast<int>(options.max_iterations));
  for (const ScheduleEntry& entry : ProgramInputs(program)) {
    session.input_channels().AddEntry(entry, session.settings().decimal_separator);
  }
  const RunResult result = session.Execute();
  side.finished = result == RunResult::kEndNeuronFired;
  side.message = side.finished ? "end neuron fired" : "iteration limit reached";
  side.variable_lines = VariableLines(session.net(), session.variables(),
                                      session.settings().decimal_separator);
  return side;
}

SideResult RunInInterpreter(const std::string& program, const CheckOptions& options) {
  InterpretRequest request;
  request.source = program;
  request.inputs = ProgramInputs(program);
  request.max_iterations = options.max_iterations;
  const InterpretOutcome outcome = Interpret(request);
  SideResult side;
  side.refused = outcome.status == InterpretStatus::kRefused ||
                 outcome.status == InterpretStatus::kCompileError;
  side.finished = outcome.status == InterpretStatus::kFinished;
  side.message = outcome.message;
  side.variable_lines = outcome.variable_lines;
  return side;
}

CheckResult CheckProgram(const std::string& program, const CheckOptions& options) {
  CheckResult result;
  result.net = RunOnNet(program, options);
  if (result.net.refused) {
    result.verdict = Verdict::kNetRefused;
    return result;
  }
  result.interpreter = RunInInterpreter(program, options);
  // The two clocks agree only to within a few iterations over a long run:
  // a side that ran out of time gets ten times the budget before its end
  // counts as different, or the program as one that does not end.
  if (!result.interpreter.refused && !(result.net.finished && result.interpreter.finished)) {
    CheckOptions longer = options;
    longer.max_iterations = 10 * options.max_iterations;
    if (!result.net.finished) result.net = RunOnNet(program, longer);
    if (!result.interpreter.finished) result.interpreter = RunInInterpreter(program, longer);
  }
  if (result.interpreter.refused) {
    result.verdict = Verdict::kInterpreterRefused;
  } else if (result.net.finished != result.interpreter.finished) {
    result.verdict = Verdict::kEndDiffers;
  } else if (!result.net.finished) {
    result.verdict = Verdict::kNeitherEnded;
  } else if (result.net.variable_lines != result.interpreter.variable_lines) {
    result.verdict = Verdict::kValuesDiffer;
  } else {
    result.verdict = Verdict::kSame;
  }
  return result;
}

std::string FirstDifferingName(const CheckResult& result) {
  const std::vector<std::string>& net = result.net.variable_lines;
  const std::vector<std::string>& mine = result.interpreter.variable_lines;
  for (std::size_t i = 0; i < std::min(net.size(), mine.size()); ++i) {
    if (net[i] != mine[i]) return net[i].substr(0, net[i].find(" = "));
  }
  return "";
}

std::vector<std::string> DescribeDifference(const CheckResult& result) {
  std::vector<std::string> lines;
  if (result.verdict == Verdict::kEndDiffers) {
    lines.push_back("net: " + result.net.message);
    lines.push_back("interpreter: " + result.interpreter.message);
  }
  if (!result.IsDifference()) return lines;
  const std::vector<std::string>& net = result.net.variable_lines;
  const std::vector<std::string>& mine = result.interpreter.variable_lines;
  const std::size_t count = std::max(net.size(), mine.size());
  for (std::size_t i = 0; i < count; ++i) {
    const std::string a = i < net.size() ? net[i] : "(no line)";
    const std::string b = i < mine.size() ? mine[i] : "(no line)";
    if (a == b) continue;
    lines.push_back("net: " + a);
    lines.push_back("interpreter: " + b);
  }
  return lines;
}

}  // namespace veldor::progen
