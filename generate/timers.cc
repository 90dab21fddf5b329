#include "generate/timers.h"

#include "generate/roles.h"

namespace veldor {

}  // namespace veldor
