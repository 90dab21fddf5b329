// SEND, RECEIVE, GUARD, START and WAIT as the translator calls them: whole
// equation lines of each block and of the variables they touch.
#include "generate/channels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generate/generator_fixture.h"
#include "engine/equations.h"
#include "generate/declarations.h"
#include "generate/guards.h"
#include "generate/processes.h"
#include "generate/program.h"

namespace veldor {
namespace {

using Lines = std::vector<std::string>;

// A root block with its Reset and the program's variables x, c and g.
class ChannelsTest : public GeneratorTest {
 protected:
  ChannelsTest() {
    x_ = InsertVariable(gen_, RootSite(), "x", ValueType::kInteger);
    c_ = InsertVariable(gen_, RootSite(), "c", ValueType::kChannel);
    g_ = InsertVariable(gen_, RootSite(), "g", ValueType::kGuard);
  }

  std::string x_, c_, g_;
};

// SEND x TO c; RECEIVE x FROM c; in a SEQ: the second starts from the
// first's Out, and both are inhibited by the SEQ's Reset.
TEST_F(ChannelsTest, SendAndReceiveInASeq) {
  const Placed seq = InsertSeq(gen_, RootSite());
  const Placed send =
      InsertSend(gen_, Site{"SEQ1", BlockKind::kSeq, "SEQ1", seq.activator}, c_, x_);
  EXPECT_EQ(send.block, "SEND1");
  EXPECT_EQ(send.activator, "SEND1Out");
  const Placed receive =
      InsertReceive(gen_, Site{"SEQ1", BlockKind::kSeq, "SEQ1", send.activator}, c_, x_);
  EXPECT_EQ(receive.block, "RECV1");
  EXPECT_EQ(receive.activator, "RECV1Out");
  EXPECT_EQ(
      Equations({"SEND1In", "SEND1Out", "SEND1Wait", "SEND1Flg", "SEND1Val", "RECV1In", "RECV1Out",
                 "RECV1Wait", "RECV1Val", "VARCMn0:c", "VARCMn0:cFlg", "VARIMn0:x"}),
      (Lines{
          "SEND1In(i+1) = sigma( + 1.0 * SEQ1In(i) - 1.0 * SEQ1Reset(i) + 1.0 * SEND1In(i) - "
          "1.0 * SEND1Wait(i) )",
          "SEND1Out(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 1.0 * SEND1Wait(i) )",
          "SEND1Wait(i+1) = sigma( + 2.0 * VARCMn0:cFlg(i) - 1.0 * SEQ1Reset(i) + 1.0 * "
          "SEND1In(i) - 1.0 * SEND1Wait(i) - 2.0 )",
          "SEND1Flg(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 1.0 * SEND1Wait(i) )",
          "SEND1Val(i+1) = sigma( + 1.0 * VARIMn0:x(i) - 1.0 * SEQ1Reset(i) + 1.0 * "
          "SEND1Wait(i) - 1.0 )",
          "RECV1In(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 1.0 * SEND1Out(i) + 1.0 * RECV1In(i) - "
          "1.0 * RECV1Wait(i) )",
          "RECV1Out(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 1.0 * RECV1Wait(i) )",
          "RECV1Wait(i+1) = sigma( - 2.0 * VARCMn0:cFlg(i) - 1.0 * SEQ1Reset(i) + 1.0 * "
          "RECV1In(i) - 1.0 * RECV1Wait(i) )",
          "RECV1Val(i+1) = sigma( + 1.0 * VARCMn0:c(i) - 1.0 * SEQ1Reset(i) + 1.0 * "
          "RECV1Wait(i) - 1.0 )",
          "VARCMn0:c(i+1) = sigma( + 1.0 * VARCMn0:c(i) + 1.0 * SEND1Val(i) - 1.0 * "
          "RECV1Wait(i) )",
          "VARCMn0:cFlg(i+1) = sigma( + 1.0 * Mn0In(i) + 1.0 * VARCMn0:cFlg(i) - 1.0 * "
          "SEND1Flg(i) + 1.0 * RECV1Wait(i) )",
          "VARIMn0:x(i+1) = sigma( + 1.0 * VARIMn0:x(i) - 1.0 * RECV1Wait(i) + 1.0 * "
          "RECV1Val(i) )",
      }));
}

// GUARD SKIP; WITH g; START g; WAIT g; at the root: the SKIP, made
// detached, is started only by the GUARD's dGrd.
TEST_F(ChannelsTest, GuardStartAndWaitAtTheRoot) {
  const Placed skip =
      InsertSkip(gen_, Site{"dummy guard", BlockKind::kDetached, "Mn0", "dummy guard"});
  const Placed guard = InsertGuard(gen_, RootSite(), skip.block, g_);
  EXPECT_EQ(guard.block, "GRD1");
  EXPECT_EQ(guard.activator, "Mn0In");
  EXPECT_EQ(InsertStart(gen_, RootSite(), g_).block, "STG1");
  EXPECT_EQ(InsertWait(gen_, RootSite(), g_).block, "WAIT1");
  EXPECT_EQ(
      Equations({"SKIP1In", "GRD1In", "GRD1Out", "GRD1dGrd", "GRD1Blk", "STG1In", "STG1Out",
                 "WAIT1In", "WAIT1Out", "WAIT1Wt", "VARGMn0:g", "VARGMn0:gFlg"}),
      (Lines{
          "SKIP1In(i+1) = sigma( - 1.0 * Mn0Reset(i) + 1.0 * GRD1dGrd(i) )",
          "GRD1In(i+1) = sigma( + 1.0 * Mn0In(i) - 1.0 * Mn0Reset(i) )",
          "GRD1Out(i+1) = sigma( - 1.0 * Mn0Reset(i) + 1.0 * GRD1In(i) )",
          "GRD1dGrd(i+1) = sigma( - 1.0 * Mn0Reset(i) + 1.0 * VARGMn0:g(i) - 1.0 * GRD1Blk(i) )",
          "GRD1Blk(i+1) = sigma( - 1.0 * Mn0Reset(i) + 1.0 * VARGMn0:g(i) - 1.0 * SKIP1Out(i) + "
          "1.0 * GRD1Blk(i) )",
          "STG1In(i+1) = sigma( + 1.0 * Mn0In(i) - 1.0 * Mn0Reset(i) )",
          "STG1Out(i+1) = sigma( - 1.0 * Mn0Reset(i) + 1.0 * STG1In(i) )",
          "WAIT1In(i+1) = sigma( + 1.0 * Mn0In(i) - 1.0 * Mn0Reset(i) )",
          "WAIT1Out(i+1) = sigma( - 1.0 * Mn0Reset(i) + 1.0 * VARGMn0:gFlg(i) - 1.0 * "
          "WAIT1Out(i) + 1.0 * WAIT1Wt(i) - 1.0 )",
          "WAIT1Wt(i+1) = sigma( - 1.0 * Mn0Reset(i) + 1.0 * WAIT1In(i) - 1.0 * WAIT1Out(i) + "
          "1.0 * WAIT1Wt(i) )",
          "VARGMn0:g(i+1) = sigma( - 1.0 * VARGMn0:g(i) + 1.0 * STG1In(i) )",
          "VARGMn0:gFlg(i+1) = sigma( - 1.0 * GRD1Blk(i) + 1.0 )",
      }));
}

// The blocks' neurons stand in the listed order, after the ones made
// before. A GUARD over an empty process lets its own dGrd clear Blk.
TEST_F(ChannelsTest, NeuronsInTheListedOrderAndAnEmptyGuardedProcess) {
  const int before = net_.neuron_count();
  InsertSend(gen_, RootSite(), c_, x_);
  InsertReceive(gen_, RootSite(), c_, x_);
  InsertGuard(gen_, RootSite(), "", g_);
  InsertStart(gen_, RootSite(), g_);
  InsertWait(gen_, RootSite(), g_);
  Lines names;
  for (int i = before + 1; i <= net_.neuron_count(); ++i) names.push_back(net_.NeuronAt(i).name);
  EXPECT_EQ(names, (Lines{"SEND1In", "SEND1Out", "SEND1Wait", "SEND1Flg", "SEND1Val", "RECV1In",
                          "RECV1Out", "RECV1Wait", "RECV1Val", "GRD1In", "GRD1Out", "GRD1dGrd",
                          "GRD1Blk", "STG1In", "STG1Out", "WAIT1In", "WAIT1Out", "WAIT1Wt"}));
  EXPECT_EQ(EquationOf(net_, "GRD1Blk", {}),
            "GRD1Blk(i+1) = sigma( - 1.0 * Mn0Reset(i) + 1.0 * VARGMn0:g(i) - 1.0 * GRD1dGrd(i) + "
            "1.0 * GRD1Blk(i) )");
}

}  // namespace
}  // namespace veldor
