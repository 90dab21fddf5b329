// Scope control and exceptions: what fires when, for RESET, ABORT, RETRY,
// RETURN, RAISE, the WHEN handlers, PROPAGATE and the passing of uncaught
// exceptions, and their messages.
#include <gtest/gtest.h>

#include "engine/codes.h"
#include "tests/compile_fixture.h"

namespace veldor {
namespace {

using Times = std::vector<int>;

const char kVars[] = "VAR x : INTEGER;\n";

TEST(ExceptionsTest, StatementsFireWhenTheirScopesSay) {
  const struct {
    const char* body;
    std::vector<std::pair<const char*, Times>> firings;
    int iterations = 15;
  } cases[] = {
      // ABORT leaves the SEQ three iterations after its In; what follows
      // never runs.
      {"SEQ SKIP; ABORT; SKIP; ENDSEQ;",
       {{"ABRT1In", {4}}, {"SEQ1Out", {7}}, {"SKIP2In", {}}, {"Mn0Out", {8}}}},
      // RETRY starts the SEQ again every four iterations.
      {"SEQ RETRY; ENDSEQ;", {{"SEQ1In", {1, 5, 9, 13}}}},
      // A PAR that a restarted SEQ starts at once starts again with it,
      // also through a first SEQ or a first PAR branch.
      {"SEQ PAR SKIP; SKIP; ENDPAR; RETRY; ENDSEQ;", {{"PAR1In", {2, 12}}}},
      {"SEQ SEQ PAR SKIP; ENDPAR; ENDSEQ; RETRY; ENDSEQ;", {{"PAR1In", {3, 15}}}},
      {"SEQ PAR PAR SKIP; ENDPAR; ENDPAR; RETRY; ENDSEQ;",
       {{"SEQ1In", {1, 15, 29}}, {"PAR2In", {3, 17}}},
       30},
      // A caret aborts the PAR around the SEQ and resets the SEQ; the PAR
      // finishes three iterations after the ABORT's In.
      {"PAR SEQ ABORT^; SKIP; ENDSEQ; SKIP; ENDPAR;",
       {{"ABRT1In", {3}}, {"SEQ1Reset", {4, 6}}, {"PAR1Out", {6}}, {"SKIP1In", {}}}},
      // More carets than scopes act on the root, which has only a Reset.
      {"SEQ RESET^^^; ENDSEQ;", {{"RSET1In", {2}}, {"Mn0Reset", {3}}, {"SEQ1Reset", {3}}}},
      // RAISE leaves the activator: the SKIP starts with it; the handler
      // starts one iteration after the exception neuron.
      {"SEQ RAISE e; SKIP; EXCEPTION WHEN e DO ABORT; ENDSEQ;",
       {{"RSE1In", {2}}, {"SKIP1In", {2}}, {"VARESEQ1:e", {3}}, {"ABRT1In", {4}}}},
      // Raised in the inner SEQ, caught by the outer one: the inner SEQ is
      // reset, the outer handler starts two iterations after the inner
      // exception neuron and its end resets the outer SEQ.
      {"SEQ SEQ RAISE e; SKIP; ENDSEQ; SKIP; EXCEPTION WHEN e DO SKIP; ENDSEQ;",
       {{"VARESEQ2:e", {4}}, {"VARESEQ1:e", {5}}, {"SEQ2Reset", {5, 9}}, {"SKIP3In", {6}},
        {"SEQ1Reset", {8}}}},
      // A handler that is a SEQ of its own does not pass on what its block
      // still has to pass: e2 reaches the outer handler.
      {"SEQ SEQ RAISE e2; RAISE e1; SKIP; EXCEPTION WHEN e1 DO SEQ SKIP; ENDSEQ; ENDSEQ; "
       "SKIP; EXCEPTION WHEN e2 DO ABORT; ENDSEQ;",
       {{"VARESEQ2:e2", {4}}, {"VARESEQ2:e1", {4}}, {"SEQ3In", {5}}, {"VARESEQ1:e2", {5}},
        {"ABRT1In", {6}}}},
      // PROPAGATE passes the handled exception to the enclosing scope.
      {"SEQ SEQ RAISE e; EXCEPTION WHEN e DO PROPAGATE; ENDSEQ; EXCEPTION WHEN e DO ABORT; "
       "ENDSEQ;",
       {{"VARESEQ2:e", {4}}, {"RSE2In", {5}}, {"VARESEQ1:e", {6}}, {"ABRT1In", {7}}}},
  };
  for (const auto& c : cases) {
    Net net;
    const Compiled compiled = CompileText(Program(c.body, "p(0,0)", kVars), net);
    ASSERT_TRUE(compiled.outcome.accepted)
        << c.body << ": " << (compiled.messages.empty() ? "" : compiled.messages[0]);
    auto times = FiringTimes(net, "Mn0In", c.iterations);
    for (const auto& [neuron, expected] : c.firings) {
      EXPECT_EQ(times[neuron], expected) << c.body << ": " << neuron;
    }
  }
}

// RETURN delivers the value in the scope's Resl in the iteration its Out
// fires, three iterations after the RETURN's In.
TEST(ExceptionsTest, ReturnDeliversItsValueWithTheScopesOut) {
  Net net;
  ASSERT_TRUE(CompileText(Program("SEQ x := 7; RETURN x; SKIP; ENDSEQ;", "p(0,0)", kVars), net)
                  .outcome.accepted);
  net.ResetValues();
  net.SetValue("Mn0In", 1);
  int return_in = -1, scope_out = -1;
  extended result = -1;
  for (int t = 1; t <= 20; ++t) {
    net.NetStep();
    if (net.GetValue("RET1In") == 1.0L) return_in = t;
    if (net.GetValue("SEQ1Out") == 1.0L && scope_out < 0) {
      scope_out = t;
      result = net.GetValue("SEQ1Resl");
    }
  }
  EXPECT_EQ(scope_out - return_in, 3);
  EXPECT_EQ(result, CodeInt(7));
  EXPECT_FALSE(net.NeuronExists("SKIP1In") && net.GetValue("SKIP1In") != 0);
}

TEST(ExceptionsTest, Messages) {
  const struct {
    const char* header_option;
    const char* body;
    const char* message;
  } cases[] = {
      {"", "SEQ RETURN q; ENDSEQ;", "Don't recognize variable to return"},
      {"", "SEQ SKIP; EXCEPTION WHEN e DO SKIP; ENDSEQ;", "Don't recognize exception"},
      // The name found must be an exception.
      {"", "SEQ SKIP; EXCEPTION WHEN x DO SKIP; ENDSEQ;", "Don't recognize exception"},
      {"", "SEQ PROPAGATE; ENDSEQ;", "PROPAGATE outside an exception handler"},
      {"NORESET\n", "SEQ RESET; ENDSEQ;", "NORESET flag is ON"},
      {"NORESET\n", "SEQ ABORT^; ENDSEQ;", "NORESET flag is ON"},
      {"NORESET\n", "SEQ RETRY; ENDSEQ;", "NORESET flag is ON"},
      {"NORESET\n", "SEQ RETURN x; ENDSEQ;", "NORESET flag is ON"},
      {"NORESET\n", "SEQ RAISE e; ENDSEQ;", "NORESET flag is ON"},
      {"NORESET\n", "SEQ SKIP; EXCEPTION WHEN e DO SKIP; ENDSEQ;", "NORESET flag is ON"},
  };
  for (const auto& c : cases) {
    ExpectRefused(Program(c.body, "p(0,0)", std::string(c.header_option) + kVars), c.message);
  }
}

}  // namespace
}  // namespace veldor
