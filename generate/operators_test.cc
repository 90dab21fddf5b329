// The operator generators, called as the translator calls them on operand
// blocks L and G inside the root scope; the listing shows what each made,
// neuron by neuron in the order made, with every bias, weight and reset link.
#include <gtest/gtest.h>

#include <cctype>

#include "generate/generator_fixture.h"
#include "engine/equations.h"
#include "generate/arithmetic.h"
#include "generate/logic.h"
#include "generate/program.h"
#include "naming/roles.h"

namespace veldor {
namespace {

// Gives each test two bare operand blocks. L and G start without synapses, so whatever their
// equations show was added by the operator under test.
class OperatorsTest : public GeneratorTest {
 protected:
  OperatorsTest() {
    for (const char* operand : {"L", "G"}) {
      gen_.Make(In(operand), 0);
      gen_.Make(Out(operand), 0);
      gen_.Make(ReslOf(operand), 0);
    }
  }

  // The equations of the neurons whose names start with |prefix| (and go
  // on with no further digit), in list order.
  std::vector<std::string> Block(const std::string& prefix) const {
    std::vector<std::string> lines;
    ListEquations(net_, {}, [&](const std::string& line) {
      // The prefix match must come first: it guarantees that index prefix.size() is valid, at
      // worst the terminating null. The digit test keeps MAX10In out of Block("MAX1").
      const bool ours = line.rfind(prefix, 0) == 0 &&
                        !std::isdigit(static_cast<unsigned char>(line[prefix.size()]));
      if (ours) lines.push_back(line);
    });
    return lines;
  }

