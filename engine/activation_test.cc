/*
 * Checks the activation functions, the rounding to 13 decimals and the product of real codes
 * against values worked out by hand. Comparisons are exact, since a last-bit difference counts as
 * a failure. The tests share no state.
 */
#include "engine/activation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace veldor {
namespace {

using F = ActivationFunction;

TEST(ActivationTest, FunctionTable) {
  struct Case {
    F f;
    extended x, expected;
  } cases[] = {
      {F::kSigma, 1.0000000000000002L, 1}, {F::kSigma, -0.0L, 0}, {F::kSigma, 0.3L, 0.3L},
      {F::kSigma, -0.3L, 0},               {F::kStep, 0, 0},      {F::kStep, 1e-20L, 1},
      {F::kSignal, 0, 0},                  {F::kSignal, -3, -1},  {F::kSignal, 2, 1},
      {F::kLogistic, 0, 0.5L},             {F::kHypTan, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Activate(c.f, c.x), c.expected) << FunctionWord(c.f) << "(" << double(c.x) << ")";
  }
  EXPECT_EQ(Activate(F::kHypTan, 1), std::tanh(1.0L));
}

TEST(ActivationTest, LogisticOfVeryNegativeInputsIsZero) {
  EXPECT_EQ(Activate(F::kLogistic, -20000), 0.0L);
  EXPECT_EQ(Activate(F::kLogistic, -1e4000L), 0.0L);
  EXPECT_EQ(Activate(F::kLogistic, 20000), 1.0L);
  // e^11000 still fits the extended range, so the result is tiny but must not collapse to 0.
  EXPECT_GT(Activate(F::kLogistic, -11000), 0.0L);
}

TEST(ActivationTest, RoundTo13TiesToEven) {
  EXPECT_EQ(RoundTo13(0.12345678901234567L), 1234567890123.0L / 1e13L);
  EXPECT_EQ(RoundTo13(-0.98765432109876L), -9876543210988.0L / 1e13L);
  // 0.5 units of the 13th decimal: the tie goes to the even neighbour.
  EXPECT_EQ(RoundTo13(25.0L / 1e14L), 2.0L / 1e13L);
  // 3.5 goes up to 4 while 2.5 above goes down to 2, which rules out both truncation and rounding
  // halves away from zero.
  EXPECT_EQ(RoundTo13(35.0L / 1e14L), 4.0L / 1e13L);
  EXPECT_EQ(RoundTo13(-0.0L), 0.0L);
  // -0.0 == 0.0 holds, so the sign needs its own check; passing through an integer drops it.
  EXPECT_FALSE(std::signbit(RoundTo13(-0.0L)));
  EXPECT_TRUE(std::isnan(RoundTo13(NAN)));
}

TEST(ActivationTest, ProductCodeMultipliesRealCodes) {
  // code(-4) * code(3) = code(-12); both idle gives the documented constant.
  EXPECT_EQ(RoundTo13(ProductCode(0.4999998L, 0.50000015L)), RoundTo13(0.4999994L));
  // Both factors decode to -10^7, so their product is 10^14 before coding.
  EXPECT_EQ(ProductCode(0, 0), (1e14L + 1e7L) / 2e7L);
}

}  // namespace
}  // namespace veldor
