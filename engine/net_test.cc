#include "engine/net.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace veldor {
namespace {

// The names of all neurons in list order.
std::vector<std::string> Names(const Net& net) {
  std::vector<std::string> names;
  for (int i = 1; i <= net.neuron_count(); ++i) names.push_back(net.NeuronAt(i).name);
  return names;
}

// "from->to:weight" for every synapse of every neuron, list order, newest first.
std::vector<std::string> Synapses(const Net& net) {
  std::vector<std::string> all;
  for (int i = 1; i <= net.neuron_count(); ++i) {
    const std::string from = net.NeuronAt(i).name;
    for (const SynapseView& s : net.OutgoingSynapses(from)) {
      all.push_back(from + "->" + s.target + ":" + std::to_string(double(s.weight)) +
                    (s.kind == SynapseKind::kProduct ? "*" + s.second : ""));
    }
  }
  return all;
}

TEST(NetTest, MissingNamesAreSilent) {
  Net net;
  net.AddNeuron("A", 0);
  EXPECT_EQ(net.GetValue("B"), -255.0L);
  EXPECT_EQ(net.GetBias("B"), -255.0L);
  net.SetValue("B", 1);
  net.SetBias("B", 1);
  net.AddSynapse("A", "B", 1);
  net.AddSynapse("B", "A", 1);
  net.RemoveNeuron("B");
  net.RemoveSynapse("A", "B", 1);
  EXPECT_FALSE(net.NeuronExists("B"));
  EXPECT_TRUE(net.OutgoingSynapses("B").empty());
  EXPECT_EQ(net.neuron_count(), 1);
  EXPECT_EQ(net.synapse_count(), 0);
  EXPECT_EQ(net.NeuronAt(0).name, "N/A");
  EXPECT_EQ(net.NeuronAt(2).name, "N/A");
  EXPECT_EQ(net.NeuronAt(2).value, 0.0L);
}

TEST(NetTest, NamesAreCutTo24Characters) {
  Net net;
  const std::string long_name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234";  // 30
  net.AddNeuron(long_name, 0.25L);
  EXPECT_EQ(net.NeuronAt(1).name, long_name.substr(0, 24));
  EXPECT_EQ(net.GetBias(long_name), 0.25L);
  EXPECT_EQ(net.GetBias(long_name.substr(0, 24)), 0.25L);
  EXPECT_EQ(net.NeuronAt(1, 5).name, "ABCDE");
}

TEST(NetTest, DuplicateNamesAddressTheFirst) {
  Net net;
  net.AddNeuron("A", 0);
  net.AddNeuron("A", 0);
  net.SetValue("A", 0.5L);
  EXPECT_EQ(net.neuron_count(), 2);
  EXPECT_EQ(net.NeuronAt(1).value, 0.5L);
  EXPECT_EQ(net.NeuronAt(2).value, 0.0L);
}

TEST(NetTest, SynapseListsAreNewestFirst) {
  Net net;
  for (const char* n : {"A", "B", "C"}) net.AddNeuron(n, 0);
  net.AddSynapse("A", "B", 1);
  net.AddSynapse("A", "C", 2);
  net.AddSynapse("A", "A", 3);  // a self-synapse is made
  EXPECT_EQ(Synapses(net), (std::vector<std::string>{
                               "A->A:3.000000", "A->C:2.000000", "A->B:1.000000"}));
  EXPECT_EQ(net.synapse_count(), 3);
}

TEST(NetTest, SynapseTargetIsTheLastSameNameNeuronBeforeTheSource) {
  // T1 S T2: from S the target named T is T1 (passed on the way to S).
  Net net;
  net.AddNeuron("T", 0);
  net.AddNeuron("S", 0);
  net.AddNeuron("T", 0);
  net.AddSynapse("S", "T", 1);
  net.SetValue("S", 0.5L);
  net.NetStep();
  EXPECT_EQ(net.NeuronAt(1).value, 0.5L);
  EXPECT_EQ(net.NeuronAt(3).value, 0.0L);
  // S U1 U2: nothing named U before S, so the first one after it.
  Net other;
  other.AddNeuron("S", 0);
  other.AddNeuron("U", 0);
  other.AddNeuron("U", 0);
  other.AddSynapse("S", "U", 1);
  other.SetValue("S", 0.5L);
  other.NetStep();
  EXPECT_EQ(other.NeuronAt(2).value, 0.5L);
  EXPECT_EQ(other.NeuronAt(3).value, 0.0L);
}

TEST(NetTest, RemoveSynapseNeedsTheExactWeight) {
  Net net;
  net.AddNeuron("A", 0);
  net.AddNeuron("B", 0);
  net.AddSynapse("A", "B", 1);
  net.RemoveSynapse("A", "B", 1.0000001L);
  EXPECT_EQ(net.synapse_count(), 1);
  net.AddSynapse("A", "B", 1);
  net.RemoveSynapse("A", "B", 1);
  EXPECT_EQ(net.synapse_count(), 1);
  EXPECT_FALSE(net.IsUntargeted("B"));
}

TEST(NetTest, RemoveNeuronTakesItsSynapsesAndThoseIntoItsName) {
  Net net;
  for (const char* n : {"A", "B", "C", "B"}) net.AddNeuron(n, 0);
  net.AddSynapse("A", "B", 1);   // into the first B
  net.AddSynapse("C", "B", 2);   // into the first B (passed before C)
  net.AddSynapse("A", "C", 3);
  net.AddSynapse("B", "C", 4);   // out of the first B
  net.AddSynapse("B", "A", 5);
  // A synapse into the second B: made from a neuron after it.
  net.AddNeuron("D", 0);
  net.AddSynapse("D", "B", 6);
  ASSERT_EQ(net.synapse_count(), 6);
  net.RemoveNeuron("B");
  EXPECT_EQ(Names(net), (std::vector<std::string>{"A", "C", "B", "D"}));
  // Synapses into every neuron named B are gone, also the one into the second.
  EXPECT_EQ(Synapses(net), (std::vector<std::string>{"A->C:3.000000"}));
  EXPECT_EQ(net.synapse_count(), 1);
  EXPECT_TRUE(net.IsUntargeted("B"));
}

TEST(NetTest, RemoveNeuronDropsProductSynapsesThatReadIt) {
  Net net;
  for (const char* n : {"A", "S", "T"}) net.AddNeuron(n, 0);
  net.AddProductSynapse("S", "A", "T", 1);
  EXPECT_EQ(net.synapse_count(), 1);
  net.RemoveNeuron("A");
  EXPECT_EQ(net.synapse_count(), 0);
  net.NetStep();  // must not read the removed neuron
  EXPECT_EQ(net.GetValue("T"), 0.0L);
}

TEST(NetTest, RemovingTheLastNeuronThenAddingAppends) {
  Net net;
  for (const char* n : {"A", "B", "C"}) net.AddNeuron(n, 0);
  net.RemoveNeuron("C");
  net.AddNeuron("D", 0);
  EXPECT_EQ(Names(net), (std::vector<std::string>{"A", "B", "D"}));
}

TEST(NetTest, UnusedPassRemovesForwardChainsAndKeepsTheFirst) {
  Net net;
  net.AddNeuron("X", 0);
  net.AddNeuron("Y", 0);
  net.AddNeuron("Z", 0);
  net.AddNeuron("K", -0.5L);
  net.AddSynapse("Y", "Z", 1);
  EXPECT_TRUE(net.RemoveUnusedPass());
  EXPECT_EQ(Names(net), (std::vector<std::string>{"X", "K"}));
  EXPECT_FALSE(net.RemoveUnusedPass());
}

TEST(NetTest, ClearNetKeepsTheRemoveUnusedOption) {
  Net net;
  net.set_remove_unused(false);
  net.AddNeuron("A", 0);
  net.AddNeuron("B", 0);
  net.AddSynapse("A", "B", 1);
  net.ClearNet();
  EXPECT_EQ(net.neuron_count(), 0);
  EXPECT_EQ(net.synapse_count(), 0);
  EXPECT_FALSE(net.remove_unused());
  EXPECT_FALSE(net.NeuronExists("A"));
}

TEST(NetTest, OriginLinesAreRecordedPerNeuron) {
  Net net;
  net.SetOriginLine(3);
  net.AddNeuron("A", 0);
  net.SetOriginLine(7);
  net.AddNeuron("B", 0);
  EXPECT_EQ(net.OriginLineOf("A"), 3);
  EXPECT_EQ(net.OriginLineOf("B"), 7);
  EXPECT_EQ(net.OriginLineOf("C"), 0);
}

// Builds the same random net twice; names repeat on purpose so that the
// name-based rules (removal by name, targets by name) are exercised.
void BuildRandom(std::uint32_t seed, Net* net) {
  std::mt19937 rng(seed);
  const int n = 60 + static_cast<int>(rng() % 60);
  auto name = [&](int i) { return "N" + std::to_string(i % (n - 7)); };
  for (int i = 0; i < n; ++i) net->AddNeuron(name(i), rng() % 3 == 0 ? 0.5L : 0.0L);
  const int s = n + static_cast<int>(rng() % n);
  for (int k = 0; k < s; ++k) {
    const int a = rng() % n, b = rng() % n;
    if (rng() % 10 == 0) {
      net->AddProductSynapse(name(a), name(rng() % n), name(b), 1);
    } else {
      net->AddSynapse(name(a), name(b), 1 + static_cast<int>(rng() % 4));
    }
  }
}

TEST(NetTest, RemoveUnusedNeuronsEqualsRepeatedPasses) {
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    Net fast, plain;
    BuildRandom(seed, &fast);
    BuildRandom(seed, &plain);
    fast.RemoveUnusedNeurons();
    while (plain.RemoveUnusedPass()) {
    }
    ASSERT_EQ(Names(fast), Names(plain)) << "seed " << seed;
    ASSERT_EQ(Synapses(fast), Synapses(plain)) << "seed " << seed;
    ASSERT_EQ(fast.synapse_count(), plain.synapse_count());
    // NameAt reads the same list without copies, out of range too.
    for (int i = 0; i <= fast.neuron_count() + 1; ++i) {
      ASSERT_EQ(fast.NameAt(i), fast.NeuronAt(i).name) << "seed " << seed << ", " << i;
    }
  }
}

