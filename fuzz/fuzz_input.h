// What the fuzz targets do with one input, shared with the replay test so
// that a kept input takes exactly the path it took under the fuzzer.
//
// A compile input is program text, nothing else.
//
// A run input is program text, optionally followed by a line "%%" and the
// run's part, one item per line (fields separated by blanks; lines that are
// none of these are skipped, as are items past kMaxRunItems):
//
//   U<k> <start> <cycle> <value>  an input schedule entry, offered to the
//                                 schedule as the Input window's Add does
//   sort <column>                 sort the schedule by column 0..3
//   step <n>                      the iteration step
//   suffix <n>                    the initial block suffix
//   keep                          keep unused neurons
//   comma                         ',' is the regional decimal separator
//   break <neuron> <value>        the "Stop if" neuron and value
//
// "%%" cannot occur in a program: '%' is no character of the language.
#ifndef VELDOR_FUZZ_FUZZ_INPUT_H_
#define VELDOR_FUZZ_FUZZ_INPUT_H_

#include <string_view>

namespace veldor::fuzz {

// The run control's iteration limit for every run of a run input: the
// fuzzer bounds the input's length, this bounds the run.
inline constexpr int kRunIterations = 200;

// Neuron updates one run may take: a short program can declare an array of
// a hundred thousand neurons, and 200 iterations of that take seconds under
// the fuzzer's instrumentation. Big nets run fewer iterations, at least two.
inline constexpr long kRunNeuronSteps = 2'000'000;

// Actions the interpreter may take on one input.
inline constexpr long kInterpretActions = 200'000;
// Items of a run part that are read; the rest are skipped.
inline constexpr int kMaxRunItems = 32;

// Compiles |input| as program text and lists the equations of what it
// built, whether the compile succeeded or not.
void CompileInput(std::string_view input);

// Compiles the program part of |input| in a session set up by the run
// part, with the equation listing on; when the program is accepted, runs
// it (Execute), takes three single steps and continues to the end, every
// run limited to kRunIterations and kRunNeuronSteps. Then the interpreter
// (where the build has it) runs the program with the same schedule, within
// kRunIterations and kInterpretActions.
void RunInput(std::string_view input);

}  // namespace veldor::fuzz

#endif  // VELDOR_FUZZ_FUZZ_INPUT_H_
