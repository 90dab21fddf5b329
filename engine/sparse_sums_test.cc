// The active step summing targets of many terms over their nonzero terms
// only, against the reference step, bit for bit at every step.
#include "engine/sparse_sums.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/exact_values_check.h"
#include "engine/net.h"
#include "engine/stepper.h"

namespace veldor {
namespace {

constexpr extended kNaN = std::numeric_limits<extended>::quiet_NaN();
constexpr extended kInf = std::numeric_limits<extended>::infinity();
constexpr int kWriters = SparseSums::kMinTerms + 8;

std::string Name(const char* prefix, int i) { return prefix + std::to_string(i); }

// A variable V written by many writers, as a compiled one is:
//   V = sigma(V - O<i> + E<i> ...), and hubs of other kinds beside it:
//   Low = sigma(sum of P<i> with weight 1e-13 ... - 0.5), an inf-weighted
//   hub Inf, a step-function hub Step and a hub with a product term.
void BuildHubNet(Net* net) {
  net->AddNeuron("V", 0);
  net->AddNeuron("Low", -0.5L);
  net->AddNeuron("Inf", 0);
  net->AddNeuron("Step", 0);
  net->SetFunction("Step", ActivationFunction::kStep);
  net->AddNeuron("Prod", 0);
  net->AddSynapse("V", "V", 1);
  for (int i = 0; i < kWriters; ++i) {
    net->AddNeuron(Name("O", i), 0);
    net->AddNeuron(Name("E", i), 0);
    net->AddSynapse(Name("O", i), "V", -1);
    net->AddSynapse(Name("E", i), "V", 1);
    net->AddSynapse(Name("E", i), "Low", i % 3 ? 1e-13L : -0.25L);
    net->AddSynapse(Name("O", i), "Inf", i == 5 ? kInf : 1);
    net->AddSynapse(Name("E", i), "Step", -1);
    net->AddSynapse(Name("O", i), "Prod", 1);
  }
  net->AddProductSynapse("O0", "E0", "Prod", 1);
}

struct Set {
  int step;
  const char* neuron;
  extended value;
};

struct HubCase {
  const char* what;
  std::vector<Set> sets;
};

const HubCase kHubCases[] = {
    {"one writer at a time",
     {{1, "E3", 0.5000000000007L}, {1, "O3", 1}, {3, "E3", 0}, {3, "O3", 0}}},
    {"two writers at once", {{1, "E3", 0.75L}, {1, "E40", 0.25L}, {2, "O39", 0.5L}}},
    {"a writer becomes -0", {{1, "E3", 0.75L}, {2, "E3", -0.0L}, {3, "O1", -0.0L}}},
    {"a writer becomes NaN", {{1, "E7", kNaN}, {3, "E7", 0}}},
    {"writers become infinities of both signs", {{1, "E8", kInf}, {1, "E9", -kInf}}},
    {"the inf-weighted term meets a zero", {{1, "O5", 0}, {2, "O5", 0.5L}, {3, "O5", -0.0L}}},
    {"the variable itself goes far out", {{1, "V", 1e30L}, {2, "V", -1e30L}, {3, "V", kNaN}}},
    {"many writers at once", {{1, "E0", 1}, {1, "E1", 1}, {1, "E2", 1}, {1, "E33", 1},
                              {1, "E39", 1}, {1, "O0", 0.5L}, {2, "E1", 0}}},
};

TEST(SparseSumsTest, HubsStepAsTheReferenceSteps) {
  for (const HubCase& c : kHubCases) {
    Net active, plain;
    BuildHubNet(&active);
    BuildHubNet(&plain);
    active.set_stepper(StepperKind::kActive);
    int active_steps = 0;
    for (int step = 0; step < 6; ++step) {
      for (Net* net : {&active, &plain}) {
        for (const Set& s : c.sets) {
          if (s.step == step) net->SetValue(s.neuron, s.value);
        }
      }
      active.NetStep();
      ReferenceStep(plain);
      ASSERT_TRUE(SameValueBits(active, plain)) << c.what << ", step " << step;
      active_steps += active.last_step_was_active();
    }
    EXPECT_GE(active_steps, 5) << c.what;
  }
}

// Random hubs fed by pulse chains, so that most of their sources are 0 at
// any time and which ones are not keeps moving; values set from outside,
// steppers switched and resets between steps.
TEST(SparseSumsTest, RandomHubsStepAsTheReferenceSteps) {
  constexpr extended kWeights[] = {1, -1, 2, 0.5L, 1e13L, -1e13L, 1e-13L, 0, -0.0L, 1e300L};
  const extended kOdd[] = {kNaN, kInf, -kInf, -0.0L, 0, 1, 0.5L, 1e30L, -2};
  for (std::uint64_t round = 1; round <= 30; ++round) {
    std::mt19937_64 rng(round);
    auto below = [&](std::size_t n) { return static_cast<int>(rng() % n); };
    Net active, plain;
    const int chain = 40 + below(80);
    const int hubs = 1 + below(4);
    for (Net* net : {&active, &plain}) {
      for (int k = 0; k < chain; ++k) net->AddNeuron(Name("C", k), 0);
      for (int k = 1; k < chain; ++k) net->AddSynapse(Name("C", k - 1), Name("C", k), 1);
      net->AddSynapse(Name("C", chain - 1), "C0", 1);
    }
    for (int h = 0; h < hubs; ++h) {
      const extended bias = below(2) ? -0.5L : static_cast<extended>(below(5)) - 2;
      const int terms = SparseSums::kMinTerms - 2 + below(90);
      for (Net* net : {&active, &plain}) net->AddNeuron(Name("H", h), bias);
      for (int k = 0; k < terms; ++k) {
        const std::string from = below(6) ? Name("C", below(chain)) : Name("H", below(h + 1));
        const extended w = kWeights[below(std::size(kWeights))];
        for (Net* net : {&active, &plain}) net->AddSynapse(from, Name("H", h), w);
      }
    }
    for (Net* net : {&active, &plain}) {
      net->SetValue("C0", 1);
      net->SetValue(Name("C", chain / 2), 0.5L);
    }
    int active_steps = 0;
    for (int step = 0; step < 80; ++step) {
      const int pick = below(40);
      if (pick == 0) active.set_stepper(StepperKind::kDense);
      if (pick == 1) active.set_stepper(StepperKind::kAuto);
      if (pick >= 2 && pick < 8) active.set_stepper(StepperKind::kActive);
      for (int k = below(3); k > 0; --k) {
        const std::string name = below(4) ? Name("C", below(chain)) : Name("H", below(hubs));
        const extended v = kOdd[below(std::size(kOdd))];
        active.SetValue(name, v);
        plain.SetValue(name, v);
      }
      active.NetStep();
      ReferenceStep(plain);
      ASSERT_TRUE(SameValueBits(active, plain)) << "round " << round << ", step " << step;
      active_steps += active.last_step_was_active();
    }
    EXPECT_GT(active_steps, 20) << round;
  }
}

}  // namespace
}  // namespace veldor
