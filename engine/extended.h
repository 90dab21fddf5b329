// The number type of the network: every weight, bias, value and input is an
// 80-bit x87 extended real (64-bit significand). Never build with fast-math:
// the step's results are defined to the last bit.
#ifndef VELDOR_ENGINE_EXTENDED_H_
#define VELDOR_ENGINE_EXTENDED_H_

#include <limits>

namespace veldor {

using extended = long double;

static_assert(std::numeric_limits<extended>::digits == 64,
              "extended must be the 80-bit x87 format (64-bit significand)");

}  // namespace veldor

#endif  // VELDOR_ENGINE_EXTENDED_H_
