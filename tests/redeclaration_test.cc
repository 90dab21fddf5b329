// A name is declared once in a scope: a second declaration, of whatever
// kind, ends the compile. A declaration in an inner scope that shadows an
// outer one is legal, and reads and writes in the inner scope reach the
// inner variable.
#include <gtest/gtest.h>

#include "engine/codes.h"
#include "tests/compile_fixture.h"

namespace veldor {
namespace {

TEST(RedeclarationTest, ASecondDeclarationInOneScopeEndsTheCompile) {
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {Program("SKIP;", "p(0,0)", "VAR x, x : REAL;\n"),
       "Warning at line 2: x is declared twice at or before `REAL'."},
      {Program("SKIP;", "p(0,0)", "VAR a, b, a : INTEGER;\n"),
       "Warning at line 2: a is declared twice at or before `INTEGER'."},
      // Kinds that differ are no excuse: a read would find only one.
      {Program("SKIP;", "p(0,0)", "VAR x : INTEGER; x : BOOLEAN;\n"),
       "Warning at line 2: x is declared twice at or before `BOOLEAN'."},
      {Program("SKIP;", "p(0,0)", "VAR c : CHANNEL;\n  c : CHANNEL;\n"),
       "Warning at line 3: c is declared twice at or before `CHANNEL'."},
      {Program("SKIP;", "p(0,0)", "VAR g : GUARD; g : REAL;\n"),
       "Warning at line 2: g is declared twice at or before `REAL'."},
      {Program("SKIP;", "p(0,0)", "VAR v : ARRAY [2] OF INTEGER; v : ARRAY [3] OF REAL;\n"),
       "Warning at line 2: v is declared twice at or before `REAL'."},
      {Program("SKIP;", "p(0,0)", "VAR v : ARRAY [2] OF BOOLEAN; v : BOOLEAN;\n"),
       "Warning at line 2: v is declared twice at or before `BOOLEAN'."},
      // A variable of a named type makes no neuron, but is declared.
      {Program("SKIP;", "p(0,0)", "TYPE t = INTEGER;\nVAR r : t; r : INTEGER;\n"),
       "Warning at line 3: r is declared twice at or before `INTEGER'."},
      // The header declares the channels IN1... and OUT1... in the root.
      {Program("SKIP;", "p(1,1)", "VAR IN1 : INTEGER;\n"),
       "Warning at line 2: IN1 is declared twice at or before `INTEGER'."},
      {Program("SKIP;", "p(1,1)", "VAR OUT1 : CHANNEL;\n"),
       "Warning at line 2: OUT1 is declared twice at or before `CHANNEL'."},
      // Constants have no scope of their own: they are the program's.
      {Program("SKIP;", "p(0,0)", "CONST k = 1; k = 2;\n"),
       "Warning at line 2: k is declared twice at or before `2'."},
      {Program("SKIP;", "p(0,0)", "CONST k = 1; k = 2.5;\n"),
       "Warning at line 2: k is declared twice at or before `2.5'."},
      {Program("SKIP;", "p(0,0)", "CONST n = 4;\nVAR n : INTEGER;\n"),
       "Warning at line 3: n is declared twice at or before `INTEGER'."},
      {Program("SKIP;", "p(1,0)", "CONST IN1 = TRUE;\n"),
       "Warning at line 2: IN1 is declared twice at or before `TRUE'."},
      // A block's VAR section is its scope.
      {Program("SEQ VAR y : INTEGER; y : INTEGER; SKIP; ENDSEQ;"),
       "Warning at line 2: y is declared twice at or before `INTEGER'."},
      {Program("PAR VAR w, w : CHANNEL; SKIP; ENDPAR;"),
       "Warning at line 2: w is declared twice at or before `CHANNEL'."},
      {Program("SKIP;", "p(0,0)",
               "FUNCTION f(a : INTEGER) IS NIL\nSEQ VAR s, s : REAL; SKIP; ENDSEQ;\n"),
       "Warning at line 3: s is declared twice at or before `REAL'."},
      // Names are cut to 24 characters: these two are one name.
      {Program("SKIP;", "p(0,0)",
               "VAR abcdefghijklmnopqrstuvwxyz1, abcdefghijklmnopqrstuvwxyz2 : INTEGER;\n"),
       "Warning at line 2: abcdefghijklmnopqrstuvwx is declared twice at or before `INTEGER'."},
      // Functions and parameters keep the messages they had.
      {Program("SKIP;", "p(0,0)",
               "FUNCTION f IS NIL SKIP;\nFUNCTION f IS INTEGER SKIP;\n"),
       "Warning at line 3: Function f is declared twice at or before `INTEGER'."},
      {Program("SKIP;", "p(0,0)", "FUNCTION f(a : INTEGER; VAR a : REAL) IS NIL SKIP;\n"),
       "Warning at line 2: Parameter a of f is declared twice at or before `NIL'."},
  };
  for (const Case& c : cases) {
    Net net;
    const Compiled compiled = CompileText(c.text, net);
    EXPECT_FALSE(compiled.outcome.accepted) << c.text;
    EXPECT_EQ(compiled.messages, std::vector<std::string>{c.message}) << c.text;
  }
}

// Each scope may declare a name once, whatever its outer scopes declare:
// the program's x and k, the SEQ's x (of another type), the PAR's x inside
// it, a function's parameter x and its body's x, and a sibling SEQ's x.
TEST(RedeclarationTest, InnerScopesMayShadowOuterOnes) {
  const std::string text = Program(
      "SEQ\n"
      "  VAR x : REAL; k : INTEGER; ;\n"
      "  x := 2.5; k := 7;\n"
      "  PAR VAR x : BOOLEAN; ; x := TRUE; ENDPAR;\n"
      "  outer := k;\n"
      "  SEQ VAR x : INTEGER; ; x := 9; inner := x; ENDSEQ;\n"
      "  f(outer);\n"
      "ENDSEQ;",
      "p(1,0)",
      "CONST k = 5;\n"
      "VAR x, outer, inner : INTEGER;\n"
      "FUNCTION f(x : INTEGER) IS NIL\n"
      "SEQ VAR x : REAL; ; x := 1.0; ENDSEQ;\n");
  Net net;
  const Compiled compiled = CompileText(text, net);
  ASSERT_TRUE(compiled.outcome.accepted) << compiled.messages[0];
  net.ResetValues();
  net.SetValue("Mn0In", 1);
  for (int t = 0; t < 500 && net.GetValue("Mn0Out") != 1.0L; ++t) net.NetStep();
  ASSERT_EQ(net.GetValue("Mn0Out"), 1.0L);
  // The SEQ's k, not the constant, went into outer; the inner SEQ's x into
  // inner; the program's x was never written.
  EXPECT_EQ(net.GetValue("VARIMn0:outer"), CodeInt(7));
  EXPECT_EQ(net.GetValue("VARIMn0:inner"), CodeInt(9));
  EXPECT_EQ(net.GetValue("VARIMn0:x"), 0.0L);
  // One neuron per declaration, each under its own scope.
  int program_x = 0;
  for (const std::string& name : NeuronNames(net)) program_x += name == "VARIMn0:x";
  EXPECT_EQ(program_x, 1);
}

// Names that differ, but whose keys agree once cut to 24 characters, are
// one variable, as the cut makes them: one neuron, which holds its value.
TEST(RedeclarationTest, NamesWhoseKeysAgreeAfterTheCutAreOneVariable) {
  Net net;
  const Compiled compiled = CompileText(
      Program("SEQ abcdefghijklmnopqrstu1 := 3; ENDSEQ;", "p(0,0)",
              "VAR abcdefghijklmnopqrstu1, abcdefghijklmnopqrstu2 : INTEGER;\n"),
      net);
  ASSERT_TRUE(compiled.outcome.accepted) << compiled.messages[0];
  int neurons = 0;
  for (const std::string& name : NeuronNames(net)) neurons += name == "VARIMn0:abcdefghijklmnop";
  EXPECT_EQ(neurons, 1);
  net.ResetValues();
  net.SetValue("Mn0In", 1);
  for (int t = 0; t < 40; ++t) net.NetStep();
  EXPECT_EQ(net.GetValue("VARIMn0:abcdefghijklmnop"), CodeInt(3));
}

}  // namespace
}  // namespace veldor
