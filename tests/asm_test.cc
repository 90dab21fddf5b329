// ASM blocks: equations written in the listing's notation become neurons of
// the block, with their weights, coded coefficients, bias and function.
#include <gtest/gtest.h>

#include "engine/codes.h"
#include "tests/compile_fixture.h"

namespace veldor {
namespace {

// |lines| as the body of one ASM block inside a SEQ that declares v.
std::string AsmProgram(const std::string& lines, const std::string& more = "") {
  return Program("SEQ\nVAR v : INTEGER;\nASM\n" + lines + "ENDASM;\n" + more + "ENDSEQ;");
}

Compiled CompileKeepingAll(const std::string& text, Net& net) {
  net.set_remove_unused(false);
  return CompileText(text, net);
}

TEST(AsmTest, EquationsBecomeTheBlocksNeurons) {
  Net net;
  const Compiled compiled = CompileKeepingAll(
      AsmProgram("bgn(t+1) = sigma( );\n"
                 "x01(t+1) = sigma( M * bgn(t) + alfaI(-12) * x01(t) - alfaR(1.234e3) );\n"
                 "y(t+1) = HypTan( 0.5 * v + 2 * x01(t) );\n"
                 "end(t+1) = step( 2 * bgn(t) - 1 );\n",
                 "ASM\nbgn(t+1) = tanh( 1 * bgn(t) 1 );\nENDASM;\n"),
      net);
  ASSERT_TRUE(compiled.outcome.accepted) << compiled.messages[0];
  EXPECT_EQ(Listing(net), (std::vector<std::string>{
      "Mn0In(i+1) = sigma( )",
      "Mn0Out(i+1) = sigma( + 1.0 * SEQ1Out(i) )",
      "Mn0Reset(i+1) = sigma( )",
      "SEQ1In(i+1) = sigma( + 1.0 * Mn0In(i) + 2.0 * SEQ1dRet(i) )",
      "SEQ1Out(i+1) = sigma( + 1.0 * SEQ1dAbr(i) + 1.0 * ASM2Out(i) )",
      "SEQ1Reset(i+1) = sigma( + 1.0 * SEQ1Retry(i) + 1.0 * SEQ1Abort(i) )",
      "SEQ1Retry(i+1) = sigma( )",
      "SEQ1Abort(i+1) = sigma( )",
      "SEQ1Resl(i+1) = sigma( )",
      "SEQ1dRet(i+1) = sigma( + 1.0 * SEQ1Retry(i) )",
      "SEQ1dAbr(i+1) = sigma( + 1.0 * SEQ1Abort(i) )",
      "VARISEQ1:v(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 1.0 * VARISEQ1:v(i) )",
      "ASM1In(i+1) = sigma( + 1.0 * SEQ1In(i) - 1.0 * SEQ1Reset(i) )",
      "ASM1Out(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 1.0 * ASM1end(i) )",
      // The first line's neuron starts with the block.
      "ASM1bgn(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 1.0 * ASM1In(i) )",
      // M is 1e13, alfaI(-12) the integer code of -12 (the minus belongs to
      // the literal), - alfaR(1234) minus the real code of 1234.
      "ASM1x01(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 1E13 * ASM1bgn(i) + 0.4999999999988 * "
      "ASM1x01(i) - 0.5000617 )",
      // A variable's neuron by its key; a function name in any case.
      "ASM1y(i+1) = hypTan( - 1.0 * SEQ1Reset(i) + 0.5 * VARISEQ1:v(i) + 2.0 * ASM1x01(i) )",
      // The last line's neuron ends the block.
      "ASM1end(i+1) = step( - 1.0 * SEQ1Reset(i) + 2.0 * ASM1bgn(i) - 1.0 )",
      // A second block has neurons of its own; an unknown function keeps sigma.
      "ASM2In(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 1.0 * ASM1Out(i) )",
      "ASM2Out(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 1.0 * ASM2bgn(i) )",
      "ASM2bgn(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 1.0 * ASM2In(i) + 1.0 * ASM2bgn(i) + 1.0 )",
  }));
}

// In a sequence the block runs from its In to its Out like any statement.
TEST(AsmTest, TheBlockRunsInItsSequence) {
  Net net;
  ASSERT_TRUE(CompileText(AsmProgram("a(t+1) = sigma( );\nb(t+1) = sigma( 1 * a(t) );\n",
                                     "SKIP;\n"),
                          net)
                  .outcome.accepted);
  auto times = FiringTimes(net, "Mn0In", 12);
  EXPECT_EQ(times["ASM1In"], std::vector<int>{2});
  EXPECT_EQ(times["ASM1a"], std::vector<int>{3});
  EXPECT_EQ(times["ASM1b"], std::vector<int>{4});
  EXPECT_EQ(times["ASM1Out"], std::vector<int>{5});
  EXPECT_EQ(times["SKIP1In"], std::vector<int>{6});
  EXPECT_EQ(times["Mn0Out"], std::vector<int>{9});
}

// A later line on the same neuron adds its inputs and sets the bias; a
// function name it does not know leaves the function the neuron has.
TEST(AsmTest, ALaterLineOnTheSameNeuronAddsToIt) {
  Net net;
  ASSERT_TRUE(CompileKeepingAll(AsmProgram("a(t+1) = step( 1 * b(t) 2 );\n"
                                           "a(t+1) = other( alfaI(5) * a(t) - M );\n"),
                                net)
                  .outcome.accepted);
  EXPECT_EQ(EquationOf(net, "ASM1a", {}),
            "ASM1a(i+1) = step( - 1.0 * SEQ1Reset(i) + 1.0 * ASM1In(i) + 0.5000000000005 * ASM1a(i) "
            "+ 1.0 * ASM1b(i) - 1E13 )");
}

// Each function by its name in any letter case; an unknown name keeps sigma.
TEST(AsmTest, EveryActivationFunctionByName) {
  const struct {
    const char* name;
    ActivationFunction function;
  } cases[] = {
      {"sigma", ActivationFunction::kSigma},     {"STEP", ActivationFunction::kStep},
      {"Signal", ActivationFunction::kSignal},   {"logistic", ActivationFunction::kLogistic},
      {"hypTan", ActivationFunction::kHypTan},   {"HYPTAN", ActivationFunction::kHypTan},
      {"tanh", ActivationFunction::kSigma},
  };
  for (const auto& c : cases) {
    Net net;
    ASSERT_TRUE(CompileKeepingAll(AsmProgram(std::string("x(t+1) = ") + c.name + "( 1 );\n"), net)
                    .outcome.accepted)
        << c.name;
    EXPECT_EQ(net.GetFunction("ASM1x"), c.function) << c.name;
  }
}

TEST(AsmTest, Messages) {
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"x(t+1) = sigma( 2 * In(t) );", "Cannot use IN or OUT id. for Neuron name on ASM lines"},
      {"x(t+1) = sigma( 2 * Out(t) );", "Cannot use IN or OUT id. for Neuron name on ASM lines"},
      // The block's frame is no equation neuron either.
      {"Out(t+1) = sigma( );", "Cannot use IN or OUT id. for Neuron name on ASM lines"},
      {"x(t+1) = sigma( 0.5 * q );", "Cannot access variable or constant"},
      {"x(t+1) = sigma( m * x(t) );", "Unknown ASM value"},
      {"x(t+1) = sigma( alfaX(3) * x(t) );", "Unknown ASM function"},
      {"x(t+1) = sigma( alfai(3) );", "Unknown ASM function"},
  };
  for (const auto& c : cases) ExpectRefused(AsmProgram(std::string(c.line) + "\n"), c.message);
}

}  // namespace
}  // namespace veldor
