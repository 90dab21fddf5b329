#include "progen/minimise.h"

#include <gtest/gtest.h>

namespace veldor::progen {
namespace {

ProgramNode Seq(std::vector<ProgramNode> children) {
  ProgramNode seq = ProgramNode::Block("SEQ", std::move(children), "ENDSEQ;");
  seq.when_empty = "SKIP;";
  return seq;
}

TEST(Minimise, KeepsOnlyWhatTheFaultNeeds) {
  std::vector<ProgramNode> inner;
  inner.push_back(ProgramNode::Line("x := 1;"));
  inner.push_back(ProgramNode::Line("y := 7;"));
  std::vector<ProgramNode> body;
  body.push_back(ProgramNode::Line("z := 2;"));
  body.push_back(Seq(std::move(inner)));
  body.push_back(ProgramNode::Line("w := 3;"));
  body.push_back(ProgramNode::Line("KEEP;", false));
  const ProgramNode program = ProgramNode::Block("SEQ", std::move(body), "ENDSEQ;", false);
  // The "fault" needs y := 7 and the SEQ it sits in.
  const auto fails = [](const std::string& text) {
    return text.find("y := 7;") != std::string::npos;
  };
  EXPECT_EQ(RenderProgram(Minimise(program, fails)),
            "SEQ\n"
            "  SEQ\n"
            "    y := 7;\n"
            "  ENDSEQ;\n"
            "  KEEP;\n"
            "ENDSEQ;\n");
}

TEST(Minimise, StopsAfterItsBudgetOfChecks) {
  std::vector<ProgramNode> body;
  for (int i = 0; i < 20; ++i) body.push_back(ProgramNode::Line("s" + std::to_string(i) + ";"));
  const ProgramNode program = ProgramNode::Block("SEQ", std::move(body), "ENDSEQ;", false);
  int checks = 0;
  const auto fails = [&](const std::string&) {
    ++checks;
    return false;
  };
  Minimise(program, fails, 5);
  EXPECT_EQ(checks, 5);
}

}  // namespace
}  // namespace veldor::progen