TEST(NetTest, RemoveUnusedHandlesLongBackwardChains) {
  // Each neuron feeds the one before it: a plain pass removes one per pass.
  Net net;
  net.AddNeuron("First", 0.5L);
  const int n = 2000;
  for (int i = 0; i < n; ++i) net.AddNeuron("C" + std::to_string(i), 0);
  for (int i = 1; i < n; ++i) {
    net.AddSynapse("C" + std::to_string(i), "C" + std::to_string(i - 1), 1);
  }
  net.RemoveUnusedNeurons();
  EXPECT_EQ(Names(net), (std::vector<std::string>{"First"}));
  EXPECT_EQ(net.synapse_count(), 0);
}

// Enough names to grow the index several times and to merge its latest
// names into the big table; names near the cut and repeated names too.
TEST(NetTest, ManyNamesAreAllFound) {
  Net net;
  const int n = 70000;
  auto name = [](int i) { return "BLOCK" + std::to_string(i) + (i % 3 ? "Out" : "ResetLongRoleName"); };
  for (int i = 0; i < n; ++i) net.AddNeuron(name(i), i);
  net.AddNeuron(name(123), -1);
  ASSERT_EQ(net.neuron_count(), n + 1);
  for (int i = 0; i < n; ++i) ASSERT_EQ(net.GetBias(name(i)), i) << name(i);
  EXPECT_FALSE(net.NeuronExists(name(n)));
  EXPECT_FALSE(net.NeuronExists("BLOCK1"));
  net.RemoveNeuron(name(123));
  EXPECT_EQ(net.GetBias(name(123)), -1);
  net.ClearNet();
  EXPECT_FALSE(net.NeuronExists(name(5)));
  net.AddNeuron(name(5), 2);
  EXPECT_EQ(net.GetBias(name(5)), 2);
}

}  // namespace
}  // namespace veldor
