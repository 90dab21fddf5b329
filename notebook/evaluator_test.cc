#include "notebook/evaluator.h"

#include <gtest/gtest.h>

namespace veldor {
namespace {

// RAND cuts to four decimals: 0.123456 * 10000 is 1234.56, truncated to 1234, giving 0.1234.
Evaluator MakeEvaluator() {
  return Evaluator([] { return 0.123456; });
}

TEST(EvaluatorTest, LinesGiveTheirValues) {
  // Several rows pin down grouping. 2^3^2 is (2^3)^2 = 64, 2^3! is 2^6 = 64, -3! is the factorial
  // of -3 and so 1, and 1|0&0 is (1|0)&0 = 0. "5+6,5" shows the last value only.
  const struct {
    const char* line;
    const char* result;
  } cases[] = {
      {"1+2*3", "7"},          {"2^3^2", "64"},       {"2^3!", "64"},
      {"2^-1", "0.5"},         {"0^0", "0"},          {"5+6,5", "5"},
      {"1<2<3", "1"},          {"sin(pi/2)", "1"},    {"SIN(PI/2)", "1"},
      {"5!", "120"},           {"3.9!", "6"},         {"0!", "1"},
      {"-3!", "1"},            {"ROUND(2.5)", "2"},   {"ROUND(3.5)", "4"},
      {"TRUNC(-2.7)", "-2"},   {"1.5e2", "150"},      {"", ""},
      {"   ", ""},             {"$q", "0"},           {"~0", "1"},
      {"1|0&0", "0"},          {"2=2", "1"},          {"(1+2)*3", "9"},
      {"RAND", "0.1234"},      {"1?(2#3)", "2"},      {"0?(2#3)", "3"},
      {"sqrt(16)", "4"},       {"log(1000)", "3"},    {"ln(1)", "0"},
      {"exp(0)", "1"},         {"cos(0)", "1"},       {"cos(1e19)", "0"},
      // Past 20! the 64-bit product wraps; from 66! on it is 0.
      {"21!", "-4.24929004941921E18"}, {"70!", "0"},
  };
  for (const auto& c : cases) {
    // A new evaluator for each row keeps variables from carrying over, which "$q" giving 0 relies
    // on.
    Evaluator evaluator = MakeEvaluator();
    const Evaluation e = evaluator.Evaluate(c.line);
    EXPECT_FALSE(e.message.has_value()) << c.line << ": " << e.message.value_or("");
    EXPECT_EQ(e.result, c.result) << c.line;
  }
}

TEST(EvaluatorTest, VariablesKeepTheirValues) {
  // One evaluator throughout, since each line uses what earlier ones stored: $a is 4.5, so $b
  // takes the first choice, 1; then $b=2 is false and $c takes the second, 2.
  Evaluator evaluator = MakeEvaluator();
  EXPECT_EQ(evaluator.Evaluate("$a:4.5").result, "4.5");
  EXPECT_EQ(evaluator.Evaluate("$A*2").result, "9");
  EXPECT_EQ(evaluator.Evaluate("$b:$a=4.5?(1#2)").result, "1");
  EXPECT_EQ(evaluator.Evaluate("$c:$b=2?(1#2)").result, "2");
  // The separator changes the output only; the line itself still writes 1.5.
  EXPECT_EQ(evaluator.Evaluate("$a:1.5", ',').result, "1,5");
}

TEST(EvaluatorTest, SyntaxErrorsDiscardTheLine) {
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"foo(1)", "Error at line foo(1): syntax error at or before `foo'."},
      {"sin 1", "Error at line sin 1: syntax error at or before `1'."},
      {".5", "Error at line .5: syntax error at or before `.'."},
      {"1\t+2", "Error at line 1\t+2: syntax error at or before `\t'."},
      {"1+", "Error at line 1+: syntax error at or before `\n'."},
      {"1e999", "Error at line 1e999: syntax error at or before `1e999'."},
      {"2 $a:1", "Error at line 2 $a:1: syntax error at or before `$a'."},
  };
  for (const auto& c : cases) {
    Evaluator evaluator = MakeEvaluator();
    const Evaluation e = evaluator.Evaluate(c.line);
    EXPECT_EQ(e.result, "") << c.line;
    EXPECT_FALSE(e.fault) << c.line;
    EXPECT_EQ(e.message.value_or(""), c.message) << c.line;
  }
}

// A fault ends the line with a message and no result; the next line is
// read afresh.
TEST(EvaluatorTest, ArithmeticFaultsEndTheLine) {
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"1/0", "Division by zero"},
      {"-2^2", "Power of a negative number"},
      {"sqrt(-1)", "Square root of a negative number"},
      {"ln(0)", "Logarithm of a number that is not positive"},
      {"log(-5)", "Logarithm of a number that is not positive"},
      {"exp(1000)", "Floating-point overflow"},
      {"1e308*10", "Floating-point overflow"},
      {"4, 1/0", "Division by zero"},
  };
  for (const auto& c : cases) {
    Evaluator evaluator = MakeEvaluator();
    const Evaluation e = evaluator.Evaluate(c.line);
    EXPECT_TRUE(e.fault) << c.line;
    EXPECT_EQ(e.result, "") << c.line;
    EXPECT_EQ(e.message.value_or(""), c.message) << c.line;
    EXPECT_EQ(evaluator.Evaluate("1+1").result, "2") << "after " << c.line;
  }
}

// The limit is on a token, not on the line: a long line of short tokens
// evaluates, one token of 255 characters is refused.
TEST(EvaluatorTest, OnlyATokenOf255CharactersIsTooLong) {
  std::string sum = "1";
  while (sum.size() < 400) sum += " + 1";
  Evaluator evaluator = MakeEvaluator();
  const Evaluation long_line = evaluator.Evaluate(sum);
  EXPECT_FALSE(long_line.message.has_value()) << long_line.message.value_or("");
  EXPECT_EQ(long_line.result, "101");

  const std::string digits(254, '7');
  EXPECT_EQ(evaluator.Evaluate(digits).result, "7.77777777777778E253")
      << "254 characters are one token still";
  for (const std::string& line : {std::string(255, '1'), "2+" + std::string(300, 'x')}) {
    const Evaluation e = evaluator.Evaluate(line);
    EXPECT_TRUE(e.fault) << line;
    EXPECT_EQ(e.result, "");
    EXPECT_EQ(e.message.value_or("").rfind("A token of 255 characters or more is too long to "
                                           "evaluate: `", 0),
              0u)
        << e.message.value_or("");
  }
  EXPECT_EQ(evaluator.Evaluate("1+1").result, "2");
}

}  // namespace
}  // namespace veldor
