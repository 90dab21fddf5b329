#include "cli/veldorc.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "session/scripted_compiler.h"

namespace veldor {
namespace {

using Args = std::vector<std::string>;

std::vector<std::string> SplitAtNewlines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

class VeldorcTest : public ::testing::Test {
 protected:
  // Writes |script| (one instruction per line, see scripted_compiler.h) to
  // a file in the test's directory and returns its path.
  std::string Program(const std::string& name, const std::vector<std::string>& script) {
    const std::string path = ::testing::TempDir() + name;
    std::ofstream file(path);
    for (const std::string& line : script) file << line << '\n';
    return path;
  }

  Outcome Run(const Args& args) {
    std::ostringstream out, err;
    const CliEnvironment env{&CompileScript, &SplitAtNewlines};
    const int status = RunVeldorc(args, env, out, err);
    return {status, out.str(), err.str()};
  }

  static std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

const std::vector<std::string> kChain = {
    "header 0",        "line 1",           "neuron Mn0In 0",     "line 2",
    "neuron A 0",      "neuron Mn0Out 0",  "synapse Mn0In A 1",  "synapse A Mn0Out 1",
};

TEST_F(VeldorcTest, EquationsPrintsTheListingAndTheResult) {
  const std::string path = Program("chain.net", kChain);
  const Outcome o = Run({"equations", path});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out,
            "Mn0In(i+1) = sigma( )\n"
            "A(i+1) = sigma( + 1.0 * Mn0In(i) )\n"
            "Mn0Out(i+1) = sigma( + 1.0 * A(i) )\n");
  EXPECT_EQ(o.err, "OK : 3 Neurons and 2 Synapses\n");

