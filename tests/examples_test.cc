// Every program in examples/ compiles, and those that can end do end. An
// example states what it computes in lines "-- expect: NAME = VALUE", as
// veldorc run --vars shows the variable; each must hold after the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "naming/constructs.h"
#include "session/variable_values.h"
#include "tests/compile_fixture.h"

namespace veldor {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The "NAME = VALUE" texts of the example's expect lines.
std::vector<std::string> Expectations(const std::string& text) {
  const std::string marker = "-- expect: ";
  std::vector<std::string> expected;
  for (const std::string& line : SplitLines(text)) {
    if (line.rfind(marker, 0) == 0) expected.push_back(line.substr(marker.size()));
  }
  return expected;
}

void ExpectResults(const std::filesystem::path& path, const std::string& text, const Net& net,
                   const CompileOutcome& outcome) {
  const std::vector<std::string> shown = VariableLines(net, outcome.variables, '.');
  for (const std::string& expected : Expectations(text)) {
    const bool holds = std::find(shown.begin(), shown.end(), expected) != shown.end();
    EXPECT_TRUE(holds) << path << ": expected " << expected;
  }
}

// Every neuron of every example knows its statement: a source line (the
// root block's own neurons and the channels of the header aside, which the
// header makes) and its construct.
TEST(ExamplesTest, EveryNeuronKnowsItsStatement) {
  for (const auto& entry : std::filesystem::directory_iterator(VELDOR_EXAMPLES_DIR)) {
    if (entry.path().extension() != ".net") continue;
    Net net;
    ASSERT_TRUE(CompileText(ReadFile(entry.path()), net).outcome.accepted) << entry.path();
    for (int i = 1; i <= net.neuron_count(); ++i) {
      const std::string name = net.NeuronAt(i).name;
      EXPECT_FALSE(ConstructOfNeuron(name).kind.empty()) << entry.path() << ": " << name;
      if (name.rfind("Mn", 0) != 0) {
        EXPECT_GT(net.OriginLineOf(name), 0) << entry.path() << ": " << name;
      }
    }
  }
}

TEST(ExamplesTest, EveryExampleCompilesAndRuns) {
  int seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(VELDOR_EXAMPLES_DIR)) {
    if (entry.path().extension() != ".net") continue;
    ++seen;
    Net net;
    const std::string text = ReadFile(entry.path());
    const Compiled c = CompileText(text, net);
    EXPECT_TRUE(c.outcome.accepted) << entry.path() << ": "
                                    << (c.messages.empty() ? "" : c.messages[0]);
    const bool ends =
        entry.path().filename() != "never_ends.net" && entry.path().filename() != "deadlock.net";
    const std::string end = c.outcome.main_block_name + "Out";
    net.ResetValues();
    net.SetValue(c.outcome.main_block_name + "In", 1);
    for (int t = 0; t < 5000 && net.GetValue(end) != 1.0L; ++t) net.NetStep();
    EXPECT_EQ(net.GetValue(end) == 1.0L, ends) << entry.path();
    ExpectResults(entry.path(), text, net, c.outcome);
  }
  EXPECT_GT(seen, 0);
}

}  // namespace
}  // namespace veldor
