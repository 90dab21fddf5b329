#include "generate/choice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "generate/generator_fixture.h"
#include "engine/equations.h"
#include "generate/processes.h"
#include "generate/program.h"
#include "naming/roles.h"

namespace veldor {
namespace {

// Generators called as the translator calls them: the CHOOSE or LOCK stands
// in a SEQ under the root, so its outer scope is the SEQ's.
class ChoiceTest : public GeneratorTest {
 protected:
  ChoiceTest() {
    // This SEQ is made before anything else in a test, which is why the expected lines name SEQ1
    // as the outer scope and as the source of the first start.
    const Placed seq = InsertSeq(gen_, RootSite());
    in_seq_ = Site{seq.block, BlockKind::kSeq, seq.block, seq.activator};
  }

  // A CHOOSE of |n| SKIP alternatives, closed.
  Placed Choose(std::int64_t n) {
    const Placed opened = InsertChoose(gen_, in_seq_);
    const Site body{opened.block, BlockKind::kChoose, opened.block, opened.activator};
    // The same site serves every SKIP: an alternative starts from its own entry, not from the Out
    // of the one before, so the activator is not carried along as it would be in a SEQ.
    for (std::int64_t k = 0; k < n; ++k) InsertSkip(gen_, body);
    // The count has to be read here, since it lives in the bias of dIn and CloseChoose sets that
    // bias to 0.
    EXPECT_EQ(AlternativesOf(gen_, opened.block), n);
    return CloseChoose(gen_, in_seq_, opened.block);
  }

  // A LOCK on |name| holding one SKIP, closed, placed after |site|'s activator.
  Placed Lock(const std::string& name, const Site& site) {
    // The ring is found by its counter's name, so calls with the same name share one ring within a
    // test's net.
    const Placed opened = InsertLock(gen_, site, LockCounterOf(name));
    const Site body{opened.block, BlockKind::kLock, opened.block, opened.activator};
    const Placed skip = InsertSkip(gen_, body);
    // The SKIP's Out ends the body and so fires the LOCK's Out, which puts the token back.
    return CloseLock(gen_, site, opened.block, skip.activator);
  }

