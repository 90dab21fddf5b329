// Whole programs through the compiler: the neurons and synapses they make,
// the equation lines, and when each control neuron fires in a run.
#include <gtest/gtest.h>

#include "engine/codes.h"
#include "tests/compile_fixture.h"

namespace veldor {
namespace {

using Times = std::vector<int>;

// Follows one program end to end: its equations, its counts, then the pulse. Each hop over a
// synapse takes one iteration, so Mn0In at 0 gives SEQ1In at 1, SKIP1In at 2, SKIP1Out at 3,
// SKIP2In at 4, SKIP2Out at 5, SEQ1Out at 6 and Mn0Out at 7.
TEST(CompileTest, RoadOfOneProgram) {
  Net net;
  const Compiled c = CompileText("VELDOR p(0,0) IS\nSEQ SKIP; SKIP; ENDSEQ;\nENDDEF.\n\n\n", net);
  // Fatal on refusal, since the checks below need a built net. The message is read only when there
  // is one, so an empty list is not indexed.
  ASSERT_TRUE(c.outcome.accepted) << (c.messages.empty() ? "" : c.messages[0]);
  EXPECT_TRUE(c.messages.empty());
  EXPECT_EQ(c.outcome.main_block_name, "Mn0");
  EXPECT_EQ(Listing(net), (std::vector<std::string>{
                              "Mn0In(i+1) = sigma( )",
                              "Mn0Out(i+1) = sigma( + 1.0 * SEQ1Out(i) )",
                              "SEQ1In(i+1) = sigma( + 1.0 * Mn0In(i) )",
                              "SEQ1Out(i+1) = sigma( + 1.0 * SKIP2Out(i) )",
                              "SKIP1In(i+1) = sigma( + 1.0 * SEQ1In(i) )",
                              "SKIP1Out(i+1) = sigma( + 1.0 * SKIP1In(i) )",
                              "SKIP2In(i+1) = sigma( + 1.0 * SKIP1Out(i) )",
                              "SKIP2Out(i+1) = sigma( + 1.0 * SKIP2In(i) )",
                          }));
  // Mn0, SEQ1, SKIP1 and SKIP2 have an In and an Out each, which makes 8. Every neuron but Mn0In
  // has one incoming link, which makes 7 synapses.
  EXPECT_EQ(net.neuron_count(), 8);
  EXPECT_EQ(net.synapse_count(), 7);
  auto times = FiringTimes(net, "Mn0In", 10);
  EXPECT_EQ(times["SEQ1In"], Times{1});
  EXPECT_EQ(times["SKIP1In"], Times{2});
  EXPECT_EQ(times["SKIP2In"], Times{4});
  EXPECT_EQ(times["SEQ1Out"], Times{6});
  EXPECT_EQ(times["Mn0Out"], Times{7});
}

// Firing iterations of control neurons, with the start pulse at 0.
TEST(CompileTest, FiringTimesOfSeqAndPar) {
  // Lists only the neurons of interest for a body. Each list must match completely, so a neuron
  // that fires twice or stays on too long fails just as a late one does.
  struct Case {
    const char* body;
    std::map<std::string, Times> expected;
  } cases[] = {
      {"SEQ SKIP; SKIP; SKIP; ENDSEQ;",
       {{"SKIP3In", {6}}, {"SKIP3Out", {7}}, {"SEQ1Out", {8}}, {"Mn0Out", {9}}}},
      {"SEQ ; ; ENDSEQ;", {{"SEQ1In", {1}}, {"SEQ1Out", {2}}, {"Mn0Out", {3}}}},
      {"PAR SKIP; SKIP; ENDPAR;",
       {{"PAR1In", {1}}, {"SKIP1In", {2}}, {"SKIP2In", {2}}, {"SKIP1Out", {3}},
        {"PAR1WPr1", {4, 5}}, {"PAR1WPr2", {4, 5}}, {"PAR1Wait", {5}}, {"PAR1Out", {6}},
        {"Mn0Out", {7}}}},
      // The lone SKIP starts with the SEQ; the PAR ends three after the longer branch.
      {"PAR SEQ SKIP; SKIP; ENDSEQ; SKIP; ENDPAR;",
       {{"SEQ1In", {2}}, {"SKIP3In", {2}}, {"SEQ1Out", {7}}, {"PAR1WPr1", {8, 9}},
        {"PAR1WPr2", {4, 5, 6, 7, 8, 9}}, {"PAR1Wait", {9}}, {"PAR1Out", {10}}}},
      {"SEQ PAR SKIP; ENDPAR; SKIP; ENDSEQ;",
       {{"PAR1In", {2}}, {"PAR1Out", {7}}, {"SKIP2In", {8}}, {"SEQ1Out", {10}}}},
      {"SKIP;", {{"SKIP1In", {1}}, {"SKIP1Out", {2}}, {"Mn0Out", {3}}}},
  };
  for (const Case& c : cases) {
    // A fresh net for each body keeps one case's neurons and values out of the next.
    Net net;
    const Compiled compiled = CompileText(Program(c.body), net);
    ASSERT_TRUE(compiled.outcome.accepted) << c.body;
    // The latest firing expected above is at 10, so 14 steps also leave room to catch a stray
    // second pulse.
    auto times = FiringTimes(net, "Mn0In", 14);
    for (const auto& [name, expected] : c.expected) {
      // Indexing the map gives an empty list for a neuron that did not fire, so the failure shows
      // the expected times against nothing.
      EXPECT_EQ(times[name], expected) << c.body << ": " << name;
    }
  }
}

// Tries STOP as the first step of a SEQ, as one branch of a PAR and as the whole main statement.
// In the PAR the other branch does finish, yet the PAR must keep waiting.
TEST(CompileTest, StopNeverFinishes) {
  for (const char* body : {"SEQ STOP; SKIP; ENDSEQ;", "PAR STOP; SKIP; ENDPAR;", "STOP;"}) {
    Net net;
    ASSERT_TRUE(CompileText(Program(body), net).outcome.accepted) << body;
    // 30 iterations stand in for "never". With a SKIP in place of the STOP, the SEQ and the PAR
    // would reach Mn0Out at 7.
    auto times = FiringTimes(net, "Mn0In", 30);
    EXPECT_TRUE(times["Mn0Out"].empty()) << body;
    // Shows that the pulse did arrive at the STOP, so the silence of Mn0Out is not due to a
    // program that never started.
    EXPECT_EQ(times["STOP1In"].size(), 1u) << body;
  }
  // With removal off the SKIP after the STOP exists, but nothing starts it.
  Net net;
  net.set_remove_unused(false);
  ASSERT_TRUE(CompileText(Program("SEQ STOP; SKIP; ENDSEQ;"), net).outcome.accepted);
  // The STOP contributes no term here. The one link left has a negative weight, which can only
  // hold the neuron down.
  EXPECT_EQ(EquationOf(net, "SKIP1In", {}), "SKIP1In(i+1) = sigma( - 1.0 * SEQ1Reset(i) )");
}

TEST(CompileTest, ScopeFrameAndNoreset) {
  // Removal off: the whole frame of a nested SEQ, with its outer links.
  Net net;
  net.set_remove_unused(false);
  ASSERT_TRUE(CompileText(Program("SEQ SEQ SKIP; ENDSEQ; ENDSEQ;"), net).outcome.accepted);
  // The return link weighs 2 against the outer reset's -1, so the sum is still 2 - 1 = 1 when both
  // arrive in the same iteration.
  EXPECT_EQ(EquationOf(net, "SEQ2In", {}),
            "SEQ2In(i+1) = sigma( + 1.0 * SEQ1In(i) - 1.0 * SEQ1Reset(i) + 2.0 * SEQ2dRet(i) )");
  // A reset of the outer SEQ enters the inner one as a positive term, so it travels inward one
  // nesting level per iteration.
  EXPECT_EQ(EquationOf(net, "SEQ2Reset", {}),
            "SEQ2Reset(i+1) = sigma( + 1.0 * SEQ1Reset(i) + 1.0 * SEQ2Retry(i) + 1.0 * SEQ2Abort(i) )");
  // The outermost SEQ starts from Mn0In and has no reset term, because no SEQ encloses it.
  EXPECT_EQ(EquationOf(net, "SEQ1In", {}),
            "SEQ1In(i+1) = sigma( + 1.0 * Mn0In(i) + 2.0 * SEQ1dRet(i) )");
  // NORESET: a SEQ has two neurons, a PAR three plus its latches.
  Net bare;
  // With removal off, any frame neuron absent from the list below was not built at all, rather
  // than built and then dropped as unused.
  bare.set_remove_unused(false);
  ASSERT_TRUE(CompileText(Program("PAR SEQ SKIP; ENDSEQ; SKIP; ENDPAR;", "p(0,0)", "NORESET\n"),
                          bare).outcome.accepted);
  // The comparison includes the index order: the first branch's latch comes right after the SEQ's
  // own pair and before the SKIP inside it, the second branch's latch after its SKIP.
  EXPECT_EQ(NeuronNames(bare),
            (std::vector<std::string>{"Mn0In", "Mn0Out", "PAR1In", "PAR1Out", "PAR1Wait",
                                      "SEQ1In", "SEQ1Out", "PAR1WPr1", "SKIP1In", "SKIP1Out",
                                      "SKIP2In", "SKIP2Out", "PAR1WPr2"}));
  // The bias makes the wait neuron need both latches: one latch at 1 gives 1 - 1 = 0, two give 2 -
  // 1 = 1.
  EXPECT_EQ(bare.GetBias("PAR1Wait"), -1.0L);
  auto times = FiringTimes(bare, "Mn0In", 12);
  // The longer branch decides: SEQ1In at 2, SKIP1In at 3, SKIP1Out at 4, SEQ1Out at 5, then latch
  // 6, wait 7, PAR1Out 8 and Mn0Out 9.
  EXPECT_EQ(times["Mn0Out"], Times{9});
}

// The main block takes the suffix itself, and each kind of block counts on from there separately.
// With 10 that gives Mn10, then SEQ11 beside SKIP11 and SKIP12.
TEST(CompileTest, InitialSuffixNamesEveryBlock) {
  Net net;
  const Compiled c = CompileText(Program("SEQ SKIP; SKIP; ENDSEQ;"), net, 10);
  ASSERT_TRUE(c.outcome.accepted);
  EXPECT_EQ(c.outcome.main_block_name, "Mn10");
  EXPECT_EQ(NeuronNames(net), (std::vector<std::string>{"Mn10In", "Mn10Out", "SEQ11In",
                                                        "SEQ11Out", "SKIP11In", "SKIP11Out",
                                                        "SKIP12In", "SKIP12Out"}));
  // The same text compiled again gives the same names.
  Net again;
  CompileText(Program("SEQ SKIP; SKIP; ENDSEQ;"), again, 10);
  // Compares links and weights as well as names. Numbering has to start from the option on each
  // compile, not carry on from the one before.
  EXPECT_EQ(Listing(again), Listing(net));
}

// Covers channels from the header, constants, variables of the main block and a variable local to
// a SEQ. A variable's neuron name holds a type letter and the block that declares it, so y appears
// under SEQ1 and x under Mn0.
TEST(CompileTest, DeclarationsMakeTheirNeurons) {
  Net net;
  const Compiled c = CompileText(
      Program("SEQ VAR y : REAL; SKIP; ENDSEQ;", "p(2,1)",
              "CONST n = 4; k = 5; t = TRUE; r = 2E3;\nTYPE myType = INTEGER;\n"
              "VAR x : INTEGER; a : ARRAY [n] OF INTEGER; m : myType; b, c : BOOLEAN;\n"),
      net);
  ASSERT_TRUE(c.outcome.accepted) << (c.messages.empty() ? "" : c.messages[0]);
  EXPECT_EQ(c.outcome.input_channels, 2);
  EXPECT_EQ(c.outcome.output_channels, 1);
  for (const char* name : {"VARCMn0:IN1", "VARCMn0:IN1Flg", "VARCMn0:IN2Flg", "VARCMn0:OUT1",
                           "VARIMn0:x", "VARIMn0:a[4]", "VARBMn0:b", "VARBMn0:c",
                           "VARRSEQ1:y"}) {
    EXPECT_TRUE(net.NeuronExists(name)) << name;
  }
  // With n = 4 the last element is a[4], so the size is itself the highest index.
  EXPECT_FALSE(net.NeuronExists("VARIMn0:a[5]"));
  EXPECT_FALSE(net.NeuronExists("VARIMn0:m"));
  // A constant's value sits in the bias of its neuron, in coded form. The name has a type letter
  // but no block.
  EXPECT_EQ(net.GetBias("CONI:k"), CodeInt(5));
  EXPECT_EQ(net.GetBias("CONB:t"), 1.0L);
  EXPECT_EQ(net.GetBias("CONR:r"), CodeReal(2000));
  // VAR b, c declares c first.
  const std::vector<std::string> names = NeuronNames(net);
  // Relies on the existence checks above: a missing b would make its search return end(), which
  // also compares greater.
  EXPECT_LT(std::find(names.begin(), names.end(), "VARBMn0:c"),
            std::find(names.begin(), names.end(), "VARBMn0:b"));
  // The SEQ's Reset, fed by nothing here, went with the unused neurons.
  EXPECT_EQ(EquationOf(net, "VARRSEQ1:y", {}), "VARRSEQ1:y(i+1) = sigma( + 1.0 * VARRSEQ1:y(i) )");
  Net kept;
  kept.set_remove_unused(false);
  ASSERT_TRUE(CompileText(Program("SEQ VAR y : REAL; SKIP; ENDSEQ;"), kept).outcome.accepted);
  // The self-link of weight 1 carries the value from one iteration to the next, and the SEQ's
  // reset subtracts 1 from it.
  EXPECT_EQ(EquationOf(kept, "VARRSEQ1:y", {}),
            "VARRSEQ1:y(i+1) = sigma( - 1.0 * SEQ1Reset(i) + 1.0 * VARRSEQ1:y(i) )");
  // Mn0In raises the flag at iteration 1 and the self-link then keeps it up.
  EXPECT_EQ(EquationOf(net, "VARCMn0:IN2Flg", {}),
            "VARCMn0:IN2Flg(i+1) = sigma( + 1.0 * Mn0In(i) + 1.0 * VARCMn0:IN2Flg(i) )");
}

TEST(CompileTest, RecordFieldsAreNotVariables) {
  Net net;
  ASSERT_TRUE(CompileText(Program("SKIP;", "p(0,0)",
                                  "TYPE t = RECORD a, b : INTEGER ENDRECORD;\n"
                                  "VAR x : INTEGER; p : RECORD c : REAL ENDRECORD;\n"),
                          net)
                  .outcome.accepted);
  // x is declared after a record type and before a record variable, so ordinary declarations must
  // still work on both sides of a field list.
  EXPECT_TRUE(net.NeuronExists("VARIMn0:x"));
  // These are the names the fields would get if they were taken for variables of the main block.
  for (const char* field : {"VARIMn0:a", "VARIMn0:b", "VARRMn0:c", "VARIMn0:p"}) {
    EXPECT_FALSE(net.NeuronExists(field)) << field;
  }
}

// After a syntax error the parse goes on; the expression it lost is judged
// by the operand the parser was reading when it gave up (none for a name
// not yet reduced), so the checks that follow may add one warning.
TEST(CompileTest, ALostExpressionIsJudgedByTheOperandItWasReading) {
  const std::string declarations = "VAR x : INTEGER;\n";
  const struct {
    std::string statement;
    std::vector<std::string> messages;
  } cases[] = {
      {"SEQ x := (1 + ); ENDSEQ;", {"Error at line 3: syntax error at or before `)'."}},
      {"SEQ x := (TRUE + ); ENDSEQ;",
       {"Error at line 3: syntax error at or before `)'.",
        "Warning at line 3: Diferent types in assignment at or before `;'."}},
      {"SEQ x := a b; ENDSEQ;",
       {"Error at line 3: syntax error at or before `b'.",
        "Warning at line 3: Diferent types in assignment at or before `b'."}},
      {"SEQ IF 1 + THEN SKIP ELSE SKIP; ENDSEQ;",
       {"Error at line 3: syntax error at or before `THEN'.",
        "Warning at line 3: IF must have a boolean expression at or before `SKIP'."}},
  };
  for (const auto& c : cases) {
    Net net;
    const Compiled compiled = CompileText(Program(c.statement, "p(0,0)", declarations), net);
    EXPECT_FALSE(compiled.outcome.accepted) << c.statement;
    EXPECT_EQ(compiled.messages, c.messages) << c.statement;
  }
}

TEST(CompileTest, MessagesEndTheCompile) {
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {Program("SKIP;", "p(0,0)", "VAR a : ARRAY [m] OF INTEGER;\n"),
       "Warning at line 2: Don't recognize constant in ARRAY declaration at or before `INTEGER'."},
      {Program("SKIP;", "p(0,0)", "VAR a : ARRAY [1000000000000] OF INTEGER;\n"),
       "Warning at line 2: ARRAY too large (a net holds at most 10000000 neurons) at or "
       "before `INTEGER'."},
      {Program("SKIP;", "p(2000000000,0)"),
       "Warning at line 1: too many channels (the limit is 65536 of each kind) at or before "
       "`IS'."},
      // Counts that do not fit are not used wrapped (into 0 or 1 channels).
      {Program("SKIP;", "p(0,2147483648)"),
       "Warning at line 1: too many channels (the limit is 65536 of each kind) at or before "
       "`IS'."},
      {Program("SKIP;", "p(18446744073709551617,0)"),
       "Warning at line 1: too many channels (the limit is 65536 of each kind) at or before "
       "`IS'."},
      {Program("SKIP;", "p(0,0)", "VAR a : ARRAY [18446744073709551617] OF INTEGER;\n"),
       "Warning at line 2: ARRAY size out of range at or before `INTEGER'."},
      // An array size is an INTEGER constant: a REAL or BOOLEAN code read as
      // an integer would build hundreds of thousands of elements.
      {Program("SKIP;", "p(0,0)", "CONST s = 0.5;\nVAR t : ARRAY [s] OF INTEGER;\n"),
       "Warning at line 3: ARRAY size must be an INTEGER constant at or before `INTEGER'."},
      {Program("SKIP;", "p(0,0)", "CONST s = TRUE;\nVAR t : ARRAY [s] OF INTEGER;\n"),
       "Warning at line 3: ARRAY size must be an INTEGER constant at or before `INTEGER'."},
      // Elements whose names agree in 24 characters would be one neuron.
      {Program("SKIP;", "p(0,0)", "VAR abcdefghijklmnopq : ARRAY [1000] OF INTEGER;\n"),
       "Warning at line 2: Name of ARRAY abcdefghijklmnopq too long: its neurons' names agree "
       "in their first 24 characters at or before `INTEGER'."},
      {Program("SKIP;", "p(0,0)", "VAR abcdefghijklm : ARRAY [2] OF INTEGER;\n"),
       "Warning at line 2: Name of ARRAY abcdefghijklm too long: its neurons' names agree "
       "in their first 24 characters at or before `INTEGER'."},
      {Program("SEQ SKIP SKIP; ENDSEQ;"), "Error at line 2: syntax error at or before `SKIP'."},
      {Program("SEQ BREAK; ENDSEQ;", "p(0,0)", "NORESET\n"),
       "Warning at line 3: NORESET flag is ON at or before `BREAK'."},
      {Program("SEQ BREAK; ENDSEQ;"),
       "Warning at line 2: BREAK outside a WHILE or REPEAT loop at or before `BREAK'."},
      {Program("SEQ PROPAGATE; ENDSEQ;"),
       "Warning at line 2: PROPAGATE outside an exception handler at or before `PROPAGATE'."},
      // A target without a type (a guard) is judged by the condition of the
      // IF or WHILE around it, which it takes from its construct.
      {Program("IF y THEN g := TRUE ELSE SKIP;", "p(0,0)", "VAR y : BOOLEAN; g : GUARD;\n"),
       "Warning at line 3: IF must have a boolean expression at or before `SKIP'."},
      {Program("WHILE y DO SEND g TO OUT1;", "p(0,1)", "VAR y : BOOLEAN; g : GUARD;\n"),
       "Warning at line 3: WHILE must have a boolean expression at or before `OUT1'."},
      {Program("SEQ g := TRUE; ENDSEQ;", "p(0,0)", "VAR g : GUARD;\n"),
       "Warning at line 3: Diferent types in assignment at or before `;'."},
      // The parse goes on after an expression lost to a syntax error, but
      // the net would have a hole there: the compile fails.
      {Program("SEQ x := (1 + ); SKIP; ENDSEQ;", "p(0,0)", "VAR x : INTEGER;\n"),
       "Error at line 3: syntax error at or before `)'."},
      // The last line is read even without a line break after it.
      {"VELDOR p(0,0) IS\nSKIP;\nENDDEF", "Error at line 3: syntax error at or before `'."},
  };
  for (const Case& c : cases) {
    Net net;
    const Compiled compiled = CompileText(c.text, net);
    EXPECT_FALSE(compiled.outcome.accepted) << c.text;
    ASSERT_EQ(compiled.messages.size(), 1u) << c.text;
    EXPECT_EQ(compiled.messages[0], c.message);
  }
  Net net;
  EXPECT_TRUE(CompileText("VELDOR p(0,0) IS\nSKIP;\nENDDEF.", net).outcome.accepted);
  // The longest names that still fit are accepted, and so are scalars whose
  // keys agree after the cut: they are one variable. (Names that agree in
  // their own first 24 characters are one name, declared twice.)
  EXPECT_TRUE(CompileText(Program("SKIP;", "p(65536,0)",
                                  "CONST n = 99;\nVAR abcdefghijk : ARRAY [n] OF INTEGER;\n"
                                  "abcdefghijklmnopqrstu1, abcdefghijklmnopqrstu2 : "
                                  "INTEGER;\n"),
                          net)
                  .outcome.accepted);
  EXPECT_TRUE(net.NeuronExists("VARIMn0:abcdefghijk[99]6"));
}

// Calls CompileProgram directly because CompileText does not expose the limit. 200 elements are
// refused at 1000 and accepted at 2000, so the check reckons more than one neuron per element.
TEST(CompileTest, TheNeuronLimitIsAnOption) {
  Net net;
  CollectingSink sink;
  CompileOptions options;
  options.max_neurons = 1000;
  const std::string text = Program("SKIP;", "p(0,0)", "VAR a : ARRAY [200] OF INTEGER;\n");
  EXPECT_FALSE(CompileProgram(SplitLines(text), options, net, sink).accepted);
  // Checked before the second compile, which reports to the same sink.
  EXPECT_EQ(sink.reports, std::vector<std::string>{
                              "Warning at line 2: ARRAY too large (a net holds at most 1000 "
                              "neurons) at or before `INTEGER'."});
  options.max_neurons = 2000;
  // The same net and text as in the refused attempt, with only the limit raised, so a refusal must
  // not spoil the net for a later compile.
  EXPECT_TRUE(CompileProgram(SplitLines(text), options, net, sink).accepted);
}

TEST(CompileTest, SourceLinesAreRecorded) {
  Net net;
  ASSERT_TRUE(CompileText("VELDOR p(0,0) IS\nSEQ\n  SKIP;\n  SKIP;\nENDSEQ;\nENDDEF.\n", net)
                  .outcome.accepted);
  // Lines count from 1, and a neuron keeps the line of its own statement, not that of the SEQ
  // around it.
  EXPECT_EQ(net.OriginLineOf("SKIP1In"), 3);
  EXPECT_EQ(net.OriginLineOf("SKIP2In"), 4);
}

}  // namespace
}  // namespace veldor
