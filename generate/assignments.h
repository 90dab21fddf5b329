// Generators of the two assignment forms. Both are process blocks (prefix
// "ATR", one counter for both): they are hooked into their parent like any
// statement, start their expressions, write the result and pulse Out.
#ifndef VELDOR_GENERATE_ASSIGNMENTS_H_
#define VELDOR_GENERATE_ASSIGNMENTS_H_

#include <string>

#include "generate/gen_context.h"

namespace veldor {

// x := e, with |variable| the key of x and |value| the block of e. When e
// delivers, the variable is cleared while ExpR holds the result and Out
// fires; one iteration later the variable holds the result. Latency: 1 +
// the latency of e + 1.
Placed InsertAssign(GenContext& g, const Site& site, const std::string& variable,
                    const std::string& value);

// a[i] := e, with |array| the key of a and the blocks |index| of i and
// |value| of e. Both expressions start together; once both have delivered,
// the index, the value and the start pulse reach the array's write together.
// The array's Out counts only while the latch Work is set, so another
// access to the array is not taken for this one. When the index or the
// value reads the array itself (|reads_array|), Work is set by the write's
// start pulse instead of In, so that the end of that read, which comes
// while the assignment waits for its operands, is not taken either.
// Latency: the longer expression's + 10.
Placed InsertArrayAssign(GenContext& g, const Site& site, const std::string& array,
                         const std::string& index, const std::string& value,
                         bool reads_array = false);

}  // namespace veldor

#endif  // VELDOR_GENERATE_ASSIGNMENTS_H_
