#include "progen/minimise.h"

namespace veldor::progen {

ProgramNode Minimise(const ProgramNode& program,
                     const std::function<bool(const std::string& text)>& still_fails,
                     int max_checks) {
  ProgramNode best = program;
  int checks = 0;
  bool shrunk = true;
  while (shrunk && checks < max_checks) {
    shrunk = false;
    // From the first node on: a dropped block takes its insides with it,
    // so the big drops come first.
    for (int index = 0; index < DroppableCount(best) && checks < max_checks;) {
      ProgramNode candidate = WithoutDroppable(best, index);
      ++checks;
      if (still_fails(RenderProgram(candidate))) {
        best = std::move(candidate);
        shrunk = true;
      } else {
        ++index;
      }
    }
  }
  return best;
}

}  // namespace veldor::progen
