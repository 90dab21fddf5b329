/*
 * Builds small nets and compares their equation text character by character, covering term order,
 * number forms, the decimal separator and repeated names. The nets are filled through the Net's
 * name-based calls and read back through EquationOf, ListEquations and ListEquationsText. Spaces
 * and signs are part of the expected strings, so a change of spacing fails these tests too.
 */
#include "engine/equations.h"

#include <gtest/gtest.h>

namespace veldor {
namespace {

// The listing example: A, B, C with three plain synapses and a product.
void BuildExample(Net* net) {
  net->AddNeuron("A", 0);
  net->AddNeuron("B", 0);
  net->AddNeuron("C", -0.500001L);
  net->AddSynapse("A", "C", 1);
  net->AddSynapse("A", "C", 0.000002L);
  net->AddSynapse("B", "C", -1e13L);
  // The source is B, so this term comes after both terms of A, although it is the newest synapse
  // of all. Within B's own terms it precedes the older -1E13 one.
  net->AddProductSynapse("B", "A", "C", 1);
}

TEST(EquationsTest, ExampleLineWithPoints) {
  Net net;
  BuildExample(&net);
  EXPECT_EQ(EquationOf(net, "C", {'.', false}),
            "C(i+1) = sigma( + 2E-6 * A(i) + 1.0 * A(i) + beta( B(i), A(i) ) "
            "- 1E13 * B(i) - 0.500001 )");
}

TEST(EquationsTest, CommaSeparatorAndThePointOption) {
  Net net;
  BuildExample(&net);
  EXPECT_EQ(EquationOf(net, "C", {',', false}),
            "C(i+1) = sigma( + 2E-6 * A(i) + 1,0 * A(i) + beta( B(i), A(i) ) "
            "- 1E13 * B(i) - 0,500001 )");
  // The same net and separator as above, with points forced: 1,0 turns into 1.0, but the comma
  // inside beta( ) has to survive.
  EXPECT_EQ(EquationOf(net, "C", {',', true}),
            "C(i+1) = sigma( + 2E-6 * A(i) + 1.0 * A(i) + beta( B(i), A(i) ) "
            "- 1E13 * B(i) - 0.500001 )");
}

// Pins the number forms at their edges: 10 keeps its ".0" while 20 has none, -2e13 takes an
// exponent while 3e13 is written out, and a weight of 0 gets a minus sign.
TEST(EquationsTest, TermAndBiasForms) {
  struct Case {
    extended weight;
    const char* term;
  } cases[] = {
      {10, "+ 10.0 * S(i) "},          {10.5L, "+ 10.5 * S(i) "},
      {20, "+ 20 * S(i) "},            {-2e13L, "- 2E13 * S(i) "},
      {3e13L, "+ 30000000000000 * S(i) "}, {0, "- 0.0 * S(i) "},
      {1e-13L, "+ 1E-13 * S(i) "},     {-0.5L, "- 0.5 * S(i) "},
  };
  for (const Case& c : cases) {
    Net net;
    net.AddNeuron("S", 0);
    net.AddNeuron("T", 0);
    net.AddSynapse("S", "T", c.weight);
    EXPECT_EQ(EquationOf(net, "T", {}), std::string("T(i+1) = sigma( ") + c.term + ")");
  }
  Net net;
  // A bias of 0 leaves no term, so a neuron without synapses has an empty sum.
  net.AddNeuron("N", 0);
  net.AddNeuron("Two", 2);
  net.AddNeuron("Quarter", 0.25L);
  EXPECT_EQ(EquationOf(net, "N", {}), "N(i+1) = sigma( )");
  EXPECT_EQ(EquationOf(net, "Two", {}), "Two(i+1) = sigma( + 2.0 )");
  EXPECT_EQ(EquationOf(net, "Quarter", {}), "Quarter(i+1) = sigma( + 0.25 )");
  EXPECT_EQ(EquationOf(net, "Nobody", {}), "N/A");
  net.SetFunction("N", ActivationFunction::kHypTan);
  EXPECT_EQ(EquationOf(net, "N", {}), "N(i+1) = hypTan( )");
}

TEST(EquationsTest, ListingMatchesLineByLineAndMatchesByName) {
  // Two neurons named T: both list every synapse into the name.
  Net net;
  net.AddNeuron("T", 0);
  net.AddNeuron("S", 0);
  net.AddNeuron("T", 0);
  net.AddNeuron("R", 0);
  // T stands at ids 0 and 2. For S at id 1 the last T before it is id 0; for R at id 3 it is id 2.
  net.AddSynapse("S", "T", 1);   // into the first T
  net.AddSynapse("R", "T", 2);   // into the second T
  net.AddSynapse("R", "S", 0.5L);
  std::vector<std::string> lines;
  int progress = 0;
  ListEquations(net, {}, [&](const std::string& l) { lines.push_back(l); },
                [&] { ++progress; });
  const std::string t = "T(i+1) = sigma( + 1.0 * S(i) + 2.0 * R(i) )";
  EXPECT_EQ(lines, (std::vector<std::string>{
                       t, "S(i+1) = sigma( + 0.5 * R(i) )", t, "R(i+1) = sigma( )"}));
  EXPECT_EQ(progress, 4);
  EXPECT_EQ(EquationOf(net, "T", {}), t);
  // The last line ends with a break as well.
  EXPECT_EQ(ListEquationsText(net, {}), t + "\nS(i+1) = sigma( + 0.5 * R(i) )\n" + t +
                                             "\nR(i+1) = sigma( )\n");
}

}  // namespace
}  // namespace veldor
