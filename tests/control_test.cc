// IF, the loops, BREAK, CONTINUE and the timed processes: the iterations at
// which their neurons fire, the values their loops compute, and the
// messages that refuse them.
#include <gtest/gtest.h>

#include "engine/codes.h"
#include "tests/compile_fixture.h"

namespace veldor {
namespace {

using Times = std::vector<int>;
using FiringMap = std::map<std::string, Times>;

// Compiles |body| (a main statement; with |declarations| before it) and
// fires it for |steps| iterations.
FiringMap Fire(Net& net, const std::string& body, const std::string& declarations, int steps) {
  const Compiled compiled = CompileText(Program(body, "p(0,0)", declarations), net);
  EXPECT_TRUE(compiled.outcome.accepted)
      << body << ": " << (compiled.messages.empty() ? "" : compiled.messages[0]);
  return FiringTimes(net, "Mn0In", steps);
}

struct Expected {
  const char* neuron;
  Times times;
};

void ExpectTimes(FiringMap& times, const std::vector<Expected>& expected,
                 const std::string& context) {
  for (const Expected& e : expected)
    EXPECT_EQ(times[e.neuron], e.times) << context << ": " << e.neuron;
}

// Runs until the program's end neuron fires (at most |limit| iterations);
// false when it never does.
bool RunsToTheEnd(Net& net, int limit) {
  net.ResetValues();
  net.SetValue("Mn0In", 1);
  for (int t = 0; t < limit; ++t) {
    if (net.GetValue("Mn0Out") == 1.0L) return true;
    net.NetStep();
  }
  return net.GetValue("Mn0Out") == 1.0L;
}

// The IF sits in a SEQ: SEQ1In fires at 1, IF1In at 2, its condition (a
// literal, one iteration) at 3 and 4; ExpO and ExpR at 5, Then or Else at 6.
// A branch starts three iterations after the condition's Out and its Out
// is the IF's one iteration later. An empty branch is done at once: its
// branch neuron fires the IF's Out.
TEST(IfTest, TheConditionChoosesTheBranch) {
  const struct {
    const char* statement;
    std::vector<Expected> expected;
  } cases[] = {
      {"IF TRUE THEN SKIP ELSE SKIP",
       {{"VB1Out", {4}},
        {"IF1Then", {6}},
        {"IF1Else", {}},
        {"SKIP1In", {7}},
        {"SKIP1Out", {8}},
        {"SKIP2In", {}},
        {"IF1Out", {9}},
        {"SEQ1Out", {10}}}},
      {"IF FALSE THEN SKIP ELSE SKIP",
       {{"IF1Then", {}},
        {"IF1Else", {6}},
        {"SKIP1In", {}},
        {"SKIP2In", {7}},
        {"IF1Out", {9}},
        {"SEQ1Out", {10}}}},
      {"IF FALSE THEN SKIP ELSE ;",
       {{"IF1Else", {6}}, {"SKIP1In", {}}, {"IF1Out", {7}}, {"SEQ1Out", {8}}}},
      {"IF TRUE THEN SKIP ELSE ;",
       {{"IF1Then", {6}}, {"SKIP1In", {7}}, {"IF1Out", {9}}, {"SEQ1Out", {10}}}},
      {"IF TRUE THEN ELSE SKIP",
       {{"IF1Then", {6}}, {"SKIP1In", {}}, {"IF1Out", {7}}, {"SEQ1Out", {8}}}},
      {"IF FALSE THEN ELSE SKIP",
       {{"IF1Else", {6}}, {"SKIP1In", {7}}, {"IF1Out", {9}}, {"SEQ1Out", {10}}}},
  };
  for (const auto& c : cases) {
    Net net;
    FiringMap times = Fire(net, std::string("SEQ ") + c.statement + "; ENDSEQ;", "", 20);
    ExpectTimes(times, c.expected, c.statement);
  }
}

TEST(IfTest, AComparedValueChoosesAtRunTime) {
  for (const int x : {2, 7}) {
    Net net;
    Fire(net, "SEQ x := " + std::to_string(x) + "; IF x > 3 THEN y := 1 ELSE y := 2; ENDSEQ;",
         "VAR x, y : INTEGER;\n", 0);
    ASSERT_TRUE(RunsToTheEnd(net, 200)) << x;
    EXPECT_EQ(net.GetValue("VARIMn0:y"), CodeInt(x > 3 ? 1 : 2)) << x;
  }
}

// WHILE i < n DO SEQ i := i + 1; ENDSEQ: a pass runs from the loop's In
// through the condition, ExpR and the body back to its In: the condition's
// time plus the body's time plus four. The last, false value fires Out one
// iteration after the condition's Out.
TEST(WhileTest, CountsItsPassesExactly) {
  for (const int n : {0, 1, 4}) {
    const std::string context = "n = " + std::to_string(n);
    Net net;
    FiringMap t = Fire(net, "SEQ i := 0; WHILE i < n DO SEQ i := i + 1; ENDSEQ; SKIP; ENDSEQ;",
                       "CONST n = " + std::to_string(n) + ";\nVAR i : INTEGER;\n", 400);
    ASSERT_EQ(t["WHL1In"].size(), static_cast<std::size_t>(n + 1)) << context;
    EXPECT_EQ(t["WHL1ExpR"].size(), static_cast<std::size_t>(n)) << context;
    EXPECT_EQ(t["SEQ2In"].size(), static_cast<std::size_t>(n)) << context;
    EXPECT_EQ(t["WHL1In"][0], 6) << context;  // after i := 0
    const int condition = t["LT1Out"][0] - t["LT1In"][0];
    EXPECT_EQ(condition, 7) << context;
    for (int pass = 0; pass < n; ++pass) {
      const int body = t["SEQ2Out"][pass] - t["SEQ2In"][pass];
      EXPECT_EQ(t["WHL1In"][pass + 1] - t["WHL1In"][pass], condition + body + 4) << context;
    }
    ASSERT_EQ(t["WHL1Out"].size(), 1u) << context;
    EXPECT_EQ(t["WHL1Out"][0], t["LT1Out"].back() + 1) << context;
    EXPECT_EQ(t["SKIP1In"], Times{t["WHL1Out"][0] + 1}) << context;
    EXPECT_EQ(net.GetValue("VARIMn0:i"), CodeInt(n)) << context;
  }
}

// The body of one pass takes ten iterations: SEQ, i := i + 1 (SUM: six).
TEST(WhileTest, OnePassTakesTwentyOneIterations) {
  Net net;
  FiringMap t = Fire(net, "SEQ i := 0; WHILE i < 1 DO SEQ i := i + 1; ENDSEQ; ENDSEQ;",
                     "VAR i : INTEGER;\n", 100);
  ExpectTimes(t,
              {{"WHL1In", {6, 27}},
               {"LT1Out", {14, 35}},
               {"WHL1ExpR", {15}},
               {"SEQ2In", {16}},
               {"SEQ2Out", {26}},
               {"WHL1Out", {36}},
               {"SEQ1Out", {37}}},
              "i < 1");
}

// An empty body is done at once: a true value goes straight back to the
// loop's In, so a loop that waits for another branch to change its
// condition does see the change.
TEST(WhileTest, AnEmptyBodyWaitsForTheCondition) {
  Net net;
  FiringMap t = Fire(net,
                     "SEQ go := TRUE; PAR WHILE go DO ; SEQ SKIP; SKIP; SKIP; go := FALSE; ENDSEQ; "
                     "ENDPAR; ENDSEQ;",
                     "VAR go : BOOLEAN;\n", 60);
  ASSERT_EQ(t["WHL1ExpR"].size(), t["WHL1In"].size() - 1);
  for (std::size_t k = 0; k < t["WHL1ExpR"].size(); ++k) {
    EXPECT_EQ(t["WHL1In"][k + 1], t["WHL1ExpR"][k] + 1);
  }
  ASSERT_EQ(t["WHL1Out"].size(), 1u);
  EXPECT_GT(t["WHL1Out"][0], t["ATR2Out"][0]);  // go := FALSE
  EXPECT_EQ(t["Mn0Out"].size(), 1u);
}

// REPEAT runs the body first; the condition follows the body's Out, a true
// value ends the loop one iteration after the condition's Out.
TEST(RepeatTest, RunsUntilTheCondition) {
  Net net;
  FiringMap t = Fire(net, "SEQ REPEAT SKIP; UNTIL TRUE; ENDSEQ;", "", 20);
  ExpectTimes(t,
              {{"RPT1In", {2}},
               {"SKIP1In", {3}},
               {"SKIP1Out", {4}},
               {"VB1In", {5}},
               {"VB1Out", {6}},
               {"RPT1Out", {7}},
               {"SEQ1Out", {8}}},
              "UNTIL TRUE");
  for (const int n : {1, 3}) {
    const std::string context = "n = " + std::to_string(n);
    Net counted;
    FiringMap c = Fire(counted, "SEQ i := 0; REPEAT SEQ i := i + 1; ENDSEQ; UNTIL i = n; ENDSEQ;",
                       "CONST n = " + std::to_string(n) + ";\nVAR i : INTEGER;\n", 300);
    EXPECT_EQ(c["RPT1In"].size(), static_cast<std::size_t>(n)) << context;
    ASSERT_EQ(c["RPT1Out"].size(), 1u) << context;
    EXPECT_EQ(c["RPT1Out"][0], c["EQL1Out"].back() + 1) << context;
    for (int pass = 1; pass < n; ++pass) {
      EXPECT_EQ(c["RPT1In"][pass], c["EQL1Out"][pass - 1] + 1) << context;
    }
    EXPECT_EQ(counted.GetValue("VARIMn0:i"), CodeInt(n)) << context;
  }
}

TEST(RepeatTest, AnEmptyBodyGoesStraightToTheCondition) {
  Net net;
  FiringMap t = Fire(net, "SEQ REPEAT ; UNTIL TRUE; SKIP; ENDSEQ;", "", 20);
  ExpectTimes(t,
              {{"RPT1In", {2}},
               {"VB1In", {3}},
               {"VB1Out", {4}},
               {"RPT1Out", {5}},
               {"SKIP1In", {6}},
               {"Mn0Out", {9}}},
              "REPEAT ;");
}

// BREAK fires the loop's Out one iteration after its In and drops the rest
// of the body; what follows the loop runs.
TEST(BreakTest, LeavesTheInnermostLoop) {
  const struct {
    const char* body;
    int break_in;
    int loop_out;
  } cases[] = {
      {"SEQ WHILE TRUE DO SEQ SKIP; BREAK; SKIP; ENDSEQ; SKIP; ENDSEQ;", 9, 10},
      {"SEQ REPEAT SEQ SKIP; BREAK; SKIP; ENDSEQ; UNTIL FALSE; SKIP; ENDSEQ;", 6, 7},
      // A loop inside the body: only the inner loop ends, the outer body goes on.
      {"SEQ REPEAT SEQ WHILE TRUE DO SEQ BREAK; ENDSEQ; ENDSEQ; UNTIL TRUE; SKIP; ENDSEQ;", 9, 10},
  };
  for (const auto& c : cases) {
    Net net;
    FiringMap t = Fire(net, c.body, "", 40);
    const std::string loop = t.count("WHL1In") ? "WHL1" : "RPT1";
    EXPECT_EQ(t["BRK1In"], Times{c.break_in}) << c.body;
    EXPECT_EQ(t[loop + "Out"], Times{c.loop_out}) << c.body;
    EXPECT_EQ(t[loop + "In"].size(), 1u) << c.body;
    EXPECT_EQ(t["SKIP2In"], Times{}) << c.body;  // right after the BREAK
    EXPECT_EQ(t["Mn0Out"].size(), 1u) << c.body;
  }
}

// A BREAK whose loop body is no scope of its own (here an IF) leaves the
// scope that holds the loop alone, so the statement after the loop runs.
TEST(BreakTest, FromALoopBodyWithoutAScopeTheSequenceGoesOn) {
  Net net;
  FiringMap t = Fire(net, "SEQ WHILE TRUE DO IF i > 0 THEN BREAK ELSE i := 1; SKIP; ENDSEQ;",
                     "VAR i : INTEGER;\n", 80);
  ASSERT_EQ(t["BRK1In"].size(), 1u);
  const int u = t["BRK1In"][0];
  ExpectTimes(t,
              {{"WHL1Out", {u + 1}}, {"SKIP1In", {u + 2}}, {"SEQ1Out", {u + 4}}, {"SEQ1Reset", {}}},
              "IF as body");
  EXPECT_EQ(t["WHL1In"].size(), 2u);
}

// CONTINUE ends the loop body's SEQ as if it had finished: the next pass
// starts, and what follows it in the body never runs.
TEST(ContinueTest, GoesOnWithTheNextPass) {
  Net net;
  FiringMap t = Fire(net,
                     "SEQ i := 0; WHILE i < 2 DO SEQ i := i + 1; CONTINUE; x := 5; ENDSEQ; "
                     "ENDSEQ;",
                     "VAR i, x : INTEGER;\n", 200);
  ASSERT_EQ(t["CTN1In"].size(), 2u);
  ASSERT_EQ(t["WHL1In"].size(), 3u);
  for (int pass = 0; pass < 2; ++pass) {
    const int u = t["CTN1In"][pass];
    EXPECT_EQ(t["SEQ2Out"][pass], u + 1);
    EXPECT_EQ(t["WHL1In"][pass + 1], u + 2);
  }
  EXPECT_EQ(t["ATR3In"], Times{});  // x := 5
  EXPECT_EQ(t["Mn0Out"].size(), 1u);
  EXPECT_EQ(net.GetValue("VARIMn0:i"), CodeInt(2));
  EXPECT_EQ(net.GetValue("VARIMn0:x"), 0.0L);
}

// The timed block sits in a SEQ, so its In fires at 2 (t below); the time
// is a constant d.
TEST(TimedTest, StartAndEndIterations) {
  const int t = 2;
  const struct {
    const char* statement;
    int d;
    std::vector<Expected> expected;
  } cases[] = {
      {"DELAY(d) SKIP", 6, {{"SKIP1In", {t + 6}}, {"DLY1Out", {t + 8}}}},
      {"DELAY(d) SKIP", 0, {{"SKIP1In", {t + 4}}, {"DLY1Out", {t + 6}}}},
      {"DELAY(d) SKIP", 4, {{"SKIP1In", {t + 4}}, {"DLY1Out", {t + 6}}}},
      {"DELAY(d) SKIP", -3, {{"SKIP1In", {t + 4}}}},
      // An empty process is done once the delay is over.
      {"DELAY(d) ;", 6, {{"DLY1Out", {t + 6}}}},
      {"CYCLE(d) SKIP",
       5,
       {{"SKIP1In", {t + 6, t + 11, t + 16, t + 21}}, {"CYC1Out", {t + 8, t + 13, t + 18}}}},
      {"CYCLE(d) SKIP", 2, {{"SKIP1In", {t + 4, t + 7, t + 10, t + 13, t + 16, t + 19, t + 22}}}},
      {"CYCLE(d) ;", 5, {{"CYC1Out", {t + 6, t + 11, t + 16, t + 21}}}},
      // The process ends first: TRY's Out follows it.
      {"TRY(d) SKIP", 6, {{"SKIP1In", {t + 3}}, {"SKIP1Out", {t + 4}}, {"TRY1Out", {t + 5}}}},
      {"TRY(d) SEQ SKIP; ENDSEQ",
       6,
       {{"SEQ2In", {t + 3}}, {"SEQ2Out", {t + 6}}, {"TRY1Out", {t + 7}}}},
      // The time runs out first: Out at max(4, d + 3), then the process's reset.
      {"TRY(d) SEQ STOP; ENDSEQ",
       6,
       {{"STOP1In", {t + 4}},
        {"TRY1Out", {t + 9}},
        {"SEQ2Reset", {t + 10}},
        {"SEQ1Out", {t + 10}}}},
      {"TRY(d) SEQ STOP; ENDSEQ", 0, {{"TRY1Out", {t + 4}}, {"SEQ2Reset", {t + 5}}}},
      // A CYCLE has no end of its own: the TRY's end stops its count, so no
      // run starts after it.
      {"TRY(d) CYCLE(d) SKIP", 5, {{"TRY1Out", {t + 8}}, {"SKIP1In", {}}, {"CYC1Out", {}}}},
  };
  for (const auto& c : cases) {
    const std::string context = std::string(c.statement) + " with d = " + std::to_string(c.d);
    Net net;
    FiringMap times = Fire(net, std::string("SEQ ") + c.statement + "; ENDSEQ;",
                           "CONST d = " + std::to_string(c.d) + ";\n", t + 22);
    ExpectTimes(times, c.expected, context);
  }
}

// A TRY around a CYCLE ends one iteration after the CYCLE's first run, and
// stops the CYCLE there.
TEST(TimedTest, ATryEndsTheCycleItHolds) {
  Net net;
  FiringMap times =
      Fire(net, "SEQ TRY(d) CYCLE(k) SKIP; ENDSEQ;", "CONST d = 30; k = 5;\n", 60);
  ExpectTimes(times, {{"SKIP1In", {11}}, {"CYC1Out", {13}}, {"TRY1Out", {14}}},
              "TRY(d) CYCLE(k) SKIP");
}

// The time is read in the iteration the block starts: an assignment that
// runs beside it changes neither the delay nor the period.
TEST(TimedTest, TheTimeIsReadOnceAtTheStart) {
  const struct {
    const char* statement;
    const char* block;
    const char* started;  // fires |first| iterations after the block's In
    int first;
    int period;  // of a CYCLE, whose time is the period; 6 for the others
  } cases[] = {
      {"DELAY(d) SKIP", "DLY1", "SKIP1In", 6, 0},
      {"CYCLE(d) SKIP", "CYC1", "SKIP1In", 6, 5},
      {"TRY(d) SEQ STOP; ENDSEQ", "TRY1", "TRY1Out", 9, 0},
  };
  for (const auto& c : cases) {
    for (const int later : {2, 30}) {
      const std::string context = std::string(c.statement) + ", then d := " + std::to_string(later);
      Net net;
      const int d = c.period ? c.period : 6;
      FiringMap t = Fire(net,
                         "SEQ d := " + std::to_string(d) + "; PAR " + c.statement +
                             "; d := " + std::to_string(later) + "; ENDPAR; ENDSEQ;",
                         "VAR d : INTEGER;\n", 60);
      ASSERT_EQ(t["ATR2Out"].size(), 1u) << context;
      ASSERT_FALSE(t[c.started].empty()) << context;
      const int start = t[std::string(c.block) + "In"][0];
      EXPECT_LT(t["ATR2Out"][0], start + c.first) << context;  // changed before it is due
      EXPECT_EQ(t[c.started][0], start + c.first) << context;
      for (std::size_t k = 1; c.period && k < t[c.started].size(); ++k) {
        EXPECT_EQ(t[c.started][k] - t[c.started][k - 1], c.period) << context;
      }
    }
  }
}

// A process that ends just as the time runs out: TRY finishes once, so
// what follows it runs once.
TEST(TimedTest, TryFinishesOnceWhenItsProcessEndsAtTheDeadline) {
  Net net;
  FiringMap t = Fire(net, "PAR SEQ TRY(d) SKIP; SKIP; ENDSEQ; STOP; ENDPAR;", "CONST d = 3;\n",
                     30);
  EXPECT_EQ(t["TRY1Out"].size(), 1u);
  EXPECT_EQ(t["SKIP2In"].size(), 1u);
}

TEST(TimedTest, DelayAndCycleNeedNoResetLinks) {
  Net net;
  const Compiled c =
      CompileText(Program("SEQ DELAY(d) SKIP; ENDSEQ;", "p(0,0)", "NORESET\nCONST d = 5;\n"), net);
  ASSERT_TRUE(c.outcome.accepted) << (c.messages.empty() ? "" : c.messages[0]);
  FiringMap t = FiringTimes(net, "Mn0In", 12);
  EXPECT_EQ(t["SKIP1In"], Times{7});
}

TEST(ControlMessagesTest, ChecksEndTheCompile) {
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"SEQ IF 1 THEN SKIP ELSE SKIP; ENDSEQ;",
       "Warning at line 4: IF must have a boolean expression at or before `SKIP'."},
      {"SEQ WHILE x DO SKIP; ENDSEQ;",
       "Warning at line 4: WHILE must have a boolean expression at or before `SKIP'."},
      {"SEQ REPEAT SKIP; UNTIL 1.5; ENDSEQ;",
       "Warning at line 4: REPEAT must have a boolean expression at or before `;'."},
      {"SEQ DELAY(q) SKIP; ENDSEQ;",
       "Warning at line 4: Cannot access variable or constant for alarm at or before `SKIP'."},
      {"SEQ DELAY(r) SKIP; ENDSEQ;",
       "Warning at line 4: Alarm Guards must be integer variables at or before `SKIP'."},
      {"SEQ CYCLE(k) SKIP; ENDSEQ;",
       "Warning at line 4: Alarm Guards must be integer variables at or before `SKIP'."},
      {"SEQ TRY(g) SKIP; ENDSEQ;",
       "Warning at line 4: Alarm Guards must be integer variables at or before `SKIP'."},
  };
  const std::string declarations = "CONST k = 1.5;\nVAR x : INTEGER; r : REAL; g : GUARD;\n";
  for (const auto& c : cases) {
    Net net;
    const Compiled compiled = CompileText(Program(c.text, "p(0,0)", declarations), net);
    EXPECT_FALSE(compiled.outcome.accepted) << c.text;
    ASSERT_EQ(compiled.messages.size(), 1u) << c.text;
    EXPECT_EQ(compiled.messages[0], c.message) << c.text;
  }
}

TEST(ControlMessagesTest, NoresetRefusesWhatNeedsTheScopeFrame) {
  const struct {
    const char* text;
    const char* token;
  } cases[] = {
      {"SEQ WHILE TRUE DO SEQ BREAK; ENDSEQ; ENDSEQ;", "BREAK"},
      {"SEQ REPEAT CONTINUE; UNTIL TRUE; ENDSEQ;", "CONTINUE"},
      {"SEQ TRY(d) SKIP; ENDSEQ;", "TRY"},
  };
  for (const auto& c : cases) {
    Net net;
    const Compiled compiled =
        CompileText(Program(c.text, "p(0,0)", "NORESET\nCONST d = 5;\n"), net);
    EXPECT_FALSE(compiled.outcome.accepted) << c.text;
    ASSERT_EQ(compiled.messages.size(), 1u) << c.text;
    EXPECT_EQ(compiled.messages[0],
              std::string("Warning at line 4: NORESET flag is ON at or before `") + c.token + "'.")
        << c.text;
  }
}

}  // namespace
}  // namespace veldor
