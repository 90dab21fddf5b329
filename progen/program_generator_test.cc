#include "progen/program_generator.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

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

std::vector<std::string> TrimmedLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    const std::size_t first = line.find_first_not_of(' ');
    if (first != std::string::npos) lines.push_back(line.substr(first));
  }
  return lines;
}

// Forms the net once got wrong, and which the generator therefore left
// out, are made again: a PAR first in a block of a program that retries,
// a CYCLE directly under a TRY, and two computed-index reads of one array
// in one assignment's value.
TEST(ProgramGenerator, ReachesFormsOnceLeftOut) {
  const std::regex two_reads(R"(:= .*\b(a\d+)\[MAX\(.*\b\1\[MAX\()");
  bool par_first_with_retry = false;
  bool cycle_under_try = false;
  bool two_reads_of_one_array = false;
  for (std::uint64_t seed = 1; seed <= 300; ++seed) {
    const std::string text = RenderProgram(GenerateProgram(seed));
    const std::vector<std::string> lines = TrimmedLines(text);
    const bool retries = text.find("RETRY") != std::string::npos;
    for (std::size_t i = 1; i < lines.size(); ++i) {
      const std::string& before = lines[i - 1];
      const std::string& line = lines[i];
      if (retries && before == "SEQ" && line == "PAR") par_first_with_retry = true;
      if (before.rfind("TRY(", 0) == 0 && line.rfind("CYCLE(", 0) == 0) cycle_under_try = true;
      if (std::regex_search(line, two_reads)) two_reads_of_one_array = true;
    }
  }
  EXPECT_TRUE(par_first_with_retry);
  EXPECT_TRUE(cycle_under_try);
  EXPECT_TRUE(two_reads_of_one_array);
}

}  // namespace
}  // namespace veldor::progen
