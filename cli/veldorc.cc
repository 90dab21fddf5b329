#include "cli/veldorc.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <istream>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <string_view>

#include "cli/arguments.h"
#include "cli/command_activity.h"
#include "session/net_export.h"
#include "cli/output_file.h"
#include "cli/report.h"
#include "naming/constructs.h"
#include "notebook/notebook_line.h"
#include "session/random_source.h"
#include "session/run_recorder.h"
#include "session/statement_profile.h"
#include "session/cost_report.h"
#include "session/number_reading.h"
#include "session/variable_values.h"

namespace veldor {
namespace {

// The run Ctrl+C stops: the signal handler may only touch a lock-free
// atomic, and the session's stop request is one.
std::atomic<Session*> interruptible_run{nullptr};

extern "C" void StopTheRun(int) {
  if (Session* session = interruptible_run.load()) session->RequestStop();
}

// While it lives, Ctrl+C ends |session|'s run after its current batch, and
// the run's values and end line are still printed.
class InterruptibleRun {
 public:
  explicit InterruptibleRun(Session& session) {
    interruptible_run.store(&session);
    previous_ = std::signal(SIGINT, StopTheRun);
  }
  ~InterruptibleRun() {
    std::signal(SIGINT, previous_);
    interruptible_run.store(nullptr);
  }

 private:
  void (*previous_)(int) = SIG_DFL;
};

// Without --watch, the final values of every neuron are printed only for
// nets this small; bigger ones would bury the end line.
constexpr int kListAllLimit = 40;

// One line on the message stream. Messages quote what the user wrote (a
// token of a binary file, a neuron name, an argument), so control bytes are
// escaped rather than sent to the terminal.
void Say(std::ostream& err, std::string_view line) { err << Printable(line) << '\n'; }

using Phase = Activity::Phase;

// Prints compiler messages as the workbench's message box shows them.
class StreamSink : public DiagnosticSink {
 public:
  explicit StreamSink(std::ostream& err) : err_(err) {}
  void Report(const std::string& line) override { Say(err_, line); }
  void Note(const std::string& line) override { Say(err_, line); }

