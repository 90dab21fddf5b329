#include "generate/channels.h"

#include "generate/roles.h"

namespace veldor {

}  // namespace veldor
