// Generators of TRY, DELAY and CYCLE: one counter circuit on the integer coding.
#ifndef VELDOR_GENERATE_TIMERS_H_
#define VELDOR_GENERATE_TIMERS_H_

#include <string>

#include "generate/gen_context.h"

namespace veldor {

}  // namespace veldor

#endif  // VELDOR_GENERATE_TIMERS_H_
