/*
 * Checks the benchmark nets and their yardstick against the engine itself. Each test generates a
 * deterministic shape; the first inspects it directly, while the others build it into nets by
 * name. One then steps the engine and the CSR loop side by side from the same start values, and
 * the other compares two ways of removing neurons on twin nets.
 */
#include "bench/program_net.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace veldor {
namespace {

// NeuronAt counts from 1, so element 0 of the result is neuron 1.
std::vector<NeuronEntry> Entries(const Net& net) {
  std::vector<NeuronEntry> entries;
  for (int i = 1; i <= net.neuron_count(); ++i) entries.push_back(net.NeuronAt(i));
  return entries;
}

TEST(ProgramNetTest, ShapeLooksLikeACompiledProgram) {
  const NetShape shape = MakeProgramShape({.neurons = 20000});
  EXPECT_EQ(std::set<std::string>(shape.names.begin(), shape.names.end()).size(), 20000u);
  EXPECT_EQ(shape.names[9], "WHILE2Out");
  std::vector<int> inputs(shape.names.size(), 0);
  int products = 0;
  for (const ShapeSynapse& s : shape.synapses) {
    ++inputs[s.to];
    // A product synapse adds one to its target's inputs, however many factors it has.
    products += s.second != kNoSecond;
  }
  int one_to_three = 0, hubs = 0;
  for (int k : inputs) {
    one_to_three += k >= 1 && k <= 3;
    hubs += k >= 100;
  }
  EXPECT_GT(one_to_three, 18000);
  EXPECT_GE(hubs, 8);
  EXPECT_EQ(products, 20);
}

TEST(ProgramNetTest, YardstickMatchesNetStepBitForBit) {
  const NetShape shape = MakeProgramShape({.neurons = 10000, .seed = 7});
  Net net;
  BuildNet(shape, &net);
  SetStartValues(shape, &net);
  ASSERT_EQ(net.synapse_count(), static_cast<int>(shape.synapses.size()));
  const CsrNet csr = MakeCsr(shape);
  std::vector<extended> in = shape.values, out(in.size());
  for (int step = 0; step < 6; ++step) {
    net.NetStep();
    CsrStep(csr, in, out);
    // After the swap, in holds this step's results, both for the comparison below and as the next
    // step's input.
    in.swap(out);
    for (int i = 0; i < net.neuron_count(); ++i) {
      const extended v = net.NeuronAt(i + 1).value;
      // Since 0.0 == -0.0 holds, the sign bits are compared too; a NaN on either side fails.
      ASSERT_TRUE(v == in[i] && std::signbit(v) == std::signbit(in[i]))
          << "step " << step << " neuron " << i;
    }
  }
}

// The removal must take about a third, and exactly what repeated plain
// passes take: the chains that run backward need several passes.
TEST(ProgramNetTest, UnusedShapeLosesAThirdToTheRemoval) {
  const NetShape shape = MakeProgramShape({.neurons = 6000, .unused_share = 1.0 / 3});
  Net swept, passed;
  BuildNet(shape, &swept);
  BuildNet(shape, &passed);
  swept.RemoveUnusedNeurons();
  int passes = 0;
  while (passed.RemoveUnusedPass()) ++passes;
  EXPECT_GT(passes, 2);
  // Two thirds of 6000 is 4000, with a margin of 400 either way.
  EXPECT_GT(swept.neuron_count(), 3600);
  EXPECT_LT(swept.neuron_count(), 4400);
  EXPECT_EQ(swept.synapse_count(), passed.synapse_count());
  const std::vector<NeuronEntry> a = Entries(swept), b = Entries(passed);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i].name, b[i].name) << i;
}

}  // namespace
}  // namespace veldor
