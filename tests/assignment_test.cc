// Assignments and the expression leaves they read: literals, variable and
// constant reads, array reads by constant and by computed index.
#include <gtest/gtest.h>

#include "engine/codes.h"
#include "tests/compile_fixture.h"

namespace veldor {
namespace {

using Times = std::vector<int>;

std::string Decls(const std::string& vars) { return "VAR " + vars + ";\n"; }

// Compiles |body| with |vars| declared, runs |steps| iterations and gives the
// firing iterations. A statement right after the VAR section would be read
// as one more declaration, so single statements stand in a SEQ.
std::map<std::string, Times> CompileAndFire(Net& net, const std::string& body, const std::string& vars,
                                 int steps) {
  const Compiled compiled = CompileText(Program(body, "p(0,0)", Decls(vars)), net);
  EXPECT_TRUE(compiled.outcome.accepted) << (compiled.messages.empty() ? "" : compiled.messages[0]);
  return FiringTimes(net, "Mn0In", steps);
}

TEST(AssignmentTest, VariableAssignmentTakesFourIterationsAndWritesOneLater) {
  Net net;
  auto times = CompileAndFire(net, "SEQ x := 5; ENDSEQ;", "x : INTEGER", 8);
  EXPECT_EQ(times["ATR1In"], Times{2});  // SEQ1In fires at 1
  EXPECT_EQ(times["VI1In"], Times{3});
  EXPECT_EQ(times["VI1Out"], Times{4});
  EXPECT_EQ(times["ATR1Out"], Times{5});
  EXPECT_EQ(times["SEQ1Out"], Times{6});
  EXPECT_EQ(net.GetBias("VI1Resl"), CodeInt(5) - 1.0L);
  // The step after ATR1Out writes the value: watch it on a fresh run.
  net.ResetValues();
  net.SetValue("Mn0In", 1);
  for (int t = 1; t <= 5; ++t) net.NetStep();
  EXPECT_EQ(net.GetValue("ATR1ExpR"), CodeInt(5));
  EXPECT_EQ(net.GetValue("VARIMn0:x"), 0.0L);
  net.NetStep();
  EXPECT_EQ(net.GetValue("VARIMn0:x"), CodeInt(5));
}

TEST(AssignmentTest, ElementAssignmentFollowsTheArrayWriteProtocol) {
  Net net;
  auto times = CompileAndFire(net, "SEQ a[2] := 7; ENDSEQ;", "a : ARRAY [3] OF INTEGER", 14);
  EXPECT_EQ(times["ATR1In"], Times{2});
  EXPECT_EQ(times["ATR1Wait"], Times{6});
  EXPECT_EQ(times["VARIMn0:aIn"], Times{8});
  EXPECT_EQ(times["VARIMn0:aOut"], Times{12});
  EXPECT_EQ(times["ATR1Out"], Times{13});
  EXPECT_EQ(net.GetValue("VARIMn0:a[2]"), CodeInt(7));
  EXPECT_EQ(net.GetValue("VARIMn0:a[1]"), 0.0L);
  EXPECT_EQ(net.GetValue("VARIMn0:a[3]"), 0.0L);
}

// In a SEQ each statement starts from the previous one's Out, and the leaf
// blocks share one numbering.
TEST(AssignmentTest, StatementsInASeqComputeInTurn) {
  Net net;
  CompileAndFire(net,
      "SEQ x := 5; y := x; r := 2.5; b := true; a[3] := x; z := a[*3]; y := 3; w := a[y]; ENDSEQ;",
      "x, y, z, w : INTEGER; r : REAL; b : BOOLEAN; a : ARRAY [3] OF INTEGER", 0);
  for (const char* block : {"VI1", "VV2", "VR3", "VB4", "VI5", "VV6", "VA7", "VI8", "VV9", "VA10"}) {
    EXPECT_TRUE(net.NeuronExists(std::string(block) + "In")) << block;
  }
  EXPECT_EQ(EquationOf(net, "ATR2In", {}),
            "ATR2In(i+1) = sigma( + 1.0 * ATR1Out(i) )");
  net.ResetValues();
  net.SetValue("Mn0In", 1);
  for (int t = 0; t < 200 && net.GetValue("Mn0Out") != 1.0L; ++t) net.NetStep();
  ASSERT_EQ(net.GetValue("Mn0Out"), 1.0L);
  const struct {
    const char* neuron;
    extended code;
  } results[] = {
      {"VARIMn0:x", CodeInt(5)}, {"VARIMn0:y", CodeInt(3)},    {"VARRMn0:r", CodeReal(2.5L)},
      {"VARBMn0:b", 1.0L},       {"VARIMn0:a[3]", CodeInt(5)}, {"VARIMn0:z", CodeInt(5)},
      {"VARIMn0:w", CodeInt(5)},
  };
  for (const auto& r : results) EXPECT_EQ(net.GetValue(r.neuron), r.code) << r.neuron;
}

TEST(AssignmentTest, ComputedIndexReadOfALiteralTakesNineIterations) {
  Net net;
  auto times =
      CompileAndFire(net, "SEQ x := a[2]; ENDSEQ;", "x : INTEGER; a : ARRAY [3] OF INTEGER", 14);
  ASSERT_EQ(times["VA2In"], Times{3});  // VI1 is the index
  EXPECT_EQ(times["VA2Out"], Times{12});
}

TEST(AssignmentTest, Messages) {
  const struct {
    std::string body;
    std::string message;
  } cases[] = {
      {"x := 2.5;", "Warning at line 3: Diferent types in assignment at or before `;'."},
      {"x := b;", "Warning at line 3: Diferent types in assignment at or before `;'."},
      {"g := 1;", "Warning at line 3: Diferent types in assignment at or before `;'."},
      {"x := q;",
       "Warning at line 3: Cannot access variable or constant at or before `;'."},
      {"x := x[*1];", "Warning at line 3: Don't recognize array at or before `]'."},
      {"x[1] := 1;", "Warning at line 3: Don't recognize array at or before `]'."},
      {"a[TRUE] := 1;", "Warning at line 3: Index array type must be integer at or before `]'."},
      {"x := a[1.5];", "Warning at line 3: Index array type must be integer at or before `]'."},
      {"a[1] := TRUE;", "Warning at line 3: Diferent types in assignment at or before `;'."},
      // "/" used to make nothing and leave the value of the last block made.
      {"x := x / 2;",
       "Warning at line 3: Division is not supported (multiply by a REAL reciprocal) at or "
       "before `2'."},
  };
  for (const auto& c : cases) {
    Net net;
    const Compiled compiled = CompileText(
        Program("SEQ " + c.body + " ENDSEQ;", "p(0,0)",
                Decls("x : INTEGER; b : BOOLEAN; g : GUARD; a : ARRAY [2] OF INTEGER")),
        net);
    EXPECT_FALSE(compiled.outcome.accepted) << c.body;
    ASSERT_EQ(compiled.messages.size(), 1u) << c.body;
    EXPECT_EQ(compiled.messages[0], c.message) << c.body;
  }
}

}  // namespace
}  // namespace veldor