  EXPECT_EQ(Run({"equations", "--lines", path}).out,
            "Mn0In(i+1) = sigma( )  // line 1\n"
            "A(i+1) = sigma( + 1.0 * Mn0In(i) )  // line 2\n"
            "Mn0Out(i+1) = sigma( + 1.0 * A(i) )  // line 2\n");
}

TEST_F(VeldorcTest, EquationsFollowTheCompileOptions) {
  const std::string path = Program("options.net", {"header 0", "neuron Mn3In 0",
                                                   "neuron Idle 0", "neuron B -0.25",
                                                   "note scanner note"});
  struct Case {
    Args options;
    std::string out;
    const char* result;
  } cases[] = {
      {{}, "Mn3In(i+1) = sigma( )\nB(i+1) = sigma( - 0.25 )\n",
       "OK : 2 Neurons and 0 Synapses"},
      {{"--keep-unused"},
       "Mn3In(i+1) = sigma( )\nIdle(i+1) = sigma( )\nB(i+1) = sigma( - 0.25 )\n",
       "OK : 3 Neurons and 0 Synapses"},
      {{"--decimal-comma"}, "Mn3In(i+1) = sigma( )\nB(i+1) = sigma( - 0.25 )\n",
       "OK : 2 Neurons and 0 Synapses"},
      {{"--decimal-comma", "--no-force-points"},
       "Mn3In(i+1) = sigma( )\nB(i+1) = sigma( - 0,25 )\n",
       "OK : 2 Neurons and 0 Synapses"},
  };
  for (const Case& c : cases) {
    Args args = {"equations", path};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Outcome o = Run(args);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, c.out);
    EXPECT_EQ(o.err, "scanner note\n" + std::string(c.result) + "\n");
  }
}

TEST_F(VeldorcTest, AFailedCompileShowsItsMessagesAndWhatWasBuilt) {
  const std::string path = Program(
      "bad.net", {"header 0", "neuron Mn0In 0",
                  "report Warning at line 3: unknown name at or before `y'."});
  const Outcome eq = Run({"equations", path});
  EXPECT_EQ(eq.status, 1);
  EXPECT_EQ(eq.out, "Mn0In(i+1) = sigma( )\n");
  EXPECT_EQ(eq.err, "Warning at line 3: unknown name at or before `y'.\nParsing Error!!!\n");

  const Outcome run = Run({"run", path, "--trace", "-"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, eq.err);
}

TEST_F(VeldorcTest, FileAndUsageErrors) {
  struct Case {
    Args args;
    std::string err;
  } cases[] = {
      {{"equations", "/nonexistent/x.net"},
       "veldorc: cannot read '/nonexistent/x.net': No such file or directory\n"},
      {{"run", ::testing::TempDir()},
       "veldorc: cannot read '" + ::testing::TempDir() + "': Is a directory\n"},
      {{"run", Program("ok.net", kChain), "--trace", "/nonexistent/t.csv"},
       "veldorc: cannot write '/nonexistent/t.csv': No such file or directory\n"},
      {{"run", "x.net", "--batch", "0"},
       "veldorc: --batch: '0' is below 1\nTry 'veldorc run --help'.\n"},
      {{}, "veldorc: missing command (equations or run)\nTry 'veldorc --help'.\n"},
  };
  for (const Case& c : cases) {
    const Outcome o = Run(c.args);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, c.err);
  }
}

TEST_F(VeldorcTest, HelpGoesToStdout) {
  const Outcome o = Run({"run", "--help"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, HelpText("run"));
  EXPECT_EQ(o.err, "");
}

TEST_F(VeldorcTest, RunTracesEveryNeuronAndReportsTheEnd) {
  const Outcome o = Run({"run", Program("chain.net", kChain), "--trace", "-"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out,
            "iter,Mn0In,A,Mn0Out\n"
            "1,1,0,0\n"
            "2,0,1,0\n"
            "3,0,0,1\n"
            "Mn0In = 0\n"
            "A = 0\n"
            "Mn0Out = 1\n"
            "end: iteration 3, end neuron fired\n");
  EXPECT_EQ(o.err, "OK : 3 Neurons and 2 Synapses\n");
}

const std::vector<std::string> kPulse = {"header 0", "neuron Mn0In 0", "neuron B 0",
                                         "synapse Mn0In B 1"};

TEST_F(VeldorcTest, RunWithWatchedNeuronsAndATraceFile) {
  const std::string trace = ::testing::TempDir() + "pulse.csv";
  const Outcome o = Run({"run", Program("pulse.net", kPulse), "--max-iter", "4",
                         "--watch", "B", "--watch", "Mn0In", "--trace", trace});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, "B = 0\nMn0In = 0\nend: iteration 4, limit reached\n");
  EXPECT_EQ(Slurp(trace), "iter,B,Mn0In\n1,0,1\n2,1,0\n3,0,0\n4,0,0\n");
}

TEST_F(VeldorcTest, StopIfEndsTheRunAfterABatch) {
  const std::string path = Program("pulse.net", kPulse);
  EXPECT_EQ(Run({"run", path, "--stop-if", "B=1", "--watch", "B"}).out,
            "B = 1\nend: iteration 2, stopped by B = 1\n");
  EXPECT_EQ(Run({"run", path, "--stop-if", "B=1", "--batch", "3", "--max-iter", "9",
                 "--watch", "B"})
                .out,
            "B = 0\nend: iteration 9, limit reached\n");
}

TEST_F(VeldorcTest, RunFeedsScheduledInputs) {
  const std::string path = Program(
      "input.net", {"header 1", "neuron Mn0In 0", "neuron VARCMn0:IN1 0",
                    "synapse VARCMn0:IN1 VARCMn0:IN1 1", "neuron VARCMn0:IN1Flg 1"});
  const Outcome o = Run({"run", path, "--decimal-comma", "--max-iter", "5", "--input",
                         "U1:1:0:0,25", "--input", "U1:4:0:0,5", "--watch",
                         "VARCMn0:IN1", "--trace", "-"});
  EXPECT_EQ(o.out,
            "iter,VARCMn0:IN1\n1,0\n2,0\n3,0.25\n4,0.5\n5,0.5\n"
            "VARCMn0:IN1 = 0.5\nend: iteration 5, limit reached\n");
}

TEST_F(VeldorcTest, SeedGivesGuessRItsStartValue) {
  const std::string path =
      Program("guess.net", {"header 0 random", "neuron Mn0In 0", "neuron GuessR 0.5"});
  EXPECT_EQ(Run({"run", path, "--seed", "0.25", "--max-iter", "1", "--watch", "GuessR"}).out,
            "GuessR = 0.25\nend: iteration 1, limit reached\n");
}

TEST_F(VeldorcTest, WatchingAMissingNeuronWarns) {
  const Outcome o = Run({"run", Program("chain.net", kChain), "--watch", "Nope",
                         "--stop-if", "Gone=2", "--trace", "-"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, "iter,Nope\n1,-255\n2,-255\n3,-255\nNope = -255\n"
                   "end: iteration 3, end neuron fired\n");
  EXPECT_EQ(o.err,
            "OK : 3 Neurons and 2 Synapses\n"
            "veldorc: warning: no neuron named 'Nope'; it reads -255\n"
            "veldorc: warning: no neuron named 'Gone'; it reads -255\n");
}

TEST_F(VeldorcTest, BigNetsListNoFinalValuesUnlessWatched) {
  std::vector<std::string> script = {"header 0", "neuron Mn0In 0"};
  for (int i = 0; i < 45; ++i) script.push_back("neuron N" + std::to_string(i) + " 1");
  const Outcome o = Run({"run", Program("big.net", script), "--max-iter", "2"});
  EXPECT_EQ(o.out,
            "(46 neurons; name some with --watch to see their values)\n"
            "end: iteration 2, limit reached\n");
}

}  // namespace
}  // namespace veldor
