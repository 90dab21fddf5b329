// A generated program held as a tree of its lines, so that a statement can
// be dropped whole (header, body and closing line together) and the rest
// still reads as a program. A node is one line, or a block: a head line,
// the nodes inside it (indented one step further) and a closing line.
#ifndef VELDOR_PROGEN_PROGRAM_TREE_H_
#define VELDOR_PROGEN_PROGRAM_TREE_H_

#include <string>
#include <vector>

namespace veldor::progen {

struct ProgramNode {
  std::string head;                   // the line itself, or the block's opening line
  std::vector<ProgramNode> children;  // empty for a line
  std::string tail;                   // the block's closing line ("" for none)
  // A statement the minimiser may take out; declarations, the closing parts
  // of compound statements and what keeps a loop finite are not.
  bool droppable = true;
  // A block whose children have all been dropped gets this line instead, so
  // that a SEQ keeps one statement ("SKIP;"). Empty for a line.
  std::string when_empty;

  static ProgramNode Line(std::string text, bool droppable = true);
  static ProgramNode Block(std::string head, std::vector<ProgramNode> children,
                           std::string tail, bool droppable = true);
};

// The program text, two blanks of indent per level, one node per line.
std::string RenderProgram(const ProgramNode& root);

// How many droppable nodes the tree has, counted in pre-order (a dropped
// block takes its children with it).
int DroppableCount(const ProgramNode& root);

// |root| with its |index|-th droppable node (pre-order, from 0) taken out.
ProgramNode WithoutDroppable(const ProgramNode& root, int index);

}  // namespace veldor::progen

#endif  // VELDOR_PROGEN_PROGRAM_TREE_H_
