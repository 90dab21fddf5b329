#include "naming/constructs.h"

#include <gtest/gtest.h>

namespace veldor {
namespace {

TEST(ConstructsTest, NamesTellTheirConstruct) {
  const struct {
    const char* neuron;
    const char* block;
    const char* kind;
  } cases[] = {
      {"ATR3ExpR", "ATR3", "assignment"},       {"SEQ12Out", "SEQ12", "SEQ"},
      {"Mn0In", "Mn0", "program"},              {"VI1Resl", "VI1", "integer literal"},
      {"RSET2In", "RSET2", "RESET"},            {"RSE1In", "RSE1", "RAISE"},
      {"WHL4ExpR", "WHL4", "WHILE"},            {"LT2dRs", "LT2", "<"},
      {"VARIMn0:x", "VARIMn0:x", "variable"},   {"VARIMn0:a[12]", "VARIMn0:a", "array element"},
      {"VARCMn0:IN1Flg", "VARCMn0:IN1Flg", "channel"}, {"VARLm1d", "VARLm1d", "lock ring"},
      {"VARESEQ1:e", "VARESEQ1:e", "exception"}, {"CONI:k", "CONI:k", "constant"},
      {"GuessB", "Guess", "random source"},     {"FI:addArg1", "FI:addArg1", "function"},
      {"CALL2Bgn", "CALL2", "call"},            {"ASM1bgn", "ASM1", "ASM block"},
      {"odd", "odd", ""},
  };
  for (const auto& c : cases) {
    const Construct construct = ConstructOfNeuron(c.neuron);
    EXPECT_EQ(construct.block, c.block) << c.neuron;
    EXPECT_EQ(construct.kind, c.kind) << c.neuron;
  }
}

}  // namespace
}  // namespace veldor
