#include "session/number_reading.h"

#include <gtest/gtest.h>

#include <optional>

namespace veldor {
namespace {

TEST(ReadIntegerTest, AcceptsSignedDecimalWithinThirtyTwoBits) {
  // The limits are tested from both sides. The lowest value is written as -2147483647 - 1 because
  // 2147483648 itself does not fit a 32-bit int.
  struct Case {
    const char* text;
    std::optional<std::int32_t> value;
  } cases[] = {
      {"0", 0},           {"17", 17},         {"-3", -3},
      {"+4", 4},          {" 12 ", 12},       {"007", 7},
      {"2147483647", 2147483647},             {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt},           {"", std::nullopt},
      {"-", std::nullopt},                    {"+-5", std::nullopt},
      {"1.0", std::nullopt},                  {"1a", std::nullopt},
      {"$10", std::nullopt},                  {"1 2", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadInteger(c.text), c.value) << "'" << c.text << "'";
  }
}

TEST(ReadRealTest, ReadsTheRegionalFormat) {
  // The same text is tried with both separators: "0,5" is 0.5 with ',' and no number with '.'.
  struct Case {
    const char* text;
    char separator;
    std::optional<extended> value;
  } cases[] = {
      {"0.5", '.', 0.5L},     {"-2", '.', -2.0L},     {"+.25", '.', 0.25L},
      {"3.", '.', 3.0L},      {"1e3", '.', 1000.0L},  {"2.5E-2", '.', 0.025L},
      {" 7 ", '.', 7.0L},     {"0,5", ',', 0.5L},     {"-1,25e1", ',', -12.5L},
      {"0,5", '.', std::nullopt},   {"0.5", ',', std::nullopt},
      {"", '.', std::nullopt},      {".", '.', std::nullopt},
      {"1e", '.', std::nullopt},    {"e5", '.', std::nullopt},
      {"inf", '.', std::nullopt},   {"nan", '.', std::nullopt},
      {"1,000.5", '.', std::nullopt}, {"1e99999", '.', std::nullopt},
      {"0x10", '.', std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadReal(c.text, c.separator), c.value) << "'" << c.text << "'";
  }
}

// The form alone: a text of the form that ReadInteger or ReadReal refuses
// holds a value out of range, not a typing error.
TEST(NumberTextTest, TellsTheFormFromTheValue) {
  struct Case {
    const char* text;
    char separator;
    bool integer;
    bool real;
  } cases[] = {
      {"2147483648", '.', true, true},   {"-99999999999", '.', true, true},
      {" +7 ", '.', true, true},         {"1e999999", '.', false, true},
      {"1,5", ',', false, true},         {"1,5", '.', false, false},
      {"ten", '.', false, false},        {"", '.', false, false},
      {"-", '.', false, false},          {"0x10", '.', false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsIntegerText(c.text), c.integer) << "'" << c.text << "'";
    EXPECT_EQ(IsRealText(c.text, c.separator), c.real) << "'" << c.text << "'";
  }
}

TEST(ReadRealTest, RoundsCorrectlyToEachType) {
  // 0.987 is not representable; each type gets its own nearest value.
  EXPECT_EQ(ReadReal("0.987", '.'), 0.987L);
  EXPECT_EQ(ReadDouble("0.987", '.'), 0.987);
  // Widening a double is exact, so the two sides differ only because the double was rounded more
  // coarsely. This needs an extended with more precision than double.
  EXPECT_NE(static_cast<extended>(*ReadDouble("0.987", '.')), 0.987L);
}

}  // namespace
}  // namespace veldor
