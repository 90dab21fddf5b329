// One program run both ways: compiled and run on the net (the auto
// stepper, as `veldorc run --vars` does) and interpreted, with the final
// variable lines of the two compared.
#ifndef VELDOR_PROGEN_DIFFERENTIAL_CHECK_H_
#define VELDOR_PROGEN_DIFFERENTIAL_CHECK_H_

#include <cstdint>
#include <string>
#include <vector>

#include "session/input_channels.h"

namespace veldor::progen {

struct CheckOptions {
  std::int64_t max_iterations = 20000;  // for both sides, as run --max-iter
};

// How a program came out of the two runs.
enum class Verdict {
  kSame,           // both finished, with the same variable lines
  kValuesDiffer,   // both finished, with different lines
  kEndDiffers,     // one finished and the other did not
  kNeitherEnded,   // neither finished in the budget (the program is at fault)
  kNetRefused,     // the compiler refused the program
  kInterpreterRefused,  // the interpreter refused or could not run it
};

const char* VerdictName(Verdict verdict);

// A program's input schedule, from its comment lines
// "-- input: Uk:START:CYCLE:VALUE" (as `veldorc run --input` takes them),
// in order. Both sides are fed from it.
std::vector<ScheduleEntry> ProgramInputs(const std::string& program);

// The comment line that ProgramInputs reads |entry| from.
std::string InputLine(const ScheduleEntry& entry);

// What one side did.
struct SideResult {
  bool refused = false;   // not compiled, or not interpreted
  bool finished = false;
  std::string message;  // a refusal, a compiler message, or why it stopped
  std::vector<std::string> variable_lines;
};

struct CheckResult {
  Verdict verdict = Verdict::kSame;
  SideResult net;
  SideResult interpreter;
  // True for the verdicts that point at a fault of the compiler or of the
  // interpreter (values or ends that differ).
  bool IsDifference() const {
    return verdict == Verdict::kValuesDiffer || verdict == Verdict::kEndDiffers;
  }
};

// Compiles and runs |program| on the net, the way `veldorc run` does.
SideResult RunOnNet(const std::string& program, const CheckOptions& options);

// Interprets |program| with the same budget.
SideResult RunInInterpreter(const std::string& program, const CheckOptions& options);

// Both runs and their verdict. A side that did not end runs again with ten
// times the budget, so that a program near the budget is not taken for one
// that hangs.
CheckResult CheckProgram(const std::string& program, const CheckOptions& options = {});

// The name of the first variable whose lines differ ("x", "a[2]"), or ""
// when none does: what the minimiser keeps, so that it does not wander
// off to another difference.
std::string FirstDifferingName(const CheckResult& result);

// The lines of the two sides side by side where they differ ("net: x = 1",
// "interpreter: x = 2"), or the two ends; empty when the two agree.
std::vector<std::string> DescribeDifference(const CheckResult& result);

}  // namespace veldor::progen

#endif  // VELDOR_PROGEN_DIFFERENTIAL_CHECK_H_
