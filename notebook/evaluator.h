// Evaluator: the Notebook's calculator. It evaluates one line of text as an
// arithmetic expression (or several, joined by ","), with 26 variables $a
// to $z that keep their values from one line to the next, comparisons,
// logic, a conditional and eleven functions, all in double precision.
//
// Its grammar is a parser of its own, independent of the language's: the
// two share no state.
#ifndef VELDOR_NOTEBOOK_EVALUATOR_H_
#define VELDOR_NOTEBOOK_EVALUATOR_H_

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace veldor {

// What one line gave.
struct Evaluation {
  // The values the line computed, each in the general number form; empty
  // for an empty line, a syntax error or a fault.
  std::string result;
  // A message for the user when the line could not be evaluated: a syntax
  // error ("Error at line 1+: syntax error at or before `+'.") or an
  // arithmetic fault ("Division by zero"). A fault writes no result.
  std::optional<std::string> message;
  // True when the message is an arithmetic fault: no result line is due.
  bool fault = false;
};

class Evaluator {
 public:
  // |random| gives the numbers RAND draws from, uniform in [0, 1).
  explicit Evaluator(std::function<double()> random);

  // Evaluates |line|; the result uses |decimal_separator|.
  Evaluation Evaluate(std::string_view line, char decimal_separator = '.');

  // The variable $a (index 0) to $z (25).
  double variable(int index) const { return variables_[index]; }

  // For the parser's actions.
  struct Context;

 private:
  std::function<double()> random_;
  std::array<double, 26> variables_{};
};

}  // namespace veldor

#endif  // VELDOR_NOTEBOOK_EVALUATOR_H_
