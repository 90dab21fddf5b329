#include "progen/program_tree.h"

#include <gtest/gtest.h>

namespace veldor::progen {
namespace {

// SEQ { a; IF { SEQ { b; } ELSE SKIP } c; }
ProgramNode Sample() {
  std::vector<ProgramNode> then_part;
  then_part.push_back(ProgramNode::Line("b := 2;"));
  ProgramNode then_seq = ProgramNode::Block("SEQ", std::move(then_part), "ENDSEQ", false);
  then_seq.when_empty = "SKIP;";
  std::vector<ProgramNode> if_parts;
  if_parts.push_back(std::move(then_seq));
  if_parts.push_back(ProgramNode::Line("ELSE", false));
  if_parts.push_back(ProgramNode::Line("SKIP", false));
  std::vector<ProgramNode> body;
  body.push_back(ProgramNode::Line("a := 1;"));
  body.push_back(ProgramNode::Block("IF TRUE THEN", std::move(if_parts), ";"));
  body.push_back(ProgramNode::Line("c := 3;"));
  return ProgramNode::Block("SEQ", std::move(body), "ENDSEQ;", false);
}

TEST(ProgramTree, RendersOneNodePerLineIndentedByDepth) {
  EXPECT_EQ(RenderProgram(Sample()),
            "SEQ\n"
            "  a := 1;\n"
            "  IF TRUE THEN\n"
            "    SEQ\n"
            "      b := 2;\n"
            "    ENDSEQ\n"
            "    ELSE\n"
            "    SKIP\n"
            "  ;\n"
            "  c := 3;\n"
            "ENDSEQ;\n");
}

TEST(ProgramTree, DropsTheDroppableNodesInPreOrder) {
  const ProgramNode tree = Sample();
  ASSERT_EQ(DroppableCount(tree), 4);  // a, the IF, b, c
  struct Case {
    int index;
    std::string gone;  // a line that is no longer there
    std::string kept;  // a line that still is
  };
  const Case cases[] = {
      {0, "a := 1;", "b := 2;"},
      {1, "IF TRUE THEN", "c := 3;"},
      {2, "b := 2;", "IF TRUE THEN"},
      {3, "c := 3;", "a := 1;"},
  };
  for (const Case& c : cases) {
    const std::string text = RenderProgram(WithoutDroppable(tree, c.index));
    EXPECT_EQ(text.find(c.gone), std::string::npos) << c.index << "\n" << text;
    EXPECT_NE(text.find(c.kept), std::string::npos) << c.index << "\n" << text;
  }
  // A dropped block takes its inside with it.
  EXPECT_EQ(RenderProgram(WithoutDroppable(tree, 1)).find("b := 2;"), std::string::npos);
}

TEST(ProgramTree, ABlockLeftEmptyGetsItsFiller) {
  const std::string text = RenderProgram(WithoutDroppable(Sample(), 2));
  EXPECT_NE(text.find("    SEQ\n      SKIP;\n    ENDSEQ\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace veldor::progen
