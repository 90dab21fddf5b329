// The cost table over the real compiler: a small program's whole table, the
// size order, and the totals of every example against the compile's counts.
#include "session/cost_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "frontend/compiler.h"
#include "frontend/diagnostics.h"
#include "session/session.h"

namespace veldor {
namespace {

class IgnoringSink : public DiagnosticSink {
 public:
  void Report(const std::string&) override {}
  void Note(const std::string&) override {}
};

// Compiles |text| in |session|; returns the result text.
std::string Compile(Session& session, const std::string& text, bool remove_unused = true) {
  IgnoringSink sink;
  session.set_remove_unused(remove_unused);
  return session.Compile(SplitLines(text), sink).result_text;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

const char kSequence[] =
    "VELDOR p(0,0) IS\n"
    "SEQ SKIP; SKIP; ENDSEQ;\n"
    "ENDDEF.\n";

TEST(CostReportTest, TablesTheSequenceProgram) {
  Session session(&CompileProgram);
  ASSERT_EQ(Compile(session, kSequence), "OK : 8 Neurons and 7 Synapses");
  const CostReport report = CountCosts(session.net());
  EXPECT_EQ(Joined(CostTable(report)),
            " line  neurons  synapses  constructs\n"
            "    1        2         1  program\n"
            "    2        6         6  SEQ, SKIP\n"
            "total        8         7\n");
}

TEST(CostReportTest, SortsTheCostliestLinesFirst) {
  struct Case {
    std::vector<LineCost> lines;
    std::vector<int> expected_order;  // line numbers
  };
  const Case cases[] = {
      {{{1, 2, 1, {}}, {2, 6, 6, {}}, {3, 6, 2, {}}}, {2, 3, 1}},
      // Equal costs keep the order of the lines; line 0 sorts last among equals.
      {{{0, 3, 3, {}}, {4, 3, 3, {}}, {9, 3, 3, {}}}, {4, 9, 0}},
      {{{5, 1, 0, {}}, {6, 1, 4, {}}, {0, 7, 0, {}}}, {0, 6, 5}},
  };
  for (const Case& c : cases) {
    std::vector<LineCost> lines = c.lines;
    SortBySize(&lines);
    std::vector<int> order;
    for (const LineCost& cost : lines) order.push_back(cost.line);
    EXPECT_EQ(order, c.expected_order);
  }
}

// The totals are the compile's counts, with and without the removal of
// unused neurons, and every line's kinds are named.
TEST(CostReportTest, TotalsAreTheCompileCountsOfEveryExample) {
  int programs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(VELDOR_EXAMPLES_DIR)) {
    if (entry.path().extension() != ".net") continue;
    ++programs;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    for (const bool remove_unused : {true, false}) {
      Session session(&CompileProgram);
      const std::string result = Compile(session, text.str(), remove_unused);
      const CostReport report = CountCosts(session.net());
      EXPECT_EQ(result, "OK : " + std::to_string(report.neurons) + " Neurons and " +
                            std::to_string(report.synapses) + " Synapses")
          << entry.path() << (remove_unused ? "" : " (unused kept)");
      int neurons = 0, synapses = 0;
      for (const LineCost& cost : report.lines) {
        neurons += cost.neurons;
        synapses += cost.synapses;
        EXPECT_FALSE(cost.kinds.empty()) << entry.path() << ": line " << cost.line;
      }
      EXPECT_EQ(neurons, report.neurons) << entry.path();
      EXPECT_EQ(synapses, report.synapses) << entry.path();
    }
  }
  EXPECT_GT(programs, 0) << "no programs in " << VELDOR_EXAMPLES_DIR;
}

}  // namespace
}  // namespace veldor
