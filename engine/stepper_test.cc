#include "engine/stepper.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <thread>
#include <vector>

#include "engine/codes.h"
#include "engine/net.h"

namespace veldor {
namespace {

TEST(StepperTest, SmallCases) {
  Net net;
  net.AddNeuron("Bias", 0.3L);
  net.AddNeuron("Src", 0);
  net.AddNeuron("Cut", -0.5L);
  net.AddNeuron("Tiny", 0);
  net.AddNeuron("Big", 0);
  net.AddSynapse("Src", "Cut", 1);
  net.AddSynapse("Tiny", "Big", 1e13L);
  net.SetValue("Src", 0.2L);
  net.SetValue("Tiny", 1.3e-12L);
  net.NetStep();
  EXPECT_EQ(net.GetValue("Bias"), RoundTo13(0.3L));
  EXPECT_EQ(net.GetValue("Cut"), 0.0L);  // sigma(-0.3)
  EXPECT_EQ(net.GetValue("Big"), 1.0L);  // sigma(13)
}

TEST(StepperTest, NoNeuronSeesAValueOfTheSameStep) {
  Net net;
  net.AddNeuron("A", 0);
  net.AddNeuron("B", 0);
  net.AddSynapse("A", "B", 1);
  net.AddSynapse("B", "A", 1);
  net.SetValue("A", 1);
  for (int i = 0; i < 5; ++i) {
    net.NetStep();
    EXPECT_EQ(net.GetValue("A"), i % 2 ? 1.0L : 0.0L);
    EXPECT_EQ(net.GetValue("B"), i % 2 ? 0.0L : 1.0L);
  }
}

TEST(StepperTest, ProductSynapseGivesTheCodeOfTheProduct) {
  Net net;
  net.AddNeuron("X", 0);
  net.AddNeuron("Y", 0);
  net.AddNeuron("P", 0);
  net.AddProductSynapse("X", "Y", "P", 1);
  net.SetValue("X", CodeReal(3));   // 0.50000015
  net.SetValue("Y", CodeReal(-4));  // 0.4999998
  net.NetStep();
  EXPECT_EQ(net.GetValue("P"), RoundTo13(0.4999994L));
}

TEST(StepperTest, AfterResetEveryUnfedNeuronHoldsSigmaOfItsBias) {
  Net net;
  net.AddNeuron("A", 0.75L);
  net.AddNeuron("B", 2);
  net.AddNeuron("C", -1);
  net.SetValue("A", 0.1L);
  net.ResetValues();
  EXPECT_EQ(net.GetValue("A"), 0.0L);
  net.NetStep();
  EXPECT_EQ(net.GetValue("A"), 0.75L);
  EXPECT_EQ(net.GetValue("B"), 1.0L);
  EXPECT_EQ(net.GetValue("C"), 0.0L);
}

TEST(StepperTest, FlatFormFollowsTopologyChanges) {
  Net net;
  net.AddNeuron("A", 1);
  net.AddNeuron("B", 0);
  net.NetStep();
  net.AddSynapse("A", "B", 0.5L);
  net.NetStep();
  EXPECT_EQ(net.GetValue("B"), 0.5L);
  net.SetBias("B", 0.25L);
  net.NetStep();
  EXPECT_EQ(net.GetValue("B"), 0.75L);
  net.SetFunction("B", ActivationFunction::kStep);
  net.NetStep();
  EXPECT_EQ(net.GetValue("B"), 1.0L);
  net.RemoveNeuron("A");
  net.NetStep();
  EXPECT_EQ(net.GetValue("B"), 1.0L);  // step(0.25)
}

// Random nets with every function, product synapses, hubs, weights of the
// kinds compiled nets use and some arbitrary ones; the fast step must match
// the reference bit for bit over many steps.
void BuildRandom(std::mt19937_64& rng, Net* a, Net* b, int min_neurons = 50) {
  const int n = min_neurons + static_cast<int>(rng() % 400);
  std::uniform_real_distribution<double> any(-2, 2);
  const extended common[] = {1, -1, 2, -2, 0.5L, 1e13L, -1e13L, 2e13L, 1e-13L, -0.5L};
  for (int i = 0; i < n; ++i) {
    const extended bias = rng() % 2 ? 0.0L : static_cast<extended>(any(rng));
    const auto f = static_cast<ActivationFunction>(rng() % 5);
    for (Net* net : {a, b}) {
      net->AddNeuron("N" + std::to_string(i), bias);
      net->SetFunction("N" + std::to_string(i), f);
    }
  }
  const int synapses = n * 3;
  for (int k = 0; k < synapses; ++k) {
    const int hub = static_cast<int>(rng() % 3);
    const std::string from = "N" + std::to_string(rng() % n);
    const std::string to = "N" + std::to_string(hub == 0 ? rng() % 4 : rng() % n);
    const extended w = rng() % 3 ? common[rng() % 10] : static_cast<extended>(any(rng));
    const bool product = rng() % 12 == 0;
    const std::string second = "N" + std::to_string(rng() % n);
    for (Net* net : {a, b}) {
      if (product) {
        net->AddProductSynapse(from, second, to, 1);
      } else {
        net->AddSynapse(from, to, w);
      }
    }
  }
  // Mostly ordinary values, a few that only the exact paths handle.
  const extended odd[] = {std::numeric_limits<extended>::quiet_NaN(),
                          std::numeric_limits<extended>::infinity(),
                          -std::numeric_limits<extended>::infinity(), 1e30L, -0.0L};
  for (int i = 0; i < n; ++i) {
    const extended v = rng() % 200 == 0 ? odd[rng() % 5] : static_cast<extended>(any(rng)) / 2;
    a->SetValue("N" + std::to_string(i), v);
    b->SetValue("N" + std::to_string(i), v);
  }
}

// Steps both nets and compares every value, bit for bit.
void ExpectSameSteps(Net& fast, Net& plain, int steps, int round) {
  for (int step = 0; step < steps; ++step) {
    fast.NetStep();
    ReferenceStep(plain);
    for (int i = 1; i <= fast.neuron_count(); ++i) {
      const extended x = fast.NeuronAt(i).value, y = plain.NeuronAt(i).value;
      ASSERT_TRUE(x == y || (x != x && y != y))
          << "round " << round << " step " << step << " neuron " << i;
      ASSERT_EQ(std::signbit(x), std::signbit(y));
      ASSERT_EQ(std::memcmp(&x, &y, 10), 0)  // NaN payloads too
          << "round " << round << " step " << step << " neuron " << i;
    }
  }
}

// How a test steps: a fixed dense plan, or (threads 0) the tuner's choice
// among up to |tuned_threads| threads.
struct PlanCase {
  const char* what;
  DensePlan fixed;
  int tuned_threads;
};
const PlanCase kOneThreadPlans[] = {
    {"branching", {1, SigmaClamp::kBranching}, 0},
    {"branch-free", {1, SigmaClamp::kBranchFree}, 0},
    {"tuned", {}, 1},
};

void Apply(const PlanCase& c, Net& net) {
  if (c.tuned_threads > 0) {
    net.set_step_threading({c.tuned_threads, 0});
    net.set_fixed_dense_plan(std::nullopt);
  } else {
    net.set_step_threading({c.fixed.threads, 0});
    net.set_fixed_dense_plan(c.fixed);
  }
}

TEST(StepperTest, FastStepMatchesReferenceBitForBit) {
  for (const PlanCase& plan : kOneThreadPlans) {
    SCOPED_TRACE(plan.what);
    std::mt19937_64 rng(42);
    for (int round = 0; round < 60; ++round) {
      Net fast, plain;
      Apply(plan, fast);
      BuildRandom(rng, &fast, &plain);
      ExpectSameSteps(fast, plain, 8, round);
    }
  }
}

// Nets of several blocks, stepped by the pool with 2 to 4 threads even
// though they are small, with either clamp; and by the tuner, which changes
// plans as it tries them.
TEST(StepperTest, ThreadedStepMatchesReferenceBitForBit) {
  const PlanCase plans[] = {
      {"2 threads, branching", {2, SigmaClamp::kBranching}, 0},
      {"3 threads, branch-free", {3, SigmaClamp::kBranchFree}, 0},
      {"4 threads, branch-free", {4, SigmaClamp::kBranchFree}, 0},
      {"tuned up to 4 threads", {}, 4},
  };
  for (const PlanCase& plan : plans) {
    SCOPED_TRACE(plan.what);
    std::mt19937_64 rng(7);
    for (int round = 0; round < 4; ++round) {
      Net fast, plain;
      Apply(plan, fast);
      BuildRandom(rng, &fast, &plain, 3000);
      ExpectSameSteps(fast, plain, plan.tuned_threads > 0 ? 30 : 6, round);
    }
  }
}

// Nets whose sums sit on the edges of both clamps: exactly 0 and 1, one
// rounding step beside them, ties of the rounding, sums past what the
// rounding can hold, NaN and infinities from the sources, -0 from a
// negative weight times 0; every neuron a sigma neuron with plain synapses,
// so that all of them take the fast kernels.
TEST(StepperTest, ClampEdgesMatchReferenceWithEitherClamp) {
  const extended values[] = {0.0L, -0.0L, 1.0L, 0.5L, 1e-13L, 5e-14L, 1.5e-13L, 0.99999999999995L,
                             1.00000000000005L, 9.3e5L, -9.3e5L, 1e30L,
                             std::numeric_limits<extended>::quiet_NaN(),
                             std::numeric_limits<extended>::infinity(),
                             -std::numeric_limits<extended>::infinity()};
  const extended weights[] = {1, -1, 1e13L, -1e13L, 0.5L, 2};
  for (const PlanCase& plan : kOneThreadPlans) {
    SCOPED_TRACE(plan.what);
    std::mt19937_64 rng(5);
    for (int round = 0; round < 10; ++round) {
      Net fast, plain;
      Apply(plan, fast);
      const int n = 600;
      for (Net* net : {&fast, &plain}) {
        for (int i = 0; i < n; ++i) net->AddNeuron("E" + std::to_string(i), values[i % 4] - 0.5L);
      }
      for (int i = 0; i < n; ++i) {
        const int terms = static_cast<int>(rng() % 4);
        for (int k = 0; k < terms; ++k) {
          const std::string from = "E" + std::to_string(rng() % n);
          const extended w = weights[rng() % std::size(weights)];
          fast.AddSynapse(from, "E" + std::to_string(i), w);
          plain.AddSynapse(from, "E" + std::to_string(i), w);
        }
      }
      for (int i = 0; i < n; ++i) {
        const extended v = values[rng() % std::size(values)];
        fast.SetValue("E" + std::to_string(i), v);
        plain.SetValue("E" + std::to_string(i), v);
      }
      ExpectSameSteps(fast, plain, 4, round);
    }
  }
}

// Each Net steps on a pool of its own, so nets stepped on different
// threads at once share nothing and still match the reference.
TEST(StepperTest, NetsSteppedOnSeveralThreadsAtOnceStayExact) {
  std::vector<std::thread> runs;
  std::vector<int> failures(3, 0);
  for (int r = 0; r < 3; ++r) {
    runs.emplace_back([r, &failures] {
      std::mt19937_64 rng(500 + r);
      Net fast, plain;
      fast.set_step_threading({2, 0});
      BuildRandom(rng, &fast, &plain, 3000);
      for (int step = 0; step < 20; ++step) {
        fast.NetStep();
        ReferenceStep(plain);
        for (int i = 1; i <= fast.neuron_count(); ++i) {
          const extended x = fast.NeuronAt(i).value, y = plain.NeuronAt(i).value;
          if (!(x == y || (x != x && y != y))) ++failures[r];
        }
      }
    });
  }
  for (std::thread& t : runs) t.join();
  EXPECT_EQ(failures, std::vector<int>(3, 0));
}

// The active step against the reference, with the outside changes a run
// makes between steps (single values, a reset of all, a bias change that
// rebuilds the flat form).
TEST(StepperTest, ActiveStepMatchesReferenceBitForBit) {
  std::mt19937_64 rng(99);
  std::uniform_real_distribution<double> any(-1, 1);
  for (int round = 0; round < 40; ++round) {
    Net active, plain;
    active.set_stepper(round % 2 ? StepperKind::kActive : StepperKind::kAuto);
    BuildRandom(rng, &active, &plain);
    const int n = active.neuron_count();
    int active_steps = 0;
    for (int step = 0; step < 25; ++step) {
      const unsigned change = rng() % 10;
      if (change < 4) {
        const std::string name = "N" + std::to_string(rng() % n);
        const extended v = static_cast<extended>(any(rng));
        active.SetValue(name, v);
        plain.SetValue(name, v);
      } else if (change == 4) {
        active.ResetValues();
        plain.ResetValues();
      } else if (change == 5) {
        const std::string name = "N" + std::to_string(rng() % n);
        active.SetBias(name, 0.25L);
        plain.SetBias(name, 0.25L);
      }
      ExpectSameSteps(active, plain, 1, round);
      active_steps += active.last_step_was_active();
    }
    if (round % 2) {
      EXPECT_GT(active_steps, 0) << round;
    }
  }
}

// The change journal names every neuron whose value changed, by a step of
// any stepper or from outside, or says that all may have.
TEST(StepperTest, TheChangeJournalMissesNoChange) {
  std::mt19937_64 rng(2024);
  for (int round = 0; round < 20; ++round) {
    Net net, unused;
    BuildRandom(rng, &net, &unused);
    net.set_change_journal(true);
    std::vector<extended> seen;
    net.ValuesInOrder(&seen);
    std::vector<int> positions;
    net.TakeChanges(&positions);
    int partial = 0;
    // Every value the journal leaves out must be the one seen last.
    auto check = [&](int step) {
      std::vector<extended> now;
      net.ValuesInOrder(&now);
      if (net.TakeChanges(&positions)) {
        ++partial;
        std::vector<bool> named(now.size() + 1, false);
        for (const int p : positions) named[p] = true;
        for (std::size_t i = 0; i < now.size(); ++i) {
          if (named[i + 1]) continue;
          ASSERT_EQ(std::memcmp(&now[i], &seen[i], 10), 0) << round << " " << step << " " << i;
        }
      }
      seen = now;
    };
    for (int step = 0; step < 30; ++step) {
      net.set_stepper(static_cast<StepperKind>(rng() % 3));
      if (rng() % 3 == 0) {
        net.SetValue("N" + std::to_string(rng() % 50), 0.25L);
        if (rng() % 2) check(step);
      }
      if (rng() % 40 == 0) net.ResetValues();
      net.NetStep();
      check(step);
    }
    EXPECT_GT(partial, 0) << round;
  }
}

// A pulse running down a long chain: every step changes two neurons, so
// the automatic choice takes the active step, with the dense step's values.
TEST(StepperTest, AQuietNetIsSteppedActively) {
  Net active, dense;
  active.set_stepper(StepperKind::kAuto);
  dense.set_stepper(StepperKind::kDense);
  for (Net* net : {&active, &dense}) {
    for (int i = 0; i < 2000; ++i) net->AddNeuron("C" + std::to_string(i), 0);
    for (int i = 0; i + 1 < 2000; ++i) {
      net->AddSynapse("C" + std::to_string(i), "C" + std::to_string(i + 1), 1.0L);
    }
    net->SetValue("C0", 1);
  }
  int active_steps = 0;
  for (int step = 0; step < 100; ++step) {
    active.NetStep();
    dense.NetStep();
    active_steps += active.last_step_was_active();
    // The pulse's two neighbours, against the whole chain.
    const Net::StepWork work = active.last_step_work();
    if (step > 0) {
      EXPECT_TRUE(work.neurons == 2 && work.terms == 2) << step;
    }
    EXPECT_EQ(dense.last_step_work().neurons, 2000u);
    EXPECT_EQ(dense.last_step_work().terms, 1999u);
    for (int i = 1; i <= active.neuron_count(); i += 97) {
      ASSERT_EQ(active.NeuronAt(i).value, dense.NeuronAt(i).value) << step;
    }
  }
  EXPECT_EQ(active.GetValue("C100"), 1.0L);
  EXPECT_GE(active_steps, 98);  // all but the first, which is dense
}

}  // namespace
}  // namespace veldor
