// What the calculator's parser works on for one line: the scanner over the
// line, the variables, the result text and the fault, if any. Private to
// the evaluator.
#ifndef VELDOR_NOTEBOOK_CALCULATOR_CONTEXT_H_
#define VELDOR_NOTEBOOK_CALCULATOR_CONTEXT_H_

#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "notebook/evaluator.h"

namespace veldor {

// n! of the value truncated towards zero, as a 64-bit product that wraps
// around past 20!; 1 for n <= 1.
double Factorial(double value);
// Cosine and sine in radians; 0 for an argument of magnitude 2^63 or more.
double Cosine(double radians);
double Sine(double radians);

struct Evaluator::Context {
  Context(std::string_view line, std::array<double, 26>& variables,
          const std::function<double()>& random, char decimal_separator);

  // The scanner: the next token's code, its value in |value| (a number, or
  // a variable's index 1..26).
  int NextToken(double* value);

  // Parser messages: a syntax error, or the stack's overflow.
  void Report(const char* message);

  void Append(double value);
  void Store(double index, double value) { variables[static_cast<int>(index) - 1] = value; }
  double Load(double index) const { return variables[static_cast<int>(index) - 1]; }
  double Random() const { return std::trunc(random() * 10000.0) / 10000.0; }

  // Each gives false after recording the fault that ends the line; else
  // stores the value.
  bool Checked(double value, double* out);
  bool Quotient(double left, double right, double* out);
  bool Power(double base, double exponent, double* out);
  bool SquareRoot(double value, double* out);
  bool Logarithm(double value, int base, double* out);  // base 10, or 0 for e

  std::string_view line;
  std::size_t position = 0;
  std::string token_text;
  std::array<double, 26>& variables;
  const std::function<double()>& random;
  char decimal_separator;
  std::string result;
  std::optional<std::string> message;
  bool fault = false;
};

// Runs the parser over the context's line; false when it aborted.
bool RunCalculatorParser(Evaluator::Context& ctx);

}  // namespace veldor

#endif  // VELDOR_NOTEBOOK_CALCULATOR_CONTEXT_H_
