#include "cli/arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veldor {
namespace {

using Args = std::vector<std::string>;

Invocation Parsed(const Args& args) {
  Invocation invocation;
  std::string error;
  EXPECT_TRUE(ParseArguments(args, &invocation, &error)) << error;
  return invocation;
}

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

  expected.equations.compile = {7, true, true, false};
  expected.equations.lines = true;
  EXPECT_EQ(Parsed({"equations", "--suffix", "7", "--keep-unused", "p.net",
                    "--decimal-comma", "--no-force-points", "--lines"}),
            expected);
  EXPECT_EQ(Parsed({"equations", "--suffix=7", "--keep-unused", "--decimal-comma",
                    "--no-force-points", "--lines", "--", "p.net"}),
            expected);
}

TEST(ParseArgumentsTest, RunWithDefaults) {
  Invocation expected;
  expected.command = Command::kRun;
  expected.run.file = "p.net";
  EXPECT_EQ(Parsed({"run", "p.net"}), expected);
  EXPECT_EQ(expected.run.max_iter, 10000);
  EXPECT_EQ(expected.run.batch, 1);
  EXPECT_EQ(expected.run.seed, 0.987);
}

TEST(ParseArgumentsTest, RunWithEveryOption) {
  Invocation expected;
  expected.command = Command::kRun;
  expected.run.file = "-odd.net";
  expected.run.compile.suffix = -2;
  expected.run.max_iter = 50;
  expected.run.batch = 10;
  expected.run.seed = 0.25;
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

TEST(ParseArgumentsTest, ValueTextsFollowTheDecimalSeparatorWhereverItIsChosen) {
  const Invocation invocation =
      Parsed({"run", "--seed", "0,5", "--stop-if", "A=-1,25", "--input", "U1:1:0:0,75",
              "p.net", "--decimal-comma"});
  EXPECT_EQ(invocation.run.seed, 0.5);
  EXPECT_EQ(invocation.run.stop_if, (StopCondition{"A", -1.25L}));
  EXPECT_EQ(invocation.run.inputs,
            (std::vector<ScheduleEntry>{{"U1", "1", "0", "0,75"}}));
}

TEST(ParseArgumentsTest, HelpForTheToolAndEachCommand) {
  struct Case {
    Args args;
    const char* help;
  } cases[] = {
      {{"--help"}, kToolHelp},
      {{"-h"}, kToolHelp},
      {{"help"}, kToolHelp},
      {{"help", "run"}, kRunHelp},
      {{"equations", "--help"}, kEquationsHelp},
      {{"run", "p.net", "--max-iter", "x", "-h"}, kRunHelp},
  };
  for (const Case& c : cases) {
    const Invocation invocation = Parsed(c.args);
    EXPECT_EQ(invocation.command, Command::kHelp);
    EXPECT_EQ(invocation.help_text, c.help) << c.args.back();
  }
}

TEST(ParseArgumentsTest, UsageErrorsNameTheProblem) {
  struct Case {
    Args args;
    const char* error;
  } cases[] = {
      {{}, "veldorc: missing command (equations or run)"},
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
       "veldorc: --suffix: '99999999999' is not a whole number"},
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
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorOf(c.args), c.error);
  }
}

TEST(HelpHintTest, PointsAtTheCommandsHelp) {
  EXPECT_EQ(HelpHint({"run", "--x"}), "Try 'veldorc run --help'.");
  EXPECT_EQ(HelpHint({"equations"}), "Try 'veldorc equations --help'.");
  EXPECT_EQ(HelpHint({"frobnicate"}), "Try 'veldorc --help'.");
  EXPECT_EQ(HelpHint({}), "Try 'veldorc --help'.");
}

}  // namespace
}  // namespace veldor
