#include "progen/program_generator.h"

#include <gtest/gtest.h>

#include <string>

#include "progen/differential_check.h"

namespace veldor::progen {
namespace {

TEST(ProgramGenerator, ASeedGivesOneProgram) {
  EXPECT_EQ(RenderProgram(GenerateProgram(42)), RenderProgram(GenerateProgram(42)));
  EXPECT_NE(RenderProgram(GenerateProgram(42)), RenderProgram(GenerateProgram(43)));
}

// The generator's promise to the differential check: what it makes
// compiles, and ends on the net well inside the budget.
TEST(ProgramGenerator, ProgramsCompileAndEndOnTheNet) {
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    const std::string text = RenderProgram(GenerateProgram(seed));
    const SideResult net = RunOnNet(text, CheckOptions{});
    EXPECT_FALSE(net.refused) << "seed " << seed << ": " << net.message << "\n" << text;
    EXPECT_TRUE(net.finished) << "seed " << seed << "\n" << text;
  }
}

// Every construct the check is meant to cover turns up among a few
// hundred seeds, so that a change to the generator cannot quietly lose one.
TEST(ProgramGenerator, CoversEveryConstruct) {
  std::string all;
  for (std::uint64_t seed = 1; seed <= 300; ++seed) all += RenderProgram(GenerateProgram(seed));
  for (const char* word :
       {"PAR", "WHILE", "REPEAT", "IF ", "BREAK", "CONTINUE", "ABORT", "ABORT^", "RETRY^",
        "RAISE", "EXCEPTION", "LOCK m;", "SEND", "RECEIVE", "TRY(", "CYCLE(", "DELAY(",
        "START", "WAIT", "FUNCTION", "VAR p", "ARRAY", "[*", "MAX(", "MIN(", "ABS(", "PRED(",
        "SUCC(", "INTEGER(", "REAL(", " * ", " AND ", " OR ", "NOT ", " <> ", " <= ", " >= ",
        "STOP", "PROPAGATE", "ISEMPTY(", "BUSY(", "RETURN", "FROM IN1", "TO OUT1",
        "-- input: U1:"}) {
    EXPECT_NE(all.find(word), std::string::npos) << word;
  }
}

}  // namespace
}  // namespace veldor::progen
