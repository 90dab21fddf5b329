// The one piece of Session that needs the compiler itself.
#include "frontend/compiler.h"
#include "session/session.h"

namespace veldor {

Session::Session() : Session(CompileFunction(&CompileProgram)) {}

}  // namespace veldor
