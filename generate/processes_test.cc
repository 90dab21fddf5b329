#include "generate/processes.h"

#include <gtest/gtest.h>

#include "generate/generator_fixture.h"
#include "engine/equations.h"
#include "generate/program.h"
#include "naming/roles.h"

namespace veldor {
namespace {

// Generators called as the translator calls them, on a net that holds the
// root block; the listing shows what each made.
class ProcessesTest : public GeneratorTest {};

TEST_F(ProcessesTest, RolesAreCutLikeEveryName) {
  EXPECT_EQ(In("SEQ1"), "SEQ1In");
  EXPECT_EQ(LatchOf("PAR2", 3), "PAR2WPr3");
  EXPECT_EQ(EntryOf("CHO1", 2), "CHO1IN2");
  EXPECT_EQ(FlagOf("VARCMn0:IN1"), "VARCMn0:IN1Flg");
  EXPECT_EQ(ResetOf("FI:abcdefghijklmnopqrstu"), "FI:abcdefghijklmnopqrstu");
}

// In a SEQ the activator moves on to each block's Out; under the root (or a
// PAR) it stays, so every block there starts from the same pulse.
TEST_F(ProcessesTest, SkipAndStopMoveTheActivatorOnlyInsideASeq) {
  const Placed seq = InsertSeq(gen_, RootSite());
  EXPECT_EQ(seq.block, "SEQ1");
  EXPECT_EQ(seq.activator, "SEQ1In");
  const Site in_seq{"SEQ1", BlockKind::kSeq, "SEQ1", seq.activator};
  const Placed skip = InsertSkip(gen_, in_seq);
  EXPECT_EQ(skip.block, "SKIP1");
  EXPECT_EQ(skip.activator, "SKIP1Out");
  const Placed stop = InsertStop(gen_, Site{"SEQ1", BlockKind::kSeq, "SEQ1", skip.activator});
  EXPECT_EQ(stop.activator, "STOP1Out");  // a neuron that is never made
  EXPECT_EQ(CloseSeq(gen_, RootSite(), "SEQ1", stop.activator).activator, "Mn0In");
  EXPECT_EQ(Equations({"SKIP1In", "SKIP1Out", "STOP1In", "SEQ1Out"}),
            (std::vector<std::string>{
                "SKIP1In(i+1) = sigma( + 1.0 * SEQ1In(i) - 1.0 * SEQ1Reset(i) )",
                "SKIP1Out(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 1.0 * SKIP1In(i) )",
                "STOP1In(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 1.0 * SKIP1Out(i) )",
                "SEQ1Out(i+1) = sigma( + 1.0 * SEQ1dAbr(i) )",
            }));
  const Placed at_root = InsertSkip(gen_, RootSite());
  EXPECT_EQ(at_root.activator, "Mn0In");
}

// Each block made under a PAR gets the next join latch; once the PAR is
// closed its Wait waits for all of them (bias 1 - n).
TEST_F(ProcessesTest, ParBranchesGetLatchesInOrder) {
  const Placed par = InsertPar(gen_, RootSite());
  const Site in_par{par.block, BlockKind::kPar, par.block, par.activator};
  for (int k = 0; k < 3; ++k) EXPECT_EQ(InsertSkip(gen_, in_par).activator, "PAR1In");
  EXPECT_EQ(gen_.circuits().BranchesOf("PAR1"), 3);
  EXPECT_EQ(ClosePar(gen_, RootSite(), par.block).activator, "Mn0In");
  EXPECT_EQ(Equations({"PAR1WPr2", "PAR1Wait"}),
            (std::vector<std::string>{
                "PAR1WPr2(i+1) = sigma( - 1.0 * PAR1Reset(i) - 1.0 * PAR1Wait(i) + 1.0 * "
                "SKIP2Out(i) + 1.0 * PAR1WPr2(i) )",
                "PAR1Wait(i+1) = sigma( - 1.0 * PAR1Reset(i) - 1.0 * PAR1Wait(i) + 1.0 * "
                "PAR1WPr1(i) + 1.0 * PAR1WPr2(i) + 1.0 * PAR1WPr3(i) - 2.0 )",
            }));
}

// A compile that stops inside a PAR lists its Wait with the branches
// counted so far.
TEST_F(ProcessesTest, AnOpenParShowsItsBranchesWhenTheCompileStops) {
  const Placed par = InsertPar(gen_, RootSite());
  const Site in_par{par.block, BlockKind::kPar, par.block, par.activator};
  InsertSkip(gen_, in_par);
  InsertSkip(gen_, in_par);
  EXPECT_EQ(net_.GetBias("PAR1Wait"), 1.0L);
  gen_.ShowUnfinished();
  EXPECT_EQ(net_.GetBias("PAR1Wait"), -1.0L);
}

// A CHOOSE's alternatives are started through numbered entries and finish
// its Out directly; the circuit registry counts them.
TEST_F(ProcessesTest, ChooseAlternativesGetEntries) {
  net_.AddNeuron("CHO1Out", 0);
  net_.AddNeuron("CHO1Reset", 0);
  net_.AddNeuron("CHO1dIn", 0);
  const Site in_choose{"CHO1", BlockKind::kChoose, "CHO1", "CHO1In"};
  InsertSkip(gen_, in_choose);
  InsertSkip(gen_, in_choose);
  EXPECT_EQ(gen_.circuits().AlternativesOf("CHO1"), 2);
  EXPECT_EQ(Equations({"SKIP2In", "CHO1Out"}),
            (std::vector<std::string>{
                "SKIP2In(i+1) = sigma( - 1.0 * CHO1Reset(i) - 1.0 * CHO1Reset(i) + 1.0 * "
                "CHO1IN2(i) )",
                "CHO1Out(i+1) = sigma( + 1.0 * SKIP1Out(i) + 1.0 * SKIP2Out(i) )",
            }));
}

// Without reset links a SEQ has no scope frame, and links to a Reset that
// does not exist are not made.
TEST_F(ProcessesTest, NoResetMakesNoScopeFrame) {
  Net net;
  SymbolTable symbols;
  NameTree scopes;
  GenContext g(net, symbols, scopes);
  g.Start(0);
  InsertRootBlock(g);
  g.set_reset_enabled(false);
  const Placed seq = InsertSeq(g, Site{"Mn0", BlockKind::kRoot, "Mn0", "Mn0In"});
  InsertSkip(g, Site{seq.block, BlockKind::kSeq, seq.block, seq.activator});
  EXPECT_EQ(net.neuron_count(), 6);
  EXPECT_EQ(EquationOf(net, "SKIP1In", {}), "SKIP1In(i+1) = sigma( + 1.0 * SEQ1In(i) )");
}

TEST_F(ProcessesTest, FinishingLinksTheMainBlockAndRemovesTheQueued) {
  const Placed skip = InsertSkip(gen_, RootSite());
  net_.AddNeuron("queued", 0);
  net_.AddSynapse("SKIP1Out", "queued", 1.0L);
  net_.set_remove_unused(false);
  FinishProgram(gen_, skip.block, {"queued"});
  EXPECT_EQ(EquationOf(net_, "Mn0Out", {}), "Mn0Out(i+1) = sigma( + 1.0 * SKIP1Out(i) )");
  EXPECT_EQ(net_.GetBias("queued"), kMissingValue);
}

}  // namespace
}  // namespace veldor
