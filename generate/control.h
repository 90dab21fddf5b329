// Generators of IF, WHILE, REPEAT, BREAK and CONTINUE.
#ifndef VELDOR_GENERATE_CONTROL_H_
#define VELDOR_GENERATE_CONTROL_H_

#include <string>

#include "generate/gen_context.h"

namespace veldor {

}  // namespace veldor

#endif  // VELDOR_GENERATE_CONTROL_H_
