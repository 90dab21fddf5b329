// Expressions: each operator's result and latency from its block's In to
// its Out, the block numbering, the random source, the type checks and
// their messages.
#include <gtest/gtest.h>

#include "engine/codes.h"
#include "session/session.h"
#include "tests/compile_fixture.h"

namespace veldor {
namespace {

const char kVars[] =
    "VAR x, y : INTEGER; r : REAL; b, c : BOOLEAN; g : GUARD; ch : CHANNEL;\n"
    "    a : ARRAY [2] OF INTEGER;\n";

// The program "SEQ <statements> ENDSEQ;" over kVars. A statement right after
// the VAR section would be read as one more declaration, hence the SEQ.
std::string SeqProgram(const std::string& statements, const std::string& header = "p(0,0)") {
  return Program("SEQ " + statements + " ENDSEQ;", header, kVars);
}

struct Evaluation {
  int latency = -1;      // from the block's In to its Out
  extended result = -1;  // the target variable's value after the run
};

// Runs "<target> := <expression>" and watches |block|, the expression's
// outermost block.
Evaluation Evaluate(const std::string& target, const std::string& expression,
                    const std::string& block) {
  Net net;
  const Compiled compiled = CompileText(SeqProgram(target + " := " + expression + ";"), net);
  EXPECT_TRUE(compiled.outcome.accepted)
      << expression << ": " << (compiled.messages.empty() ? "" : compiled.messages[0]);
  auto times = FiringTimes(net, "Mn0In", 80);
  Evaluation e;
  if (times[block + "In"].size() == 1 && times[block + "Out"].size() == 1) {
    e.latency = times[block + "Out"][0] - times[block + "In"][0];
  }
  const char letter = target == "x" ? 'I' : target == "r" ? 'R' : 'B';
  e.result = net.GetValue(std::string("VAR") + letter + "Mn0:" + target);
  return e;
}

TEST(ExpressionTest, OperatorsGiveTheirResultAfterTheirLatency) {
  const struct {
    const char* target;
    const char* expression;
    const char* block;
    int latency;
    extended result;
  } cases[] = {
      // Literals take 1; two-operand blocks wait for the later operand.
      {"x", "3 + 4", "SUM1", 6, 0.5000000000007L},
      {"x", "3 - 4", "SUB1", 6, 0.4999999999999L},
      {"x", "PRED(PRED(5)) + 1", "SUM1", 10, CodeInt(4)},  // the right value waits
      {"x", "PRED(5)", "PRE1", 3, CodeInt(4)},
      {"x", "SUCC(5)", "SUC1", 3, CodeInt(6)},
      {"x", "- 5", "NEG1", 3, CodeInt(-5)},
      {"r", "3.0 * -4.0", "MUL1", 7, 0.4999994L},  // -4.0 is one literal
      {"r", "0.5 * 0.5", "MUL1", 7, CodeReal(0.25L)},
      {"x", "MAX(3, 4)", "MAX1", 9, CodeInt(4)},
      {"x", "MAX(4, 3)", "MAX1", 9, CodeInt(4)},
      {"x", "MAX(4, 4)", "MAX1", 9, CodeInt(4)},
      {"x", "MIN(5, 4)", "MIN1", 9, CodeInt(4)},
      {"r", "MIN(-1.5, 2.0)", "MIN1", 9, CodeReal(-1.5L)},
      {"x", "ABS(-5)", "ABS1", 6, CodeInt(5)},
      {"x", "ABS(5)", "ABS1", 6, CodeInt(5)},
      {"x", "ABS(0)", "ABS1", 6, 0.5L},
      {"r", "ABS(- 2.5)", "ABS1", 8, CodeReal(2.5L)},
      {"x", "INTEGER(2.6)", "INT1", 3, CodeInt(3)},
      {"x", "INTEGER(-2.4)", "INT1", 3, CodeInt(-2)},
      {"r", "REAL(7)", "REAL1", 3, 0.50000035L},
      {"b", "NOT TRUE", "NOT1", 3, 0},
      {"b", "NOT FALSE", "NOT1", 3, 1},
      {"b", "TRUE AND FALSE", "AND1", 6, 0},
      {"b", "TRUE AND TRUE", "AND1", 6, 1},
      {"b", "FALSE OR TRUE", "OR1", 6, 1},
      {"b", "FALSE OR FALSE", "OR1", 6, 0},
      {"b", "3 = 3", "EQL1", 8, 1},
      {"b", "3 = 4", "EQL1", 8, 0},
      {"b", "3 <> 4", "NEQ1", 7, 1},
      {"b", "4 <> 4", "NEQ1", 7, 0},
      {"b", "3 < 4", "LT1", 7, 1},
      {"b", "4 < 4", "LT1", 7, 0},
      {"b", "5 > 4", "GT1", 7, 1},
      {"b", "4 > 4", "GT1", 7, 0},
      {"b", "4 <= 4", "LE1", 8, 1},
      {"b", "5 <= 4", "LE1", 8, 0},
      {"b", "4 >= 4", "GE1", 8, 1},
      {"b", "3 >= 4", "GE1", 8, 0},
      // Two reals one step of the coding apart compare as different.
      {"b", "0.000002 < 0.000004", "LT1", 7, 1},
      {"b", "0.000002 = 0.000004", "EQL1", 8, 0},
      {"b", "TRUE = FALSE", "EQL1", 8, 0},
      {"b", "TRUE > FALSE", "GT1", 7, 1},
      {"b", "ISEMPTY(ch)", "EPT1", 1, 1},  // the start pulse has set the flag
      {"b", "BUSY(g)", "BUSY1", 1, 1},      // no process of g runs
  };
  for (const auto& c : cases) {
    const Evaluation e = Evaluate(c.target, c.expression, c.block);
    EXPECT_EQ(e.latency, c.latency) << c.expression;
    EXPECT_EQ(e.result, c.result) << c.expression;
  }
}

// Results beyond the coding's range saturate at 0 or 1.
TEST(ExpressionTest, ResultsBeyondTheRangeSaturate) {
  EXPECT_EQ(Evaluate("x", "4000000000000 + 3000000000000", "SUM1").result, 1.0L);
  EXPECT_EQ(Evaluate("x", "-4000000000000 - 3000000000000", "SUB1").result, 0.0L);
  // Digits beyond 64 bits do not wrap around to a small number.
  EXPECT_EQ(Evaluate("x", "99999999999999999999 + 0", "SUM1").result, 1.0L);
  EXPECT_EQ(Evaluate("x", "-99999999999999999999 + 0", "SUM1").result, 0.0L);
  EXPECT_EQ(Evaluate("x", "18446744073709551617 + 0", "SUM1").result, 1.0L);  // 2^64 + 1
}

// Starts the main block and steps until its Out fires, within 400 steps.
bool RunsToTheEnd(Net& net) {
  net.ResetValues();
  net.SetValue("Mn0In", 1);
  for (int t = 0; t < 400 && net.GetValue("Mn0Out") != 1.0L; ++t) net.NetStep();
  return net.GetValue("Mn0Out") == 1.0L;
}

// Arrays are not checked at run time. A constant index outside the array
// names no element and reads 0; a computed index selects no cell at 0 or
// below (a read gives 0, a write changes nothing) and the top cell above
// the size.
TEST(ExpressionTest, IndicesOutsideAnArray) {
  const struct {
    int index;
    extended computed_read, constant_read, top_after_write;
  } cases[] = {
      {1, CodeInt(11), CodeInt(11), CodeInt(22)},
      {2, CodeInt(22), CodeInt(22), CodeInt(99)},
      {3, CodeInt(22), 0, CodeInt(99)},
      {0, 0, 0, CodeInt(22)},
      {-1, 0, 0, CodeInt(22)},
  };
  for (const auto& c : cases) {
    const std::string k = std::to_string(c.index);
    Net net;
    ASSERT_TRUE(CompileText(SeqProgram("a[1] := 11; a[2] := 22; x := " + k + "; y := a[x];"
                                       "x := a[*" + k + "]; a[" + k + "] := 99;"),
                            net)
                    .outcome.accepted);
    ASSERT_TRUE(RunsToTheEnd(net));
    EXPECT_EQ(net.GetValue("VARIMn0:y"), c.computed_read) << c.index;
    EXPECT_EQ(net.GetValue("VARIMn0:x"), c.constant_read) << c.index;
    EXPECT_EQ(net.GetValue("VARIMn0:a[2]"), c.top_after_write) << c.index;
  }
}

// An array's access serves one computed-index read at a time: two operands
// that both read the array take turns, and so do an element assignment's
// index and value; a read whose index reads the array waits for that read.
TEST(ExpressionTest, TwoComputedReadsOfOneArrayTakeTurns) {
  const struct {
    const char* statement;
    const char* variable;
    extended value;
  } cases[] = {
      {"x := a[x] + a[y];", "VARIMn0:x", CodeInt(33)},
      {"x := a[x] + -a[y];", "VARIMn0:x", CodeInt(-11)},
      {"x := MAX(a[y], a[x]) + a[x];", "VARIMn0:x", CodeInt(33)},
      {"b := (a[x] < a[y]);", "VARBMn0:b", 1.0L},
      {"x := a[a[x] - 9];", "VARIMn0:x", CodeInt(22)},
      {"x := a[a[x] - 10] + a[y];", "VARIMn0:x", CodeInt(33)},
      {"a[a[x] - 10] := a[y] + 1;", "VARIMn0:a[1]", CodeInt(23)},
  };
  for (const auto& c : cases) {
    Net net;
    ASSERT_TRUE(CompileText(SeqProgram(std::string("a[1] := 11; a[2] := 22; x := 1; y := 2; ") +
                                       c.statement),
                            net)
                    .outcome.accepted)
        << c.statement;
    ASSERT_TRUE(RunsToTheEnd(net)) << c.statement;
    EXPECT_EQ(net.GetValue(c.variable), c.value) << c.statement;
  }
}

// The leaves share one numbering, < and > share theirs, every other kind
// counts on its own.
TEST(ExpressionTest, BlocksAreNumberedByKind) {
  Net net;
  ASSERT_TRUE(CompileText(SeqProgram("x := 7; r := 2.5; b := TRUE; x := x; x := a[*1];"
                                     "b := x < 1; b := x > 2; b := x <= 3;"),
                          net)
                  .outcome.accepted);
  for (const char* block : {"VI1", "VR2", "VB3", "VV4", "VA5", "VV6", "VI7", "LT1", "VV8",
                            "VI9", "GT2", "VV10", "VI11", "LE1"}) {
    EXPECT_TRUE(net.NeuronExists(std::string(block) + "In")) << block;
  }
}

// The frame and its operator, neuron by neuron and term by term as listed.
TEST(ExpressionTest, SumListsItsFrameInOrder) {
  Net net;
  ASSERT_TRUE(CompileText(SeqProgram("x := 3 + 4;"), net).outcome.accepted);
  std::vector<std::string> sum;
  for (const std::string& line : Listing(net)) {
    if (line.rfind("SUM1", 0) == 0) sum.push_back(line);
  }
  EXPECT_EQ(sum, (std::vector<std::string>{
      "SUM1In(i+1) = sigma( + 1.0 * ATR1In(i) )",
      "SUM1Out(i+1) = sigma( + 1.0 * SUM1dWt(i) )",
      "SUM1Resl(i+1) = sigma( + 1.0 * SUM1dLf(i) + 1.0 * SUM1dRg(i) - 0.5 )",
      "SUM1wait(i+1) = sigma( - 1.0 * SUM1wait(i) + 1.0 * SUM1wLf(i) + 1.0 * SUM1wRg(i) - 1.0 )",
      "SUM1dWt(i+1) = sigma( + 1.0 * SUM1wait(i) )",
      "SUM1vLf(i+1) = sigma( + 1.0 * VI1Resl(i) - 1.0 * SUM1wait(i) + 1.0 * SUM1vLf(i) )",
      "SUM1wLf(i+1) = sigma( + 1.0 * VI1Out(i) - 1.0 * SUM1wait(i) + 1.0 * SUM1wLf(i) )",
      "SUM1dLf(i+1) = sigma( + 1.0 * SUM1wait(i) + 1.0 * SUM1vLf(i) - 1.0 )",
      "SUM1vRg(i+1) = sigma( + 1.0 * VI2Resl(i) - 1.0 * SUM1wait(i) + 1.0 * SUM1vRg(i) )",
      "SUM1wRg(i+1) = sigma( + 1.0 * VI2Out(i) - 1.0 * SUM1wait(i) + 1.0 * SUM1wRg(i) )",
      "SUM1dRg(i+1) = sigma( + 1.0 * SUM1wait(i) + 1.0 * SUM1vRg(i) - 1.0 )",
  }));
}

TEST(ExpressionTest, TheRandomSourceIsMadeOnceAndFollowsGuessR) {
  Net net;
  const std::string text = SeqProgram("b := RANDB(); c := RANDB() AND RANDB(); r := RANDR();");
  const Compiled compiled = CompileText(text, net);
  ASSERT_TRUE(compiled.outcome.accepted);
  EXPECT_TRUE(compiled.outcome.uses_random);
  int sources = 0;
  for (const std::string& name : NeuronNames(net)) {
    sources += name == "GuessR" || name == "GuessBd" || name == "GuessB";
  }
  EXPECT_EQ(sources, 3);
  const std::vector<std::string> first = Listing(net);
  ASSERT_TRUE(CompileText(text, net).outcome.accepted);
  EXPECT_EQ(Listing(net), first);

  // GuessBd holds GuessR - 0.5 when positive, GuessB is 1 one step later.
  const struct {
    extended guess, middle, bit;
  } draws[] = {{0.7L, 0.2L, 1}, {0.3L, 0, 0}, {0.5L, 0, 0}};
  for (const auto& [guess, middle, bit] : draws) {
    net.ResetValues();
    net.SetValue("GuessR", guess);
    net.NetStep();
    EXPECT_EQ(net.GetValue("GuessBd"), middle) << guess;
    net.NetStep();
    EXPECT_EQ(net.GetValue("GuessB"), bit) << guess;
  }

  Net plain;
  const Compiled without = CompileText(SeqProgram("x := 1;"), plain);
  EXPECT_FALSE(without.outcome.uses_random);
  EXPECT_FALSE(plain.NeuronExists("GuessR"));
}

// RANDR() delivers GuessR's value as a real code: 0.5 is the real 0.
TEST(ExpressionTest, RandomRealReadsGuessR) {
  Net net;
  ASSERT_TRUE(CompileText(SeqProgram("r := RANDR();"), net).outcome.accepted);
  net.ResetValues();
  net.SetValue("Mn0In", 1);
  for (int t = 0; t < 20 && net.GetValue("Mn0Out") != 1.0L; ++t) {
    net.SetValue("GuessR", 0.5L);
    net.NetStep();
  }
  EXPECT_EQ(net.GetValue("VARRMn0:r"), 0.5L);
}

// Through a session run: GuessR starts at the seed, then takes a fresh draw
// every iteration, and each read delivers the draw of its start iteration.
TEST(ExpressionTest, RandomValuesComeFromTheSessionsDraws) {
  Session session(&CompileProgram);
  session.settings().seed = 0.25;
  CollectingSink sink;
  ASSERT_TRUE(session.Compile(SplitLines(SeqProgram("r := RANDR(); b := RANDB();")), sink).accepted);
  std::map<int, extended> guess;
  int real_read = 0, boolean_read = 0;
  SessionObservers observers;
  observers.iteration_reached = [&](int counter) {
    guess[counter] = session.net().GetValue("GuessR");
    if (session.net().GetValue("VV1In") == 1.0L) real_read = counter;
    if (session.net().GetValue("VV2In") == 1.0L) boolean_read = counter;
  };
  session.set_observers(observers);
  ASSERT_EQ(session.Execute(), RunResult::kEndNeuronFired);
  EXPECT_EQ(guess[1], 0.25L);
  EXPECT_NE(guess[2], guess[3]);
  ASSERT_GT(real_read, 0);
  ASSERT_GT(boolean_read, 0);
  EXPECT_NEAR(static_cast<double>(session.net().GetValue("VARRMn0:r")),
              static_cast<double>(guess[real_read]), 1e-13);
  // GuessB at the read is the draw of two iterations before.
  EXPECT_EQ(session.net().GetValue("VARBMn0:b"), guess[boolean_read - 2] > 0.5L ? 1.0L : 0.0L);
}

TEST(ExpressionTest, TypeChecksReportTheirMessages) {
  const struct {
    const char* statement;
    const char* message;
    const char* token;
  } cases[] = {
      {"x := 1 + 2.5;", "Invalid Data Types in +", ";"},
      {"x := 1 - TRUE;", "Invalid Data Types in -", ";"},
      {"x := 2 * 3;", "Invalid Data Types in Multiplication (Use Reals)", "3"},
      {"b := TRUE AND 1;", "Invalid Data Types in AND", "1"},
      {"b := TRUE OR 1;", "Invalid Data Types in OR", ";"},
      {"b := NOT 3;", "NOT just works in Booleans", "3"},
      {"x := - TRUE;", "Negation Operator just work for Integers or Reals", "TRUE"},
      {"b := x < 1.0;", "Diferent Data Types in Relational Operator", ";"},
      {"x := MAX(1, 2.0);", "Diferent Data Types in MAX operation", ")"},
      {"x := MIN(1, 2.0);", "Diferent Data Types in MIN operation", ")"},
      {"x := PRED(1.0);", "PRED just works in Integers", ")"},
      {"x := SUCC(TRUE);", "SUCC just works in Integers", ")"},
      {"x := ABS(TRUE);", "ABS just works for Integers/Reals", ")"},
      {"x := INTEGER(3);", "INTEGER just works for Reals", ")"},
      {"r := REAL(3.0);", "REAL just works for Integers", ")"},
      {"b := BUSY(x);", "Cannot access guard", ")"},
      {"b := BUSY(nothing);", "Cannot access guard", ")"},
      {"b := ISEMPTY(g);", "Cannot access channel", ")"},
      {"x := a[*1] + a[TRUE];", "Index array type must be integer", "]"},
      {"x := q + 1;", "Cannot access variable or constant", "+"},
      // Operands that are no values: each would leave the next check
      // reading another operand's type.
      {"x := 1 + 'text';", "A string cannot be used as a value", "'text'"},
      {"x := ch + 1;", "A channel is not a value: RECEIVE from it, or ask ISEMPTY", "+"},
      {"b := g = g;", "A guard or an exception is not a value", "="},
      {"x := a + 1;", "An array is read one element at a time: name[index]", "+"},
      {"a := 1;", "An array is assigned one element at a time: name[index] := value", ";"},
  };
  for (const auto& c : cases) {
    Net net;
    const Compiled compiled = CompileText(SeqProgram(c.statement), net);
    EXPECT_FALSE(compiled.outcome.accepted) << c.statement;
    ASSERT_FALSE(compiled.messages.empty()) << c.statement;
    EXPECT_EQ(compiled.messages[0], std::string("Warning at line 4: ") + c.message +
                                        " at or before `" + c.token + "'.")
        << c.statement;
  }
}

// Any two operands of one type compare; literals of any letter case.
TEST(ExpressionTest, WellTypedExpressionsCompile) {
  for (const char* statement :
       {"b := NOT b AND c;", "b := TRUE = FALSE;", "b := true = True;", "r := 1.0 + 2.5;",
        "x := 1 + 2;", "r := REAL(3);", "b := (x < 1) = (r > 2.0);", "b := BUSY(g);",
        "x := a[x + 1];"}) {
    Net net;
    const Compiled compiled = CompileText(SeqProgram(statement), net);
    EXPECT_TRUE(compiled.outcome.accepted)
        << statement << ": " << (compiled.messages.empty() ? "" : compiled.messages[0]);
  }
}

}  // namespace
}  // namespace veldor
