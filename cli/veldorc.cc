#include "cli/veldorc.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <ostream>

#include "cli/arguments.h"
#include "cli/report.h"

namespace veldor {
namespace {

// Without --watch, the final values of every neuron are printed only for
// nets this small; bigger ones would bury the end line.
constexpr int kListAllLimit = 40;

// Prints compiler messages as the workbench's message box shows them.
class StreamSink : public DiagnosticSink {
 public:
  explicit StreamSink(std::ostream& err) : err_(err) {}
  void Report(const std::string& line) override { err_ << line << '\n'; }
  void Note(const std::string& line) override { err_ << line << '\n'; }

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
                 std::vector<std::string>* lines, std::ostream& err) {
  std::string text, error;
  if (!ReadWholeFile(path, &text, &error)) {
    err << "veldorc: " << error << '\n';
    return false;
  }
  *lines = env.split_lines(text);
  return true;
}

// Compiles |lines|; messages and the result text go to |err|.
bool CompileInto(Session& session, const std::vector<std::string>& lines,
                 std::ostream& err) {
  StreamSink sink(err);
  const CompileReport report = session.Compile(lines, sink);
  err << report.result_text << '\n';
  return report.accepted;
}

int RunEquations(const EquationsOptions& options, const CliEnvironment& env,
                 std::ostream& out, std::ostream& err) {
  std::vector<std::string> lines;
  if (!LoadProgram(options.file, env, &lines, err)) return kExitUsage;
  Session session(env.compile);
  Configure(session, options.compile);
  int index = 0;
  SessionObservers observers;
  observers.equation_line = [&](const std::string& line) {
    ++index;
    const Net& net = session.net();
    out << (options.lines ? WithOriginLine(line, net.OriginLineOf(net.NeuronAt(index).name))
                          : line)
        << '\n';
  };
  session.set_observers(observers);
  return CompileInto(session, lines, err) ? kExitOk : kExitCompileFailed;
}

// The columns of the trace and of the final values: the watched neurons, or
// every neuron in Net order.
class Probe {
 public:
  Probe(const Net& net, const std::vector<std::string>& watch)
      : net_(net), watch_(watch) {
    if (!watch.empty()) {
      names_ = watch;
    } else {
      for (int i = 1; i <= net.neuron_count(); ++i) names_.push_back(net.NeuronAt(i).name);
    }
  }

  const std::vector<std::string>& names() const { return names_; }

  std::vector<extended> Values() const {
    std::vector<extended> values;
    values.reserve(names_.size());
    for (std::size_t i = 0; i < names_.size(); ++i) {
      values.push_back(watch_.empty() ? net_.NeuronAt(static_cast<int>(i) + 1).value
                                      : net_.GetValue(names_[i]));
    }
    return values;
  }

 private:
  const Net& net_;
  const std::vector<std::string>& watch_;
  std::vector<std::string> names_;
};

void WarnIfMissing(const Net& net, const std::string& name, std::ostream& err) {
  if (!net.NeuronExists(name)) {
    err << "veldorc: warning: no neuron named '" << name << "'; it reads -255\n";
  }
}

void PrepareRun(Session& session, const RunOptions& options, std::ostream& err) {
  session.set_max_iteration(options.max_iter);
  session.set_iteration_step(options.batch);
  session.settings().seed = options.seed;
  for (const ScheduleEntry& entry : options.inputs) {
    session.input_channels().AddEntry(entry, options.compile.decimal_separator());
  }
  for (const std::string& name : options.watch) WarnIfMissing(session.net(), name, err);
  if (options.stop_if) {
    WarnIfMissing(session.net(), options.stop_if->neuron, err);
    session.set_break_neuron(options.stop_if->neuron);
    session.set_stop_value(options.stop_if->value);
  }
}

void PrintFinalValues(const Probe& probe, bool watched, std::ostream& out) {
  const std::vector<std::string>& names = probe.names();
  if (!watched && static_cast<int>(names.size()) > kListAllLimit) {
    out << "(" << names.size() << " neurons; name some with --watch to see their values)\n";
    return;
  }
  const std::vector<extended> values = probe.Values();
  for (std::size_t i = 0; i < names.size(); ++i) out << ValueLine(names[i], values[i]) << '\n';
}

// The trace's destination: stdout, or a file opened before the compile so
// that a bad path fails fast.
bool OpenTrace(const RunOptions& options, std::ostream& out,
               std::unique_ptr<std::ofstream>* file, std::ostream** trace,
               std::ostream& err) {
  *trace = nullptr;
  if (!options.trace) return true;
  if (*options.trace == "-") {
    *trace = &out;
    return true;
  }
  errno = 0;
  *file = std::make_unique<std::ofstream>(*options.trace);
  if (!**file) {
    err << "veldorc: cannot write '" << *options.trace
        << "': " << std::strerror(errno ? errno : EIO) << '\n';
    return false;
  }
  *trace = file->get();
  return true;
}

int RunProgram(const RunOptions& options, const CliEnvironment& env,
               std::ostream& out, std::ostream& err) {
  std::vector<std::string> lines;
  if (!LoadProgram(options.file, env, &lines, err)) return kExitUsage;
  std::unique_ptr<std::ofstream> trace_file;
  std::ostream* trace = nullptr;
  if (!OpenTrace(options, out, &trace_file, &trace, err)) return kExitUsage;

  Session session(env.compile);
  Configure(session, options.compile);
  if (!CompileInto(session, lines, err)) return kExitCompileFailed;
  PrepareRun(session, options, err);

  const Probe probe(session.net(), options.watch);
  if (trace) {
    *trace << TraceHeader(probe.names()) << '\n';
    SessionObservers observers;
    observers.iteration_reached = [&](int counter) {
      *trace << TraceRow(counter, probe.Values()) << '\n';
    };
    session.set_observers(observers);
  }
  const RunResult result = session.Execute();
  if (trace_file && !trace_file->flush()) {
    err << "veldorc: cannot write '" << *options.trace << "'\n";
    return kExitUsage;
  }
  PrintFinalValues(probe, !options.watch.empty(), out);
  out << EndLine(result, session.iteration(), session.break_neuron(),
                 options.stop_if ? options.stop_if->value : 0)
      << '\n';
  return kExitOk;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string* text, std::string* error) {
  errno = 0;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                       &std::fclose);
  if (file) {
    text->clear();
    char buffer[1 << 16];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) text->append(buffer, n);
    if (!std::ferror(file.get())) return true;
  }
  *error = "cannot read '" + path + "': " + std::strerror(errno ? errno : EIO);
  return false;
}

int RunVeldorc(const std::vector<std::string>& args, const CliEnvironment& env,
               std::ostream& out, std::ostream& err) {
  Invocation invocation;
  std::string error;
  if (!ParseArguments(args, &invocation, &error)) {
    err << error << '\n' << HelpHint(args) << '\n';
    return kExitUsage;
  }
  switch (invocation.command) {
    case Command::kHelp:
      out << invocation.help_text;
      return kExitOk;
    case Command::kEquations:
      return RunEquations(invocation.equations, env, out, err);
    case Command::kRun:
      return RunProgram(invocation.run, env, out, err);
  }
  return kExitUsage;
}

}  // namespace veldor
