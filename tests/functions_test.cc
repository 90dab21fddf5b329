// Functions and calls: results and VAR write-back, one call at a time
// through the token ring, the timing of taking the function, and the
// messages of declarations and calls.
#include <gtest/gtest.h>

#include "engine/codes.h"
#include "tests/compile_fixture.h"

namespace veldor {
namespace {

using Times = std::vector<int>;

const char kFunctions[] =
    "FUNCTION add(x : INTEGER; y : INTEGER) IS INTEGER\n"
    "SEQ VAR s : INTEGER; ; s := x + y; RETURN s; ENDSEQ;\n"
    "FUNCTION bump(VAR n : INTEGER) IS NIL\n"
    "SEQ n := SUCC(n); ENDSEQ;\n";

std::string FunctionProgram(const std::string& body) {
  return Program(body, "p(0,0)", std::string("VAR a, b, r : INTEGER; t : REAL;\n") + kFunctions);
}

// Runs until the program ends.
void RunToEnd(Net& net) {
  net.ResetValues();
  net.SetValue("Mn0In", 1);
  for (int t = 0; t < 2000 && net.GetValue("Mn0Out") != 1.0L; ++t) net.NetStep();
  ASSERT_EQ(net.GetValue("Mn0Out"), 1.0L);
}

TEST(FunctionsTest, CallsComputeAndWriteVarParametersBack) {
  Net net;
  const Compiled compiled = CompileText(
      FunctionProgram("SEQ a := 3; b := 4; r := add(a, b); bump(a); b := a; "
                      "r := add(r, b) + 1; bump(b); ENDSEQ;"),
      net);
  ASSERT_TRUE(compiled.outcome.accepted) << compiled.messages[0];
  RunToEnd(net);
  EXPECT_EQ(net.GetValue("VARIMn0:a"), CodeInt(4));
  EXPECT_EQ(net.GetValue("VARIMn0:b"), CodeInt(5));
  EXPECT_EQ(net.GetValue("VARIMn0:r"), CodeInt(12));
  // The ring's own neuron is gone; the ring stays.
  EXPECT_FALSE(net.NeuronExists("FI:add"));
  EXPECT_TRUE(net.NeuronExists("FI:add0"));
  EXPECT_TRUE(net.NeuronExists("FI:add2d"));
}

// Taking the function: with the call's Bgn at t, F In and the argument's
// capture at t + 1, F's Arg and the body's In at t + 2, the parameter at
// t + 3; the call's Out with F's Out one iteration later.
TEST(FunctionsTest, ACallTakesTheFunctionInTheStatedIterations) {
  Net net;
  ASSERT_TRUE(CompileText(FunctionProgram("SEQ a := 3; bump(a); ENDSEQ;"), net).outcome.accepted);
  auto times = FiringTimes(net, "Mn0In", 60);
  ASSERT_EQ(times["CALL1Bgn"].size(), 1u);
  const int t = times["CALL1Bgn"][0];
  EXPECT_EQ(times["F_:bumpIn"], Times{t + 1});
  EXPECT_EQ(times["SEQ2In"], Times{t + 2});  // the body
  ASSERT_EQ(times["F_:bumpOut"].size(), 1u);
  EXPECT_EQ(times["CALL1Out"], Times{times["F_:bumpOut"][0] + 1});
  EXPECT_EQ(times["CALL1End"], Times{times["F_:bumpOut"][0] + 1});
}

// Two calls in two PAR branches: the second takes the function only after
// the first has given the token back.
TEST(FunctionsTest, CallsOfOneFunctionTakeTurns) {
  Net net;
  ASSERT_TRUE(CompileText(FunctionProgram("SEQ a := 1; b := 2; PAR r := add(a, b); "
                                          "a := add(b, b); ENDPAR; ENDSEQ;"),
                          net)
                  .outcome.accepted);
  auto times = FiringTimes(net, "Mn0In", 300);
  ASSERT_EQ(times["CALL1Bgn"].size(), 1u);
  ASSERT_EQ(times["CALL2Bgn"].size(), 1u);
  ASSERT_EQ(times["CALL1End"].size(), 1u);
  ASSERT_EQ(times["CALL2End"].size(), 1u);
  EXPECT_GT(times["CALL2Bgn"][0], times["CALL1End"][0]);
  RunToEnd(net);
  EXPECT_EQ(net.GetValue("VARIMn0:r"), CodeInt(3));
  EXPECT_EQ(net.GetValue("VARIMn0:a"), CodeInt(4));
}

// A macro's parameter list is no function's.
TEST(FunctionsTest, AMacrosParametersStayItsOwn) {
  Net net;
  const Compiled compiled = CompileText(
      Program("SEQ r := one(r); ENDSEQ;", "p(0,0)",
              "VAR r : INTEGER;\nMACRO m(x : INTEGER; y : REAL) IS SKIP;;\n"
              "FUNCTION one(z : INTEGER) IS INTEGER RETURN z;\n"),
      net);
  EXPECT_TRUE(compiled.outcome.accepted) << compiled.messages[0];
  EXPECT_FALSE(net.NeuronExists("FI:oneArg2"));
}

// A body may call a function declared before it. A function that calls
// itself waits for the token its own call holds: it compiles, and the run
// goes on without ending (no crash, no endless compile).
TEST(FunctionsTest, CallsInsideABody) {
  Net net;
  ASSERT_TRUE(CompileText(Program("SEQ a := 2; r := twice(a); ENDSEQ;", "p(0,0)",
                                  std::string("VAR a, b, r : INTEGER; t : REAL;\n") + kFunctions +
                                      "FUNCTION twice(v : INTEGER) IS INTEGER\n"
                                      "SEQ VAR w : INTEGER; ; w := add(v, v); RETURN w; ENDSEQ;\n"),
                          net)
                  .outcome.accepted);
  RunToEnd(net);
  EXPECT_EQ(net.GetValue("VARIMn0:r"), CodeInt(4));

  Net recursive;
  ASSERT_TRUE(CompileText(Program("SEQ r := down(r); ENDSEQ;", "p(0,0)",
                                  "VAR r : INTEGER;\n"
                                  "FUNCTION down(v : INTEGER) IS INTEGER\n"
                                  "SEQ VAR w : INTEGER; ; w := down(v); RETURN w; ENDSEQ;\n"),
                          recursive)
                  .outcome.accepted);
  auto times = FiringTimes(recursive, "Mn0In", 300);
  EXPECT_EQ(times["CALL2Bgn"].size(), 1u);  // the outer call takes the function
  EXPECT_TRUE(times["CALL1Bgn"].empty());   // the inner one waits for ever
  EXPECT_TRUE(times["Mn0Out"].empty());
}

// A procedure's call has a Resl that stays 0.
TEST(FunctionsTest, AProcedureCallDeliversNothing) {
  Net net;
  ASSERT_TRUE(CompileText(FunctionProgram("SEQ bump(a); ENDSEQ;"), net).outcome.accepted);
  net.ResetValues();
  net.SetValue("Mn0In", 1);
  for (int t = 0; t < 100; ++t) {
    net.NetStep();
    ASSERT_EQ(net.GetValue("CALL1Resl"), 0.0L) << t;
  }
}

// A name so long that the function's roles agree in their first 24
// characters compiles, with a note naming the roles that became one.
TEST(FunctionsTest, NamesCutIntoOneNeuronAreNoted) {
  Net net;
  const Compiled compiled = CompileText(
      Program("SEQ r := abcdefghijklmnopqrst(); ENDSEQ;", "p(0,0)",
              "VAR r : INTEGER;\nFUNCTION abcdefghijklmnopqrst IS INTEGER SKIP;\n"),
      net);
  EXPECT_TRUE(compiled.outcome.accepted);
  ASSERT_FALSE(compiled.notes.empty());
  EXPECT_EQ(compiled.notes[0],
            "Note at line 3: FI:abcdefghijklmnopqrstdOut and FI:abcdefghijklmnopqrstddOut are "
            "one neuron: their names agree in the first 24 characters, so the function computes "
            "wrongly (use a shorter name)");

  // Parameters whose keys agree after the cut.
  const Compiled parameters = CompileText(
      Program("SKIP;", "p(0,0)",
              "FUNCTION fn(abcdefghijklmnop1 : INTEGER; abcdefghijklmnop2 : INTEGER) IS NIL "
              "SKIP;\n"),
      net);
  EXPECT_TRUE(parameters.outcome.accepted);
  ASSERT_FALSE(parameters.notes.empty());
  EXPECT_EQ(parameters.notes[0],
            "Note at line 2: parameters abcdefghijklmnop1 and abcdefghijklmnop2 of fn are one "
            "neuron, VARILF_:fn:abcdefghijklm: their names agree in the first 24 characters (use "
            "shorter names)");
}

TEST(FunctionsTest, Messages) {
  const struct {
    const char* declarations;
    const char* body;
    const char* message;
  } cases[] = {
      {"", "SEQ r := nothing(a); ENDSEQ;", "Function must return a primitive type"},
      {"", "SEQ r := add(a, q); ENDSEQ;", "Cannot access variable/constant in func. call"},
      {"FUNCTION g IS CHANNEL SKIP;\n", "SKIP;", "Function g must return INTEGER, REAL, BOOLEAN or NIL"},
      {"FUNCTION add IS REAL SKIP;\n", "SKIP;", "Function add is declared twice"},
      {"", "SEQ r := add(a); ENDSEQ;", "Function add takes 2 arguments"},
      {"", "SEQ r := add(a, t); ENDSEQ;", "Argument 2 of add has another type than its parameter"},
      {"CONST k = 1;\n", "SEQ bump(k); ENDSEQ;", "Argument 1 of bump must be a variable: its parameter is VAR"},
      {"", "SEQ r := 1 + bump(a); ENDSEQ;", "A NIL function has no value"},
      {"FUNCTION h(a : INTEGER; VAR a : REAL) IS NIL SKIP;\n", "SKIP;",
       "Parameter a of h is declared twice"},
  };
  for (const auto& c : cases) {
    // Constants come before the variables; further functions after them.
    const std::string declarations = std::string(c.declarations).rfind("CONST", 0) == 0
                                         ? std::string(c.declarations) +
                                               "VAR a, b, r : INTEGER; t : REAL;\n" + kFunctions
                                         : std::string("VAR a, b, r : INTEGER; t : REAL;\n") +
                                               kFunctions + c.declarations;
    ExpectRefused(Program(c.body, "p(0,0)", declarations), c.message);
  }
}

}  // namespace
}  // namespace veldor
