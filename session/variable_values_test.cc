/*
 * Checks the text made for single codes and the lines made for whole variable lists. The list
 * tests build a small net by hand, give some neurons a value and compare the complete result, so
 * order and wording count as well as the values.
 */
#include "session/variable_values.h"

#include <gtest/gtest.h>

#include "engine/codes.h"

namespace veldor {
namespace {

// The integer row with code 0 shows that an activation of 0 is not the integer 0 but the far
// negative end, -5000000000000. The real coding differs: there 0.5 is the code of 0. The last two
// rows take the raw path, and the boolean one shows that raw numbers use the given separator too.
TEST(DecodedTextTest, EachTypeReadsItsCoding) {
  const struct {
    extended code;
    ValueType type;
    char separator;
    const char* text;
  } cases[] = {
      {CodeInt(42), ValueType::kInteger, '.', "42"},
      {CodeInt(-7), ValueType::kInteger, '.', "-7"},
      {0.0L, ValueType::kInteger, '.', "-5000000000000"},  // never written
      {CodeReal(3.5L), ValueType::kReal, '.', "3.5"},
      {CodeReal(3.5L), ValueType::kReal, ',', "3,5"},
      {CodeReal(-12.0L), ValueType::kReal, '.', "-12"},
      {CodeReal(0.000002L), ValueType::kReal, '.', "2E-6"},
      {0.5L, ValueType::kReal, '.', "0"},
      {1.0L, ValueType::kBoolean, '.', "TRUE"},
      {0.0L, ValueType::kBoolean, '.', "FALSE"},
      {0.5L, ValueType::kBoolean, ',', "0,5"},  // no boolean: raw
      {0.5000000000042L, ValueType::kChannel, '.', "0.5000000000042"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodedText(c.code, c.type, c.separator), c.text) << c.text;
  }
}

// The element a[1] is never set and reads as FALSE, and the neuron of "gone" is never added, which
// gives the line for a missing neuron.
TEST(VariableLinesTest, ScalarsAndEveryElementInOrder) {
  Net net;
  net.AddNeuron("VARIMn0:x", 0);
  net.AddNeuron("VARBMn0:a[1]", 0);
  net.AddNeuron("VARBMn0:a[2]", 0);
  net.SetValue("VARIMn0:x", CodeInt(9));
  net.SetValue("VARBMn0:a[2]", 1);
  const std::vector<ProgramVariable> variables = {
      {"x", "VARIMn0:x", ValueType::kInteger, 0},
      {"a", "VARBMn0:a", ValueType::kBoolean, 2},
      {"gone", "VARRMn0:gone", ValueType::kReal, 0},
  };
  EXPECT_EQ(VariableLines(net, variables, '.'),
            (std::vector<std::string>{"x = 9", "a[1] = FALSE", "a[2] = TRUE",
                                      "gone = (not in the net)"}));
}

// A channel: empty while its flag is 1, else its value decoded by what the
// program moves through it.
TEST(VariableLinesTest, ChannelsShowWhatTheyHold) {
  Net net;
  for (const char* n : {"VARCMn0:OUT1", "VARCMn0:OUT1Flg", "VARCMn0:c", "VARCMn0:cFlg",
                        "VARCMn0:m", "VARCMn0:mFlg"}) {
    net.AddNeuron(n, 0);
  }
  // Each channel takes another path: OUT1 has its flag down and decodes as an integer, c has its
  // flag at 1 so its real type does not matter, and m has mixed content, so 0.25 appears
  // undecoded.
  net.SetValue("VARCMn0:OUT1", CodeInt(42));
  net.SetValue("VARCMn0:cFlg", 1);
  net.SetValue("VARCMn0:m", 0.25L);
  const std::vector<ProgramVariable> variables = {
      {"OUT1", "VARCMn0:OUT1", ValueType::kChannel, 0, ValueType::kInteger},
      {"c", "VARCMn0:c", ValueType::kChannel, 0, ValueType::kReal},
      {"m", "VARCMn0:m", ValueType::kChannel, 0, ValueType::kOther},
  };
  EXPECT_EQ(VariableLines(net, variables, '.'),
            (std::vector<std::string>{"OUT1 = 42", "c = (empty)", "m = 0.25"}));
}

}  // namespace
}  // namespace veldor