  // The neurons whose names start with |prefix|, in listing order.
  std::vector<std::string> NamesStartingWith(const std::string& prefix) const {
    std::vector<std::string> names;
    // Neurons are numbered from 1, so the last index is the count itself.
    for (int i = 1; i <= net_.neuron_count(); ++i) {
      const std::string name = net_.NeuronAt(i).name;
      // Matches at position 0 only. A short prefix also takes longer names, so "CHO1" would
      // include a CHO10 and "VARLm" the ring of any lock whose name begins with m.
      if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    return names;
  }

  // The place of a first statement in the SEQ; a later statement needs a copy whose activator is
  // the one the previous statement returned.
  Site in_seq_;
};

using Lines = std::vector<std::string>;

// What the listing gives for a neuron that does not exist.
constexpr const char* kMissing = "N/A";

TEST_F(ChoiceTest, ThreeAlternativesDrawTwoBitsWithOneSpare) {
  const Placed cho = Choose(3);
  EXPECT_EQ(cho.block, "CHO1");
  EXPECT_EQ(cho.activator, "CHO1Out");  // it stands in a SEQ
  EXPECT_TRUE(gen_.random_source_made());
  // The order shows who makes what: opening makes In to dAbr, each SKIP adds its entry, and
  // closing adds the bits, the delay and the spare IN4.
  EXPECT_EQ(NamesStartingWith("CHO1"),
            (Lines{"CHO1In", "CHO1Out", "CHO1dIn", "CHO1Reset", "CHO1Retry", "CHO1Abort",
                   "CHO1Resl", "CHO1dRet", "CHO1dAbr", "CHO1IN1", "CHO1IN2", "CHO1IN3",
                   "CHO1G_1", "CHO1G_2", "CHO1d1G1", "CHO1IN4"}));
  // IN3 stands for code 2, so G_1 = 0 and G_2 = 1 give 1 - 0 + 1 - 1 = 1, while G_1 = G_2 = 1 give
  // 1 - 1 + 1 - 1 = 0 and fire IN4 instead, with 1 + 1 + 1 - 2 = 1. IN4 leads back to CHO1In for
  // another draw. Repeated links are listed as separate terms, hence the two SEQ1Reset terms in
  // each bit: CloseChoose links that Reset once when it makes the bit and once when it wires In to
  // it.
  EXPECT_EQ(
      Equations({"CHO1In", "CHO1Out", "CHO1dIn", "CHO1Reset", "CHO1IN1", "CHO1IN2", "CHO1IN3",
                 "CHO1G_1", "CHO1G_2", "CHO1d1G1", "CHO1IN4", "SKIP2In"}),
      (Lines{
          "CHO1In(i+1) = sigma( + 1.0 * SEQ1In(i) - 1.0 * SEQ1Reset(i) + 2.0 * CHO1dRet(i) "
          "+ 1.0 * CHO1IN4(i) )",
          "CHO1Out(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 1.0 * CHO1dAbr(i) + 1.0 * SKIP1Out(i) "
          "+ 1.0 * SKIP2Out(i) + 1.0 * SKIP3Out(i) )",
          "CHO1dIn(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 1.0 * CHO1In(i) - 1.0 * CHO1Reset(i) )",
          "CHO1Reset(i+1) = sigma( + 1.0 * SEQ1Reset(i) + 1.0 * CHO1Retry(i) + 1.0 * "
          "CHO1Abort(i) )",
          "CHO1IN1(i+1) = sigma( + 1.0 * CHO1dIn(i) - 1.0 * CHO1G_1(i) - 1.0 * CHO1G_2(i) )",
          "CHO1IN2(i+1) = sigma( + 1.0 * CHO1dIn(i) + 1.0 * CHO1G_1(i) - 1.0 * CHO1G_2(i) "
          "- 1.0 )",
          "CHO1IN3(i+1) = sigma( + 1.0 * CHO1dIn(i) - 1.0 * CHO1G_1(i) + 1.0 * CHO1G_2(i) "
          "- 1.0 )",
          "CHO1G_1(i+1) = sigma( - 1.0 * SEQ1Reset(i) - 1.0 * SEQ1Reset(i) + 1.0 * CHO1In(i) "
          "+ 1.0 * CHO1d1G1(i) - 1.0 )",
          "CHO1G_2(i+1) = sigma( - 1.0 * SEQ1Reset(i) - 1.0 * SEQ1Reset(i) + 1.0 * CHO1In(i) "
          "+ 1.0 * GuessB(i) - 1.0 )",
          "CHO1d1G1(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 1.0 * GuessB(i) )",
          "CHO1IN4(i+1) = sigma( + 1.0 * CHO1dIn(i) + 1.0 * CHO1G_1(i) + 1.0 * CHO1G_2(i) "
          "- 2.0 )",
          "SKIP2In(i+1) = sigma( - 1.0 * CHO1Reset(i) - 1.0 * CHO1Reset(i) + 1.0 * CHO1IN2(i) )",
      }));
}

// The draw's shape for a few counts of alternatives: entry k has bias minus
// the count of 1 bits in k - 1, and only the spares lead back to C In.
TEST_F(ChoiceTest, DrawShapeFollowsTheCountOfAlternatives) {
  // The names and lines of a case pair up by position, with kMissing marking the first neuron past
  // the expected range. One alternative needs no bits, so IN1 follows dIn alone. Five need 3 bits
  // and 8 entries, which leaves IN6 to IN8 as spares; bit 1 then has two delays, bit 2 one and bit
  // 3 none, so d2G2 must be absent.
  const struct {
    std::int64_t n;
    std::vector<std::string> names;
    Lines lines;
  } cases[] = {
      {1, {"CHO1In", "CHO1IN1", "CHO1G_1", "CHO1IN2"},
       {"CHO1In(i+1) = sigma( + 1.0 * SEQ1In(i) - 1.0 * SEQ1Reset(i) + 2.0 * CHO1dRet(i) )",
        "CHO1IN1(i+1) = sigma( + 1.0 * CHO1dIn(i) )", kMissing, kMissing}},
      {2, {"CHO1In", "CHO1IN1", "CHO1IN2", "CHO1G_1", "CHO1G_2", "CHO1IN3"},
       {"CHO1In(i+1) = sigma( + 1.0 * SEQ1In(i) - 1.0 * SEQ1Reset(i) + 2.0 * CHO1dRet(i) )",
        "CHO1IN1(i+1) = sigma( + 1.0 * CHO1dIn(i) - 1.0 * CHO1G_1(i) )",
        "CHO1IN2(i+1) = sigma( + 1.0 * CHO1dIn(i) + 1.0 * CHO1G_1(i) - 1.0 )",
        "CHO1G_1(i+1) = sigma( - 1.0 * SEQ1Reset(i) - 1.0 * SEQ1Reset(i) + 1.0 * CHO1In(i) "
        "+ 1.0 * GuessB(i) - 1.0 )",
        kMissing, kMissing}},
      {5, {"CHO1In", "CHO1IN5", "CHO1IN6", "CHO1IN8", "CHO1IN9", "CHO1G_1", "CHO1d1G1",
           "CHO1d2G1", "CHO1d1G2", "CHO1d2G2", "CHO1G_3", "CHO1G_4"},
       {"CHO1In(i+1) = sigma( + 1.0 * SEQ1In(i) - 1.0 * SEQ1Reset(i) + 2.0 * CHO1dRet(i) "
        "+ 1.0 * CHO1IN6(i) + 1.0 * CHO1IN7(i) + 1.0 * CHO1IN8(i) )",
        "CHO1IN5(i+1) = sigma( + 1.0 * CHO1dIn(i) - 1.0 * CHO1G_1(i) - 1.0 * CHO1G_2(i) "
        "+ 1.0 * CHO1G_3(i) - 1.0 )",
        "CHO1IN6(i+1) = sigma( + 1.0 * CHO1dIn(i) + 1.0 * CHO1G_1(i) - 1.0 * CHO1G_2(i) "
        "+ 1.0 * CHO1G_3(i) - 2.0 )",
        "CHO1IN8(i+1) = sigma( + 1.0 * CHO1dIn(i) + 1.0 * CHO1G_1(i) + 1.0 * CHO1G_2(i) "
        "+ 1.0 * CHO1G_3(i) - 3.0 )",
        kMissing,
        "CHO1G_1(i+1) = sigma( - 1.0 * SEQ1Reset(i) - 1.0 * SEQ1Reset(i) + 1.0 * CHO1In(i) "
        "+ 1.0 * CHO1d2G1(i) - 1.0 )",
        "CHO1d1G1(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 1.0 * GuessB(i) )",
        "CHO1d2G1(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 1.0 * CHO1d1G1(i) )",
        "CHO1d1G2(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 1.0 * GuessB(i) )", kMissing,
        "CHO1G_3(i+1) = sigma( - 1.0 * SEQ1Reset(i) - 1.0 * SEQ1Reset(i) + 1.0 * CHO1In(i) "
        "+ 1.0 * GuessB(i) - 1.0 )",
        kMissing}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    // A net and context per case let the block numbers begin again, so each case can expect SEQ1
    // and CHO1.
    Net net;
    SymbolTable symbols;
    NameTree scopes;
    GenContext g(net, symbols, scopes);
    g.Start(0);
    InsertRootBlock(g);
    InsertRootReset(g);
    const Placed seq = InsertSeq(g, Site{"Mn0", BlockKind::kRoot, "Mn0", "Mn0In"});
    const Site in_seq{seq.block, BlockKind::kSeq, seq.block, seq.activator};
    const Placed opened = InsertChoose(g, in_seq);
    const Site body{opened.block, BlockKind::kChoose, opened.block, opened.activator};
    for (std::int64_t k = 0; k < c.n; ++k) InsertSkip(g, body);
    CloseChoose(g, in_seq, opened.block);
    Lines lines;
    for (const std::string& name : c.names) lines.push_back(EquationOf(net, name, {}));
    EXPECT_EQ(lines, c.lines);
    // With five alternatives the bias stood at 6 before closing. Left there, it would make dIn
    // fire without a start from In.
    EXPECT_EQ(net.GetBias("CHO1dIn"), 0.0L);
  }
}

// The Part's rounding of log2(n) + 0.49 is the smallest b with 2^b >= n up
// to 256 alternatives; past that it would leave alternatives unreachable
// (257 would get 8 bits), so the smallest covering power holds for every n.
TEST_F(ChoiceTest, BitsCoverEveryAlternative) {
  // The rounding goes up only when log2(n) has a fraction of at least 0.01. For 129 the sum is
  // about 7.501 and gives 8, which is still enough.
  for (std::int64_t n = 1; n <= 256; ++n) {
    EXPECT_EQ(ChooseBits(n), std::llround(std::log2(static_cast<double>(n)) + 0.49)) << n;
  }
  // Here log2 is about 8.006, so the sum of about 8.496 rounds down to 8, and 2^8 = 256 entries
  // are one too few.
  EXPECT_EQ(std::llround(std::log2(257.0) + 0.49), 8);
  EXPECT_EQ(ChooseBits(257), 9);
  Choose(257);
  EXPECT_TRUE(net_.NeuronExists("CHO1G_9"));
  // Entry 258 is the first spare. Its link runs from the spare to CHO1In, so In is not among its
  // own inputs; the search is case-sensitive and does not match the IN of an entry name.
  EXPECT_EQ(EquationOf(net_, "CHO1IN258", {}).find("CHO1In"), std::string::npos);
  EXPECT_NE(EquationOf(net_, "CHO1IN258", {}), "");
  // Nine bits give 2^9 = 512 entries, 257 for alternatives and 255 spares, and none beyond.
  EXPECT_TRUE(net_.NeuronExists("CHO1IN512"));
  EXPECT_FALSE(net_.NeuronExists("CHO1IN513"));
  // Entry 512 stands for code 511, whose nine bits are all 1, and each 1 bit takes 1 off the bias.
  EXPECT_EQ(net_.GetBias("CHO1IN512"), -9.0L);
}

TEST_F(ChoiceTest, FirstLockOnANameMakesTheRing) {
  const Placed opened = InsertLock(gen_, in_seq_, LockCounterOf("m"));
  EXPECT_EQ(opened.block, "LCK1");
  EXPECT_EQ(opened.activator, "LCK1dIn");  // the body starts with the token
  EXPECT_EQ(gen_.circuits().SlotsOf("VARLm"), 1);
  const Site body{opened.block, BlockKind::kLock, opened.block, opened.activator};
  const Placed skip = InsertSkip(gen_, body);
  EXPECT_EQ(CloseLock(gen_, in_seq_, opened.block, skip.activator).activator, "LCK1Out");
  EXPECT_EQ(NamesStartingWith("LCK1"),
            (Lines{"LCK1In", "LCK1Out", "LCK1dIn", "LCK1Reset", "LCK1Retry", "LCK1Abort",
                   "LCK1Resl", "LCK1dRet", "LCK1dAbr", "LCK1Hld", "LCK1Rtn"}));
  EXPECT_EQ(NamesStartingWith("VARLm"),
            (Lines{"VARLm", "VARLm0", "VARLm0d", "VARLm1", "VARLm1d"}));
  // The last slot hands the token back to slot 0 once the program is complete.
  EXPECT_EQ(EquationOf(net_, "VARLm0", {}), "VARLm0(i+1) = sigma( + 1.0 * Mn0In(i) )");
  gen_.CloseRings();
  EXPECT_EQ(
      Equations({"LCK1In", "LCK1Out", "LCK1dIn", "LCK1Reset", "VARLm0", "VARLm0d", "VARLm1",
                 "VARLm1d", "SKIP1In"}),
      (Lines{
          "LCK1In(i+1) = sigma( + 1.0 * SEQ1In(i) - 1.0 * SEQ1Reset(i) + 1.0 * LCK1In(i) "
          "- 1.0 * LCK1dIn(i) + 2.0 * LCK1dRet(i) )",
          "LCK1Out(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 1.0 * LCK1dAbr(i) + 1.0 * SKIP1Out(i) )",
          "LCK1dIn(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 1.0 * LCK1In(i) + 1.0 * VARLm0(i) "
          "- 1.0 * LCK1Reset(i) - 1.0 )",
          "LCK1Reset(i+1) = sigma( + 1.0 * SEQ1Reset(i) + 1.0 * LCK1Retry(i) + 1.0 * "
          "LCK1Abort(i) )",
          "VARLm0(i+1) = sigma( + 1.0 * Mn0In(i) + 1.0 * VARLm1d(i) )",
          "VARLm0d(i+1) = sigma( + 1.0 * VARLm0(i) )",
          "VARLm1(i+1) = sigma( + 1.0 * LCK1Out(i) - 1.0 * LCK1dIn(i) + 1.0 * VARLm0d(i) "
          "+ 1.0 * LCK1Rtn(i) )",
          "VARLm1d(i+1) = sigma( + 1.0 * VARLm1(i) )",
          "SKIP1In(i+1) = sigma( + 1.0 * LCK1dIn(i) - 1.0 * LCK1Reset(i) )",
      }));
  // Held from dIn to Out; a reset while held gives the token back.
  EXPECT_EQ(Equations({"LCK1Hld", "LCK1Rtn"}),
            (Lines{
                "LCK1Hld(i+1) = sigma( - 1.0 * LCK1Out(i) + 1.0 * LCK1dIn(i) + 1.0 * "
                "LCK1Hld(i) - 1.0 * LCK1Rtn(i) )",
                "LCK1Rtn(i+1) = sigma( - 2.0 * LCK1Out(i) + 1.0 * LCK1Reset(i) + 1.0 * "
                "LCK1Hld(i) - 1.0 )",
            }));
}

// A second LOCK on the name takes the slot after the first, and the ring
// closes behind the last; a LOCK on another name has a ring of its own.
TEST_F(ChoiceTest, LaterLocksExtendTheirNamesRing) {
  const Placed first = Lock("m", in_seq_);
  const Placed second = Lock("m", Site{in_seq_.parent, in_seq_.parent_kind, in_seq_.reset,
                                       first.activator});
  Lock("n", Site{in_seq_.parent, in_seq_.parent_kind, in_seq_.reset, second.activator});
  EXPECT_EQ(gen_.circuits().SlotsOf("VARLm"), 2);
  EXPECT_EQ(gen_.circuits().SlotsOf("VARLn"), 1);
  gen_.CloseRings();
  EXPECT_EQ(Equations({"VARLm0", "VARLm1d", "VARLm2", "LCK2dIn", "VARLn0", "LCK3dIn"}),
            (Lines{
                "VARLm0(i+1) = sigma( + 1.0 * Mn0In(i) + 1.0 * VARLm2d(i) )",
                "VARLm1d(i+1) = sigma( + 1.0 * VARLm1(i) )",
                "VARLm2(i+1) = sigma( + 1.0 * VARLm1d(i) + 1.0 * LCK2Out(i) - 1.0 * "
                "LCK2dIn(i) + 1.0 * LCK2Rtn(i) )",
                "LCK2dIn(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 1.0 * VARLm1(i) + 1.0 * "
                "LCK2In(i) - 1.0 * LCK2Reset(i) - 1.0 )",
                "VARLn0(i+1) = sigma( + 1.0 * Mn0In(i) + 1.0 * VARLn1d(i) )",
                "LCK3dIn(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 1.0 * LCK3In(i) + 1.0 * "
                "VARLn0(i) - 1.0 * LCK3Reset(i) - 1.0 )",
            }));
}

// Without reset links neither block has a frame, and the draw gets no
// links from a Reset that does not exist.
TEST_F(ChoiceTest, NoResetLeavesTheFrameOut) {
  Net net;
  SymbolTable symbols;
  NameTree scopes;
  GenContext g(net, symbols, scopes);
  g.Start(0);
  InsertRootBlock(g);
  g.set_reset_enabled(false);
  const Site root{"Mn0", BlockKind::kRoot, "Mn0", "Mn0In"};
  const Placed par = InsertPar(g, root);
  const Site in_par{par.block, BlockKind::kPar, par.block, par.activator};
  const Placed cho = InsertChoose(g, in_par);
  InsertSkip(g, Site{cho.block, BlockKind::kChoose, cho.block, cho.activator});
  InsertSkip(g, Site{cho.block, BlockKind::kChoose, cho.block, cho.activator});
  CloseChoose(g, in_par, cho.block);
  const Placed lck = InsertLock(g, in_par, LockCounterOf("m"));
  CloseLock(g, in_par, lck.block, lck.activator);
  EXPECT_EQ(EquationOf(net, "CHO1G_1", {}),
            "CHO1G_1(i+1) = sigma( + 1.0 * CHO1In(i) + 1.0 * GuessB(i) - 1.0 )");
  EXPECT_EQ(EquationOf(net, "LCK1dIn", {}),
            "LCK1dIn(i+1) = sigma( + 1.0 * LCK1In(i) + 1.0 * VARLm0(i) - 1.0 )");
  EXPECT_EQ(EquationOf(net, "LCK1Out", {}), "LCK1Out(i+1) = sigma( + 1.0 * LCK1dIn(i) )");
  EXPECT_FALSE(net.NeuronExists("CHO1Reset"));
  EXPECT_FALSE(net.NeuronExists("LCK1Reset"));
  // Both are branches of the PAR.
  EXPECT_EQ(g.circuits().BranchesOf("PAR1"), 2);
}

}  // namespace
}  // namespace veldor
