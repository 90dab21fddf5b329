#include "generate/control.h"

#include <gtest/gtest.h>

#include "generate/generator_fixture.h"
#include "engine/equations.h"
#include "generate/expressions.h"
#include "generate/processes.h"
#include "generate/program.h"
#include "naming/roles.h"
#include "generate/timers.h"

namespace veldor {
namespace {

using Lines = std::vector<std::string>;

// The generators called as the translator calls them: each construct sits
// in the SEQ1 under the root, and its components are made first, detached,
// in SEQ1's scope. The whole equation lines show what was wired.
class ControlTest : public GeneratorTest {
 protected:
  ControlTest() {
    gen_.Make("VARIMn0:t", 0);  // the time variable of the timed blocks
    InsertSeq(gen_, RootSite());
  }

  // With the default activator the construct starts from SEQ1In, as the first statement would.
  // Passing the activator of the construct before it chains the two in sequence.
  static Site InSeq1(const std::string& activator = "SEQ1In") {
    return Site{"SEQ1", BlockKind::kSeq, "SEQ1", activator};
  }
  // No neuron of SEQ1 starts a block made here, so its In has just the reset term until a
  // construct links to it. The scope is still SEQ1, which is why that reset term is there.
  static Site Detached(const std::string& word) {
    return Site{"dummy " + word, BlockKind::kDetached, "SEQ1", "dummy " + word};
  }

  // A SEQ made at |site| whose body is one SKIP; gives its prefix.
  std::string SeqOfSkip(const Site& site) {
    // The order is open, fill, close: the SKIP needs the prefix of the SEQ to start from its In,
    // and CloseSeq needs the activator that the last statement left.
    const Placed seq = InsertSeq(gen_, site);
    const Placed skip =
        InsertSkip(gen_, Site{seq.block, BlockKind::kSeq, seq.block, In(seq.block)});
    return CloseSeq(gen_, site, seq.block, skip.activator).block;
  }

