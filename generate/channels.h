// Generators of SEND and RECEIVE over channel variables.
#ifndef VELDOR_GENERATE_CHANNELS_H_
#define VELDOR_GENERATE_CHANNELS_H_

#include <string>

#include "generate/gen_context.h"

namespace veldor {

}  // namespace veldor

#endif  // VELDOR_GENERATE_CHANNELS_H_
