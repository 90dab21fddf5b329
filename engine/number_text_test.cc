#include "engine/number_text.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace veldor {
namespace {

constexpr extended kInf = std::numeric_limits<extended>::infinity();
constexpr extended kNaN = std::numeric_limits<extended>::quiet_NaN();

TEST(NumberTextTest, OneDecimal) {
  struct Case {
    extended x;
    bool expected;
  };
  // The tolerance applies to ten times x: 1e-16 gives 1e-15 and passes, 1e-13 gives 1e-12 and
  // fails. 20 is a whole number of tenths but exceeds the limit of 10.
  const Case cases[] = {
      {0, true},        {1, true},          {0.5L, true},
      {2, true},        {10, true},         {1e-16L, true},
      {10.5L, false},   {20, false},        {0.25L, false},
      {0.500001L, false}, {1e-13L, false},  {kNaN, false},
      {kInf, false},
  };
  for (const Case& c : cases) EXPECT_EQ(OneDecimal(c.x), c.expected) << c.x;
}

TEST(NumberTextTest, OneDecimalForm) {
  struct Case {
    extended x;
    char separator;
    const char* text;
  };
  const Case cases[] = {
      {1, '.', "1.0"},    {0.5L, '.', "0.5"},  {10, '.', "10.0"},
      {0, '.', "0.0"},    {2, '.', "2.0"},     {7.5L, '.', "7.5"},
      {0.99L, '.', "0.9"},  // cut to tenths, not rounded
      {1, ',', "1,0"},    {0.5L, ',', "0,5"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(OneDecimalForm(c.x, c.separator), c.text) << c.x;
}

TEST(NumberTextTest, GeneralForm) {
  struct Case {
    extended x;
    char separator;
    const char* text;
  };
  // Rows sit on both sides of each layout switch: 0.0001 has exponent -3 and stays positional,
  // 0.00002 has -4 and turns scientific; 999999999999999 has 15, 1e15 has 16. 1e-4000 and
  // 1.18e4932 lie outside the range of double, so they fail if a step narrows the value.
  const Case cases[] = {
      {0.500001L, '.', "0.500001"},
      {0.9999999999999L, '.', "0.9999999999999"},
      {500000, '.', "500000"},
      {250000.5L, '.', "250000.5"},
      {0.0001L, '.', "0.0001"},
      {0.00012345L, '.', "0.00012345"},
      {0.00002L, '.', "2E-5"},
      {0.000002L, '.', "2E-6"},
      {1e-13L, '.', "1E-13"},
      {1.5e20L, '.', "1.5E20"},
      {3e13L, '.', "30000000000000"},
      {10.5L, '.', "10.5"},
      {20, '.', "20"},
      {999999999999999.0L, '.', "999999999999999"},
      {1e15L, '.', "1E15"},
      {9999999999999999.0L, '.', "1E16"},  // rounding carries into E
      {0.99999999999999999L, '.', "1"},
      {123456.789012345678L, '.', "123456.789012346"},
      {1.23456789012345678e17L, '.', "1.23456789012346E17"},
      {1e-4000L, '.', "1E-4000"},
      {1.18e4932L, '.', "1.18E4932"},
      {0, '.', "0"},
      {-0.0L, '.', "0"},
      {-0.500001L, '.', "-0.500001"},
      {-2e-6L, '.', "-2E-6"},
      {kNaN, '.', "NAN"},
      {kInf, '.', "INF"},
      {-kInf, '.', "-INF"},
      {0.500001L, ',', "0,500001"},
      {1.5e20L, ',', "1,5E20"},
      {500000, ',', "500000"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GeneralForm(c.x, c.separator), c.text) << c.x;
}

// printf's "%.15Lg" in this system's spelling: "E", no "+", no leading
// zeros in the exponent.
std::string PrintedGeneral(extended x) {
  char text[64];
  std::snprintf(text, sizeof text, "%.15Lg", x);
  std::string printed(text);
  const std::size_t e = printed.find('e');
  if (e == std::string::npos) return printed;
  std::string power = printed.substr(e + 1);
  const bool negative = power[0] == '-';
  power.erase(0, power.find_first_not_of("+-0"));
  return printed.substr(0, e) + "E" + (negative ? "-" : "") + power;
}

// Every finite value reads as printf writes it with 15 digits, rounded to
// nearest with ties to even: values of every size (random 64-bit
// significands over a wide range of powers of two), values near powers of
// ten and the halfway cases where the 16th digit is a final 5.
TEST(NumberTextTest, GeneralFormRoundsAsPrintf) {
  std::vector<extended> values = {
      100000000000000.5L, 100000000000001.5L, 999999999999999.5L, 999999999999998.5L,
      10000000000000.25L, 10000000000000.75L, 1000000000000.125L, 1000000000000.375L,
      0.0001L,            0.00009999999999999999L, 1e15L, 999999999999999.9L,
      0.5L,               1.0L,               0.1L,               0.30000000000000004L};
  for (int p = -5; p <= 16; ++p) {
    const extended power = std::pow(10.0L, static_cast<extended>(p));
    for (const extended x : {power, std::nextafter(power, 0.0L), std::nextafter(power, 1e30L)})
      values.push_back(x);
  }
  std::mt19937_64 random(23);
  for (int i = 0; i < 200000; ++i) {
    const auto significand = static_cast<extended>(random() | (std::uint64_t{1} << 63));
    const int power = static_cast<int>(random() % 110) - 90;  // about 1e-8 to 1e15
    values.push_back(std::ldexp(significand, power - 63));
  }
  for (const extended x : values) {
    ASSERT_EQ(GeneralForm(x, '.'), PrintedGeneral(x)) << std::hexfloat << x;
    ASSERT_EQ(GeneralForm(-x, '.'), PrintedGeneral(-x)) << std::hexfloat << x;
  }
}

TEST(NumberTextTest, FixedForm) {
  struct Case {
    extended x;
    int decimals;
    char separator;
    const char* text;
  };
  // 0.125 and 0.375 are exact in binary, hence true ties at two decimals that go to the even
  // digits 2 and 8. Decimals of -2 count as 0.
  const Case cases[] = {
      {3.14159L, 2, '.', "3.14"},
      {2.5L, 0, '.', "2"},  // halves go to even
      {3.5L, 0, '.', "4"},
      {0.125L, 2, '.', "0.12"},
      {0.375L, 2, '.', "0.38"},
      {-1.5L, 1, '.', "-1.5"},
      {-0.04L, 1, '.', "0.0"},
      {0, 3, '.', "0.000"},
      {1.5L, -2, '.', "2"},
      {1e20L, 1, '.', "100000000000000000000.0"},
      {1234.5678L, 3, ',', "1234,568"},
      {kNaN, 2, '.', "NAN"},
      {-kInf, 2, '.', "-INF"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FixedForm(c.x, c.decimals, c.separator), c.text) << c.x;
}

// Puts the process into a locale whose decimal separator is a comma for the
// test's lifetime.
class CommaLocale {
 public:
  // The name is copied into a string because a later setlocale call may overwrite the storage it
  // points to. The first spelling the system accepts wins; if none is, the locale stays as it was.
  CommaLocale() : saved_(std::setlocale(LC_ALL, nullptr)) {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"})
      if (std::setlocale(LC_ALL, name) != nullptr) return;
  }
  ~CommaLocale() { std::setlocale(LC_ALL, saved_.c_str()); }
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;

  // Formats a number to see whether printf really writes a comma, whichever setlocale call
  // succeeded.
  bool active() const {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 1.5);
    return std::string(text) == "1,5";
  }

 private:
  std::string saved_;
};

TEST(NumberTextTest, FormsIgnoreTheCLocale) {
  // Must exist before the calls below; its destructor restores the locale even when the test is
  // skipped.
  CommaLocale locale;
  if (!locale.active()) GTEST_SKIP() << "no German locale installed";
  EXPECT_EQ(GeneralForm(0.500001L, '.'), "0.500001");
  EXPECT_EQ(GeneralForm(1.5e20L, '.'), "1.5E20");
  EXPECT_EQ(OneDecimalForm(0.5L, '.'), "0.5");
  EXPECT_EQ(FixedForm(1234.5678L, 2, '.'), "1234.57");
}

}  // namespace
}  // namespace veldor
