// SEND and RECEIVE over channels, and GUARD, START and WAIT over guards:
// the hand-over timing, what waits for ever, what a reset clears, and the
// messages.
#include <gtest/gtest.h>

#include "engine/codes.h"
#include "tests/compile_fixture.h"

namespace veldor {
namespace {

using Times = std::vector<int>;

const char kVars[] =
    "CONST k = 5;\n"
    "VAR x, y : INTEGER; r : REAL; b1, b2 : BOOLEAN; c, d : CHANNEL; g : GUARD;\n"
    "    a : ARRAY [2] OF INTEGER;\n";

// Compiles |body| (the main statement) over kVars; fails the test when the
// compile does not succeed.
void CompileBody(Net& net, const std::string& body, const std::string& header = "p(0,0)") {
  const Compiled compiled = CompileText(Program(body, header, kVars), net);
  ASSERT_TRUE(compiled.outcome.accepted)
      << body << ": " << (compiled.messages.empty() ? "" : compiled.messages[0]);
}

std::map<std::string, Times> Fire(const std::string& body, int steps) {
  Net net;
  CompileBody(net, body);
  return FiringTimes(net, "Mn0In", steps);
}

// The value of each of |names| at every iteration 0..|steps| of a run.
std::map<std::string, std::vector<extended>> Values(Net& net, const std::vector<std::string>& names,
                                                    int steps) {
  std::map<std::string, std::vector<extended>> values;
  net.ResetValues();
  net.SetValue("Mn0In", 1);
  for (int t = 0; t <= steps; ++t) {
    if (t > 0) net.NetStep();
    for (const std::string& n : names) values[n].push_back(net.GetValue(n));
  }
  return values;
}

// A SEND meets a RECEIVE that waits already: the channel is full two
// iterations after the SEND's Wait, the RECEIVE takes the value one later
// and finishes after one more, and its variable holds the value one
// iteration after that.
TEST(ChannelsTest, SendHandsItsValueToAWaitingReceive) {
  Net net;
  CompileBody(net,
              "SEQ x := 7; PAR RECEIVE y FROM c; SEQ SKIP; SKIP; SEND x TO c; ENDSEQ; ENDPAR; "
              "ENDSEQ;");
  auto times = FiringTimes(net, "Mn0In", 40);
  ASSERT_EQ(times["SEND1Wait"].size(), 1u);
  const int t = times["SEND1Wait"][0];
  EXPECT_LT(times["RECV1In"][0], t);  // the RECEIVE was waiting
  EXPECT_EQ(times["SEND1Out"], Times{t + 1});
  EXPECT_EQ(times["RECV1Wait"], Times{t + 3});
  EXPECT_EQ(times["RECV1Out"], Times{t + 4});
  const std::string ch = "VARCMn0:c", flag = "VARCMn0:cFlg", y = "VARIMn0:y";
  auto v = Values(net, {ch, flag, y}, 40);
  EXPECT_EQ(v[ch][t + 1], 0.0L);
  EXPECT_EQ(v[ch][t + 2], CodeInt(7));  // full
  EXPECT_EQ(v[flag][t + 1], 1.0L);
  EXPECT_EQ(v[flag][t + 2], 0.0L);
  EXPECT_EQ(v[flag][t + 4], 1.0L);  // empty again
  EXPECT_EQ(v[ch][t + 4], 0.0L);
  EXPECT_EQ(v[y][t + 4], 0.0L);
  EXPECT_EQ(v[y][t + 5], CodeInt(7));
  EXPECT_EQ(v[y][40], CodeInt(7));
  EXPECT_EQ(times["Mn0Out"].size(), 1u);
}

// Each kind of value travels as its code; a constant can be sent too.
TEST(ChannelsTest, ValuesOfEveryPrimitiveTypeArrive) {
  Net net;
  CompileBody(net,
              "SEQ r := 2.5; b1 := TRUE;\n"
              "  PAR SEQ SEND r TO c; SEND b1 TO d; SEND k TO c; ENDSEQ;\n"
              "      SEQ RECEIVE r FROM c; RECEIVE b2 FROM d; RECEIVE x FROM c; ENDSEQ;\n"
              "  ENDPAR;\n"
              "ENDSEQ;");
  net.ResetValues();
  net.SetValue("Mn0In", 1);
  for (int t = 0; t < 200 && net.GetValue("Mn0Out") != 1.0L; ++t) net.NetStep();
  ASSERT_EQ(net.GetValue("Mn0Out"), 1.0L);
  EXPECT_EQ(net.GetValue("VARRMn0:r"), CodeReal(2.5L));
  EXPECT_EQ(net.GetValue("VARBMn0:b2"), 1.0L);
  EXPECT_EQ(net.GetValue("VARIMn0:x"), CodeInt(5));
  EXPECT_EQ(net.GetValue("VARCMn0:cFlg"), 1.0L);
}

// What nobody answers waits with its In latched: a RECEIVE from a channel
// nothing sends to, and a second SEND into a channel nobody empties.
TEST(ChannelsTest, AnUnansweredTransferWaitsForEver) {
  auto receive = Fire("SEQ RECEIVE y FROM c; ENDSEQ;", 200);
  EXPECT_EQ(receive["RECV1In"].front(), 2);
  EXPECT_EQ(receive["RECV1In"].size(), 199u);  // 2 to 200
  EXPECT_TRUE(receive["RECV1Wait"].empty());
  EXPECT_TRUE(receive["Mn0Out"].empty());

  Net net;
  CompileBody(net, "SEQ x := 3; SEND x TO c; SEND y TO c; ENDSEQ;");
  auto send = FiringTimes(net, "Mn0In", 200);
  ASSERT_EQ(send["SEND1Out"].size(), 1u);
  EXPECT_EQ(send["SEND2In"].front(), send["SEND1Out"][0] + 1);
  EXPECT_EQ(send["SEND2In"].back(), 200);
  EXPECT_TRUE(send["SEND2Wait"].empty());
  EXPECT_TRUE(send["Mn0Out"].empty());
  EXPECT_EQ(net.GetValue("VARCMn0:c"), CodeInt(3));
}

// A pulse on the enclosing scope's Reset clears a waiting block's latched
// In, and the block then stays idle when the channel changes. Nothing in
// these programs fires the SEQ's Reset, so the net keeps its unused
// neurons and the test fires it by hand.
TEST(ChannelsTest, AScopeResetClearsAWaitingTransfer) {
  const struct {
    const char* body;
    const char* block;
  } cases[] = {
      {"SEQ SEND x TO c; SEND y TO c; ENDSEQ;", "SEND2"},
      {"SEQ RECEIVE y FROM c; ENDSEQ;", "RECV1"},
  };
  for (const auto& c : cases) {
    Net net;
    net.set_remove_unused(false);
    CompileBody(net, c.body);
    const std::string in = std::string(c.block) + "In";
    const std::string wait = std::string(c.block) + "Wait";
    net.ResetValues();
    net.SetValue("Mn0In", 1);
    for (int t = 1; t <= 20; ++t) net.NetStep();
    ASSERT_EQ(net.GetValue(in), 1.0L) << c.body;  // waiting
    net.SetValue("SEQ1Reset", 1);
    net.NetStep();
    EXPECT_EQ(net.GetValue(in), 0.0L) << c.body;
    // Whatever the channel does now, the cleared block does not move.
    net.SetValue("VARCMn0:cFlg", 1.0L - net.GetValue("VARCMn0:cFlg"));
    for (int t = 1; t <= 10; ++t) {
      net.NetStep();
      EXPECT_EQ(net.GetValue(wait), 0.0L) << c.body;
      EXPECT_EQ(net.GetValue(in), 0.0L) << c.body;
    }
  }
}

// ABORT^ of a PAR resets its branches: a SEND waiting in one of them
// forgets its start, so once the RECEIVE after the PAR has emptied the
// channel it stays empty.
TEST(ChannelsTest, AnAbortedParLeavesItsWaitingSendIdle) {
  Net net;
  CompileBody(net,
              "SEQ x := 4;\n"
              "  PAR SEQ SEND x TO c; SEND y TO c; ENDSEQ;\n"
              "      SEQ SKIP; SKIP; SKIP; SKIP; SKIP; SKIP; SKIP; SKIP; ABORT ^; ENDSEQ;\n"
              "  ENDPAR;\n"
              "  RECEIVE y FROM c;\n"
              "ENDSEQ;");
  auto times = FiringTimes(net, "Mn0In", 80);
  ASSERT_EQ(times["PAR1Out"].size(), 1u);
  ASSERT_FALSE(times["SEND2In"].empty());
  EXPECT_LE(times["SEND2In"].back(), times["PAR1Out"][0]);
  EXPECT_TRUE(times["SEND2Wait"].empty());
  EXPECT_EQ(times["Mn0Out"].size(), 1u);
  EXPECT_EQ(net.GetValue("VARIMn0:y"), CodeInt(4));
  EXPECT_EQ(net.GetValue("VARCMn0:c"), 0.0L);
  EXPECT_EQ(net.GetValue("VARCMn0:cFlg"), 1.0L);
}

// GUARD finishes one iteration after its In, START too, and the guard's
// pulse starts the attached SEQ two iterations later; WAIT finishes three
// iterations after the attached SEQ's Out, when the guard's flag is back.
TEST(GuardsTest, StartRunsTheAttachedProcessAndWaitFollowsIt) {
  auto times = Fire("SEQ GUARD SEQ SKIP; SKIP; ENDSEQ; WITH g; START g; WAIT g; ENDSEQ;", 40);
  ASSERT_EQ(times["GRD1In"].size(), 1u);
  const int in = times["GRD1In"][0];
  EXPECT_EQ(times["GRD1Out"], Times{in + 1});
  EXPECT_EQ(times["STG1In"], Times{in + 2});
  EXPECT_EQ(times["STG1Out"], Times{in + 3});
  EXPECT_EQ(times["VARGMn0:g"], Times{in + 3});
  EXPECT_EQ(times["SEQ2In"], Times{in + 5});  // the attached process
  ASSERT_EQ(times["SEQ2Out"].size(), 1u);
  const int u = times["SEQ2Out"][0];
  EXPECT_EQ(times["WAIT1In"], Times{in + 4});
  EXPECT_EQ(times["WAIT1Out"], Times{u + 3});
  EXPECT_EQ(times["SEQ1Out"], Times{u + 4});
  EXPECT_EQ(times["Mn0Out"].size(), 1u);
}

// With nothing attached, or with the attached process idle, the guard is
// open: START finishes after one iteration and WAIT after two.
TEST(GuardsTest, AnOpenGuardLetsStartAndWaitThrough) {
  const struct {
    const char* body;
    const char* block;
    int latency;
  } cases[] = {
      {"SEQ START g; ENDSEQ;", "STG1", 1},
      {"SEQ WAIT g; ENDSEQ;", "WAIT1", 2},
      {"SEQ GUARD SKIP; WITH g; WAIT g; ENDSEQ;", "WAIT1", 2},
      {"SEQ GUARD SKIP; WITH g; START g; ENDSEQ;", "STG1", 1},
  };
  for (const auto& c : cases) {
    auto times = Fire(c.body, 40);
    const std::string b = c.block;
    ASSERT_EQ(times[b + "In"].size(), 1u) << c.body;
    EXPECT_EQ(times[b + "Out"], Times{times[b + "In"][0] + c.latency}) << c.body;
    EXPECT_EQ(times["Mn0Out"].size(), 1u) << c.body;
  }
}

// A start that comes while the attached process runs is lost; one after
// the WAIT runs it again.
TEST(GuardsTest, AStartWhileTheProcessRunsIsLost) {
  auto times = Fire(
      "SEQ GUARD SEQ SKIP; SKIP; SKIP; ENDSEQ; WITH g;\n"
      "  START g; START g; WAIT g; START g; WAIT g; ENDSEQ;",
      80);
  EXPECT_EQ(times["VARGMn0:g"].size(), 3u);
  ASSERT_EQ(times["SEQ2In"].size(), 2u);
  EXPECT_EQ(times["SEQ2In"][0], times["STG1In"][0] + 3);
  EXPECT_EQ(times["SEQ2In"][1], times["STG3In"][0] + 3);
  EXPECT_TRUE(times["STG2In"][0] < times["SEQ2Out"][0]);
  EXPECT_EQ(times["WAIT2Out"], Times{times["SEQ2Out"][1] + 3});
  EXPECT_EQ(times["Mn0Out"].size(), 1u);
}

// The attachment is the GUARD's links, not its run: a GUARD that is never
// started still gives the guard its process.
TEST(GuardsTest, TheAttachmentHoldsWithoutTheGuardStatementRunning) {
  auto times =
      Fire("PAR SEQ STOP; GUARD SKIP; WITH g; ENDSEQ; SEQ SKIP; START g; ENDSEQ; ENDPAR;", 40);
  EXPECT_TRUE(times["GRD1In"].empty());
  ASSERT_EQ(times["STG1In"].size(), 1u);
  EXPECT_EQ(times["SKIP1In"], Times{times["STG1In"][0] + 3});
}

// An empty attached process ends as it starts: the guard is shut for one
// iteration, where it used to stay shut and hang every WAIT after a START.
TEST(GuardsTest, AnEmptyAttachedProcessEndsAtOnce) {
  auto times = Fire("SEQ GUARD ; WITH g; START g; WAIT g; START g; WAIT g; ENDSEQ;", 60);
  ASSERT_EQ(times["VARGMn0:g"].size(), 2u);
  const int first = times["VARGMn0:g"][0], second = times["VARGMn0:g"][1];
  EXPECT_EQ(times["GRD1dGrd"], (Times{first + 1, second + 1}));
  EXPECT_EQ(times["GRD1Blk"], (Times{first + 1, second + 1}));
  EXPECT_EQ(times["WAIT1Out"], Times{times["WAIT1In"][0] + 3});
  EXPECT_EQ(times["Mn0Out"].size(), 1u);
}

// BUSY(g) reads the guard's flag: 1 while no attached process runs, 0
// while one does.
TEST(GuardsTest, BusyReadsTheGuardsFlag) {
  Net net;
  CompileBody(net,
              "SEQ GUARD SEQ SKIP; SKIP; SKIP; SKIP; SKIP; SKIP; ENDSEQ; WITH g;\n"
              "  b1 := BUSY(g); START g; b2 := BUSY(g); WAIT g; ENDSEQ;");
  net.ResetValues();
  net.SetValue("Mn0In", 1);
  for (int t = 0; t < 200 && net.GetValue("Mn0Out") != 1.0L; ++t) net.NetStep();
  ASSERT_EQ(net.GetValue("Mn0Out"), 1.0L);
  EXPECT_EQ(net.GetValue("VARBMn0:b1"), 1.0L);
  EXPECT_EQ(net.GetValue("VARBMn0:b2"), 0.0L);
}

TEST(ChannelsTest, Messages) {
  const struct {
    std::string body;
    std::string message;
  } cases[] = {
      {"SEND g TO c;", "Can only send primitive types at or before `c'."},
      {"SEND d TO c;", "Can only send primitive types at or before `c'."},
      {"RECEIVE g FROM c;", "Can only send primitive types at or before `c'."},
      // An array's bare name is no value: its elements go one at a time.
      {"RECEIVE a FROM c;", "Can only send primitive types at or before `c'."},
      {"SEND a TO c;", "Can only send primitive types at or before `c'."},
      {"SEND q TO c;", "Don't recognize variable at or before `q'."},
      {"SEND x TO y;", "Don't recognize channel at or before `y'."},
      {"SEND x TO k;", "Don't recognize channel at or before `k'."},
      {"RECEIVE x FROM g;", "Don't recognize channel at or before `g'."},
      {"RECEIVE x FROM nowhere;", "Don't recognize channel at or before `nowhere'."},
      {"START x;", "Cannot access guard variable at or before `x'."},
      {"WAIT c;", "Cannot access guard variable at or before `c'."},
      {"START nothing;", "Cannot access guard variable at or before `nothing'."},
      {"GUARD SKIP; WITH k;", "Cannot access guard variable at or before `k'."},
  };
  for (const auto& c : cases) {
    Net net;
    const Compiled compiled =
        CompileText(Program("SEQ " + c.body + " ENDSEQ;", "p(0,0)", kVars), net);
    EXPECT_FALSE(compiled.outcome.accepted) << c.body;
    ASSERT_EQ(compiled.messages.size(), 1u) << c.body;
    EXPECT_EQ(compiled.messages[0], "Warning at line 5: " + c.message) << c.body;
  }
}

}  // namespace
}  // namespace veldor
