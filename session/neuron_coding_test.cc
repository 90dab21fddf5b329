#include "session/neuron_coding.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/codes.h"

namespace veldor {
namespace {

TEST(ValueTypeOfNeuronNameTest, SymbolKeysHoldValuesOtherNamesDoNot) {
  struct Case {
    const char* name;
    ValueType type;
  };
  const Case cases[] = {
      {"VARIMn0:x", ValueType::kInteger},
      {"VARRSEQ1:local", ValueType::kReal},
      {"VARBMn0:ready", ValueType::kBoolean},
      {"VARCMn0:IN1", ValueType::kChannel},
      {"VARIMn0:table[2]", ValueType::kInteger},
      {"VARILFI:f:a", ValueType::kInteger},   // a value parameter of function f
      {"VARRVFR:g:r", ValueType::kReal},      // a VAR parameter
      {"VARILOCK1:n", ValueType::kInteger},   // a LOCK's scope starts with L
      {"CONI:size", ValueType::kInteger},
      {"CONR:half", ValueType::kReal},
      {"CONB:yes", ValueType::kBoolean},
      {"Mn0In", ValueType::kOther},
      {"SEQ1Out", ValueType::kOther},
      {"VARGMn0:g", ValueType::kOther},       // a guard holds no value
      {"VAREMn0:oops", ValueType::kOther},    // nor an exception
      {"VARIMn0:table[1]1", ValueType::kOther},  // a cell of an array's circuit
      {"VARIMn0:table[1", ValueType::kOther},    // an element's name cut short
      {"VARIMn0:5In", ValueType::kOther},
      {"VARI:x", ValueType::kOther},          // no scope
      {"CONIMn0:x", ValueType::kOther},       // constants have none
      {"CONC:c", ValueType::kOther},
      {"VARIMn0x", ValueType::kOther},
      {"", ValueType::kOther},
  };
  for (const Case& c : cases) EXPECT_EQ(ValueTypeOfNeuronName(c.name), c.type) << c.name;
}

TEST(DecodedNumberTest, NumbersByType) {
  EXPECT_EQ(DecodedNumber(CodeInt(42), ValueType::kInteger), 42);
  EXPECT_EQ(DecodedNumber(CodeInt(-7), ValueType::kInteger), -7);
  EXPECT_NEAR(DecodedNumber(CodeReal(3.5L), ValueType::kReal), 3.5, 1e-6);
  EXPECT_EQ(DecodedNumber(1, ValueType::kBoolean), 1);
  EXPECT_TRUE(std::isnan(DecodedNumber(0.5L, ValueType::kOther)));
  EXPECT_TRUE(std::isnan(DecodedNumber(0.5L, ValueType::kChannel)));
  // Far outside the integer coding's range.
  EXPECT_TRUE(std::isnan(DecodedNumber(1e7L, ValueType::kInteger)));
}

// The neurons of a small program: an array of three integers with its
// access circuit, a channel with its flag, and a variable whose name looks
// like one of the circuit's.
class NeuronCoderTest : public ::testing::Test {
 protected:
  NeuronCoderTest() {
    for (const char* name :
         {"Mn0In", "VARIMn0:table[1]", "VARIMn0:table[2]", "VARIMn0:tableOut",
          "VARIMn0:tabledV", "VARIMn0:tableValO", "VARCMn0:link", "VARCMn0:linkFlg",
          "VARCMn0:IN1", "VARCMn0:IN1Flg", "VARIMn0:xOut", "VARBMn0:b"})
      net_.AddNeuron(name, 0);
    variables_.push_back({"link", "VARCMn0:link", ValueType::kChannel, 0, ValueType::kInteger});
    variables_.push_back({"IN1", "VARCMn0:IN1", ValueType::kChannel, 0, ValueType::kOther});
  }
  Net net_;
  std::vector<ProgramVariable> variables_;
};

TEST_F(NeuronCoderTest, CircuitNeuronsNamedAfterAKeyAreCircuitry) {
  const NeuronCoder coder(net_, variables_);
  EXPECT_EQ(coder.TypeOf("VARIMn0:table[2]"), ValueType::kInteger);
  for (const char* name : {"VARIMn0:tableOut", "VARIMn0:tabledV", "VARIMn0:tableValO",
                           "VARCMn0:linkFlg", "VARCMn0:IN1Flg", "Mn0In"})
    EXPECT_EQ(coder.TypeOf(name), ValueType::kOther) << name;
  // No array x, so xOut is a variable of its own.
  EXPECT_EQ(coder.TypeOf("VARIMn0:xOut"), ValueType::kInteger);
  EXPECT_EQ(coder.TypeOf("VARCMn0:link"), ValueType::kChannel);
  EXPECT_EQ(coder.ContentOf("VARCMn0:link"), ValueType::kInteger);
  EXPECT_EQ(coder.ContentOf("VARCMn0:IN1"), ValueType::kOther);
  EXPECT_EQ(coder.ContentOf("VARIMn0:table[1]"), ValueType::kInteger);
}

TEST_F(NeuronCoderTest, DecodedTexts) {
  const NeuronCoder coder(net_, variables_);
  const auto text = [&](const char* name, extended code) {
    return ReadingText(coder.ReadingOf(name), code, '.');
  };
  EXPECT_EQ(text("VARIMn0:table[2]", CodeInt(-12)), "-12");
  EXPECT_EQ(text("VARBMn0:b", 1), "TRUE");
  EXPECT_EQ(text("Mn0In", 1), "");
  EXPECT_EQ(text("VARIMn0:tableOut", 1), "");
  // A channel: empty while its flag is 1, then its content's value.
  net_.SetValue("VARCMn0:linkFlg", 1);
  EXPECT_EQ(text("VARCMn0:link", CodeInt(5)), "(empty)");
  net_.SetValue("VARCMn0:linkFlg", 0);
  EXPECT_EQ(text("VARCMn0:link", CodeInt(5)), "5");
  // Of unknown content: the raw code.
  EXPECT_EQ(text("VARCMn0:IN1", 0.25L), "0.25");
}

}  // namespace
}  // namespace veldor
