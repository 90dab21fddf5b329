#include "generate/control.h"

#include "generate/roles.h"

namespace veldor {

}  // namespace veldor
