// Generators of GUARD, START and WAIT.
#ifndef VELDOR_GENERATE_GUARDS_H_
#define VELDOR_GENERATE_GUARDS_H_

#include <string>

#include "generate/gen_context.h"

namespace veldor {

}  // namespace veldor

#endif  // VELDOR_GENERATE_GUARDS_H_