 private:
  std::ostream& err_;
};

void Configure(Session& session, const CompileFlags& flags) {
  session.settings().initial_suffix = flags.suffix;
  session.settings().decimal_separator = flags.decimal_separator();
  session.settings().force_points = flags.force_points;
  session.set_remove_unused(!flags.keep_unused);
}

bool LoadProgram(const std::string& path, const CliEnvironment& env,
                 std::vector<std::string>* lines, std::ostream& err, Activity& activity) {
  activity.Begin(Phase::kReading, path);
  std::string text, error;
  if (!ReadWholeFile(path, kProgramSizeLimit, &text, &error)) {
    Say(err, "veldorc: " + error);
    return false;
  }
  *lines = env.split_lines(text);
  return true;
}

// Compiles |lines|; messages and the result text go to |err|.
bool CompileInto(Session& session, const std::vector<std::string>& lines,
                 std::ostream& err, Activity& activity) {
  activity.Begin(Phase::kCompiling);
  StreamSink sink(err);
  const CompileReport report = session.Compile(lines, sink);
  Say(err, report.result_text);
  return report.accepted;
}

int RunEquations(const EquationsOptions& options, const CliEnvironment& env,
                 std::ostream& out, std::ostream& err, Activity& activity) {
  std::vector<std::string> lines;
  if (!LoadProgram(options.file, env, &lines, err, activity)) return kExitUsage;
  Session session(env.compile);
  const SessionWatch watch(activity, session);
  Configure(session, options.compile);
  int index = 0;
  SessionObservers observers;
  observers.equation_line = [&](const std::string& line) {
    ++index;
    const Net& net = session.net();
    if (!options.lines) {
      out << line << '\n';
      return;
    }
    const std::string name = net.NeuronAt(index).name;
    const Construct construct = ConstructOfNeuron(name);
    out << WithOrigin(line, net.OriginLineOf(name), construct.block, construct.kind) << '\n';
  };
  session.set_observers(observers);
  return CompileInto(session, lines, err, activity) ? kExitOk : kExitCompileFailed;
}

int RunCost(const CostOptions& options, const CliEnvironment& env, std::ostream& out,
            std::ostream& err, Activity& activity) {
  std::vector<std::string> lines;
  if (!LoadProgram(options.file, env, &lines, err, activity)) return kExitUsage;
  Session session(env.compile);
  const SessionWatch watch(activity, session);
  Configure(session, options.compile);
  if (!CompileInto(session, lines, err, activity)) return kExitCompileFailed;
  activity.Begin(Phase::kCounting);
  CostReport report = CountCosts(session.net());
  if (options.by_size) SortBySize(&report.lines);
  for (const std::string& line : CostTable(report)) out << line << '\n';
  return kExitOk;
}

void Warn(std::ostream& err, const std::string& warning) {
  Say(err, "veldorc: warning: " + warning);
}

void WarnIfMissing(const Net& net, const std::string& name, std::ostream& err) {
  if (!net.NeuronExists(name)) Warn(err, "no neuron named '" + name + "'; it reads -255");
}

std::string InputChannelCount(int channels) {
  if (channels <= 0) return "no input channels";
  return std::to_string(channels) + (channels == 1 ? " input channel" : " input channels");
}

// The --input entries the run will not feed as written: for a channel the
// program lacks, or due at no iteration at all; and a negative CYCLE, which
// the schedule takes as its absolute value. REQUIRES: the entries passed
// ParseArguments' checks.
void WarnAboutInputs(const std::vector<ScheduleEntry>& inputs, int channels,
                     std::ostream& err) {
  for (const ScheduleEntry& entry : inputs) {
    const std::string where = "--input '" + entry.label + ":" + entry.start + ":" +
                              entry.cycle + ":" + entry.value + "': ";
    const std::int32_t channel = ChannelOfLabel(entry.label).value_or(0);
    const std::int64_t start = ReadInteger(entry.start).value_or(0);
    const std::int64_t cycle = ReadInteger(entry.cycle).value_or(0);
    if (channel > channels) {
      Warn(err, where + "the program has " + InputChannelCount(channels) + ", so " +
                    entry.label + " is never fed");
    }
    if (cycle < 0) {
      Warn(err, where + "a negative CYCLE counts as " + std::to_string(-cycle));
    }
    if (cycle == 0 && start < 1) {
      Warn(err, where + "START " + entry.start +
                    " comes before the first iteration, so the value is never fed");
    }
  }
}

void PrepareRun(Session& session, const RunOptions& options, std::ostream& err) {
  session.set_max_iteration(options.max_iter);
  session.net().set_stepper(options.stepper);
  session.set_iteration_step(options.batch);
  session.settings().seed = options.seed;
  for (const ScheduleEntry& entry : options.inputs) {
    session.input_channels().AddEntry(entry, options.compile.decimal_separator());
  }
  WarnAboutInputs(options.inputs, session.input_channels().channel_count(), err);
  for (const std::string& name : options.watch) WarnIfMissing(session.net(), name, err);
  if (options.stop_if) {
    WarnIfMissing(session.net(), options.stop_if->neuron, err);
    session.set_break_neuron(options.stop_if->neuron);
    session.set_stop_value(options.stop_if->value);
  }
  // The running statements answer --why, and a run that reaches its limit
  // without its end neuron ever firing tells them anyway.
  session.EnableStatementTracking(true);
  session.set_break_lines({options.break_lines.begin(), options.break_lines.end()});
}

// Why a run did not end: after a limit whose end neuron exists (it never
// fired, or the run would have ended there), or on --why after a limit or
// an interruption, the running statements innermost first.
void PrintWhy(const Session& session, const RunOptions& options, RunResult result,
              std::ostream& out) {
  const bool ended_early = result == RunResult::kLimitReached || result == RunResult::kInterrupted;
  const bool wanted = options.why ? ended_early
                                  : result == RunResult::kLimitReached &&
                                        session.net().NeuronExists(session.end_neuron());
  if (!wanted || !session.statement_tracker()) return;
  for (const std::string& line : session.statement_tracker()->WhyLines()) {
    out << Printable(line) << '\n';
  }
}

void PrintFinalValues(const RunRecorder& recorder, bool watched, std::ostream& out) {
  const std::vector<std::string>& names = recorder.names();
  if (!watched && static_cast<int>(names.size()) > kListAllLimit) {
    out << "(" << names.size() << " neurons; name some with --watch to see their values)\n";
    return;
  }
  const std::vector<extended> values = recorder.Values();
  for (std::size_t i = 0; i < names.size(); ++i) out << ValueLine(names[i], values[i]) << '\n';
}

// Where a result goes: stdout for "-", else a file of |outputs|, whose
// temporary is made before the compile so that a bad path fails fast;
// nowhere without |path|.
bool OpenResult(OutputSet& outputs, const std::string& label,
                const std::optional<std::string>& path, std::ostream& out,
                std::ostream** stream, std::ostream& err) {
  *stream = nullptr;
  if (!path) return true;
  if (*path == "-") {
    *stream = &out;
    return true;
  }
  std::string error;
  *stream = outputs.Add(label, *path, &error);
  if (*stream == nullptr) Say(err, "veldorc: " + error);
  return *stream != nullptr;
}

bool CommitResults(OutputSet& outputs, std::ostream& err) {
  std::string error;
  if (!outputs.CommitAll(&error)) {
    Say(err, "veldorc: " + error);
    return false;
  }
  return true;
}

// An interrupted run replaces no file: what it wrote stays beside it.
void KeepPartialResults(OutputSet& outputs, std::ostream& err) {
  for (const KeptOutput& kept : outputs.KeepAll()) {
    Say(err, "veldorc: the run was interrupted, so " + kept.label + " '" + kept.path +
                 "' is left as it was; what was written is in '" + kept.temporary + "'");
  }
}

// The moment of the run for the dump's $date, in UTC: "2024-05-01 12:00:00 UTC".
std::string NowText() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[64];
  return std::string(text, std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc));
}

