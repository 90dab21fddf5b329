#include "generate/choice.h"

#include "generate/roles.h"

namespace veldor {

}  // namespace veldor
