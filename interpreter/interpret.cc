#include "interpreter/interpret.h"

namespace veldor {

InterpretOutcome Interpret(const InterpretRequest& request) {
  (void)request;
  InterpretOutcome outcome;
  outcome.status = InterpretStatus::kRefused;
  outcome.message = "the interpreter is not built yet";
  return outcome;
}

}  // namespace veldor