// The dump's module: the program file's name without its directory and
// extension, or "net".
std::string ScopeName(const std::string& file) {
  const std::string stem = std::filesystem::path(file).stem().string();
  return stem.empty() ? "net" : stem;
}

int RunProgram(const RunOptions& options, const CliEnvironment& env,
               std::ostream& out, std::ostream& err, Activity& activity) {
  std::vector<std::string> lines;
  if (!LoadProgram(options.file, env, &lines, err, activity)) return kExitUsage;
  OutputSet outputs;
  outputs.AddInput("the program file", options.file);
  std::ostream* trace = nullptr;
  std::ostream* vcd_stream = nullptr;
  if (!OpenResult(outputs, "--trace", options.trace, out, &trace, err) ||
      !OpenResult(outputs, "--vcd", options.vcd, out, &vcd_stream, err)) {
    return kExitUsage;
  }

  Session session(env.compile);
  const SessionWatch watch(activity, session);
  Configure(session, options.compile);
  if (!CompileInto(session, lines, err, activity)) return kExitCompileFailed;
  activity.Begin(Phase::kRunning);
  PrepareRun(session, options, err);

  RunRecorder recorder(session.net(), options.watch, {trace, vcd_stream}, NowText(),
                       ScopeName(options.file));
  session.set_observers(recorder.Observers());
  RunResult result;
  {
    const InterruptibleRun interruptible(session);
    result = session.Execute();
  }
  recorder.End(session.iteration());
  if (result == RunResult::kInterrupted) {
    KeepPartialResults(outputs, err);
  } else if (!CommitResults(outputs, err)) {
    return kExitUsage;
  }
  PrintFinalValues(recorder, !options.watch.empty(), out);
  if (options.vars) {
    for (const std::string& line : VariableLines(session.net(), session.variables(),
                                                 options.compile.decimal_separator())) {
      out << Printable(line) << '\n';
    }
  }
  PrintWhy(session, options, result, out);
  out << EndLine(result, session.iteration(), session.break_neuron(),
                 options.stop_if ? options.stop_if->value : 0, session.breakpoint_line())
      << '\n';
  return kExitOk;
}

