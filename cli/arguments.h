// The veldorc command line: what the user asked for, parsed and checked.
//
//   veldorc equations FILE [compile options] [--lines]
//   veldorc run FILE [compile options] [run options]
//   veldorc cost FILE [compile options] [--sort size]
//   veldorc export FILE [compile options] --format json|dot|mtx [--output OUT]
//   veldorc interpret FILE [run options] [--choose K,K,...]
//   veldorc calc LINE...
//   veldorc help [COMMAND]
//
// Parsing never prints and never exits: a usage error is a value, one line
// that names the problem, for the caller to print. Each command is one
// Command value, one options struct below and one parser in arguments.cc.
#ifndef VELDOR_CLI_ARGUMENTS_H_
#define VELDOR_CLI_ARGUMENTS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/extended.h"
#include "engine/net.h"
#include "session/input_channels.h"
#include "session/net_export.h"

namespace veldor {

// The compile options both subcommands share; the defaults are the
// workbench's.
struct CompileFlags {
  std::int32_t suffix = 0;    // --suffix N
  bool keep_unused = false;   // --keep-unused: no removal of unused neurons
  bool decimal_comma = false; // --decimal-comma: ',' is the separator
  bool force_points = true;   // --no-force-points clears it
  char decimal_separator() const { return decimal_comma ? ',' : '.'; }
  bool operator==(const CompileFlags&) const = default;
};

struct EquationsOptions {
  std::string file;
  CompileFlags compile;
  bool lines = false;  // --lines: each neuron's source line as a comment
  bool operator==(const EquationsOptions&) const = default;
};

struct CostOptions {
  std::string file;
  CompileFlags compile;
  bool by_size = false;  // --sort size: the costliest lines first
  bool operator==(const CostOptions&) const = default;
};

struct ExportOptions {
  std::string file;
  CompileFlags compile;
  ExportFormat format = ExportFormat::kJson;  // --format, required
  std::optional<std::string> output;          // --output OUT; stdout without it
  bool operator==(const ExportOptions&) const = default;
};

// calc LINE...: the Notebook's calculator over lines of text. Every
// argument after the command is a LINE, even one that starts with "-"
// ("-1+2"), except -h and --help; "--" makes those lines too.
struct CalcOptions {
  std::vector<std::string> lines;  // in order; "-" stands for the lines of stdin
  bool operator==(const CalcOptions&) const = default;
};

// --stop-if NAME=VALUE.
struct StopCondition {
  std::string neuron;
  extended value = 0;
  bool operator==(const StopCondition&) const = default;
};

struct RunOptions {
  std::string file;
  CompileFlags compile;
  std::int32_t max_iter = 10000;  // --max-iter N, N >= 0
  std::int32_t batch = 1;         // --batch N, N >= 1
  double seed = 0.987;            // --seed X
  std::vector<ScheduleEntry> inputs;  // --input Uk:START:CYCLE:VALUE, in order
  std::vector<std::string> watch;     // --watch NAME, in order
  std::optional<StopCondition> stop_if;
  std::optional<std::string> trace;   // --trace FILE, "-" for stdout
  std::optional<std::string> vcd;     // --vcd FILE, "-" for stdout
  bool vars = false;                  // --vars: the variables, decoded
  StepperKind stepper = StepperKind::kAuto;  // --stepper dense|active|auto
  std::vector<std::int32_t> break_lines;  // --break-line N, in order
  bool why = false;                       // --why: the running statements at the end
  bool operator==(const RunOptions&) const = default;
};

// veldorc profile: a run (every run option) and how its profile is shown.
struct ProfileOptions {
  RunOptions run;
  bool by_time = false;  // --sort time: the lines that ran longest first
  bool json = false;     // --format json
  bool operator==(const ProfileOptions&) const = default;
};

// veldorc interpret: the program run by the interpreter, with the options
// of run that mean something without a net, and the CHOOSE alternatives.
struct InterpretOptions {
  RunOptions run;
  std::vector<int> choices;  // --choose K,K,...: the alternative (from 1) of each CHOOSE
  bool operator==(const InterpretOptions&) const = default;
};

enum class Command {
  kHelp,       // print Invocation::help_text to stdout and succeed
  kEquations,  // Invocation::equations
  kRun,        // Invocation::run
  kCost,       // Invocation::cost
  kExport,     // Invocation::export_net
  kCalc,       // Invocation::calc
  kProfile,    // Invocation::profile
  kInterpret,  // Invocation::interpret
};

struct Invocation {
  Command command = Command::kHelp;
  std::string help_text;
  EquationsOptions equations;
  RunOptions run;
  CostOptions cost;
  ExportOptions export_net;
  CalcOptions calc;
  ProfileOptions profile;
  InterpretOptions interpret;
  bool operator==(const Invocation&) const = default;
};

// The text of --help: the tool's when |command| is empty, else that of the
// command |command|; "" when there is no such command. Generated from the
// same declarations the parser uses, so it lists every option with its
// meaning and default.
std::string HelpText(std::string_view command);

// Parses |args| (the arguments after the program name). Options may come
// before or after FILE and take their value as the next argument or after
// "=" (--max-iter=50, --trace= for an empty value); "--" ends the options.
// --help or -h among the options asks for the help of the command (or of
// the tool), whatever else is wrong with them. Numbers of VALUE
// texts (--seed, --stop-if, --input) are read with the separator that
// --decimal-comma selects, wherever it stands. Returns false and sets
// |error| to one line starting "veldorc: " on a usage error.
bool ParseArguments(const std::vector<std::string>& args, Invocation* invocation,
                    std::string* error);

// The line that follows a usage error: where to find the help.
std::string HelpHint(const std::vector<std::string>& args);

}  // namespace veldor

#endif  // VELDOR_CLI_ARGUMENTS_H_
