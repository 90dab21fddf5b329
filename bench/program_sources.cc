#include "bench/program_sources.h"

#include <string>

namespace veldor {
namespace {


// Statements are grouped in blocks with variables of their own, as the
// procedures of a real program would be: a variable that every statement of
// a 10^6-neuron net reads makes each write wake all its readers, which is
// what seq_shared measures on its own.
constexpr int kGroup = 16;

std::string OpenGroup(const std::string& declarations) {
  // The lone ';' ends the declarations: a statement right after them would
  // be read as one more.
  return "  SEQ\n    VAR " + declarations + ";\n    ;\n";
}

}  // namespace

std::string ShapeHeader(int inputs) {
  return "VELDOR shape(" + std::to_string(inputs) + ",0) IS\n";
}

std::string ShapeFooter() { return "ENDDEF.\n"; }

std::string AssignmentGroups(int units) {
  std::string text;
  for (int i = 0; i < units; ++i) {
    if (i % kGroup == 0) text += OpenGroup("x, y : INTEGER");
    text += "    x := x + 1; y := MAX(x, y) - 2;\n";
    if (i % kGroup == kGroup - 1 || i == units - 1) text += "  ENDSEQ;\n";
  }
  return text;
}

std::string SeqOfAssignments(int units) {
  return ShapeHeader() + "SEQ\n" + AssignmentGroups(units) + "ENDSEQ;\n" + ShapeFooter();
}

std::string SeqSharedVariables(int units) {
  std::string text = ShapeHeader() + "VAR x, y : INTEGER;\nSEQ\n";
  for (int i = 0; i < units; ++i) text += "  x := x + 1; y := MAX(x, y) - 2;\n";
  return text + "ENDSEQ;\n" + ShapeFooter();
}

// Four variables that every statement of one long SEQ reads, four
// statements to a unit.
std::string SeqFourSharedVariables(int units) {
  std::string text = ShapeHeader() + "VAR a, b, c, d : INTEGER;\nSEQ\n";
  for (int i = 0; i < units; ++i) text += "  a := b; b := c; c := d; d := a + c;\n";
  return text + "ENDSEQ;\n" + ShapeFooter();
}

std::string ParOfSeqs(int units) {
  std::string text = ShapeHeader() + "PAR\n";
  for (int i = 0; i < units; ++i) {
    text += OpenGroup("x, y : INTEGER") + "    x := " + std::to_string(i % 100) +
            "; y := x + 1; x := y - x;\n  ENDSEQ;\n";
  }
  return text + "ENDPAR;\n" + ShapeFooter();
}

std::string NestedLoops(int units) {
  std::string text = ShapeHeader() + "SEQ\n";
  for (int i = 0; i < units; ++i) {
    text += OpenGroup("i, j, s : INTEGER") +
            "    i := 0;\n"
            "    WHILE i < 2 DO\n"
            "      SEQ\n"
            "        j := 0;\n"
            "        WHILE j < 3 DO\n"
            "          SEQ\n"
            "            j := j + 1; s := s + j;\n"
            "          ENDSEQ;\n"
            "        i := i + 1;\n"
            "      ENDSEQ;\n"
            "  ENDSEQ;\n";
  }
  return text + "ENDSEQ;\n" + ShapeFooter();
}

// One channel per pair, declared one to a line (a source line holds at most
// 255 characters). The consumer is the slower side, so the producer's SENDs
// wait too.
namespace {
std::string ChannelName(int i) { return std::string("c") + std::to_string(i); }
}  // namespace

std::string ProducerConsumerPairs(int units) {
  std::string text = ShapeHeader() + "VAR\n";
  for (int i = 0; i < units; ++i) text += "  " + ChannelName(i) + " : CHANNEL;\n";
  text += "PAR\n";
  for (int i = 0; i < units; ++i) {
    const std::string c = ChannelName(i);
    text += OpenGroup("a : INTEGER");
    for (int k = 0; k < 4; ++k) {
      text += "    a := " + std::to_string(k) + "; SEND a TO " + c + ";\n";
    }
    text += "  ENDSEQ;\n";
    text += OpenGroup("b, t : INTEGER") + "    t := 0;\n";
    for (int k = 0; k < 4; ++k) text += "    RECEIVE b FROM " + c + "; t := t + b;\n";
    text += "  ENDSEQ;\n";
  }
  return text + "ENDPAR;\n" + ShapeFooter();
}

// All branches start at once and wait for the one token of the ring; the
// counter they share is read by every branch.
std::string LockRing(int units) {
  std::string text = ShapeHeader() + "VAR count : INTEGER;\nSEQ\n  count := 0;\n  PAR\n";
  for (int i = 0; i < units; ++i) {
    text += "    LOCK total;\n      count := count + 1;\n    ENDLOCK;\n";
  }
  return text + "  ENDPAR;\nENDSEQ;\n" + ShapeFooter();
}

// Every CHOOSE reads the random bit GuessB, which the run redraws after
// every step.
std::string ManyChooses(int units) {
  std::string text = ShapeHeader() + "SEQ\n";
  for (int i = 0; i < units; ++i) {
    if (i % kGroup == 0) text += OpenGroup("x : INTEGER") + "    x := 0;\n";
    text += "    CHOOSE\n      x := x + 1;\n      x := x - 1;\n    ENDCHOOSE;\n";
    if (i % kGroup == kGroup - 1 || i == units - 1) text += "  ENDSEQ;\n";
  }
  return text + "ENDSEQ;\n" + ShapeFooter();
}

std::string ShapeSourceFor(const ProgramShapeSource& shape, int neurons) {
  return shape.source(neurons / shape.neurons_per_unit);
}

std::string InputReaders(int channels, int units) {
  std::string text = ShapeHeader(channels) + "PAR\n  SEQ\n" + AssignmentGroups(units) + "  ENDSEQ;\n";
  for (int k = 1; k <= channels; ++k) {
    const std::string in = "IN" + std::to_string(k);
    text += "  SEQ\n    VAR v, sum : INTEGER;\n    ;\n    sum := 0;\n"
            "    WHILE TRUE DO\n      SEQ\n        RECEIVE v FROM " + in +
            ";\n        sum := sum + v;\n      ENDSEQ;\n  ENDSEQ;\n";
  }
  return text + "ENDPAR;\n" + ShapeFooter();
}

}  // namespace veldor
