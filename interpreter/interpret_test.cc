// The interpreter on small programs whose final values were taken from the
// compiled net's runs: the semantics that are easy to get wrong.
#include "interpreter/interpret.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veldor {
namespace {

struct FixtureCase {
  const char* name;
  const char* source;
  std::vector<std::string> lines;
};

// Every fixture runs with two values due on IN1 (21 at iteration 5, -4 at
// iteration 9); the programs without input channels ignore them.
const FixtureCase kFixtures[] = {
    {"IntegersAndRealsSaturateAtTheCodingsRange",
     "VELDOR sat(0,0) IS\n"
     "VAR big, small, r, h : INTEGER; x, y, z : REAL;\n"
     "SEQ\n"
     "  big := 4999999999999;\n"
     "  big := big + 5;\n"
     "  small := -4999999999999;\n"
     "  small := small - 7;\n"
     "  r := - small;\n"
     "  x := 9999999.5;\n"
     "  x := x + 3.25;\n"
     "  y := 0.001 * 0.5;\n"
     "  z := REAL(7) * 0.25;\n"
     "  h := INTEGER(2.5) + INTEGER(-3.7);\n"
     "ENDSEQ;\n"
     "ENDDEF.\n",
     {"big = 5000000000000", "small = -5000000000000", "r = 5000000000000", "h = -2", "x = 10000000", "y = 0.0005", "z = 1.75"}},
    {"ArrayIndicesOutsideFollowTheCompiledRules",
     "VELDOR arr(0,0) IS\n"
     "VAR a : ARRAY [3] OF INTEGER; i, outside, low, high : INTEGER;\n"
     "SEQ\n"
     "  a[1] := 10; a[2] := 20; a[3] := 30;\n"
     "  i := 0;\n"
     "  a[i] := 99;\n"
     "  outside := a[*5];\n"
     "  low := a[i];\n"
     "  i := 7;\n"
     "  a[i] := 77;\n"
     "  high := a[i];\n"
     "ENDSEQ;\n"
     "ENDDEF.\n",
     {"a[1] = 10", "a[2] = 20", "a[3] = 77", "i = 7", "outside = -5000000000000", "low = -5000000000000", "high = 77"}},
    {"AnUncaughtExceptionResetsItsBlockAndIsHandledOneOut",
     "VELDOR exc(0,0) IS\n"
     "VAR caught, after, inner : INTEGER;\n"
     "SEQ\n"
     "  caught := 0; after := 0; inner := 0;\n"
     "  SEQ\n"
     "    SEQ\n"
     "      inner := 1;\n"
     "      RAISE oops;\n"
     "      inner := 2;\n"
     "    ENDSEQ;\n"
     "    after := 1;\n"
     "  EXCEPTION\n"
     "    WHEN oops DO SEQ caught := 1; ABORT^; ENDSEQ;\n"
     "  ENDSEQ;\n"
     "  after := after + 10;\n"
     "ENDSEQ;\n"
     "ENDDEF.\n",
     {"caught = 1", "after = 10", "inner = -5000000000000"}},
    {"PropagatePassesAnExceptionOnFromAHandler",
     "VELDOR exc2(0,0) IS\n"
     "VAR caught, passed, reached : INTEGER;\n"
     "SEQ\n"
     "  caught := 0; reached := 0; passed := 0;\n"
     "  SEQ\n"
     "    SEQ\n"
     "      SEQ\n"
     "        IF TRUE THEN RAISE deep ELSE SKIP;\n"
     "      ENDSEQ;\n"
     "      reached := 1;\n"
     "    EXCEPTION\n"
     "      WHEN deep DO SEQ passed := 1; PROPAGATE; ENDSEQ;\n"
     "    ENDSEQ;\n"
     "  EXCEPTION\n"
     "    WHEN deep DO SEQ caught := 1; ABORT^; ENDSEQ;\n"
     "  ENDSEQ;\n"
     "  reached := reached + 5;\n"
     "ENDSEQ;\n"
     "ENDDEF.\n",
     {"caught = 1", "passed = 1", "reached = 5"}},
    {"AbortWithACaretLeavesTheParAndRetryRestartsItsSeq",
     "VELDOR caret(0,0) IS\n"
     "VAR n, left, tries : INTEGER;\n"
     "SEQ\n"
     "  n := 0; left := 0; tries := 0;\n"
     "  PAR\n"
     "    SEQ\n"
     "      n := 1;\n"
     "      ABORT ^;\n"
     "      n := 2;\n"
     "    ENDSEQ;\n"
     "    SEQ\n"
     "      SKIP; SKIP; SKIP; SKIP; SKIP; SKIP; SKIP; SKIP;\n"
     "      left := 1;\n"
     "    ENDSEQ;\n"
     "  ENDPAR;\n"
     "  SEQ\n"
     "    tries := SUCC(tries);\n"
     "    IF tries < 3 THEN RETRY ELSE SKIP;\n"
     "  ENDSEQ;\n"
     "ENDSEQ;\n"
     "ENDDEF.\n",
     {"n = 1", "left = 0", "tries = 3"}},
    {"VarParametersAreWrittenBackAndValuesReturned",
     "VELDOR func(0,0) IS\n"
     "VAR a, b, total : INTEGER;\n"
     "FUNCTION bump(VAR x : INTEGER; by : INTEGER) IS NIL\n"
     "SEQ\n"
     "  x := x + by;\n"
     "  by := 100;\n"
     "ENDSEQ;\n"
     "FUNCTION twice(v : INTEGER) IS INTEGER\n"
     "SEQ\n"
     "  VAR w : INTEGER;\n"
     "  ;\n"
     "  w := v + v;\n"
     "  RETURN w;\n"
     "ENDSEQ;\n"
     "SEQ\n"
     "  a := 5; b := 3;\n"
     "  bump(a, b);\n"
     "  bump(a, b);\n"
     "  total := twice(a);\n"
     "ENDSEQ;\n"
     "ENDDEF.\n",
     {"a = 11", "b = 3", "total = 22"}},
    {"LockedUpdatesOfTwoBranchesAllCount",
     "VELDOR locked(0,0) IS\n"
     "VAR count, i, j : INTEGER;\n"
     "SEQ\n"
     "  count := 0; i := 0; j := 0;\n"
     "  PAR\n"
     "    WHILE i < 4 DO SEQ LOCK c; count := count + 1; ENDLOCK; i := i + 1; ENDSEQ;\n"
     "    WHILE j < 3 DO SEQ LOCK c; count := count + 10; ENDLOCK; j := j + 1; ENDSEQ;\n"
     "  ENDPAR;\n"
     "ENDSEQ;\n"
     "ENDDEF.\n",
     {"count = 34", "i = 4", "j = 3"}},
    {"ChannelsHandOverOneValueAtATime",
     "VELDOR chan(0,1) IS\n"
     "VAR link : CHANNEL; v, got, sum : INTEGER;\n"
     "SEQ\n"
     "  sum := 0;\n"
     "  PAR\n"
     "    SEQ v := 4; SEND v TO link; v := 6; SEND v TO link; SEND v TO OUT1; ENDSEQ;\n"
     "    SEQ RECEIVE got FROM link; sum := sum + got; RECEIVE got FROM link; sum := sum + got; ENDSEQ;\n"
     "  ENDPAR;\n"
     "ENDSEQ;\n"
     "ENDDEF.\n",
     {"OUT1 = 6", "link = (empty)", "v = 6", "got = 6", "sum = 10"}},
    {"DelayAndTryCountIterations",
     "VELDOR timer(0,0) IS\n"
     "CONST short = 2; long = 60;\n"
     "VAR done, late, n : INTEGER;\n"
     "SEQ\n"
     "  done := 0; late := 0; n := 0;\n"
     "  DELAY(short) done := 1;\n"
     "  TRY(long) SEQ n := 1; n := n + 1; ENDSEQ;\n"
     "  TRY(short) SEQ SKIP; SKIP; SKIP; SKIP; SKIP; SKIP; late := 1; ENDSEQ;\n"
     "ENDSEQ;\n"
     "ENDDEF.\n",
     {"done = 1", "late = 0", "n = 2"}},
    {"InputChannelsAreFedFromTheSchedule",
     "VELDOR input(1,0) IS\n"
     "VAR n, m : INTEGER;\n"
     "SEQ\n"
     "  RECEIVE n FROM IN1;\n"
     "  RECEIVE m FROM IN1;\n"
     "ENDSEQ;\n"
     "ENDDEF.\n",
     {"IN1 = (empty)", "n = 21", "m = -4"}},
    {"AResetStopsACycleInsideTheBlock",
     "VELDOR cy2(0,0) IS\n"
     "CONST tl = 75; tc = 20;\n"
     "VAR x, k : INTEGER;\n"
     "SEQ\n"
     "  k := 0;\n"
     "  WHILE (k < 2) DO\n"
     "    SEQ\n"
     "      k := k + 1;\n"
     "      x := 0;\n"
     "      TRY(tl)\n"
     "        SEQ\n"
     "          CYCLE(tc) x := x + 1;\n"
     "          STOP;\n"
     "        ENDSEQ\n"
     "      ;\n"
     "    ENDSEQ;\n"
     "ENDSEQ;\n"
     "ENDDEF.\n",
     {"x = 3", "k = 2"}},
    {"AComputedIndexOfTheLowestIntegerIsNeverServed",
     "VELDOR w(0,0) IS\n"
     "VAR i : INTEGER; a : ARRAY [3] OF INTEGER;\n"
     "SEQ\n"
     "  i := -5000000000000;\n"
     "  a[i] := 7;\n"
     "  i := 9;\n"
     "ENDSEQ;\n"
     "ENDDEF.\n",
     {"i = -5000000000000", "a[1] = -5000000000000", "a[2] = -5000000000000", "a[3] = -5000000000000"}},
    {"ALockStoppedByAResetGivesItsLockBack",
     "VELDOR lk(0,0) IS\n"
     "CONST t = 20;\n"
     "VAR x, y : INTEGER;\n"
     "SEQ\n"
     "  x := 0; y := 0;\n"
     "  TRY(t) LOCK m; x := 1; STOP; ENDLOCK;\n"
     "  LOCK m; y := 2; ENDLOCK;\n"
     "ENDSEQ;\n"
     "ENDDEF.\n",
     {"x = 1", "y = 2"}},
    {"ALiteralBeyondTheRangeHasTheCodeOfItsEnd",
     "VELDOR m(0,0) IS\n"
     "VAR i1, i2 : INTEGER; a : ARRAY [2] OF INTEGER;\n"
     "SEQ\n"
     "  i1 := PRED(9000000000000000000);\n"
     "  i2 := MAX(PRED(9000000000000000000), 3);\n"
     "  a[2] := PRED(9000000000000000000);\n"
     "ENDSEQ;\n"
     "ENDDEF.\n",
     {"i1 = 4999999999999", "i2 = 4999999999999", "a[1] = -5000000000000", "a[2] = 4999999999999"}},
    {"APARFirstInABlockRestartedByRetryStartsAgain",
     "VELDOR p1(0,0) IS\n"
     "VAR q, n : INTEGER;\n"
     "SEQ\n"
     "  q := 0; n := 0;\n"
     "  SEQ\n"
     "    PAR\n"
     "      SKIP;\n"
     "      SKIP;\n"
     "    ENDPAR;\n"
     "    n := n + 1;\n"
     "    IF (q < 1) THEN\n"
     "      SEQ\n"
     "        q := q + 1;\n"
     "        RETRY^;\n"
     "      ENDSEQ\n"
     "      ELSE\n"
     "      SKIP\n"
     "    ;\n"
     "  ENDSEQ;\n"
     "ENDSEQ;\n"
     "ENDDEF.\n",
     {"q = 1", "n = 2"}},
    {"ATryEndsWithTheFirstRunOfTheCycleItHoldsAndStopsIt",
     "VELDOR p(0,0) IS\n"
     "CONST tl = 60; tc = 20; tw = 100;\n"
     "VAR x, y : INTEGER;\n"
     "SEQ\n"
     "  x := 0; y := 0;\n"
     "  TRY(tl) CYCLE(tc) x := x + 1;\n"
     "  y := 1;\n"
     "  DELAY(tw) SKIP;\n"
     "ENDSEQ;\n"
     "ENDDEF.\n",
     {"x = 1", "y = 1"}},
    {"ACycleGoesOnAfterTheFirstRunOfItsProcess",
     "VELDOR p(0,0) IS\n"
     "CONST k = 5;\n"
     "VAR n, m : INTEGER;\n"
     "SEQ\n"
     "  n := 0; m := 0;\n"
     "  CYCLE(k) n := n + 1;\n"
     "  m := 7;\n"
     "ENDSEQ;\n"
     "ENDDEF.\n",
     {"n = 1", "m = 7"}},
};

InterpretRequest RequestFor(const char* source) {
  InterpretRequest request;
  request.source = source;
  request.inputs = {{"U1", "5", "0", "int:21"}, {"U1", "9", "0", "int:-4"}};
  return request;
}

TEST(Interpret, GivesTheValuesTheNetComputes) {
  for (const FixtureCase& fixture : kFixtures) {
    SCOPED_TRACE(fixture.name);
    const InterpretOutcome outcome = Interpret(RequestFor(fixture.source));
    EXPECT_NE(outcome.status, InterpretStatus::kRefused) << outcome.message;
    EXPECT_EQ(outcome.variable_lines, fixture.lines);
  }
}

TEST(Interpret, ChooseTakesTheGivenAlternativesThenTheFirst) {
  InterpretRequest request = RequestFor(
      "VELDOR pick(0,0) IS\n"
      "VAR a, b, c : INTEGER;\n"
      "SEQ\n"
      "  CHOOSE a := 1; a := 2; a := 3; ENDCHOOSE;\n"
      "  CHOOSE b := 1; b := 2; ENDCHOOSE;\n"
      "  CHOOSE c := 1; c := 2; ENDCHOOSE;\n"
      "ENDSEQ;\n"
      "ENDDEF.\n");
  request.choices = {3, 2};
  const InterpretOutcome outcome = Interpret(request);
  EXPECT_EQ(outcome.status, InterpretStatus::kFinished);
  EXPECT_EQ(outcome.variable_lines, (std::vector<std::string>{"a = 3", "b = 2", "c = 1"}));
}

TEST(Interpret, GuardedProcessesRunAtEachStartAndWaitWaitsForThem) {
  const InterpretOutcome outcome = Interpret(RequestFor(
      "VELDOR guarded(0,0) IS\n"
      "VAR jobs : INTEGER; g : GUARD; busy_seen, free_seen : BOOLEAN;\n"
      "SEQ\n"
      "  jobs := 0;\n"
      "  GUARD SEQ jobs := jobs + 1; SKIP; SKIP; ENDSEQ; WITH g;\n"
      "  START g;\n"
      "  busy_seen := BUSY(g);\n"
      "  WAIT g;\n"
      "  START g;\n"
      "  WAIT g;\n"
      "  free_seen := BUSY(g);\n"
      "ENDSEQ;\n"
      "ENDDEF.\n"));
  EXPECT_EQ(outcome.status, InterpretStatus::kFinished);
  EXPECT_EQ(outcome.variable_lines,
            (std::vector<std::string>{"jobs = 2", "busy_seen = FALSE", "free_seen = TRUE"}));
}

TEST(Interpret, TellsHowAProgramThatDoesNotFinishEnds) {
  struct Case {
    const char* name;
    const char* body;
    InterpretStatus status;
  } cases[] = {
      {"stop", "STOP;", InterpretStatus::kBlocked},
      {"deadlock", "RECEIVE n FROM c;", InterpretStatus::kBlocked},
      {"endless loop", "WHILE TRUE DO n := n + 1;", InterpretStatus::kStillRunning},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InterpretRequest request;
    request.source = std::string("VELDOR p(0,0) IS\nVAR n : INTEGER; c : CHANNEL;\nSEQ\n  ") +
                     c.body + "\nENDSEQ;\nENDDEF.\n";
    request.max_iterations = 200;
    const InterpretOutcome outcome = Interpret(request);
    EXPECT_EQ(outcome.status, c.status) << outcome.message;
    EXPECT_EQ(outcome.variable_lines.size(), 2u);
  }
}

TEST(Interpret, TheActionBoundStopsAnyProgram) {
  InterpretRequest request;
  request.source = "VELDOR p(0,0) IS\nVAR n : INTEGER;\nSEQ\n  WHILE TRUE DO n := n + 1;\nENDSEQ;\nENDDEF.\n";
  request.max_iterations = 1'000'000'000;
  request.max_actions = 5000;
  const InterpretOutcome outcome = Interpret(request);
  EXPECT_EQ(outcome.status, InterpretStatus::kStillRunning);
  EXPECT_NE(outcome.message.find("action limit"), std::string::npos) << outcome.message;
}

TEST(Interpret, RefusesWhatItDoesNotRunNamingIt) {
  struct Case {
    const char* statement;
    const char* message;
  } cases[] = {
      {"ASM\n    go(t+1) = sigma( );\n  ENDASM;", "the interpreter does not run ASM blocks"},
      {"x := RANDR();", "the interpreter does not run RANDR"},
      {"b := RANDB();", "the interpreter does not run RANDB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    InterpretRequest request;
    request.source = std::string("VELDOR p(0,0) IS\nVAR x : REAL; b : BOOLEAN;\nSEQ\n  ") +
                     c.statement + "\nENDSEQ;\nENDDEF.\n";
    const InterpretOutcome outcome = Interpret(request);
    EXPECT_EQ(outcome.status, InterpretStatus::kRefused);
    EXPECT_EQ(outcome.message, c.message);
    EXPECT_EQ(outcome.message_line, 4);
    EXPECT_TRUE(outcome.variable_lines.empty());
  }
}

TEST(Interpret, AProgramTheCompilerRefusesGetsTheCompilersFirstMessage) {
  InterpretRequest request;
  request.source = "VELDOR p(0,0) IS\nVAR x : INTEGER;\nSEQ\n  x := TRUE;\n  x := 1 / 2;\nENDSEQ;\nENDDEF.\n";
  const InterpretOutcome outcome = Interpret(request);
  EXPECT_EQ(outcome.status, InterpretStatus::kCompileError);
  EXPECT_NE(outcome.message.find("line 4"), std::string::npos) << outcome.message;
  EXPECT_EQ(outcome.message_line, 4);
}

}  // namespace
}  // namespace veldor
