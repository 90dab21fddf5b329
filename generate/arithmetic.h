// Generators of the arithmetic operators. Each makes an expression block
// (see expressions.h) that computes on value codes: integers are coded as
// 0.5 + n * 1e-13 and reals as 0.5 + x / 2e7, so a sum is a neuron adding two
// codes and subtracting 0.5, a negation one that subtracts a code from 1, and
// so on. Results beyond the coding's range saturate at 0 or 1.
//
// The operand blocks are made before the operator and passed by prefix;
// the operator starts them. Latencies, with λ the operand's (for two
// operands the longer one's): + and - λ + 5; * λ + 6; MAX and MIN λ + 8;
// negation, PRED, SUCC, INTEGER and REAL λ + 2; ABS λ + 5.
#ifndef VELDOR_GENERATE_ARITHMETIC_H_
#define VELDOR_GENERATE_ARITHMETIC_H_

#include <string>

#include "generate/gen_context.h"

namespace veldor {

// left + right, left - right (both integers or both reals).
Placed InsertSum(GenContext& g, const Site& site, const std::string& left,
                 const std::string& right);
Placed InsertSub(GenContext& g, const Site& site, const std::string& left,
                 const std::string& right);

// left * right, two reals: a product synapse multiplies the codes.
Placed InsertMul(GenContext& g, const Site& site, const std::string& left,
                 const std::string& right);

// MAX and MIN of two values of one type. For equal operands MAX gives the
// right one and MIN the left one (the same value either way).
Placed InsertMax(GenContext& g, const Site& site, const std::string& left,
                 const std::string& right);
Placed InsertMin(GenContext& g, const Site& site, const std::string& left,
                 const std::string& right);

// What a complement block computes, which gives its numbering: NEG, the
// negation of an integer or a real, or NOT of a boolean.
enum class Complement { kNegation, kNot };

// 1 - v, the code's complement: -x for an integer or a real, NOT b for a
// boolean (1 - 1 = 0, 1 - 0 = 1).
Placed InsertComplement(GenContext& g, const Site& site, Complement kind,
                        const std::string& operand);

// -x, PRED(n), SUCC(n), ABS(x), INTEGER(x) (the nearest integer) and
// REAL(n), of the operand block |operand|.
Placed InsertNeg(GenContext& g, const Site& site, const std::string& operand);
Placed InsertPred(GenContext& g, const Site& site, const std::string& operand);
Placed InsertSucc(GenContext& g, const Site& site, const std::string& operand);
Placed InsertAbs(GenContext& g, const Site& site, const std::string& operand);
Placed InsertInt(GenContext& g, const Site& site, const std::string& operand);
Placed InsertReal(GenContext& g, const Site& site, const std::string& operand);

}  // namespace veldor

#endif  // VELDOR_GENERATE_ARITHMETIC_H_
