// The source-level interpreter: a second reading of a Veldor program that
// runs it by the language's meaning rather than through the compiled net,
// and reports the final values of its variables in the very lines that
// `veldorc run --vars` prints, so that the two can be compared line by line.
//
// The program is first compiled by the real compiler, so that a program the
// compiler refuses is refused here with the compiler's own first message;
// it is then read a second time into a tree and evaluated. Constructs whose
// meaning is the net's own (ASM blocks, MACROs, RANDR, RANDB) are refused
// with a message that names them; CHOOSE takes its alternative from the
// request. docs/interpreter.md says where the two may differ by design.
#ifndef VELDOR_INTERPRETER_INTERPRET_H_
#define VELDOR_INTERPRETER_INTERPRET_H_

#include <cstdint>
#include <string>
#include <vector>

#include "session/input_channels.h"

namespace veldor {

struct InterpretRequest {
  std::string source;                    // the program text, as veldorc reads it
  std::vector<ScheduleEntry> inputs;     // as `veldorc run --input` (session/input_channels.h)
  std::vector<int> choices;              // CHOOSE: the alternative (from 1) each CHOOSE takes, in
                                         // order; when they run out, the first alternative
  std::int64_t max_iterations = 10000;   // the iteration budget, as run --max-iter: the
                                         // interpreter stops a program whose time passes it
  std::int64_t max_actions = 10'000'000; // a bound on interpreted actions, so that no program hangs
                                         // the interpreter
  char decimal_separator = '.';
  std::int64_t max_neurons = 10'000'000;  // the compile's net size limit (CompileOptions)
  bool keep_unused = false;              // as run --keep-unused: the compile keeps every neuron,
                                         // so no variable shows "(not in the net)"
};

enum class InterpretStatus { kFinished, kStillRunning, kBlocked, kRefused, kCompileError };

struct InterpretOutcome {
  InterpretStatus status = InterpretStatus::kRefused;
  std::string message;                   // a refusal ("the interpreter does not run ASM blocks"),
                                         // the compiler's first message with its line, or why it stopped
  int message_line = 0;
  std::vector<std::string> variable_lines;  // exactly the lines `veldorc run --vars` prints, same order
};

InterpretOutcome Interpret(const InterpretRequest& request);

}  // namespace veldor

#endif  // VELDOR_INTERPRETER_INTERPRET_H_