  // Operators do not link this activator to their own In, as the equation of MAX1In shows; they
  // only hand it back in Placed.
  const Site site_{"Mn0", BlockKind::kRoot, "Mn0", "Mn0In"};
};

// MAX: the operator's own neurons, then the frame; P dWt has one reset
// link from the frame and one of its own.
TEST_F(OperatorsTest, MaxListsItsNeuronsAndTheFrame) {
  // The frame latches each operand's value (vLf, vRg) and completion (wLf, wRg), so the operands
  // may finish in different iterations. Once both are in, wait fires, releases the values through
  // dLf and dRg, and clears the latches. These fall one iteration after wait rises, so without its
  // self-inhibition wait would fire twice.
  const Placed max = InsertMax(gen_, site_, "L", "G");
  EXPECT_EQ(max.block, "MAX1");
  EXPECT_EQ(max.activator, "Mn0In");
  EXPECT_EQ(EquationOf(net_, "LIn", {}), "LIn(i+1) = sigma( + 1.0 * MAX1In(i) )");
  EXPECT_EQ(EquationOf(net_, "GIn", {}), "GIn(i+1) = sigma( + 1.0 * MAX1In(i) )");
  // chk1 keeps a positive left - right and chk2 blows it up to 1. For 0.7 and 0.4, chk2 is 1, d3L
  // passes 0.7 and d3R falls to 0; for 0.4 and 0.7, chk2 is 0 and only d3R passes. Equal values go
  // through the right side. The chains dL, ddL and dR, ddR delay the values until chk2 is ready,
  // and d4Wt makes Out fire together with Resl.
  EXPECT_EQ(Block("MAX1"), (std::vector<std::string>{
      "MAX1In(i+1) = sigma( - 1.0 * Mn0Reset(i) )",
      "MAX1Out(i+1) = sigma( - 1.0 * Mn0Reset(i) + 1.0 * MAX1d4Wt(i) )",
      "MAX1Resl(i+1) = sigma( - 1.0 * Mn0Reset(i) + 1.0 * MAX1d3L(i) + 1.0 * MAX1d3R(i) )",
      "MAX1dL(i+1) = sigma( - 1.0 * Mn0Reset(i) + 1.0 * MAX1dLf(i) )",
      "MAX1ddL(i+1) = sigma( - 1.0 * Mn0Reset(i) + 1.0 * MAX1dL(i) )",
      "MAX1d3L(i+1) = sigma( - 1.0 * Mn0Reset(i) + 1.0 * MAX1ddL(i) + 1.0 * MAX1chk2(i) - 1.0 )",
      "MAX1dR(i+1) = sigma( - 1.0 * Mn0Reset(i) + 1.0 * MAX1dRg(i) )",
      "MAX1ddR(i+1) = sigma( - 1.0 * Mn0Reset(i) + 1.0 * MAX1dR(i) )",
      "MAX1d3R(i+1) = sigma( - 1.0 * Mn0Reset(i) + 1.0 * MAX1ddR(i) - 1.0 * MAX1chk2(i) + 1.0 * MAX1d3Wt(i) - 1.0 )",
      "MAX1chk1(i+1) = sigma( - 1.0 * Mn0Reset(i) + 1.0 * MAX1dLf(i) - 1.0 * MAX1dRg(i) )",
      "MAX1chk2(i+1) = sigma( - 1.0 * Mn0Reset(i) + 1E13 * MAX1chk1(i) )",
      "MAX1ddWt(i+1) = sigma( - 1.0 * Mn0Reset(i) + 1.0 * MAX1dWt(i) )",
      "MAX1d3Wt(i+1) = sigma( - 1.0 * Mn0Reset(i) + 1.0 * MAX1ddWt(i) )",
      "MAX1d4Wt(i+1) = sigma( - 1.0 * Mn0Reset(i) + 1.0 * MAX1d3Wt(i) )",
      "MAX1wait(i+1) = sigma( - 1.0 * Mn0Reset(i) - 1.0 * MAX1wait(i) + 1.0 * MAX1wLf(i) + 1.0 * MAX1wRg(i) - 1.0 )",
      "MAX1dWt(i+1) = sigma( - 1.0 * Mn0Reset(i) - 1.0 * Mn0Reset(i) + 1.0 * MAX1wait(i) )",
      "MAX1vLf(i+1) = sigma( - 1.0 * Mn0Reset(i) + 1.0 * LResl(i) - 1.0 * MAX1wait(i) + 1.0 * MAX1vLf(i) )",
      "MAX1wLf(i+1) = sigma( - 1.0 * Mn0Reset(i) + 1.0 * LOut(i) - 1.0 * MAX1wait(i) + 1.0 * MAX1wLf(i) )",
      "MAX1dLf(i+1) = sigma( - 1.0 * Mn0Reset(i) + 1.0 * MAX1wait(i) + 1.0 * MAX1vLf(i) - 1.0 )",
      "MAX1vRg(i+1) = sigma( - 1.0 * Mn0Reset(i) + 1.0 * GResl(i) - 1.0 * MAX1wait(i) + 1.0 * MAX1vRg(i) )",
      "MAX1wRg(i+1) = sigma( - 1.0 * Mn0Reset(i) + 1.0 * GOut(i) - 1.0 * MAX1wait(i) + 1.0 * MAX1wRg(i) )",
      "MAX1dRg(i+1) = sigma( - 1.0 * Mn0Reset(i) + 1.0 * MAX1wait(i) + 1.0 * MAX1vRg(i) - 1.0 )",
  }));
}

// MUL's product neuron and its gate carry no reset links.
TEST_F(OperatorsTest, MulMultipliesTheReleasedValues) {
  InsertMul(gen_, site_, "L", "G");
  const std::vector<std::string> mul = Block("MUL1");
  // Resl passes the product only when dOut is 1: 0.7 + 1 - 1 gives 0.7, while without the pulse
  // the sum is at most 0. Only the operator's own five neurons are compared; the frame's follow
  // them.
  EXPECT_EQ(std::vector<std::string>(mul.begin(), mul.begin() + 5), (std::vector<std::string>{
      "MUL1In(i+1) = sigma( - 1.0 * Mn0Reset(i) )",
      "MUL1Out(i+1) = sigma( - 1.0 * Mn0Reset(i) + 1.0 * MUL1dOut(i) )",
      "MUL1dRes(i+1) = sigma( + beta( MUL1dLf(i), MUL1dRg(i) ) )",
      "MUL1dOut(i+1) = sigma( + 1.0 * MUL1dWt(i) )",
      "MUL1Resl(i+1) = sigma( - 1.0 * Mn0Reset(i) + 1.0 * MUL1dRes(i) + 1.0 * MUL1dOut(i) - 1.0 )",
  }));
}

TEST_F(OperatorsTest, AbsChoosesBetweenTheValueAndItsComplement) {
  InsertAbs(gen_, site_, "L");
  EXPECT_EQ(Block("ABS1"), (std::vector<std::string>{
      "ABS1In(i+1) = sigma( - 1.0 * Mn0Reset(i) )",
      "ABS1Out(i+1) = sigma( - 1.0 * Mn0Reset(i) + 1.0 * ABS1d3In(i) )",
      "ABS1Resl(i+1) = sigma( - 1.0 * Mn0Reset(i) + 1.0 * ABS1Pos(i) + 1.0 * ABS1Neg(i) )",
      "ABS1dIn(i+1) = sigma( - 1.0 * Mn0Reset(i) + 1.0 * LOut(i) )",
      "ABS1ddIn(i+1) = sigma( - 1.0 * Mn0Reset(i) + 1.0 * ABS1dIn(i) )",
      "ABS1d3In(i+1) = sigma( - 1.0 * Mn0Reset(i) + 1.0 * ABS1ddIn(i) )",
      "ABS1dV(i+1) = sigma( - 1.0 * Mn0Reset(i) + 1.0 * LResl(i) )",
      "ABS1ddV(i+1) = sigma( - 1.0 * Mn0Reset(i) + 1.0 * ABS1dV(i) )",
      "ABS1chk1(i+1) = sigma( - 1.0 * Mn0Reset(i) + 1.0 * LResl(i) - 0.5 )",
      "ABS1chk2(i+1) = sigma( - 1.0 * Mn0Reset(i) + 1E13 * ABS1chk1(i) )",
      "ABS1Pos(i+1) = sigma( - 1.0 * Mn0Reset(i) + 1.0 * ABS1ddV(i) + 1.0 * ABS1chk2(i) - 1.0 )",
      "ABS1Neg(i+1) = sigma( - 1.0 * Mn0Reset(i) + 1.0 * ABS1ddIn(i) - 1.0 * ABS1ddV(i) - 1.0 * ABS1chk2(i) )",
  }));
}

// The comparisons' own neurons past In, Out and Resl have no reset links.
TEST_F(OperatorsTest, ComparisonsDecideOnDifferences) {
  InsertEql(gen_, site_, "L", "G");
  InsertLt(gen_, site_, "L", "G");
  InsertSucc(gen_, site_, "L");
  const std::vector<std::string> eql = Block("EQL1");
  // A difference needs two iterations to reach ddRs, so the timing pulse is delayed equally,
  // through ddWt and d3Wt. Equal codes leave ddRs at 0 and Resl gets 1; 0.7 against 0.4 sets ddRs
  // to 1, which cancels the pulse. Out fires either way.
  EXPECT_EQ(std::vector<std::string>(eql.begin(), eql.begin() + 8), (std::vector<std::string>{
      "EQL1In(i+1) = sigma( - 1.0 * Mn0Reset(i) )",
      "EQL1Out(i+1) = sigma( - 1.0 * Mn0Reset(i) + 1.0 * EQL1d3Wt(i) )",
      "EQL1Resl(i+1) = sigma( - 1.0 * Mn0Reset(i) - 1.0 * EQL1ddRs(i) + 1.0 * EQL1d3Wt(i) )",
      "EQL1dRs1(i+1) = sigma( + 1.0 * EQL1dLf(i) - 1.0 * EQL1dRg(i) )",
      "EQL1dRs2(i+1) = sigma( - 1.0 * EQL1dLf(i) + 1.0 * EQL1dRg(i) )",
      "EQL1ddRs(i+1) = sigma( + 1E13 * EQL1dRs1(i) + 1E13 * EQL1dRs2(i) )",
      "EQL1ddWt(i+1) = sigma( + 1.0 * EQL1dWt(i) )",
      "EQL1d3Wt(i+1) = sigma( + 1.0 * EQL1ddWt(i) )",
  }));
  const std::vector<std::string> lt = Block("LT1");
  // The margin makes the doubled weight necessary. The smallest difference, 1e-13, shrinks to
  // 9e-14; times 2e13 that is 1.8, cut to 1, whereas 1e13 would give only 0.9.
  EXPECT_EQ(std::vector<std::string>(lt.begin(), lt.begin() + 5), (std::vector<std::string>{
      "LT1In(i+1) = sigma( - 1.0 * Mn0Reset(i) )",
      "LT1Out(i+1) = sigma( - 1.0 * Mn0Reset(i) + 1.0 * LT1ddWt(i) )",
      "LT1Resl(i+1) = sigma( - 1.0 * Mn0Reset(i) + 2E13 * LT1dRs(i) )",
      "LT1dRs(i+1) = sigma( - 1.0 * LT1dLf(i) + 1.0 * LT1dRg(i) - 1E-14 )",
      "LT1ddWt(i+1) = sigma( + 1.0 * LT1dWt(i) )",
  }));
  // With LOut at 1 the bias leaves 1e-13, one code step, to add to the value: 0.4 becomes
  // 0.4000000000001. With LOut and LResl both 0 the sum is negative and Resl stays 0. A single
  // operand needs no frame, so the result comes one iteration after L's.
  EXPECT_EQ(Block("SUC1"), (std::vector<std::string>{
      "SUC1In(i+1) = sigma( - 1.0 * Mn0Reset(i) )",
      "SUC1Out(i+1) = sigma( - 1.0 * Mn0Reset(i) + 1.0 * LOut(i) )",
      "SUC1Resl(i+1) = sigma( - 1.0 * Mn0Reset(i) + 1.0 * LOut(i) + 1.0 * LResl(i) - 0.9999999999999 )",
  }));
}

}  // namespace
}  // namespace veldor
