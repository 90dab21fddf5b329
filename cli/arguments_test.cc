#include "cli/arguments.h"

#include <gtest/gtest.h>

#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace veldor {
namespace {

using Args = std::vector<std::string>;

// Parses arguments that must be valid. EXPECT_TRUE does not stop the test, so after a failed parse
// the caller's comparison still runs, on whatever the parser left in the invocation; the parser's
// own error line is printed with the first failure.
Invocation Parsed(const Args& args) {
  Invocation invocation;
  std::string error;
  EXPECT_TRUE(ParseArguments(args, &invocation, &error)) << error;
  return invocation;
}

// Parses arguments that must be rejected and returns the error line. The invocation is dropped, so
// nothing here fixes what it holds after a failure.
std::string ErrorOf(const Args& args) {
  Invocation invocation;
  std::string error;
  EXPECT_FALSE(ParseArguments(args, &invocation, &error)) << args.size();
  return error;
}

TEST(ParseArgumentsTest, EquationsWithDefaultsAndWithEveryOption) {
  Invocation expected;
  expected.command = Command::kEquations;
  expected.equations.file = "p.net";
  EXPECT_EQ(Parsed({"equations", "p.net"}), expected);

  // Positional, in the declaration order of CompileFlags: suffix, keep_unused, decimal_comma,
  // force_points. The last is false because --no-force-points clears a flag that starts out true.
  expected.equations.compile = {7, true, true, false};
  expected.equations.lines = true;
  EXPECT_EQ(Parsed({"equations", "--suffix", "7", "--keep-unused", "p.net",
                    "--decimal-comma", "--no-force-points", "--lines"}),
            expected);
  // The same request with the value after "=" and FILE after "--" must give an equal Invocation,
  // so the spelling of an option leaves no trace in the result.
  EXPECT_EQ(Parsed({"equations", "--suffix=7", "--keep-unused", "--decimal-comma",
                    "--no-force-points", "--lines", "--", "p.net"}),
            expected);
}

TEST(ParseArgumentsTest, RunWithDefaults) {
  Invocation expected;
  expected.command = Command::kRun;
  expected.run.file = "p.net";
  EXPECT_EQ(Parsed({"run", "p.net"}), expected);
  // The comparison above would still pass if a default changed, since both sides take it from
  // RunOptions. These literals pin the numbers themselves, which the run help text also quotes.
  EXPECT_EQ(expected.run.max_iter, 10000);
  EXPECT_EQ(expected.run.batch, 1);
  EXPECT_EQ(expected.run.seed, 0.987);
}

TEST(ParseArgumentsTest, RunWithEveryOption) {
  Invocation expected;
  expected.command = Command::kRun;
  // A name that starts with '-' is accepted as FILE only after "--"; before it, the parser would
  // look for an option of that name, as '-5' shows in the usage error cases.
  expected.run.file = "-odd.net";
  // The suffix has no lower bound at 0, unlike --max-iter, and "-2" as a separate argument is
  // taken as the option's value, not as an option.
  expected.run.compile.suffix = -2;
  expected.run.max_iter = 50;
  expected.run.batch = 10;
  expected.run.seed = 0.25;
  // START, CYCLE and VALUE stay texts in a ScheduleEntry, although the parser checks that they are
  // numbers. The second entry shows that a negative CYCLE passes, and that entries keep the order
  // of the command line.
  expected.run.inputs = {{"U1", "3", "0", "0.5"}, {"U12", "1", "-2", "-4"}};
  expected.run.watch = {"Mn0Out", "VARIMn0:x"};
  expected.run.stop_if = StopCondition{"SEQ1Out", 1.0L};
  expected.run.trace = "-";
  EXPECT_EQ(Parsed({"run", "--suffix", "-2", "--max-iter", "50", "--batch=10",
                    "--seed", "0.25", "--input", "U1:3:0:0.5", "--input=U12:1:-2:-4",
                    "--watch", "Mn0Out", "--watch", "VARIMn0:x", "--stop-if",
                    "SEQ1Out=1", "--trace", "-", "--", "-odd.net"}),
            expected);
}

TEST(ParseArgumentsTest, CostExportAndTheDump) {
  Invocation cost;
  cost.command = Command::kCost;
  cost.cost.file = "p.net";
  EXPECT_EQ(Parsed({"cost", "p.net"}), cost);
  // Builds on the expectation above, so file and command carry over and only the two new settings
  // differ.
  cost.cost.by_size = true;
  cost.cost.compile.keep_unused = true;
  EXPECT_EQ(Parsed({"cost", "--sort=size", "p.net", "--keep-unused"}), cost);

  // The output is optional because no --output and "--output=-" are different results: the first
  // leaves it unset, the second stores "-" as given.
  struct Case {
    Args args;
    ExportFormat format;
    std::optional<std::string> output;
  };
  const Case cases[] = {
      {{"export", "p.net", "--format", "json"}, ExportFormat::kJson, std::nullopt},
      {{"export", "--format=dot", "p.net", "--output", "n.dot"}, ExportFormat::kDot, "n.dot"},
      {{"export", "--output=-", "--format", "mtx", "p.net"}, ExportFormat::kMtx, "-"},
  };
  for (const Case& c : cases) {
    Invocation expected;
    expected.command = Command::kExport;
    // The empty braces leave the compile options at their defaults; the order is file, compile,
    // format, output.
    expected.export_net = {"p.net", {}, c.format, c.output};
    EXPECT_EQ(Parsed(c.args), expected) << c.args[2];
  }

  Invocation run;
  run.command = Command::kRun;
  run.run.file = "p.net";
  // Both dumps may be asked for at once as long as at most one goes to stdout; "-" for both is a
  // usage error, tested below.
  run.run.vcd = "run.vcd";
  run.run.trace = "-";
  EXPECT_EQ(Parsed({"run", "p.net", "--vcd", "run.vcd", "--trace", "-"}), run);
}

// --decimal-comma stands last here yet governs the values before it, so numbers can't be converted
// for good until all options have been seen. Read with the default separator, "0,5" would be
// rejected as not a number.
TEST(ParseArgumentsTest, ValueTextsFollowTheDecimalSeparatorWhereverItIsChosen) {
  const Invocation invocation =
      Parsed({"run", "--seed", "0,5", "--stop-if", "A=-1,25", "--input", "U1:1:0:0,75",
              "p.net", "--decimal-comma"});
  EXPECT_EQ(invocation.run.seed, 0.5);
  // The outer parentheses are needed: the preprocessor would otherwise split the macro's arguments
  // at the comma inside the braces. The value is exact in binary, so plain equality is enough.
  EXPECT_EQ(invocation.run.stop_if, (StopCondition{"A", -1.25L}));
  EXPECT_EQ(invocation.run.inputs,
            (std::vector<ScheduleEntry>{{"U1", "1", "0", "0,75"}}));
}

// VALUE is everything after the third colon, so a typed value keeps its
// own; it is checked with the program's separator, and kept as typed for
// the schedule to encode when it is fed.
TEST(ParseArgumentsTest, InputValuesMayBeTyped) {
  const Invocation invocation =
      Parsed({"run", "p.net", "--input", "U1:1:0:int:42", "--input", "U2:3:2:REAL:-2,5",
              "--input", "U1:5:0:bool:true", "--decimal-comma"});
  EXPECT_EQ(invocation.run.inputs,
            (std::vector<ScheduleEntry>{{"U1", "1", "0", "int:42"},
                                        {"U2", "3", "2", "REAL:-2,5"},
                                        {"U1", "5", "0", "bool:true"}}));
  const struct {
    Args args;
    const char* error;
  } cases[] = {
      {{"run", "p.net", "--input", "U1:1:0:int:4.5"},
       "veldorc: --input 'U1:1:0:int:4.5': '4.5' is not a whole number"},
      {{"run", "p.net", "--input", "U1:1:0:int:"},
       "veldorc: --input 'U1:1:0:int:': nothing follows 'int:'"},
      {{"run", "p.net", "--input", "U1:1:0:bool:maybe"},
       "veldorc: --input 'U1:1:0:bool:maybe': 'maybe' is neither true nor false"},
      {{"run", "p.net", "--input", "U1:1:0:real:abc"},
       "veldorc: --input 'U1:1:0:real:abc': 'abc' is not a number"},
      {{"run", "p.net", "--input", "U1:1:0:real:2.5", "--decimal-comma"},
       "veldorc: --input 'U1:1:0:real:2.5': '2.5' is not a number"},
      {{"run", "p.net", "--input", "U1:1:0:int:6000000000000"},
       "veldorc: --input 'U1:1:0:int:6000000000000': the integer 6000000000000 is out of "
       "range: integers run from -5000000000000 to 5000000000000"},
      {{"run", "p.net", "--input", "U1:1:0:real:-1e8"},
       "veldorc: --input 'U1:1:0:real:-1e8': the real -1e8 is out of range: reals run "
       "from -10000000 to 10000000"},
      {{"run", "p.net", "--input", "U1:1:0:float:1"},
       "veldorc: --input 'U1:1:0:float:1': 'float' is not a value type; write int:, real: "
       "or bool:"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorOf(c.args), c.error);
  }
}

TEST(ParseArgumentsTest, HelpForTheToolAndEachCommand) {
  struct Case {
    Args args;
    const char* command;  // whose help
  } cases[] = {
      {{"--help"}, ""},
      {{"-h"}, ""},
      {{"help"}, ""},
      {{"help", "run"}, "run"},
      {{"help", "--", "equations"}, "equations"},
      {{"equations", "--help"}, "equations"},
      {{"run", "p.net", "--max-iter", "x", "-h"}, "run"},
      {{"run", "--keep-unused=yes", "--frob", "-h", "--max-iter"}, "run"},
      {{"help", "-h"}, "help"},
      {{"calc", "1+1", "--help"}, "calc"},
      {{"help", "calc"}, "calc"},
  };
  for (const Case& c : cases) {
    const Invocation invocation = Parsed(c.args);
    EXPECT_EQ(invocation.command, Command::kHelp);
    EXPECT_EQ(invocation.help_text, HelpText(c.command)) << c.args.back();
  }
  EXPECT_EQ(HelpText("list"), "");
}

TEST(HelpTextTest, TheToolListsItsCommands) {
  EXPECT_EQ(HelpText(""),
            "Usage: veldorc COMMAND [FILE] [OPTIONS]\n"
            "Compiles a Veldor program (*.net) into a neural net and lists or runs it.\n"
            "\n"
            "Options:\n"
            "  -h,--help               show this help\n"
            "\n"
            "Commands:\n"
            "  equations               Compiles FILE and prints one equation per neuron.\n"
            "  run                     Compiles FILE, runs the net and reports its end.\n"
            "  cost                    Compiles FILE and tables what each source line costs.\n"
            "  export                  Compiles FILE and writes the net for other tools.\n"
            "  calc                    Evaluates each LINE with the Notebook's calculator.\n"
            "  profile                 Runs FILE and tables what the statements of each source line did.\n"
            "  interpret               Runs FILE by the language's meaning, without building a net.\n"
            "  help                    Describes the tool, or COMMAND and its options.\n"
            "\n"
            "'veldorc COMMAND --help' describes a command and its options.\n"
            "Exit status: 0 success, 1 the program did not compile, 2 usage or file error,\n"
            "3 a program interpret does not run.\n");
}

TEST(HelpTextTest, RunDescribesEveryOptionWithItsDefault) {
  EXPECT_EQ(HelpText("run"),
            "Usage: veldorc run [OPTIONS] FILE\n"
            "Compiles FILE, runs the net and reports its end.\n"
            "The net runs until its end neuron fires, the iteration limit is reached\n"
            "or the --stop-if condition holds after a batch. Prints the final values\n"
            "and the end, e.g. 'end: iteration 12, end neuron fired'.\n"
            "\n"
            "Arguments:\n"
            "  FILE                    the program\n"
            "\n"
            "Compile options:\n"
            "  --suffix N              initial suffix of the block numbering (default 0)\n"
            "  --keep-unused           keep the neurons nothing feeds\n"
            "  --decimal-comma         ',' is the decimal separator, in listings and\n"
            "                          in the VALUE texts of the options\n"
            "  --no-force-points       keep the decimal separator in equation lines\n"
            "\n"
            "Run options:\n"
            "  --max-iter N            iteration limit (default 10000)\n"
            "  --batch N               iterations per batch, between --stop-if\n"
            "                          tests (default 1)\n"
            "  --seed X                start value of GuessR (default 0.987)\n"
            "  --input Uk:START:CYCLE:VALUE\n"
            "                          queue VALUE for input channel k at iteration\n"
            "                          START and every CYCLE iterations after\n"
            "                          (CYCLE 0: once); VALUE is an activation or\n"
            "                          int:N, real:R, bool:true|false; repeatable\n"
            "  --watch NAME            a neuron to trace and report; repeatable\n"
            "                          (default: all neurons)\n"
            "  --stop-if NAME=VALUE    stop when neuron NAME holds exactly VALUE\n"
            "                          after a batch\n"
            "  --trace FILE|-          write the values at every iteration as CSV\n"
            "                          ('-': stdout)\n"
            "  --vcd FILE|-            write the changes of the traced values as a\n"
            "                          Value Change Dump ('-': stdout)\n"
            "  --stepper dense|active|auto\n"
            "                          how a step is computed: every neuron (dense),\n"
            "                          only those next to a change (active), or\n"
            "                          whichever is cheaper (auto); the results are\n"
            "                          the same (default auto)\n"
            "  --vars                  after the run, every variable of the main\n"
            "                          program decoded by its type\n"
            "  --break-line N          stop as soon as a statement on source line N\n"
            "                          starts; repeatable\n"
            "  --why                   when the limit ends the run or it is\n"
            "                          interrupted, the statements still running,\n"
            "                          innermost first, and what each waits for\n"
            "\n"
            "Options:\n"
            "  -h,--help               show this help\n"
            "\n"
            "Exit status: 0 after a run, 1 compile aborted, 2 usage or file error.\n");
}

// Looks for fragments instead of the full text. The newline and two blanks before an option tie it
// to the start of an entry, and the blank after it keeps a longer name with the same beginning
// from matching.
TEST(HelpTextTest, EquationsNamesItsOptions) {
  const std::string help = HelpText("equations");
  for (const char* text : {"Usage: veldorc equations [OPTIONS] FILE\n", "\n  --suffix N ",
                           "(default 0)", "\n  --keep-unused ", "\n  --decimal-comma ",
                           "\n  --no-force-points ", "\n  --lines ", "\n  -h,--help ",
                           "Exit status: 0 accepted, 1 compile aborted"}) {
    EXPECT_NE(help.find(text), std::string::npos) << text;
  }
  // An option of run must not show up in the help of equations, which would reject it as unknown.
  EXPECT_EQ(help.find("--max-iter"), std::string::npos);
}

// The row with "010" expects 10; reading a leading zero as octal would give 8. Rows that don't set
// --max-iter expect its default, 10000.
TEST(ParseArgumentsTest, ValuesAreReadAsVeldorcWritesThem) {
  struct Case {
    Args options;
    std::int32_t max_iter;
    std::vector<std::string> watch;
    std::optional<std::string> trace;
  } cases[] = {
      // Whole numbers are decimal, blanks around them allowed.
      {{"--max-iter", "010"}, 10, {}, std::nullopt},
      {{"--max-iter", " 7 "}, 7, {}, std::nullopt},
      // Given twice, an option keeps its last value; --watch keeps them all.
      {{"--max-iter", "5", "--max-iter=7", "--trace", "a", "--trace", "b"}, 7, {}, "b"},
      {{"--watch", "A", "--watch=B"}, 10000, {"A", "B"}, std::nullopt},
      // The argument after an option is its value, whatever it looks like.
      {{"--watch", "-odd", "--trace", "--"}, 10000, {"-odd"}, "--"},
      {{"--watch", "run", "--trace", "-h"}, 10000, {"run"}, "-h"},
  };
  for (const Case& c : cases) {
    // The options go between the command and FILE, so an option that took one argument too many
    // would swallow "p.net", and the file check below would catch it. It also shows that "--" and
    // "-h" given as the value of --trace neither end the options nor ask for help.
    Args args = {"run"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back("p.net");
    const Invocation invocation = Parsed(args);
    // The second option text labels a failure, so each row needs at least two.
    EXPECT_EQ(invocation.run.file, "p.net") << c.options[1];
    EXPECT_EQ(invocation.run.max_iter, c.max_iter) << c.options[1];
    EXPECT_EQ(invocation.run.watch, c.watch) << c.options[1];
    EXPECT_EQ(invocation.run.trace, c.trace) << c.options[1];
  }
  // A command's name is a FILE like any other after the command.
  EXPECT_EQ(Parsed({"equations", "run"}).equations.file, "run");
  // After "--" even "--help" is an ordinary FILE and no longer asks for help.
  EXPECT_EQ(Parsed({"run", "--", "--help"}).run.file, "--help");
}

// ParseArguments promises to write nothing itself, also where CLI11 would.
TEST(ParseArgumentsTest, NeverWritesToTheStandardStreams) {
  std::ostringstream captured;
  // rdbuf installs the new buffer and returns the old one, which is kept for restoring. All three
  // streams share one buffer, so a single comparison covers them.
  std::streambuf* const out = std::cout.rdbuf(captured.rdbuf());
  std::streambuf* const err = std::cerr.rdbuf(captured.rdbuf());
  std::streambuf* const log = std::clog.rdbuf(captured.rdbuf());
  // Help requests, unknown options, a bad value, an unknown command and no arguments at all: the
  // outcomes for which a command-line library would be most inclined to print.
  const Args cases[] = {{"--help"}, {"run", "-h"}, {"help", "run"}, {"run", "p.net", "--x"},
                        {"run", "p.net", "--max-iter", "x"}, {"frobnicate"}, {}};
  for (const Args& args : cases) {
    Invocation invocation;
    std::string error;
    ParseArguments(args, &invocation, &error);
  }
  // The streams must get their buffers back before captured is destroyed, or later output would go
  // through a dangling pointer.
  std::cout.rdbuf(out);
  std::cerr.rdbuf(err);
  std::clog.rdbuf(log);
  EXPECT_EQ(captured.str(), "");
}

TEST(ParseArgumentsTest, UsageErrorsNameTheProblem) {
  struct Case {
    Args args;
    const char* error;
  } cases[] = {
      {{}, "veldorc: missing command (equations, run, cost, export, calc, profile or interpret)"},
      {{"cost", "p.net", "--sort", "name"}, "veldorc: --sort 'name': only 'size'"},
      {{"export", "p.net"}, "veldorc: export: missing --format json|dot|mtx"},
      {{"export", "p.net", "--format", "csv"}, "veldorc: --format 'csv': json, dot or mtx"},
      {{"export", "p.net", "--format", "dot", "--output="}, "veldorc: --output needs a file name"},
      {{"run", "p.net", "--vcd="}, "veldorc: --vcd needs a file name or '-'"},
      {{"run", "p.net", "--vcd", "-", "--trace", "-"},
       "veldorc: --trace and --vcd cannot both write to stdout"},
      {{"compile", "p.net"}, "veldorc: unknown command 'compile'"},
      {{"--verbose"}, "veldorc: unknown option '--verbose'"},
      {{"help", "list"}, "veldorc: unknown command 'list'"},
      {{"equations"}, "veldorc: equations: missing FILE"},
      {{"run", "a.net", "b.net"}, "veldorc: run: unexpected argument 'b.net'"},
      {{"equations", "p.net", "--max-iter", "5"}, "veldorc: unknown option '--max-iter'"},
      {{"run", "p.net", "--lines"}, "veldorc: unknown option '--lines'"},
      {{"run", "p.net", "--max-iter"}, "veldorc: option '--max-iter' needs a value"},
      {{"run", "p.net", "--keep-unused=yes"},
       "veldorc: option '--keep-unused' takes no value"},
      {{"run", "p.net", "--max-iter", "ten"}, "veldorc: --max-iter: 'ten' is not a whole number"},
      {{"run", "p.net", "--max-iter", "-1"}, "veldorc: --max-iter: '-1' is below 0"},
      {{"run", "p.net", "--batch", "0"}, "veldorc: --batch: '0' is below 1"},
      {{"run", "p.net", "--suffix", "1.5"}, "veldorc: --suffix: '1.5' is not a whole number"},
      {{"run", "p.net", "--suffix", "99999999999"},
       "veldorc: --suffix: '99999999999' is out of range (-2147483648 to 2147483647)"},
      {{"run", "p.net", "--seed", "0,5"}, "veldorc: --seed: '0,5' is not a number"},
      {{"run", "p.net", "--seed", "0.5", "--decimal-comma"},
       "veldorc: --seed: '0.5' is not a number"},
      {{"run", "p.net", "--stop-if", "A"}, "veldorc: --stop-if 'A': expected NAME=VALUE"},
      {{"run", "p.net", "--stop-if", "=1"}, "veldorc: --stop-if '=1': expected NAME=VALUE"},
      {{"run", "p.net", "--stop-if", "A=x"}, "veldorc: --stop-if: 'x' is not a number"},
      {{"run", "p.net", "--input", "U1:1:0"},
       "veldorc: --input 'U1:1:0': expected Uk:START:CYCLE:VALUE"},
      {{"run", "p.net", "--input", "X1:1:0:5"},
       "veldorc: --input 'X1:1:0:5': the channel must be U1, U2, ..."},
      {{"run", "p.net", "--input", "U0:1:0:5"},
       "veldorc: --input 'U0:1:0:5': the channel must be U1, U2, ..."},
      {{"run", "p.net", "--input", "U1:a:0:5"},
       "veldorc: --input 'U1:a:0:5': START is not a whole number"},
      {{"run", "p.net", "--input", "U1:1:b:5"},
       "veldorc: --input 'U1:1:b:5': CYCLE is not a whole number"},
      {{"run", "p.net", "--input", "U1:1:0:five"},
       "veldorc: --input 'U1:1:0:five': VALUE is not a number"},
      {{"run", "p.net", "--watch", ""}, "veldorc: --watch needs a neuron name"},
      {{"run", "p.net", "--trace="}, "veldorc: --trace needs a file name or '-'"},
      {{"run", "--trace=", "p.net"}, "veldorc: --trace needs a file name or '-'"},
      {{"run", "p.net", "--max-iter", "0x10"}, "veldorc: --max-iter: '0x10' is not a whole number"},
      {{"run", "p.net", "--frob=3"}, "veldorc: unknown option '--frob'"},
      {{"run", "p.net", "-5"}, "veldorc: unknown option '-5'"},
      {{"run", "p.net", "--watch", "A", "B"}, "veldorc: run: unexpected argument 'B'"},
      {{"run", "p.net", "--", "-h"}, "veldorc: run: unexpected argument '-h'"},
      {{"run", "--", "a.net", "b.net"}, "veldorc: run: unexpected argument 'b.net'"},
      {{"--help=x"}, "veldorc: option '--help' takes no value"},
      {{"--", "run", "p.net"}, "veldorc: unknown command 'run'"},
      {{"p.net", "run"}, "veldorc: unknown command 'p.net'"},
      {{"help", "run", "x"}, "veldorc: help: unexpected argument 'x'"},
      {{"help", ""}, "veldorc: unknown command ''"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorOf(c.args), c.error);
  }
}

// A number that has the form but not the size of its option's numbers is
// out of range, and the message gives the range; every VALUE text is held
// to the range of a double, whichever option it belongs to.
TEST(ParseArgumentsTest, NumbersOutOfRangeSayTheRange) {
  const std::string largest = "a VALUE lies between -1.7976931348623157E308 and "
                              "1.7976931348623157E308";
  const std::string smallest =
      "a VALUE other than 0 is at least 4.9406564584124654E-324 in magnitude";
  struct Case {
    Args args;
    std::string error;
  } cases[] = {
      {{"run", "p.net", "--max-iter", "2147483648"},
       "veldorc: --max-iter: '2147483648' is out of range (0 to 2147483647)"},
      {{"run", "p.net", "--batch", "-99999999999"},
       "veldorc: --batch: '-99999999999' is out of range (1 to 2147483647)"},
      {{"equations", "p.net", "--suffix", "9223372036854775807"},
       "veldorc: --suffix: '9223372036854775807' is out of range (-2147483648 to 2147483647)"},
      {{"run", "p.net", "--input", "U1:2147483648:0:1"},
       "veldorc: --input 'U1:2147483648:0:1': START is out of range (-2147483648 to "
       "2147483647)"},
      {{"run", "p.net", "--input", "U1:1:-2147483649:1"},
       "veldorc: --input 'U1:1:-2147483649:1': CYCLE is out of range (-2147483648 to "
       "2147483647)"},
      {{"run", "p.net", "--seed", "1e400"}, "veldorc: --seed: '1e400' is out of range (" +
                                                largest + ")"},
      {{"run", "p.net", "--seed", "-1e99999"},
       "veldorc: --seed: '-1e99999' is out of range (" + largest + ")"},
      {{"run", "p.net", "--seed", "1e-400"},
       "veldorc: --seed: '1e-400' is out of range (" + smallest + ")"},
      {{"run", "p.net", "--stop-if", "A=1e999"},
       "veldorc: --stop-if: '1e999' is out of range (" + largest + ")"},
      {{"run", "p.net", "--input", "U1:1:0:1e999"},
       "veldorc: --input 'U1:1:0:1e999': VALUE is out of range (" + largest + ")"},
      {{"run", "p.net", "--input", "U1:1:0:1e-99999"},
       "veldorc: --input 'U1:1:0:1e-99999': VALUE is out of range (" + smallest + ")"},
      {{"run", "p.net", "--decimal-comma", "--seed", "1,5e400"},
       "veldorc: --seed: '1,5e400' is out of range (a VALUE lies between "
       "-1,7976931348623157E308 and 1,7976931348623157E308)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorOf(c.args), c.error);
  }
  // The bounds themselves are in range.
  for (const char* value : {"1.7976931348623157E308", "-4.9406564584124654E-324", "0e-999"}) {
    Invocation invocation;
    std::string error;
    EXPECT_TRUE(ParseArguments({"run", "p.net", "--seed", value, "--input",
                                std::string("U1:1:0:") + value},
                               &invocation, &error))
        << value << ": " << error;
  }
}

// calc takes every argument as a line, however it starts, except the help
// options; after "--" those too.
TEST(ParseArgumentsTest, CalcTakesEveryArgumentAsALine) {
  const struct {
    Args args;
    std::vector<std::string> lines;
  } cases[] = {
      {{"calc", "1+2"}, {"1+2"}},
      {{"calc", "-1+2", "-", "--frob", "$a:-4"}, {"-1+2", "-", "--frob", "$a:-4"}},
      {{"calc", "1", "--", "--help", "-h"}, {"1", "--help", "-h"}},
      {{"calc", "--", "--"}, {"--"}},
  };
  for (const auto& c : cases) {
    const Invocation invocation = Parsed(c.args);
    EXPECT_EQ(invocation.command, Command::kCalc) << c.args[1];
    EXPECT_EQ(invocation.calc.lines, c.lines) << c.args[1];
  }
  EXPECT_EQ(ErrorOf({"calc"}), "veldorc: calc: missing LINE");
  EXPECT_EQ(ErrorOf({"calc", "--"}), "veldorc: calc: missing LINE");
}

// Only the first argument decides: a known command leads to its own help, while an unknown one or
// an empty list leads to the tool's. The arguments need not parse, since the hint follows a usage
// error.
TEST(HelpHintTest, PointsAtTheCommandsHelp) {
  EXPECT_EQ(HelpHint({"run", "--x"}), "Try 'veldorc run --help'.");
  EXPECT_EQ(HelpHint({"equations"}), "Try 'veldorc equations --help'.");
  EXPECT_EQ(HelpHint({"frobnicate"}), "Try 'veldorc --help'.");
  EXPECT_EQ(HelpHint({}), "Try 'veldorc --help'.");
}

}  // namespace
}  // namespace veldor
