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
            "Mn0In(i+1) = sigma( )  // line 1\n"
            "Mn0Out(i+1) = sigma( + 1.0 * SEQ1Out(i) )  // line 1\n"
            "SEQ1In(i+1) = sigma( + 1.0 * Mn0In(i) )  // line 2\n"
            "SEQ1Out(i+1) = sigma( + 1.0 * SKIP2Out(i) )  // line 2\n"
            "SKIP1In(i+1) = sigma( + 1.0 * SEQ1In(i) )  // line 2\n"
            "SKIP1Out(i+1) = sigma( + 1.0 * SKIP1In(i) )  // line 2\n"
            "SKIP2In(i+1) = sigma( + 1.0 * SKIP1Out(i) )  // line 2\n"
            "SKIP2Out(i+1) = sigma( + 1.0 * SKIP2In(i) )  // line 2\n");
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
            "OUT1 = 0\n"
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
