// veldorc over the real compiler: small programs, whole outputs.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/veldorc.h"
#include "frontend/compiler.h"
#include "frontend/diagnostics.h"
#include "session/session.h"

namespace veldor {
namespace {

using Args = std::vector<std::string>;

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

class VeldorcProgramTest : public ::testing::Test {
 protected:
  std::string Program(const std::string& name, const std::string& text) {
    // CTest runs the tests of this file side by side; a file of each
    // test's own keeps one from reading what another is writing.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string path = ::testing::TempDir() + test->test_suite_name() + "." +
                             test->name() + "." + name;
    std::ofstream(path) << text;
    return path;
  }

  Outcome Run(const Args& args) {
    std::ostringstream out, err;
    const CliEnvironment env{&CompileProgram, &SplitLines};
    const int status = RunVeldorc(args, env, out, err);
    return {status, out.str(), err.str()};
  }
};

// Two SKIPs in a SEQ, followed by two empty lines.
const char kSequence[] =
    "VELDOR p(0,0) IS\n"
    "SEQ SKIP; SKIP; ENDSEQ;\n"
    "ENDDEF.\n"
    "\n"
    "\n";

TEST_F(VeldorcProgramTest, ListsTheSequenceProgram) {
  const Outcome o = Run({"equations", Program("sequence.net", kSequence), "--lines"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out,
            "Mn0In(i+1) = sigma( )  // line 1, Mn0 program\n"
            "Mn0Out(i+1) = sigma( + 1.0 * SEQ1Out(i) )  // line 1, Mn0 program\n"
            "SEQ1In(i+1) = sigma( + 1.0 * Mn0In(i) )  // line 2, SEQ1 SEQ\n"
            "SEQ1Out(i+1) = sigma( + 1.0 * SKIP2Out(i) )  // line 2, SEQ1 SEQ\n"
            "SKIP1In(i+1) = sigma( + 1.0 * SEQ1In(i) )  // line 2, SKIP1 SKIP\n"
            "SKIP1Out(i+1) = sigma( + 1.0 * SKIP1In(i) )  // line 2, SKIP1 SKIP\n"
            "SKIP2In(i+1) = sigma( + 1.0 * SKIP1Out(i) )  // line 2, SKIP2 SKIP\n"
            "SKIP2Out(i+1) = sigma( + 1.0 * SKIP2In(i) )  // line 2, SKIP2 SKIP\n");
  EXPECT_EQ(o.err, "OK : 8 Neurons and 7 Synapses\n");
}

TEST_F(VeldorcProgramTest, RunsTheSequenceProgramToItsEnd) {
  const Outcome o = Run({"run", Program("sequence.net", kSequence), "--watch",
                         "SKIP2Out", "--watch", "Mn0Out", "--trace", "-"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out,
            "iter,SKIP2Out,Mn0Out\n"
            "1,0,0\n2,0,0\n3,0,0\n4,0,0\n5,0,0\n6,1,0\n7,0,0\n8,0,1\n"
            "SKIP2Out = 0\n"
            "Mn0Out = 1\n"
            "end: iteration 8, end neuron fired\n");
  EXPECT_EQ(o.err, "OK : 8 Neurons and 7 Synapses\n");
  EXPECT_EQ(Run({"run", Program("sequence.net", kSequence), "--watch", "Mn0Out",
                 "--stop-if", "SKIP1Out=1"})
                .out,
            "Mn0Out = 0\nend: iteration 4, stopped by SKIP1Out = 1\n");
}

// --vars decodes every variable of the main program by its type, in the
// order written: the channels, then each declaration's names.
TEST_F(VeldorcProgramTest, VarsShowsTheProgramsVariablesDecoded) {
  const std::string path = Program(
      "vars.net",
      "VELDOR p(0,1) IS\n"
      "VAR n, m : INTEGER; r : REAL; b : BOOLEAN; g : GUARD; a : ARRAY [2] OF INTEGER;\n"
      "SEQ n := 40 + 2; r := 1.5 * 2.5; b := n > 41; a[2] := n; ENDSEQ;\n"
      "ENDDEF.\n");
  const Outcome o = Run({"run", path, "--vars", "--watch", "Mn0Out"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out,
            "Mn0Out = 1\n"
            "OUT1 = (empty)\n"
            "n = 42\n"
            "m = -5000000000000\n"  // never written: the lowest integer
            "r = 3.75\n"
            "b = TRUE\n"
            "a[1] = -5000000000000\n"
            "a[2] = 42\n"
            "end: iteration 45, end neuron fired\n");
  const Outcome comma = Run({"run", path, "--vars", "--decimal-comma", "--watch", "Mn0Out"});
  EXPECT_NE(comma.out.find("\nr = 3,75\n"), std::string::npos) << comma.out;
}

TEST_F(VeldorcProgramTest, ASyntaxErrorAbortsTheCompile) {
  const std::string path = Program(
      "syntax.net", "VELDOR p(0,0) IS\nSEQ\n  SKIP\nENDSEQ;\nENDDEF.\n");
  const std::string messages =
      "Error at line 4: syntax error at or before `ENDSEQ'.\nParsing Error!!!\n";
  const Outcome eq = Run({"equations", path});
  EXPECT_EQ(eq.status, 1);
  EXPECT_EQ(eq.err, messages);
  const Outcome run = Run({"run", path});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, messages);
}

TEST_F(VeldorcProgramTest, FeedsTheInputChannelsOfAProgramThatNeverEnds) {
  // STOP never finishes, so nothing feeds Mn4Out and it is removed: only the
  // limit ends the run. U2 is due at 2, 4, 6 but its flag stays 0 after the
  // first value; U3 names a channel the program lacks (a warning).
  const std::string path = Program(
      "channels.net", "VELDOR chans(2,0) IS\nSEQ\n  SKIP;\n  STOP;\nENDSEQ;\nENDDEF.\n");
  const Outcome o =
      Run({"run", path, "--suffix", "4", "--max-iter", "6", "--input", "U1:1:0:0.25",
           "--input", "U2:2:2:0.5", "--input", "U3:1:0:1", "--watch", "VARCMn4:IN1",
           "--watch", "VARCMn4:IN2", "--trace", "-"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out,
            "iter,VARCMn4:IN1,VARCMn4:IN2\n"
            "1,0,0\n2,0,0\n3,0.25,0.5\n4,0.25,0.5\n5,0.25,0.5\n6,0.25,0.5\n"
            "VARCMn4:IN1 = 0.25\n"
            "VARCMn4:IN2 = 0.5\n"
            "end: iteration 6, limit reached\n");
  EXPECT_EQ(o.err,
            "OK : 9 Neurons and 10 Synapses\n"
            "veldorc: warning: --input 'U3:1:0:1': the program has 2 input channels, "
            "so U3 is never fed\n");
}

// A program adds up three integers it RECEIVEs from IN1 and SENDs the sum
// to OUT1. Input values are codes (an integer n is 0.5 + n / 10^13). The
// two values due at 5 enter IN1 one at a time, the second as soon as the
// first RECEIVE has emptied the channel; the third RECEIVE waits for the
// value due at 30. OUT1 holds the code of the sum, shown raw.
TEST_F(VeldorcProgramTest, ReceivesFromAnInputChannelAndSendsToAnOutputChannel) {
  const std::string path = Program(
      "adder.net",
      "VELDOR adder(1,1) IS\n"
      "VAR n, sum : INTEGER;\n"
      "SEQ\n"
      "  sum := 0;\n"
      "  RECEIVE n FROM IN1; sum := sum + n;\n"
      "  RECEIVE n FROM IN1; sum := sum + n;\n"
      "  RECEIVE n FROM IN1; sum := sum + n;\n"
      "  SEND sum TO OUT1;\n"
      "ENDSEQ;\n"
      "ENDDEF.\n");
  const Outcome o =
      Run({"run", path, "--vars", "--input", "U1:30:0:0.5000000000100", "--input",
           "U1:5:0:0.5000000000007", "--input", "U1:5:0:0.4999999999998", "--watch", "RECV1Out",
           "--watch", "RECV2Out", "--watch", "RECV3Out"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out,
            "RECV1Out = 0\n"
            "RECV2Out = 0\n"
            "RECV3Out = 0\n"
            "IN1 = (empty)\n"
            "OUT1 = 105\n"
            "n = 100\n"
            "sum = 105\n"
            "end: iteration 47, end neuron fired\n");
  EXPECT_EQ(o.err, "OK : 93 Neurons and 185 Synapses\n");
  // Without the value due at 30 the third RECEIVE waits for ever.
  const Outcome starved = Run({"run", path, "--vars", "--max-iter", "500", "--input",
                               "U1:5:0:0.5000000000007", "--input", "U1:5:0:0.4999999999998",
                               "--watch", "RECV3In"});
  EXPECT_EQ(starved.out,
            "RECV3In = 1\n"
            "IN1 = (empty)\n"
            "OUT1 = (empty)\n"
            "n = -2\n"
            "sum = 5\n"
            "line 7: RECEIVE on IN1 (empty) since iteration 31\n"
            "line 3: SEQ since iteration 2\n"
            "end: iteration 500, limit reached\n");
}

// An echo of one REAL, traced: a value due at iteration 1 enters once the
// start pulse has set the channel's flag, before the second step; the
// RECEIVE takes it, its variable holds it one iteration after its Out, and
// the SEND puts it into OUT1 two iterations after its Wait.
// A loop that counts to a number read from IN1 and sends the sum of the
// counts to OUT1; the number comes from the command line, written as the
// code of the integer.
TEST_F(VeldorcProgramTest, ALoopCountsToAnInputAndSendsTheResult) {
  const std::string path = Program(
      "count.net",
      "VELDOR count(1,1) IS\n"
      "VAR n, i, sum : INTEGER;\n"
      "SEQ\n"
      "  RECEIVE n FROM IN1;\n"
      "  i := 0; sum := 0;\n"
      "  WHILE i < n DO SEQ i := SUCC(i); sum := sum + i; ENDSEQ;\n"
      "  SEND sum TO OUT1;\n"
      "ENDSEQ;\n"
      "ENDDEF.\n");
  const struct {
    const char* input;
    const char* out;
  } cases[] = {
      {"U1:1:0:0.5000000000006", "OUT1 = 21\nn = 6\ni = 6\nsum = 21\n"},
      {"U1:5:0:0.5", "OUT1 = 0\nn = 0\ni = 0\nsum = 0\n"},
  };
  for (const auto& c : cases) {
    const Outcome o = Run({"run", path, "--input", c.input, "--vars", "--watch", "Mn0Out"});
    EXPECT_EQ(o.status, 0) << c.input;
    EXPECT_EQ(o.out, std::string("Mn0Out = 1\nIN1 = (empty)\n") + c.out +
                         o.out.substr(o.out.rfind("end: ")))
        << c.input;
    EXPECT_NE(o.out.find("end neuron fired"), std::string::npos) << o.out;
  }
}

// Values typed on the command line reach the program as the values typed:
// each is encoded with the coding of its type when it is fed, and the run
// is the one that the codes written out give.
TEST_F(VeldorcProgramTest, TypedInputValuesAreReceivedAsTyped) {
  const std::string path = Program(
      "typed.net",
      "VELDOR typed(3,0) IS\n"
      "VAR n : INTEGER; x : REAL; b : BOOLEAN;\n"
      "SEQ\n"
      "  RECEIVE n FROM IN1;\n"
      "  RECEIVE x FROM IN2;\n"
      "  RECEIVE b FROM IN3;\n"
      "ENDSEQ;\n"
      "ENDDEF.\n");
  const std::string received =
      "Mn0Out = 1\n"
      "IN1 = (empty)\n"
      "IN2 = (empty)\n"
      "IN3 = (empty)\n"
      "n = -42\n"
      "x = 2.5\n"
      "b = TRUE\n"
      "end: iteration 13, end neuron fired\n";
  const Args common = {"run", path, "--vars", "--watch", "Mn0Out"};
  const struct {
    std::vector<const char*> inputs;
    const char* out;
  } cases[] = {
      {{"U1:1:0:int:-42", "U2:1:0:real:2.5", "U3:1:0:bool:TRUE"}, received.c_str()},
      {{"U1:1:0:0.4999999999958", "U2:1:0:0.500000125", "U3:1:0:1"}, received.c_str()},
      {{"U1:1:0:Int:+42", "U2:2:0:REAL:-1e7", "U3:1:0:bool:false"},
       "Mn0Out = 1\n"
       "IN1 = (empty)\n"
       "IN2 = (empty)\n"
       "IN3 = (empty)\n"
       "n = 42\n"
       "x = -10000000\n"
       "b = FALSE\n"
       "end: iteration 13, end neuron fired\n"},
  };
  for (const auto& c : cases) {
    Args args = common;
    for (const char* input : c.inputs) {
      args.push_back("--input");
      args.push_back(input);
    }
    const Outcome o = Run(args);
    EXPECT_EQ(o.status, 0) << c.inputs[0];
    EXPECT_EQ(o.out, c.out) << c.inputs[0];
    EXPECT_EQ(o.err, "OK : 25 Neurons and 54 Synapses\n") << c.inputs[0];
  }
}

// The three steppers compute the same run, trace and all.
TEST_F(VeldorcProgramTest, EveryStepperGivesTheSameRun) {
  const std::string path = Program(
      "steppers.net",
      "VELDOR p(0,0) IS\n"
      "VAR i, sum : INTEGER; r : REAL;\n"
      "SEQ i := 0; sum := 0; r := 1.5;\n"
      "  WHILE i < 5 DO SEQ i := SUCC(i); sum := sum + i; r := r * 1.5; ENDSEQ;\n"
      "ENDSEQ;\n"
      "ENDDEF.\n");
  const Outcome dense = Run({"run", path, "--stepper", "dense", "--vars", "--trace", "-"});
  ASSERT_EQ(dense.status, 0);
  EXPECT_NE(dense.out.find("sum = 15"), std::string::npos);
  for (const char* stepper : {"active", "auto"}) {
    const Outcome o = Run({"run", path, "--stepper", stepper, "--vars", "--trace", "-"});
    EXPECT_EQ(o.out, dense.out) << stepper;
  }
  const Outcome bad = Run({"run", path, "--stepper", "fast"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.err, "veldorc: --stepper 'fast': dense, active or auto\nTry 'veldorc run --help'.\n");
}

TEST_F(VeldorcProgramTest, TracesAnEchoFromInputToOutput) {
  const std::string path = Program("echo.net",
                                   "VELDOR echo(1,1) IS\n"
                                   "VAR r : REAL;\n"
                                   "SEQ\n"
                                   "  RECEIVE r FROM IN1;\n"
                                   "  SEND r TO OUT1;\n"
                                   "ENDSEQ;\n"
                                   "ENDDEF.\n");
  const Outcome o = Run({"run", path, "--vars", "--input", "U1:1:0:0.75", "--watch",
                         "VARCMn0:IN1", "--watch", "VARCMn0:IN1Flg", "--watch", "RECV1Out",
                         "--watch", "VARRMn0:r", "--watch", "SEND1Wait", "--watch",
                         "VARCMn0:OUT1", "--trace", "-"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out,
            "iter,VARCMn0:IN1,VARCMn0:IN1Flg,RECV1Out,VARRMn0:r,SEND1Wait,VARCMn0:OUT1\n"
            "1,0,0,0,0,0,0\n"
            "2,0,1,0,0,0,0\n"
            "3,0.75,0,0,0,0,0\n"
            "4,0.75,0,0,0,0,0\n"
            "5,0,1,1,0,0,0\n"
            "6,0,1,0,0.75,0,0\n"
            "7,0,1,0,0.75,1,0\n"
            "8,0,1,0,0.75,0,0\n"
            "9,0,1,0,0.75,0,0.75\n"
            "10,0,1,0,0.75,0,0.75\n"
            "VARCMn0:IN1 = 0\n"
            "VARCMn0:IN1Flg = 1\n"
            "RECV1Out = 0\n"
            "VARRMn0:r = 0.75\n"
            "SEND1Wait = 0\n"
            "VARCMn0:OUT1 = 0.75\n"
            "IN1 = (empty)\n"
            "OUT1 = 5000000\n"
            "r = 5000000\n"
            "end: iteration 10, end neuron fired\n");
}

// Nothing empties an output channel: it holds the first value sent, and a
// second SEND to it waits for ever.
TEST_F(VeldorcProgramTest, AnOutputChannelHoldsOneValue) {
  const std::string path = Program(
      "twice.net",
      "VELDOR twice(0,1) IS\n"
      "VAR a, b : BOOLEAN;\n"
      "SEQ a := TRUE; SEND a TO OUT1; SEND b TO OUT1; ENDSEQ;\n"
      "ENDDEF.\n");
  const Outcome o = Run({"run", path, "--vars", "--max-iter", "200", "--watch", "SEND2In"});
  EXPECT_EQ(o.out,
            "SEND2In = 1\n"
            "OUT1 = TRUE\n"
            "a = TRUE\n"
            "b = FALSE\n"
            "line 3: SEND on OUT1 (full) since iteration 10\n"
            "line 3: SEQ since iteration 2\n"
            "end: iteration 200, limit reached\n");
}

// The default Session compiles with the real compiler too.
TEST(DefaultSessionTest, CompilesAndRunsWithCompileProgram) {
  Session session;
  CollectingSink sink;
  EXPECT_EQ(session.Compile(SplitLines(kSequence), sink).result_text,
            "OK : 8 Neurons and 7 Synapses");
  EXPECT_TRUE(sink.reports.empty());
  EXPECT_EQ(session.Execute(), RunResult::kEndNeuronFired);
  EXPECT_EQ(session.iteration(), 8);
}

}  // namespace
}  // namespace veldor

namespace veldor {
namespace {

// The example programs as a new user would run them.
TEST(VeldorcExamplesTest, ExamplesRunToTheirEnd) {
  struct Case {
    Args args;
    std::string last_line;
  } cases[] = {
      {{"run", "sequence.net"}, "end: iteration 8, end neuron fired"},
      {{"run", "fork_join.net"}, "end: iteration 18, end neuron fired"},
      {{"run", "fork_join.net", "--stop-if", "PAR1Out=1"},
       "end: iteration 14, stopped by PAR1Out = 1"},
      {{"run", "declarations.net"}, "end: iteration 6, end neuron fired"},
      {{"run", "never_ends.net", "--max-iter", "100"}, "end: iteration 100, limit reached"},
  };
  for (Case& c : cases) {
    c.args[1] = std::string(VELDOR_EXAMPLES_DIR) + "/" + c.args[1];
    std::ostringstream out, err;
    const CliEnvironment env{&CompileProgram, &SplitLines};
    EXPECT_EQ(RunVeldorc(c.args, env, out, err), 0) << c.args[1];
    std::string text = out.str();
    ASSERT_FALSE(text.empty());
    text.pop_back();  // the final line break
    EXPECT_EQ(text.substr(text.rfind('\n') + 1), c.last_line) << c.args[1];
    EXPECT_NE(err.str().find("OK : "), std::string::npos) << err.str();
  }
}

}  // namespace
}  // namespace veldor

namespace veldor {
namespace {

// The channel examples as their comments say to run them: the echo answers
// a value fed to IN1 and gives up without one.
TEST(VeldorcExamplesTest, ChannelExamplesAsTheirCommentsSay) {
  struct Case {
    Args args;
    std::string out;
  } cases[] = {
      {{"run", "echo_io.net", "--input", "U1:1:0:int:21", "--vars"},
       "(118 neurons; name some with --watch to see their values)\n"
       "IN1 = (empty)\n"
       "OUT1 = 42\n"
       "n = 21\n"
       "doubled = 42\n"
       "answered = TRUE\n"
       "end: iteration 33, end neuron fired\n"},
      {{"run", "echo_io.net", "--input", "U1:1:0:0.5000000000021", "--vars"},
       "(118 neurons; name some with --watch to see their values)\n"
       "IN1 = (empty)\n"
       "OUT1 = 42\n"
       "n = 21\n"
       "doubled = 42\n"
       "answered = TRUE\n"
       "end: iteration 33, end neuron fired\n"},
      {{"run", "echo_io.net", "--vars"},
       "(118 neurons; name some with --watch to see their values)\n"
       "IN1 = (empty)\n"
       "OUT1 = (empty)\n"
       "n = -5000000000000\n"
       "doubled = -5000000000000\n"
       "answered = FALSE\n"
       "end: iteration 54, end neuron fired\n"},
      {{"run", "producer_consumer.net", "--vars"},
       "(207 neurons; name some with --watch to see their values)\n"
       "link = (empty)\n"
       "item = 15\n"
       "got = 15\n"
       "total = 30\n"
       "received = 4\n"
       "end: iteration 97, end neuron fired\n"},
  };
  for (Case& c : cases) {
    c.args[1] = std::string(VELDOR_EXAMPLES_DIR) + "/" + c.args[1];
    std::ostringstream out, err;
    const CliEnvironment env{&CompileProgram, &SplitLines};
    EXPECT_EQ(RunVeldorc(c.args, env, out, err), 0) << c.args[1];
    EXPECT_EQ(out.str(), c.out) << c.args[1];
  }
}

}  // namespace
}  // namespace veldor

namespace veldor {
namespace {

// The deadlock example's comment shows its run; the run must say the same.
TEST(VeldorcStatementsTest, TheDeadlockExampleSaysWhyAsItsCommentShows) {
  const std::string path = std::string(VELDOR_EXAMPLES_DIR) + "/deadlock.net";
  std::ifstream in(path);
  std::string line, shown;
  bool in_run = false;
  while (std::getline(in, line)) {
    if (line.rfind("-- stops at the limit", 0) == 0) {
      in_run = true;
    } else if (in_run && line.rfind("--   ", 0) == 0) {
      shown += line.substr(5) + "\n";
    } else {
      in_run = false;
    }
  }
  std::ostringstream out, err;
  const CliEnvironment env{&CompileProgram, &SplitLines};
  EXPECT_EQ(RunVeldorc({"run", path, "--max-iter", "100", "--why", "--watch", "VARCMn0:itemFlg"},
                       env, out, err),
            0);
  EXPECT_EQ(out.str(), shown);
}

// --break-line stops where the line's first statement starts: in
// sum_to_n the body's second assignment (line 18) first starts at 28;
// --why after a breakpoint adds nothing, an interrupted or limited run
// would.
TEST(VeldorcStatementsTest, BreakLineEndsTheRunWhereTheLineStarts) {
  const std::string path = std::string(VELDOR_EXAMPLES_DIR) + "/sum_to_n.net";
  for (const char* stepper : {"dense", "active", "auto"}) {
    std::ostringstream out, err;
    const CliEnvironment env{&CompileProgram, &SplitLines};
    EXPECT_EQ(RunVeldorc({"run", path, "--watch", "ATR4In", "--break-line", "18", "--break-line",
                          "20", "--why", "--stepper", stepper},
                         env, out, err),
              0);
    EXPECT_EQ(out.str(), "ATR4In = 1\nend: iteration 28, breakpoint at line 18\n") << stepper;
  }
}

}  // namespace
}  // namespace veldor
