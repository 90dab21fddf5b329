#include "session/trace_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <random>
#include <string>

#include "engine/activation.h"
#include "engine/codes.h"
#include "engine/number_text.h"

namespace veldor {
namespace {

std::string Written(extended x) {
  char text[kMaxTraceNumber];
  return std::string(text, WriteTraceNumber(x, text));
}

// Every value must read as GeneralForm writes it.
void ExpectGeneralForm(extended x) {
  EXPECT_EQ(Written(x), GeneralForm(x, '.')) << static_cast<double>(x);
}

TEST(TraceNumberTest, WritesWhatGeneralFormWrites) {
  const extended inf = std::numeric_limits<extended>::infinity();
  for (const extended x : std::initializer_list<extended>{
           0.0L, -0.0L, 1.0L, -1.0L, 0.5L, 2.0L, 10.0L, 42.0L, 100000.0L, 922337.0L, 1e6L,
           1e13L, 1e15L, 1e16L, 123456789012345.0L, 1e-13L, -1e-13L, 2e-13L, 5e-14L,
           0.0001L, 0.001L, 0.00012L, 0.000099L, 0.5000000000042L, 0.4999999999958L,
           0.9999999999999L, 1.0000000000001L, 0.1L, 0.3L, 123456.7890123L, 922336.9999999L,
           std::nanl(""), -std::nanl(""), inf, -inf, std::numeric_limits<extended>::denorm_min(),
           std::numeric_limits<extended>::max(), std::numeric_limits<extended>::min(),
           CodeInt(0), CodeInt(21), CodeInt(-5), CodeInt(5'000'000'000'000), CodeReal(2.5L),
           CodeReal(-1e7L), 0.987L, 1.0L / 3, 2.0L / 3, 1e-5L, 3e-4L, 99999999999999.9L,
       }) {
    ExpectGeneralForm(x);
  }
}

// The codes a step rounds to, across the magnitudes the digits can take,
// and their neighbours a bit away, which are no such codes.
TEST(TraceNumberTest, WritesEveryRoundedValueAndItsNeighbours) {
  std::mt19937_64 random(7);
  for (int digits = 1; digits <= 19; ++digits) {
    const std::uint64_t top = digits == 19 ? 9'200'000'000'000'000'000ull
                                           : static_cast<std::uint64_t>(std::pow(10.0L, digits));
    std::uniform_int_distribution<std::uint64_t> pick(top / 10, top - 1);
    for (int i = 0; i < 2000; ++i) {
      const std::uint64_t k = pick(random);
      const extended v = static_cast<extended>(k) / 1e13L;
      ExpectGeneralForm(v);
      ExpectGeneralForm(-v);
      ExpectGeneralForm(std::nextafter(v, 2 * v + 1));
      ExpectGeneralForm(std::nextafter(v, -1.0L));
      ExpectGeneralForm(RoundTo13(v * 1.000001L));
    }
  }
}

TEST(TraceNumberTest, WritesAnyBitPattern) {
  std::mt19937_64 random(11);
  for (int i = 0; i < 50000; ++i) {
    const std::uint64_t significand = random() | (std::uint64_t{1} << 63);  // normal
    // Exponents around 1 and across the whole range.
    const std::uint16_t exponent = static_cast<std::uint16_t>(
        i % 2 == 0 ? 0x3FFF - 60 + random() % 90 : random() % 0x7FFF);
    const std::uint16_t sign = random() % 2 ? 0x8000 : 0;
    extended x = 0;
    std::memcpy(&x, &significand, 8);
    const std::uint16_t top = static_cast<std::uint16_t>(sign | exponent);
    std::memcpy(reinterpret_cast<char*>(&x) + 8, &top, 2);
    ExpectGeneralForm(x);
    ExpectGeneralForm(static_cast<extended>(static_cast<double>(x)));
  }
}

}  // namespace
}  // namespace veldor
