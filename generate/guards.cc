#include "generate/guards.h"

#include "generate/roles.h"

namespace veldor {

}  // namespace veldor
