// The operators of the language on value codes, neuron by neuron as the
// generated circuits compute them: each result neuron sums its inputs in
// the net's order, adds its bias, saturates at 0 and 1 and is rounded to 13
// decimals, so that a result here has the very bits the net's has. An
// integer n is the code 0.5 + n * 1e-13, a real x 0.5 + x / 2e7, a boolean
// 1 or 0 (engine/codes.h).
#ifndef VELDOR_INTERPRETER_CODE_ARITHMETIC_H_
#define VELDOR_INTERPRETER_CODE_ARITHMETIC_H_

#include <cstdint>
#include <optional>

#include "engine/extended.h"
#include "interpreter/program_tree.h"

namespace veldor {

// What a literal's block delivers for the code |code|, and what a
// constant's neuron holds.
extended LiteralActivation(extended code);
extended ConstantActivation(extended code);

extended ApplyUnary(UnaryOp op, extended operand);
extended ApplyBinary(BinaryOp op, extended left, extended right);

// The integer an index or a time value carries; a code out of the integer
// coding's range reads as 0.
std::int64_t IntegerOfCode(extended code);

}  // namespace veldor

#endif  // VELDOR_INTERPRETER_CODE_ARITHMETIC_H_
