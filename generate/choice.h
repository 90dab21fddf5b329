// Generators of CHOOSE (a random pick among its statements) and LOCK (a token ring per lock name).
#ifndef VELDOR_GENERATE_CHOICE_H_
#define VELDOR_GENERATE_CHOICE_H_

#include <string>

#include "generate/gen_context.h"

namespace veldor {

}  // namespace veldor

#endif  // VELDOR_GENERATE_CHOICE_H_