int RunProfile(const ProfileOptions& options, const CliEnvironment& env, std::ostream& out,
               std::ostream& err, Activity& activity) {
  std::vector<std::string> lines;
  if (!LoadProgram(options.run.file, env, &lines, err, activity)) return kExitUsage;
  Session session(env.compile);
  const SessionWatch watch(activity, session);
  Configure(session, options.run.compile);
  if (!CompileInto(session, lines, err, activity)) return kExitCompileFailed;
  activity.Begin(Phase::kRunning);
  PrepareRun(session, options.run, err);
  session.statement_tracker()->set_profiling(true);
  RunResult result;
  {
    const InterruptibleRun interruptible(session);
    result = session.Execute();
  }
  std::vector<LineProfile> profile = session.statement_tracker()->Profile();
  if (options.by_time) SortByTime(&profile);
  if (options.json) {
    out << ProfileJson(profile) << '\n';
  } else {
    for (const std::string& line : ProfileTable(profile)) out << line << '\n';
  }
  Say(err, EndLine(result, session.iteration(), session.break_neuron(),
                   options.run.stop_if ? options.run.stop_if->value : 0,
                   session.breakpoint_line()));
  return kExitOk;
}

// interpret: the compile as run shows it, then the interpreter's run.
int RunInterpret(const InterpretOptions& options, const CliEnvironment& env, std::ostream& out,
                 std::ostream& err, Activity& activity) {
  if (!env.interpret) {
    Say(err, "veldorc: interpret: this build has no interpreter");
    return kExitUsage;
  }
  const RunOptions& run = options.run;
  std::vector<std::string> lines;
  if (!LoadProgram(run.file, env, &lines, err, activity)) return kExitUsage;
  {
    Session session(env.compile);
    const SessionWatch watch(activity, session);
    Configure(session, run.compile);
    if (!CompileInto(session, lines, err, activity)) return kExitCompileFailed;
  }
  activity.Begin(Phase::kRunning);
  InterpretRequest request;
  for (const std::string& line : lines) request.source += line + "\n";
  request.inputs = run.inputs;
  request.choices = options.choices;
  request.max_iterations = run.max_iter;
  request.decimal_separator = run.compile.decimal_separator();
  request.keep_unused = run.compile.keep_unused;
  const InterpretOutcome outcome = env.interpret(request);
  if (outcome.status == InterpretStatus::kRefused ||
      outcome.status == InterpretStatus::kCompileError) {
    std::string line = "veldorc: interpret: " + outcome.message;
    if (outcome.message_line > 0 && outcome.status == InterpretStatus::kRefused) {
      line += " (line " + std::to_string(outcome.message_line) + ")";
    }
    Say(err, Printable(line));
    return outcome.status == InterpretStatus::kRefused ? kExitRefused : kExitCompileFailed;
  }
  if (run.vars) {
    for (const std::string& line : outcome.variable_lines) out << Printable(line) << '\n';
  }
  out << "end: " << outcome.message << '\n';
  return kExitOk;
}

int RunExport(const ExportOptions& options, const CliEnvironment& env, std::ostream& out,
              std::ostream& err, Activity& activity) {
  std::vector<std::string> lines;
  if (!LoadProgram(options.file, env, &lines, err, activity)) return kExitUsage;
  OutputSet outputs;
  outputs.AddInput("the program file", options.file);
  std::ostream* stream = nullptr;
  if (!OpenResult(outputs, "--output", options.output.value_or("-"), out, &stream, err)) {
    return kExitUsage;
  }
  Session session(env.compile);
  const SessionWatch watch(activity, session);
  Configure(session, options.compile);
  if (!CompileInto(session, lines, err, activity)) return kExitCompileFailed;
  activity.Begin(Phase::kExporting);
  WriteNet(session.net(), options.format, *stream);
  return CommitResults(outputs, err) ? kExitOk : kExitUsage;
}

