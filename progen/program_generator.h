// Random Veldor programs for checking the compiled net against the
// interpreter. Every program the generator makes is well formed, ends
// (every loop counts a counter of its own up to a small bound, every RETRY
// is guarded by a counter that only grows) and means one answer whatever
// order concurrent branches take: a PAR branch reads and writes only the
// variables given to it, adds to the shared counter only under a LOCK,
// and meets the other branches only on channels whose SENDs and RECEIVEs
// pair up on its top level. Exceptions are raised only where a handler
// that ends with ABORT^ catches them; ABORT and RETRY carets reach no
// further than the scopes that allow them.
//
// The same seed gives the same program on every platform: the generator
// draws from a random source of its own.
#ifndef VELDOR_PROGEN_PROGRAM_GENERATOR_H_
#define VELDOR_PROGEN_PROGRAM_GENERATOR_H_

#include <cstdint>
#include <set>
#include <string>

#include "progen/program_tree.h"

namespace veldor::progen {

struct GeneratorLimits {
  int max_depth = 4;        // nesting of compound statements
  int max_statements = 30;  // statements in the whole program, roughly
  int max_loop_count = 3;   // passes of a loop
  // Constructs left out, to narrow a hunt: "par", "loop", "if", "seq",
  // "exception", "loop-exit", "scope-exit", "lock", "call", "timer",
  // "cycle", "guard", "channel", "array", "io" (the input and output
  // channels, fed from the program's "-- input:" lines).
  std::set<std::string> without;
};

// The names |without| takes.
const std::set<std::string>& ConstructNames();

// The program for |seed|: a tree whose rendering is the program text.
ProgramNode GenerateProgram(std::uint64_t seed, const GeneratorLimits& limits = {});

}  // namespace veldor::progen

#endif  // VELDOR_PROGEN_PROGRAM_GENERATOR_H_
