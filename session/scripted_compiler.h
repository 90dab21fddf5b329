// A stand-in for the compiler in tests of the run control and the shells:
// it builds the Net from a script of one instruction per line instead of a
// program, so tests can make small nets whose behaviour is known by hand.
//
//   header N [random]   the main block "Mn" + initial suffix, N input
//                       channels, the random neurons announced
//   line N              SetOriginLine: neurons from here on come from line N
//   neuron NAME BIAS    AddNeuron
//   synapse FROM TO W   AddSynapse
//   report TEXT...      a compiler message; the compile is aborted
//   note TEXT...        a scanner note
//
// Every line counts as one line read. An accepted script ends with the
// removal of unused neurons when the Net's option is on, as a compile does.
// Anything else is reported as "bad script line: " + the line.
#ifndef VELDOR_SESSION_SCRIPTED_COMPILER_H_
#define VELDOR_SESSION_SCRIPTED_COMPILER_H_

#include <string>
#include <vector>

#include "engine/net.h"
#include "frontend/compiler.h"
#include "frontend/diagnostics.h"

namespace veldor {

CompileOutcome CompileScript(const std::vector<std::string>& lines,
                             const CompileOptions& options, Net& net,
                             DiagnosticSink& sink);

}  // namespace veldor

#endif  // VELDOR_SESSION_SCRIPTED_COMPILER_H_
