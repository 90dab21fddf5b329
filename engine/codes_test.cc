/*
 * Checks the integer and real codings, the text conversions, the bit extraction and the display
 * comparison, using tables of known values, random round trips and one time limit. Extended
 * results are compared exactly, except where decoding cancels leading digits or digit-by-digit
 * reading piles up rounding; those get a fixed tolerance or a number of last-place units. The
 * random loops use ASSERT so that the first failure ends the test, while the table loops use
 * EXPECT so that the remaining rows still run. The tests share constants and one helper but no
 * mutable state.
 */
#include "engine/codes.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <random>

#include <gtest/gtest.h>

namespace veldor {
namespace {

constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
// 5 * 10^12 / 10^13 is 0.5, so the codes of plus and minus this value are exactly 1 and 0, the
// bounds of sigma.
constexpr int64_t kIntRange = 5'000'000'000'000;  // what a sigma neuron holds

// Distance in units of the last place, for results that the digit-by-digit
// reading may round differently from the literal's nearest extended.
bool WithinUlps(extended actual, extended expected, int ulps) {
  const extended magnitude = std::fabs(expected);
  // The unit is the gap to the next larger extended, taken from the magnitude so that negative
  // values are measured like positive ones.
  const extended ulp =
      std::nextafter(magnitude, std::numeric_limits<extended>::infinity()) -
      magnitude;
  return std::fabs(actual - expected) <= ulps * ulp;
}

TEST(CodesTest, CodesOfKnownValues) {
  struct Case {
    extended code;
    extended expected;
  };
  const Case cases[] = {
      {CodeInt(0), 0.5L},
      {CodeInt(3), 0.5000000000003L},
      {CodeInt(-1), 0.4999999999999L},
      {CodeInt(kIntRange), 1.0L},
      {CodeInt(-kIntRange), 0.0L},
      {CodeReal(0), 0.5L},
      {CodeReal(1e7L), 1.0L},
      {CodeReal(-1e7L), 0.0L},
      {CodeReal(3), 0.50000015L},
      {DecodeReal(0), -1e7L},
      {DecodeReal(0.5L), 0.0L},
      {DecodeReal(1), 1e7L},
  };
  for (const Case& c : cases) EXPECT_EQ(c.code, c.expected);
  // 0.4999994 * 2 * 10^7 is 9999988, and subtracting 10^7 leaves -12. The cancellation magnifies
  // the literal's own rounding error, hence a tolerance instead of equality.
  EXPECT_NEAR(DecodeReal(0.4999994L), -12.0L, 1e-8L);
}

TEST(CodesTest, DecodeIntRoundsHalvesToEven) {
  // 10^13 = 2^13 * 5^13, so x - 0.5 = m * 2^-14 makes (x - 0.5) * 10^13 the
  // exact half m * 5^13 / 2 = m * 610351562.5.
  const extended step = 0x1p-14L;
  struct Case {
    extended x;
    int64_t expected;
  };
  // One half goes down and the next goes up, on both sides of 0, so neither truncation nor
  // rounding halves away from zero would pass.
  const Case cases[] = {
      {0.5000000000003L, 3},
      {0.4999999999999L, -1},
      {0.5L, 0},
      {0.0L, -kIntRange},
      {1.0L, kIntRange},
      {0.5L + step, 610351562},       // 610351562.5
      {0.5L + 3 * step, 1831054688},  // 1831054687.5
      {0.5L - step, -610351562},      // -610351562.5
      {0.5L - 3 * step, -1831054688},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeInt(c.x), c.expected) << c.x;
}

TEST(CodesTest, DecodeIntOutsideInt64IsNoValue) {
  // The first three rows fail the finiteness check, the others the range check: 922337.3 * 10^13
  // is 9.223373 * 10^18, just above 2^63, which is about 9.223372037 * 10^18.
  const extended cases[] = {
      std::numeric_limits<extended>::quiet_NaN(),
      std::numeric_limits<extended>::infinity(),
      -std::numeric_limits<extended>::infinity(),
      0.5L + 922337.3L,
      0.5L - 922337.3L,
      1e30L,
  };
  for (extended x : cases) EXPECT_EQ(DecodeInt(x), std::nullopt) << x;
  // Just inside the range on both sides.
  EXPECT_TRUE(DecodeInt(0.5L + 922337.2L).has_value());
  EXPECT_TRUE(DecodeInt(0.5L - 922337.2L).has_value());
}

TEST(CodesTest, CodeIntRoundTripsAndKeepsOrder) {
  // The fixed seed makes a failure reproducible.
  std::mt19937_64 random(20240611);
  std::uniform_int_distribution<int64_t> in_range(-kIntRange, kIntRange);
  for (int i = 0; i < 100000; ++i) {
    const int64_t n = in_range(random);
    ASSERT_EQ(DecodeInt(CodeInt(n)), n);
    // Strict order also shows that neighbouring integers never share a code; n + 1 may pass the
    // sigma range by one, which CodeInt itself does not limit.
    ASSERT_LT(CodeInt(n), CodeInt(n + 1)) << n;
  }
}

TEST(CodesTest, Int64ToText) {
  struct Case {
    int64_t n;
    const char* text;
  };
  // The lowest value matters because its magnitude, 2^63, has no positive int64_t counterpart.
  const Case cases[] = {
      {0, "0"},
      {7, "7"},
      {-407, "-407"},
      {kMax64, "9223372036854775807"},
      {kMin64, "-9223372036854775808"},
  };
  for (const Case& c : cases) EXPECT_EQ(Int64ToText(c.n), c.text);
}

TEST(CodesTest, TextToInt64) {
  struct Case {
    const char* text;
    int64_t expected;
  };
  const Case cases[] = {
      {"", 0},
      {"-", 0},
      {"0", 0},
      {"-12", -12},
      {"0042", 42},
      {"9223372036854775807", kMax64},
      {"-9223372036854775808", kMin64},
      {"9223372036854775808", kMin64},  // wraps silently
      {"18446744073709551617", 1},
      {"1a", 59},    // 'a' is worth 'a' - '0' = 49
      {"1.5", 85},   // (1 * 10 + ('.' - '0')) * 10 + 5 = 8 * 10 + 5
      {"--3", 27},   // the second '-' is a digit worth -3: -(-3 * 10 + 3)
  };
  for (const Case& c : cases)
    EXPECT_EQ(TextToInt64(c.text), c.expected) << c.text;
}

TEST(CodesTest, TextFitsInt64TellsWrappedLiterals) {
  // The limit is tested before each digit is added. For 9223372036854775808 the prefix
  // 922337203685477580 exceeds (2^63 - 1 - 8) / 10 = 922337203685477579, so it is refused; with a
  // minus sign the bound is 922337203685477580 and it fits. Looking at the wrapped result would
  // not do: 18446744073709551617 wraps to a plausible 1.
  const struct {
    const char* text;
    bool fits;
  } cases[] = {
      {"0", true},
      {"0000000000000000000000000000042", true},  // leading zeros are free
      {"9223372036854775807", true},
      {"9223372036854775808", false},
      {"-9223372036854775808", true},
      {"-9223372036854775809", false},
      {"18446744073709551617", false},
      {"99999999999999999999", false},
      {"1a", false},
  };
  for (const auto& c : cases) EXPECT_EQ(TextFitsInt64(c.text), c.fits) << c.text;
}

TEST(CodesTest, Int64TextRoundTrip) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 100000; ++i) {
    // The cast spreads the 64 random bits over negative and positive values alike.
    const int64_t n = static_cast<int64_t>(random());
    ASSERT_EQ(TextToInt64(Int64ToText(n)), n);
  }
  // Random draws would hardly ever hit the ends of the range or 0, so these are tried explicitly.
  for (int64_t n : {kMin64, kMin64 + 1, int64_t{-1}, int64_t{0}, kMax64})
    EXPECT_EQ(TextToInt64(Int64ToText(n)), n);
}