  std::string True(const Site& site) {
    return InsertConst(gen_, site, "TRUE", ValueType::kBoolean).block;
  }

};

TEST_F(ControlTest, IfRoutesTheConditionToOneOfTwoBranches) {
  const std::string condition = True(Detached("if"));
  const std::string then_block = SeqOfSkip(Detached("if"));
  const std::string else_block = InsertSkip(gen_, Detached("if")).block;
  // An ASSERT, because the expected lines below name SEQ2 throughout and would all fail for the
  // same reason if the number were different.
  ASSERT_EQ(then_block, "SEQ2");
  const Placed placed = InsertIf(gen_, InSeq1(), condition, then_block, else_block);
  EXPECT_EQ(placed.block, "IF1");
  EXPECT_EQ(placed.activator, "IF1Out");
  // With ExpO at 1, a true value makes the sum of Then 1 + 1 - 1 = 1 and that of Else 2 - 1 - 1 =
  // 0; a false value gives 1 + 0 - 1 = 0 and 2 - 0 - 1 = 1. Terms stand in the order in which
  // their source neurons were made, not linked: IF1ExpO is linked from VB1Out before the resets,
  // yet SEQ1Reset comes first.
  EXPECT_EQ(
      Equations({"IF1In", "IF1ExpO", "IF1ExpR", "IF1Out", "IF1Then", "IF1Else", "VB1In", "SEQ2In",
                 "SEQ2Reset", "SKIP2In"}),
      (Lines{
          "IF1In(i+1) = sigma( + 1.0 * SEQ1In(i) - 1.0 * SEQ1Reset(i) )",
          "IF1ExpO(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 1.0 * VB1Out(i) )",
          "IF1ExpR(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 1.0 * VB1Resl(i) )",
          "IF1Out(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 1.0 * SEQ2Out(i) + 1.0 * SKIP2Out(i) )",
          "IF1Then(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 1.0 * IF1ExpO(i) + 1.0 * IF1ExpR(i) "
          "- 1.0 )",
          "IF1Else(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 2.0 * IF1ExpO(i) - 1.0 * IF1ExpR(i) "
          "- 1.0 )",
          "VB1In(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 1.0 * IF1In(i) )",
          // The THEN SEQ hears SEQ1's reset twice: as a scope inside
          // SEQ1, and as the IF's branch.
          "SEQ2In(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 2.0 * SEQ2dRet(i) + 1.0 * IF1Then(i) )",
          "SEQ2Reset(i+1) = sigma( + 1.0 * SEQ1Reset(i) + 1.0 * SEQ1Reset(i) + 1.0 * "
          "SEQ2Retry(i) + 1.0 * SEQ2Abort(i) )",
          "SKIP2In(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 1.0 * IF1Else(i) )",
      }));
}

// A branch that made no block is done at once: its branch neuron fires the
// IF's Out, so the IF goes on whichever way the condition goes.
TEST_F(ControlTest, AnEmptyBranchFiresTheIfsOut) {
  const std::string condition = True(Detached("if"));
  const std::string skip = InsertSkip(gen_, Detached("if")).block;
  InsertIf(gen_, InSeq1(), condition, skip, "");
  EXPECT_EQ(EquationOf(net_, "IF1Out", {}),
            "IF1Out(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 1.0 * SKIP1Out(i) + 1.0 * IF1Else(i) )");
  // The second IF takes the same condition and SKIP again, which is enough here because just the
  // inputs of its own neurons are read. The check of IF2Else shows that the empty THEN leaves the
  // routing of a false value as it was.
  InsertIf(gen_, InSeq1(), condition, "", skip);
  EXPECT_EQ(EquationOf(net_, "IF2Out", {}),
            "IF2Out(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 1.0 * SKIP1Out(i) + 1.0 * IF2Then(i) )");
  EXPECT_EQ(EquationOf(net_, "IF2Else", {}),
            "IF2Else(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 2.0 * IF2ExpO(i) - 1.0 * IF2ExpR(i) "
            "- 1.0 )");
}

// The loop is made before its components, a BREAK in its body reaches it,
// and the close wires the condition and the body.
TEST_F(ControlTest, WhileLoopsThroughItsBodyAndBreakLeavesIt) {
  const Placed loop = InsertWhile(gen_, InSeq1());
  EXPECT_EQ(loop.block, "WHL1");
  EXPECT_EQ(loop.activator, "WHL1Out");
  const std::string condition = True(Detached("while"));
  const Placed body = InsertSeq(gen_, Detached("while"));
  // The site is SEQ2, the loop body, and ends_scope keeps its default of true; this is where the
  // BRK1In term in SEQ2Reset comes from. The loop is named by its prefix, so InsertWhile has to
  // come first.
  const Placed brk = InsertBreak(gen_, Site{"SEQ2", BlockKind::kSeq, "SEQ2", "SEQ2In"}, "WHL1");
  EXPECT_EQ(brk.block, "BRK1");
  EXPECT_EQ(brk.activator, "BRK1Out");  // never made: nothing follows a BREAK
  CloseSeq(gen_, Detached("while"), body.block, brk.activator);
  const Placed closed = CloseWhile(gen_, InSeq1(loop.activator), loop.block, condition, body.block);
  EXPECT_EQ(closed.block, "WHL1");
  EXPECT_EQ(closed.activator, "WHL1Out");
  // When VB1Out pulses, a true value makes the sum of WHL1ExpR 1 + 1 - 1 = 1 and that of WHL1Out 1
  // - 1 = 0; a false value gives 0 and 1. If the body's Out and the BREAK pulse in the same
  // iteration, WHL1In gets 1 - 1 = 0 and no new pass starts.
  EXPECT_EQ(
      Equations({"WHL1In", "WHL1ExpR", "WHL1Out", "VB1In", "SEQ2In", "SEQ2Reset", "BRK1In"}),
      (Lines{
          "WHL1In(i+1) = sigma( + 1.0 * SEQ1In(i) - 1.0 * SEQ1Reset(i) + 1.0 * SEQ2Out(i) "
          "- 1.0 * BRK1In(i) )",
          "WHL1ExpR(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 1.0 * VB1Out(i) + 1.0 * VB1Resl(i) "
          "- 1.0 * BRK1In(i) - 1.0 )",
          "WHL1Out(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 1.0 * VB1Out(i) - 1.0 * VB1Resl(i) "
          "+ 2.0 * BRK1In(i) )",
          "VB1In(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 1.0 * WHL1In(i) )",
          "SEQ2In(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 1.0 * WHL1ExpR(i) + 2.0 * SEQ2dRet(i) )",
          "SEQ2Reset(i+1) = sigma( + 1.0 * SEQ1Reset(i) + 1.0 * SEQ1Reset(i) + 1.0 * "
          "SEQ2Retry(i) + 1.0 * SEQ2Abort(i) + 1.0 * BRK1In(i) )",
          "BRK1In(i+1) = sigma( + 1.0 * SEQ2In(i) - 1.0 * SEQ2Reset(i) )",
      }));
}

TEST_F(ControlTest, RepeatRunsItsBodyBeforeTheCondition) {
  const Placed loop = InsertRepeat(gen_, InSeq1());
  const std::string body = InsertSkip(gen_, Detached("repeat")).block;
  const std::string condition = True(Detached("repeat"));
  CloseRepeat(gen_, InSeq1(loop.activator), loop.block, condition, body);
  // For a true value RPT1Out sums to 1 + 1 - 1 = 1 and RPT1In to 1 - 1 = 0, so the loop ends; for
  // a false one they are 0 and 1, and the body runs again. RPT1In reaches the condition through
  // SKIP1, never directly.
  EXPECT_EQ(Equations({"RPT1In", "RPT1Out", "SKIP1In", "VB1In"}),
            (Lines{
                "RPT1In(i+1) = sigma( + 1.0 * SEQ1In(i) - 1.0 * SEQ1Reset(i) + 1.0 * VB1Out(i) "
                "- 1.0 * VB1Resl(i) )",
                "RPT1Out(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 1.0 * VB1Out(i) + 1.0 * VB1Resl(i) "
                "- 1.0 )",
                "SKIP1In(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 1.0 * RPT1In(i) )",
                "VB1In(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 1.0 * SKIP1Out(i) )",
            }));
}

// BREAK and CONTINUE end the scope they stand in; a BREAK whose loop body
// has no scope of its own leaves that scope alone.
TEST_F(ControlTest, BreakAndContinueReachTheirScope) {
  InsertWhile(gen_, InSeq1());
  // The detached site has SEQ1 as its scope, the same one that holds the loop. With ends_scope
  // true, BRK1In would turn up in SEQ1Reset and end the statements around the loop too; the
  // expected line has CTN1In there alone.
  InsertBreak(gen_, Detached("while"), "WHL1", /*ends_scope=*/false);
  InsertContinue(gen_, InSeq1());
  EXPECT_EQ(Equations({"SEQ1Reset", "SEQ1Out", "BRK1In", "CTN1In"}),
            (Lines{
                "SEQ1Reset(i+1) = sigma( + 1.0 * SEQ1Retry(i) + 1.0 * SEQ1Abort(i) + 1.0 * "
                "CTN1In(i) )",
                "SEQ1Out(i+1) = sigma( + 1.0 * SEQ1dAbr(i) + 1.0 * CTN1In(i) )",
                "BRK1In(i+1) = sigma( - 1.0 * SEQ1Reset(i) )",
                "CTN1In(i+1) = sigma( + 1.0 * SEQ1In(i) - 1.0 * SEQ1Reset(i) )",
            }));
}

TEST_F(ControlTest, TryStartsItsProcessAndCountsItsTime) {
  const std::string process = SeqOfSkip(Detached("alarm"));
  const Placed placed = InsertTry(gen_, InSeq1(), process, "VARIMn0:t");
  EXPECT_EQ(placed.block, "TRY1");
  EXPECT_EQ(placed.activator, "TRY1Out");
  // TRY1Inc grows by 1E-13 an iteration while TRY1wInc holds itself at 1, and TRY1wVal keeps what
  // TRY1Val gave when TRY1In pulsed: a time variable of 0.5000000000003 leaves 0.5000000000003 + 1
  // - 1.5000000000001 = 2E-13. Once the count is one step past that, TRY1Equ is 1E-13, and the
  // weight 2E13 turns it into 2, enough to fire TRY1Out and clear the count. TRY1Out also feeds
  // SEQ2Reset, so the process ends with the TRY. Its -2.0 on itself outweighs a late SEQ2Out of
  // 1.0.
  EXPECT_EQ(Equations({"TRY1In", "TRY1Out", "TRY1dIn", "TRY1ddIn", "TRY1wInc", "TRY1Inc",
                       "TRY1wVal", "TRY1Val", "TRY1Equ", "SEQ2In", "SEQ2Reset"}),
            (Lines{
                "TRY1In(i+1) = sigma( + 1.0 * SEQ1In(i) - 1.0 * SEQ1Reset(i) )",
                "TRY1Out(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 1.0 * SEQ2Out(i) - 2.0 * TRY1Out(i) "
                "+ 2E13 * TRY1Equ(i) )",
                "TRY1dIn(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 1.0 * TRY1In(i) )",
                "TRY1ddIn(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 1.0 * TRY1dIn(i) )",
                "TRY1wInc(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 1.0 * TRY1In(i) - 1.0 * TRY1Out(i) "
                "+ 1.0 * TRY1wInc(i) - 2E13 * TRY1Equ(i) )",
                "TRY1Inc(i+1) = sigma( - 1.0 * SEQ1Reset(i) - 1.0 * TRY1Out(i) + 1E-13 * "
                "TRY1wInc(i) + 1.0 * TRY1Inc(i) - 2E13 * TRY1Equ(i) )",
                "TRY1wVal(i+1) = sigma( - 1.0 * SEQ1Reset(i) - 1.0 * TRY1Out(i) + 1.0 * "
                "TRY1wVal(i) + 1.0 * TRY1Val(i) - 2E13 * TRY1Equ(i) )",
                "TRY1Val(i+1) = sigma( + 1.0 * VARIMn0:t(i) - 1.0 * SEQ1Reset(i) + 1.0 * "
                "TRY1In(i) - 1.5000000000001 )",
                "TRY1Equ(i+1) = sigma( - 1.0 * SEQ1Reset(i) - 1.0 * TRY1Out(i) + 1.0 * TRY1Inc(i) "
                "- 1.0 * TRY1wVal(i) - 1E13 * TRY1Equ(i) )",
                "SEQ2In(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 2.0 * SEQ2dRet(i) + 1.0 * "
                "TRY1ddIn(i) )",
                "SEQ2Reset(i+1) = sigma( + 1.0 * SEQ1Reset(i) + 1.0 * SEQ2Retry(i) + 1.0 * "
                "SEQ2Abort(i) + 1.0 * TRY1Out(i) )",
            }));
}

// DELAY clears its whole count when it starts its process, CYCLE only the
// count itself, so the period stays.
TEST_F(ControlTest, DelayAndCycleStartTheirProcessFromTheCount) {
  const std::string delayed = InsertSkip(gen_, Detached("alarm")).block;
  InsertDelay(gen_, InSeq1(), delayed, "VARIMn0:t");
  const std::string cycled = InsertSkip(gen_, Detached("alarm")).block;
  InsertCycle(gen_, InSeq1("DLY1Out"), cycled, "VARIMn0:t");
  // Unlike a TRY, both blocks fire Out from the process they started, and their Equ starts that
  // process. CYC1Equ has an extra -1E-14: equal counts give a sum below zero, while one step of
  // 1E-13 leaves 9E-14, which the weight 2E13 raises to 1.8, still enough to start SKIP2.
  EXPECT_EQ(Equations({"DLY1Out", "DLY1wVal", "DLY1Val", "SKIP1In", "CYC1Out", "CYC1wVal",
                       "CYC1Val", "CYC1Equ", "SKIP2In"}),
            (Lines{
                "DLY1Out(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 1.0 * SKIP1Out(i) )",
                "DLY1wVal(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 1.0 * DLY1wVal(i) + 1.0 * "
                "DLY1Val(i) - 2E13 * DLY1Equ(i) )",
                "DLY1Val(i+1) = sigma( + 1.0 * VARIMn0:t(i) - 1.0 * SEQ1Reset(i) + 1.0 * "
                "DLY1In(i) - 1.5000000000004 )",
                "SKIP1In(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 2E13 * DLY1Equ(i) )",
                "CYC1Out(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 1.0 * SKIP2Out(i) )",
                "CYC1wVal(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 1.0 * CYC1wVal(i) + 1.0 * "
                "CYC1Val(i) )",
                "CYC1Val(i+1) = sigma( + 1.0 * VARIMn0:t(i) - 1.0 * SEQ1Reset(i) + 1.0 * "
                "CYC1In(i) - 1.5000000000003 )",
                "CYC1Equ(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 1.0 * CYC1Inc(i) - 1.0 * "
                "CYC1wVal(i) - 1E13 * CYC1Equ(i) - 1E-14 )",
                "SKIP2In(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 2E13 * CYC1Equ(i) )",
            }));
}

// A loop body or a timed process that made no block is done at once: what
// would start it goes on to where its Out would have gone.
TEST_F(ControlTest, AnEmptyBodyOrProcessIsDoneAtOnce) {
  const Placed loop = InsertWhile(gen_, InSeq1());
  CloseWhile(gen_, InSeq1(loop.activator), loop.block, True(Detached("while")), "");
  const Placed again = InsertRepeat(gen_, InSeq1(loop.activator));
  CloseRepeat(gen_, InSeq1(again.activator), again.block, True(Detached("repeat")), "");
  InsertDelay(gen_, InSeq1(again.activator), "", "VARIMn0:t");
  // Each line shows the link that skips the missing block: WHL1ExpR goes back to WHL1In, RPT1In
  // starts its condition VB2, and DLY1Equ fires DLY1Out with the 2E13 it would have used on the In
  // of a process. That weight has to stay, since DLY1Equ carries a tiny difference, not a full
  // pulse.
  EXPECT_EQ(Equations({"WHL1In", "VB2In", "DLY1Out"}),
            (Lines{
                "WHL1In(i+1) = sigma( + 1.0 * SEQ1In(i) - 1.0 * SEQ1Reset(i) + 1.0 * WHL1ExpR(i) )",
                "VB2In(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 1.0 * RPT1In(i) )",
                "DLY1Out(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 2E13 * DLY1Equ(i) )",
            }));
}

}  // namespace
}  // namespace veldor
