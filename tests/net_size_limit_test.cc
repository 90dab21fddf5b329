// The most neurons a net may hold: every construct counts against it, not
// only ARRAY declarations. The compile ends with one message at the
// statement whose neurons would pass the limit, and nothing past the limit
// is built. The removal of unused neurons at the end plays no part: the
// limit is on what the program builds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/compile_fixture.h"

namespace veldor {
namespace {

struct LimitedCompile {
  Compiled compiled;
  int lines_read = 0;
};

LimitedCompile CompileWithLimit(const std::string& text, std::int64_t max_neurons, Net& net) {
  CollectingSink sink;
  CompileOptions options;
  options.max_neurons = max_neurons;
  LimitedCompile result;
  options.on_line_read = [&result] { ++result.lines_read; };
  result.compiled.outcome = CompileProgram(SplitLines(text), options, net, sink);
  result.compiled.messages = sink.reports;
  return result;
}

// |count| SKIPs, one a line, in a SEQ.
std::string ManySkips(int count) {
  std::string body = "SEQ\n";
  for (int i = 0; i < count; ++i) body += "SKIP;\n";
  return body + "ENDSEQ;";
}

// The line number a message names ("Warning at line N: ...").
int LineOf(const std::string& message) {
  const std::string head = "Warning at line ";
  if (message.rfind(head, 0) != 0) return -1;
  return std::atoi(message.c_str() + head.size());
}

// The root block makes 3 neurons (Mn0In, Mn0Out, Mn0Reset) and an array of
// n elements 18 + 7n, so 1428568 elements fill the default net to 9999997
// neurons and one more would pass it. The refusal comes before any of the
// array's neurons is made.
TEST(NetSizeLimitTest, AnArrayJustOverTheDefaultLimitIsRefusedBeforeItIsBuilt) {
  Net net;
  const Compiled c = CompileText(
      Program("SKIP;", "p(0,0)", "VAR a : ARRAY [1428569] OF INTEGER;\n"), net);
  EXPECT_FALSE(c.outcome.accepted);
  EXPECT_EQ(c.messages, std::vector<std::string>{
                            "Warning at line 2: ARRAY too large (a net holds at most 10000000 "
                            "neurons) at or before `INTEGER'."});
  EXPECT_EQ(net.neuron_count(), 3);
}

// The same boundary under a small limit, where the array that just fits
// can be built too: 3 + 18 + 7 * 139 = 994 neurons, 140 elements make 1001.
TEST(NetSizeLimitTest, TheArrayCheckCountsTheControlNeurons) {
  for (const auto& [elements, fits] : {std::pair{139, true}, std::pair{140, false}}) {
    Net net;
    net.set_remove_unused(false);
    const std::string text = Program(
        "SKIP;", "p(0,0)", "VAR a : ARRAY [" + std::to_string(elements) + "] OF INTEGER;\n");
    const LimitedCompile c = CompileWithLimit(text, 1000, net);
    EXPECT_EQ(c.compiled.outcome.accepted, fits) << elements;
    EXPECT_LE(net.neuron_count(), 1000) << elements;
    if (!fits) {
      EXPECT_EQ(c.compiled.messages,
                std::vector<std::string>{"Warning at line 2: ARRAY too large (a net holds at "
                                         "most 1000 neurons) at or before `INTEGER'."});
    }
  }
}

// Statements other than declarations pass the limit too: a long SEQ, and
// an array that fits followed by statements that do not. The compile stops
// at the statement that asked for the first neuron there is no room for,
// with the net full to the limit, and reads no further.
TEST(NetSizeLimitTest, StatementsPastTheLimitEndTheCompileWhereTheyStand) {
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"a long SEQ", Program(ManySkips(2000))},
      {"an array, then a SEQ",
       Program(ManySkips(20), "p(0,0)", "VAR a : ARRAY [137] OF INTEGER;\n")},
      {"channels, then a SEQ", Program(ManySkips(2000), "p(200,200)")},
  };
  for (const Case& c : cases) {
    Net net;
    const LimitedCompile result = CompileWithLimit(c.text, 1000, net);
    EXPECT_FALSE(result.compiled.outcome.accepted) << c.what;
    ASSERT_EQ(result.compiled.messages.size(), 1u) << c.what;
    const std::string& message = result.compiled.messages[0];
    const int line = LineOf(message);
    EXPECT_EQ(message, "Warning at line " + std::to_string(line) +
                           ": program too large (a net holds at most 1000 neurons) at or "
                           "before `SKIP'.")
        << c.what;
    EXPECT_EQ(net.neuron_count(), 1000) << c.what;
    // Built without a limit, the first neuron past it comes from that line.
    Net unlimited;
    unlimited.set_remove_unused(false);
    ASSERT_TRUE(CompileText(c.text, unlimited).outcome.accepted) << c.what;
    EXPECT_EQ(unlimited.OriginLineOf(unlimited.NeuronAt(1001).name), line) << c.what;
    EXPECT_LE(result.lines_read, line + 1) << c.what;
  }
}

// A program far past the limit ends as soon as it reaches it, whatever
// follows: 200000 statements under a limit of 1000 read some 500 lines.
TEST(NetSizeLimitTest, AHugeProgramStopsAtTheLimit) {
  Net net;
  const LimitedCompile result = CompileWithLimit(Program(ManySkips(200000)), 1000, net);
  EXPECT_FALSE(result.compiled.outcome.accepted);
  EXPECT_EQ(result.compiled.messages.size(), 1u);
  EXPECT_EQ(net.neuron_count(), 1000);
  EXPECT_LT(result.lines_read, 1000);
}

// What the removal of unused neurons takes away at the end makes no room:
// a net is refused when it passes the limit while it is built, even if it
// would be smaller afterwards.
TEST(NetSizeLimitTest, TheLimitIsOnWhatIsBuilt) {
  const std::string text = Program(ManySkips(600));
  Net built;
  built.set_remove_unused(false);
  ASSERT_TRUE(CompileText(text, built).outcome.accepted);
  Net kept;
  ASSERT_TRUE(CompileText(text, kept).outcome.accepted);
  ASSERT_LT(kept.neuron_count(), built.neuron_count());
  Net net;
  EXPECT_TRUE(CompileWithLimit(text, built.neuron_count(), net).compiled.outcome.accepted);
  EXPECT_FALSE(CompileWithLimit(text, built.neuron_count() - 1, net).compiled.outcome.accepted);
}

}  // namespace
}  // namespace veldor
