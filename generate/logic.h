// Generators of the logic operators and the comparisons. Each makes an
// expression block (see expressions.h) with a boolean result: the code 1
// for TRUE, 0 for FALSE. All but NOT are built on the two-operand frame
// (binary_frame.h).
//
// Comparisons compare codes. Both codings increase with the value, and two
// different codes differ by at least 1e-13 after the step's rounding, so a
// difference neuron weighted by 1e13 (or 2e13) turns any difference into 1.
//
// Latencies, with λ the operand's (the longer one's): NOT λ + 2; AND and OR
// λ + 5; <>, < and > λ + 6; =, <= and >= λ + 7.
#ifndef VELDOR_GENERATE_LOGIC_H_
#define VELDOR_GENERATE_LOGIC_H_

#include <string>

#include "generate/gen_context.h"

namespace veldor {

// NOT operand: 1 - v, built like the negation.
Placed InsertNot(GenContext& g, const Site& site, const std::string& operand);

// left AND right, left OR right.
Placed InsertAnd(GenContext& g, const Site& site, const std::string& left,
                 const std::string& right);
Placed InsertOr(GenContext& g, const Site& site, const std::string& left,
                const std::string& right);

// The six comparisons of two values of one type. < and > share one block
// numbering.
Placed InsertEql(GenContext& g, const Site& site, const std::string& left,
                 const std::string& right);
Placed InsertNeq(GenContext& g, const Site& site, const std::string& left,
                 const std::string& right);
Placed InsertLt(GenContext& g, const Site& site, const std::string& left,
                const std::string& right);
Placed InsertGt(GenContext& g, const Site& site, const std::string& left,
                const std::string& right);
Placed InsertLe(GenContext& g, const Site& site, const std::string& left,
                const std::string& right);
Placed InsertGe(GenContext& g, const Site& site, const std::string& left,
                const std::string& right);

}  // namespace veldor

#endif  // VELDOR_GENERATE_LOGIC_H_