TEST(CodesTest, TextToRealExactCases) {
  struct Case {
    const char* text;
    extended expected;
  };
  // A zero mantissa stays 0 whatever the exponent, and 1E4294967297 has exponent 2^32 + 1, which
  // wraps to 1.
  const Case cases[] = {
      {"0", 0.0L},         {"125", 125.0L},  {"-7", -7.0L},
      {"2E10", 2e10L},     {"2e+10", 2e10L}, {"12.5E+1", 125.0L},
      {"-0.25", -0.25L},   {"1.5", 1.5L},    {"3E0", 3.0L},
      {"0E999999999", 0.0L},
      {"1E999999999", std::numeric_limits<extended>::infinity()},
      {"-1E999999999", -std::numeric_limits<extended>::infinity()},
      {"1E-999999999", 0.0L},
      {"1E4294967297", 10.0L},  // the 32-bit exponent wraps to 1
  };
  for (const Case& c : cases)
    EXPECT_EQ(TextToReal(c.text), c.expected) << c.text;
}

TEST(CodesTest, TextToRealIsTheDigitByDigitReading) {
  // Five divisions by 10 are not the nearest extended to 10^-5.
  extended divided = 1;
  for (int i = 0; i < 5; ++i) divided /= 10;
  // Guards the premise: if both values were equal, the checks below could not tell repeated
  // division from a correctly rounded conversion.
  ASSERT_NE(divided, 1e-5L);
  EXPECT_EQ(TextToReal("1E-5"), divided);
  EXPECT_EQ(TextToReal("1e-5"), divided);

  // Each step may round, so the error grows with the number of steps.
  struct Case {
    const char* text;
    extended close_to;
    int ulps;
  };
  // The allowances follow the amount of arithmetic: "0.1" needs a single fraction digit, while
  // "1E4932" takes 4932 multiplications.
  const Case cases[] = {
      {"1.5e-3", 0.0015L, 8},      {"0.1", 0.1L, 1},
      {"3.14159", 3.14159L, 8},    {"-6.02E23", -6.02e23L, 32},
      {"1E4932", 1e4932L, 5000},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(WithinUlps(TextToReal(c.text), c.close_to, c.ulps)) << c.text;
}

TEST(CodesTest, TextToRealHugeExponentsReturnQuickly) {
  const auto start = std::chrono::steady_clock::now();
  // 2147483647 is the largest exponent that does not wrap to a negative count. Scaling must stop
  // once the value is infinite or 0, after about five thousand steps instead of two billion.
  EXPECT_EQ(TextToReal("1.5E2147483647"),
            std::numeric_limits<extended>::infinity());
  EXPECT_EQ(TextToReal("1.5E-2147483647"), 0.0L);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST(CodesTest, BitOf) {
  struct Case {
    int n;
    int32_t a;
    int expected;
  };
  // Halving truncates toward zero and the remainder keeps the sign: -3 halves to -1, whose
  // remainder is -1. In the last row -1 halves to 0 at once, which ends the loop despite the huge
  // n.
  const Case cases[] = {
      {1, 6, 0},  {2, 6, 1},  {3, 6, 1},  {4, 6, 0},
      {1, -3, -1}, {2, -3, -1}, {2, -5, 0},  // -5 halves to -2
      {31, std::numeric_limits<int32_t>::max(), 1},
      {32, std::numeric_limits<int32_t>::max(), 0},
      {std::numeric_limits<int>::max(), -1, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BitOf(c.n, c.a), c.expected) << c.n << ", " << c.a;
}

TEST(CodesTest, NearlyEqual) {
  EXPECT_TRUE(NearlyEqual(1e-13L, 1e-13L + 1e-14L));
  EXPECT_TRUE(NearlyEqual(0.5L, 0.5L));
  // The distance is counted twice, so the effective limit is 5 * 10^-13: here the sum is 8 *
  // 10^-13, below 10^-12.
  EXPECT_TRUE(NearlyEqual(0.5L, 0.5L + 4e-13L));
  EXPECT_FALSE(NearlyEqual(0, 1e-12L));
  // Twice 6 * 10^-13 is 1.2 * 10^-12, just over the limit.
  EXPECT_FALSE(NearlyEqual(0.5L, 0.5L + 6e-13L));
}

}  // namespace
}  // namespace veldor
