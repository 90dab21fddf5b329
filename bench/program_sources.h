// The sources of the compiled programs the benchmarks run, each a shape of
// its own at any size: how much of a net a step has to look at depends on
// the shape. A SEQ moves one pulse, a PAR starts all its branches at once,
// a variable read all over the program wakes every reader whenever it is
// written. write_program_shapes writes them out as .net files, so that
// whole veldorc runs can be timed on them too.
#ifndef VELDOR_BENCH_PROGRAM_SOURCES_H_
#define VELDOR_BENCH_PROGRAM_SOURCES_H_

#include <string>

namespace veldor {

// "VELDOR shape(|inputs|,0) IS" and "ENDDEF.", each with its line break.
std::string ShapeHeader(int inputs = 0);
std::string ShapeFooter();

// |units| pairs of assignments in SEQ groups of 16 with variables of their
// own, as the procedures of a real program would be; without the SEQ
// around them.
std::string AssignmentGroups(int units);

// The shapes, each made of |units| repetitions of its unit.
std::string SeqOfAssignments(int units);
std::string SeqSharedVariables(int units);
std::string SeqFourSharedVariables(int units);
std::string ParOfSeqs(int units);
std::string NestedLoops(int units);
std::string ProducerConsumerPairs(int units);
std::string LockRing(int units);
std::string ManyChooses(int units);

struct ProgramShapeSource {
  const char* name;
  std::string (*source)(int units);
  int neurons_per_unit;  // measured, to aim the sizes
};

inline constexpr ProgramShapeSource kProgramShapes[] = {
    {"seq", SeqOfAssignments, 65},
    {"seq_shared", SeqSharedVariables, 65},
    {"seq_four_shared", SeqFourSharedVariables, 40},
    {"par", ParOfSeqs, 51},
    {"loops", NestedLoops, 120},
    {"channels", ProducerConsumerPairs, 157},
    {"lock", LockRing, 28},
    {"choose", ManyChooses, 46},
};

// The source of |shape| aimed at about |neurons| neurons.
std::string ShapeSourceFor(const ProgramShapeSource& shape, int neurons);

// A program with |channels| input channels that keeps receiving from each
// in a loop of its own (adding what comes to a sum), beside a SEQ of
// |units| assignment pairs: about 65 neurons per unit. What its input
// schedule costs a run is what the run loop benchmark measures.
std::string InputReaders(int channels, int units);

}  // namespace veldor

#endif  // VELDOR_BENCH_PROGRAM_SOURCES_H_
