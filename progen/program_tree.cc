#include "progen/program_tree.h"

#include <utility>

namespace veldor::progen {

ProgramNode ProgramNode::Line(std::string text, bool droppable) {
  ProgramNode node;
  node.head = std::move(text);
  node.droppable = droppable;
  return node;
}

ProgramNode ProgramNode::Block(std::string head, std::vector<ProgramNode> children,
                               std::string tail, bool droppable) {
  ProgramNode node;
  node.head = std::move(head);
  node.children = std::move(children);
  node.tail = std::move(tail);
  node.droppable = droppable;
  return node;
}

namespace {

void RenderInto(const ProgramNode& node, int depth, std::string* text) {
  const std::string indent(2 * static_cast<std::size_t>(depth), ' ');
  if (!node.head.empty()) *text += indent + node.head + '\n';
  const int inner = node.head.empty() ? depth : depth + 1;
  if (node.children.empty() && !node.when_empty.empty()) {
    *text += std::string(2 * static_cast<std::size_t>(inner), ' ') + node.when_empty + '\n';
  }
  for (const ProgramNode& child : node.children) RenderInto(child, inner, text);
  if (!node.tail.empty()) *text += indent + node.tail + '\n';
}

int CountIn(const ProgramNode& node) {
  int count = 0;
  for (const ProgramNode& child : node.children) {
    count += (child.droppable ? 1 : 0) + CountIn(child);
  }
  return count;
}

// Walks the children in pre-order, counting droppable nodes down in
// |*index|; removes the one at which it reaches zero.
bool DropIn(ProgramNode& node, int* index) {
  for (auto child = node.children.begin(); child != node.children.end(); ++child) {
    if (child->droppable) {
      if (*index == 0) {
        node.children.erase(child);
        return true;
      }
      --*index;
    }
    if (DropIn(*child, index)) return true;
  }
  return false;
}

}  // namespace

std::string RenderProgram(const ProgramNode& root) {
  std::string text;
  RenderInto(root, 0, &text);
  return text;
}

int DroppableCount(const ProgramNode& root) { return CountIn(root); }

ProgramNode WithoutDroppable(const ProgramNode& root, int index) {
  ProgramNode copy = root;
  DropIn(copy, &index);
  return copy;
}

}  // namespace veldor::progen
