// The compiler's entry point: program text in, Net out. Compiling empties
// the Net, scans and parses the lines, runs every translation action (which
// build the Net through the generators), then removes unused neurons when
// the Net's remove-unused option is on. Every message goes to the sink.
#ifndef VELDOR_FRONTEND_COMPILER_H_
#define VELDOR_FRONTEND_COMPILER_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/net.h"
#include "frontend/diagnostics.h"
#include "symbols/value_type.h"

namespace veldor {

// The largest net a compile may build by default. Every neuron counts as it
// is made (the removal of unused ones at the end makes no room): an ARRAY
// declaration that would pass the limit is refused before it is built, any
// other statement ends the compile where it passes it, instead of
// exhausting memory.
inline constexpr std::int64_t kMaxNetNeurons = 10'000'000;

struct CompileOptions {
  // Start value of every block numbering; the root block is "Mn" + suffix.
  std::int32_t initial_suffix = 0;
  // The most neurons the net may hold (tools that compile untrusted text at
  // a high rate, such as fuzzers, set less).
  std::int64_t max_neurons = kMaxNetNeurons;
  // Called once per program line read (compile progress). May be empty.
  std::function<void()> on_line_read;
};

// A variable of the main program, kept so that a run's results can be shown
// by name: the name as written, its neuron (for an array, the elements are
// ElementOf(key, 1..elements)), its type (an array's: its elements'), and
// the element count, 0 for a scalar.
struct ProgramVariable {
  std::string name;
  std::string key;
  ValueType type = ValueType::kOther;
  std::int64_t elements = 0;
  // For a channel: the type of everything the program sends into it and
  // receives from it, when that is one type; kOther otherwise.
  ValueType content = ValueType::kOther;
  bool operator==(const ProgramVariable&) const = default;
};

struct CompileOutcome {
  // True when the parse accepted the program without any message. A syntax
  // error inside an expression lets the parse go on (to report more), but
  // the compile then fails: the net would have a hole where the expression
  // stood.
  bool accepted = false;
  // A syntax error made the parser give up an expression.
  bool expression_lost = false;
  // Facts the run needs. The header sets them, so they are known also after a
  // compile that failed later; before the header main_block_name is empty
  // and input_channels is -1.
  std::string main_block_name;  // "Mn0": start neuron Mn0In, end Mn0Out
  int input_channels = -1;      // announced by the header
  int output_channels = -1;
  bool uses_random = false;     // the net has GuessR, GuessBd and GuessB
  // The main program's variables in the order they are written: the
  // header's channels, then each VAR section's names (guards hold no value
  // and are left out).
  std::vector<ProgramVariable> variables;
};

// Splits a file's text into lines: "\n", "\r\n" and "\r" end a line; a final
// line break does not start a further, empty line. A UTF-8 byte-order mark
// at the very start is dropped.
std::vector<std::string> SplitLines(const std::string& text);

// Compiles |lines| into |net|. This is the one place a compile empties the
// net: everything the compile builds starts from an empty one.
CompileOutcome CompileProgram(const std::vector<std::string>& lines,
                              const CompileOptions& options, Net& net,
                              DiagnosticSink& sink);

}  // namespace veldor

#endif  // VELDOR_FRONTEND_COMPILER_H_