// calc: line k of the output answers LINE k (or the k-th line of stdin
// among them), so a script can pair them up; messages go to |err|.
int RunCalc(const CalcOptions& options, const CliEnvironment& env, std::ostream& out,
            std::ostream& err, Activity& activity) {
  activity.Begin(Phase::kCalculating);
  RandomSource random;
  Evaluator evaluator([&random] { return random.Next(); });
  int number = 0;
  const auto answer = [&](std::string_view line) {
    const std::string where = "calc: line " + std::to_string(++number);
    if (line.size() > kNotebookLineLimit) {
      Warn(err, where + " has " + std::to_string(line.size()) +
                    " characters; only the first 255 are evaluated");
    }
    const NotebookAnswer answered = AnswerLine(evaluator, line);
    if (answered.message) Say(err, "veldorc: " + where + ": " + *answered.message);
    out << answered.line.value_or("") << '\n';
  };
  for (const std::string& line : options.lines) {
    if (line != "-") {
      answer(line);
      continue;
    }
    std::string text;
    while (env.input && std::getline(*env.input, text)) {
      if (!text.empty() && text.back() == '\r') text.pop_back();  // a CRLF file
      answer(text);
    }
  }
  return kExitOk;
}

int RunCommand(const std::vector<std::string>& args, const CliEnvironment& env,
               std::ostream& out, std::ostream& err, Activity& activity) {
  Invocation invocation;
  std::string error;
  if (!ParseArguments(args, &invocation, &error)) {
    Say(err, error);
    Say(err, HelpHint(args));
    return kExitUsage;
  }
  switch (invocation.command) {
    case Command::kHelp:
      out << invocation.help_text;
      return kExitOk;
    case Command::kEquations:
      return RunEquations(invocation.equations, env, out, err, activity);
    case Command::kRun:
      return RunProgram(invocation.run, env, out, err, activity);
    case Command::kProfile:
      return RunProfile(invocation.profile, env, out, err, activity);
    case Command::kCost:
      return RunCost(invocation.cost, env, out, err, activity);
    case Command::kExport:
      return RunExport(invocation.export_net, env, out, err, activity);
    case Command::kCalc:
      return RunCalc(invocation.calc, env, out, err, activity);
    case Command::kInterpret:
      return RunInterpret(invocation.interpret, env, out, err, activity);
  }
  return kExitUsage;
}

// A command that runs out of memory ends with a message and status 2 rather
// than an abort; on the way out the unwinding has freed what the command
// held and removed its temporary files.
int RunGuarded(const std::vector<std::string>& args, const CliEnvironment& env,
               std::ostream& out, std::ostream& err) {
  Activity activity;
  try {
    return RunCommand(args, env, out, err, activity);
  } catch (const std::bad_alloc&) {
    Say(err, activity.OutOfMemoryMessage());
    return kExitUsage;
  }
}

// "32 MiB", or "100 bytes" for a size that is no whole number of MiB.
std::string SizeText(std::size_t bytes) {
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  if (bytes % kMiB == 0 && bytes > 0) return std::to_string(bytes / kMiB) + " MiB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::size_t limit, std::string* text,
                   std::string* error) {
  errno = 0;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                       &std::fclose);
  if (file) {
    text->clear();
    char buffer[1 << 16];
    std::size_t n;
    while (text->size() <= limit &&
           (n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
      text->append(buffer, n);
    }
    if (text->size() > limit) {
      text->clear();
      *error = "cannot read '" + path + "': file too large (limit is " + SizeText(limit) + ")";
      return false;
    }
    if (!std::ferror(file.get())) return true;
  }
  *error = "cannot read '" + path + "': " + std::strerror(errno ? errno : EIO);
  return false;
}

int RunVeldorc(const std::vector<std::string>& args, const CliEnvironment& env,
               std::ostream& out, std::ostream& err) {
  const int status = RunGuarded(args, env, out, err);
  if (!out.flush()) {
    Say(err, "veldorc: cannot write to stdout; the output is incomplete");
    return kExitUsage;
  }
  return status;
}

}  // namespace veldor
