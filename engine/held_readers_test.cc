// The active step skipping readers of wide slots that their other inputs
// hold at a clamp, against the reference step, bit for bit at every step.
#include "engine/held_readers.h"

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
constexpr int kReaders = 2 * HeldReaders::kWideReaders;

std::string Name(const char* prefix, int i) { return prefix + std::to_string(i); }

// Two wide slots X and Y, each reader with a gate of its own:
//   R<i> = sigma(X + G<i> - 1)        held at 0 while G<i> is 0
//   H<i> = sigma(2 - X - G<i>)        held at 1 while G<i> is 0
//   N<i> = sigma(X - G<i>)            held at 0 while G<i> is 1
//   B<i> = sigma(X + Y + 2 G<i> - 2)  two wide terms, held at 0 while G<i> is 0
//   D<i> = sigma(X + X + G<i> - 2)    X read twice
//   Q<i> = sigma(Y - Z - 1)           held at 0 while Z lies in [0, 1]
// and some readers that are never held: a step function, a product. Z keeps
// its sign through a self-synapse, so it may stay outside [0, 1] while Y
// moves.
void BuildGatedNet(Net* net) {
  net->AddNeuron("X", 0);
  net->AddNeuron("Y", 0);
  net->AddNeuron("Z", 0);
  net->SetFunction("Z", ActivationFunction::kSignal);
  net->AddSynapse("Z", "Z", 1);
  for (int i = 0; i < kReaders; ++i) {
    const std::string g = Name("G", i);
    net->AddNeuron(g, 0);
    net->AddNeuron(Name("R", i), -1);
    net->AddSynapse("X", Name("R", i), 1);
    net->AddSynapse(g, Name("R", i), 1);
    net->AddNeuron(Name("H", i), 2);
    net->AddSynapse("X", Name("H", i), -1);
    net->AddSynapse(g, Name("H", i), -1);
    net->AddNeuron(Name("N", i), 0);
    net->AddSynapse("X", Name("N", i), 1);
    net->AddSynapse(g, Name("N", i), -1);
    net->AddNeuron(Name("B", i), -2);
    net->AddSynapse("X", Name("B", i), 1);
    net->AddSynapse("Y", Name("B", i), 1);
    net->AddSynapse(g, Name("B", i), 2);
    net->AddNeuron(Name("D", i), -2);
    net->AddSynapse("X", Name("D", i), 1);
    net->AddSynapse("X", Name("D", i), 1);
    net->AddSynapse(g, Name("D", i), 1);
    net->AddNeuron(Name("Q", i), -1);
    net->AddSynapse("Y", Name("Q", i), 1);
    net->AddSynapse("Z", Name("Q", i), -1);
  }
  net->AddNeuron("Step", -0.5L);
  net->SetFunction("Step", ActivationFunction::kStep);
  net->AddSynapse("X", "Step", 1);
  net->AddNeuron("Product", 0);
  net->AddProductSynapse("X", "G0", "Product", 1);
}

struct Set {
  int step;
  const char* neuron;
  extended value;
};

struct GatedCase {
  const char* what;
  std::vector<Set> sets;
};

// X (and Y) move every step from outside, within [0, 1], so that the held
// readers are skipped; each case adds what must wake them.
const GatedCase kGatedCases[] = {
    {"gates stay shut", {}},
    {"a gate opens and shuts again", {{3, "G5", 1}, {6, "G5", 0}}},
    {"a gate opens halfway", {{3, "G7", 0.5L}}},
    {"X leaves [0, 1] upwards and comes back", {{4, "X", 5}, {7, "X", 0.25L}}},
    {"X leaves [0, 1] downwards", {{4, "X", -3}}},
    {"X becomes NaN", {{4, "X", kNaN}}},
    {"X becomes an infinity", {{4, "X", kInf}, {6, "X", -kInf}}},
    {"X becomes -0", {{4, "X", -0.0L}}},
    {"Y leaves [0, 1] while X moves", {{4, "Y", 2}}},
    {"Z stays outside [0, 1] while Y moves", {{3, "Z", -1}, {4, "Y", 0}, {8, "Z", 0}}},
    {"a held reader is set from outside", {{5, "R3", 0.75L}, {5, "H3", 0.5L}}},
    {"a gate goes past the limit of the bound", {{3, "G2", 1e30L}, {5, "G2", 0}}},
    {"a gate becomes NaN", {{3, "G4", kNaN}}},
    {"a gate becomes -0", {{3, "G9", -0.0L}, {5, "G9", 1}}},
};

TEST(HeldReadersTest, GatedReadersStepAsTheReferenceSteps) {
  for (const GatedCase& c : kGatedCases) {
    Net active, plain;
    BuildGatedNet(&active);
    BuildGatedNet(&plain);
    active.set_stepper(StepperKind::kActive);
    int active_steps = 0;
    for (int step = 0; step < 10; ++step) {
      const extended x = static_cast<extended>((step * 37) % 11) / 10;
      const extended y = static_cast<extended>((step * 53) % 7) / 6;
      for (Net* net : {&active, &plain}) {
        net->SetValue("X", x);
        net->SetValue("Y", y);
        for (const Set& s : c.sets) {
          if (s.step == step) net->SetValue(s.neuron, s.value);
        }
      }
      active.NetStep();
      ReferenceStep(plain);
      ASSERT_TRUE(SameValueBits(active, plain)) << c.what << ", step " << step;
      active_steps += active.last_step_was_active();
    }
    EXPECT_GE(active_steps, 8) << c.what;
  }
}

// Random nets around a few wide slots: readers of every function, with
// products, several wide terms, gates that pulse along chains, weights and
// biases of compiled nets and arbitrary ones, values set from outside
// (NaN, infinities, -0, values far outside [0, 1] among them), steppers
// switched and values reset between steps.
class GatedNetMaker {
 public:
  explicit GatedNetMaker(std::uint64_t seed) : rng_(seed) {}

  void Build(Net* a, Net* b) {
    nets_ = {a, b};
    wides_ = 2 + Below(4);
    for (int w = 0; w < wides_; ++w) Neuron(Name("W", w), 0, ActivationFunction::kSigma);
    // Pulse chains feed the gates: each link fires one step after the last.
    chain_ = 20 + Below(20);
    for (int k = 0; k < chain_; ++k) {
      Neuron(Name("C", k), 0, ActivationFunction::kSigma);
      if (k > 0) Synapse(Name("C", k - 1), Name("C", k), 1);
    }
    Synapse(Name("C", chain_ - 1), "C0", 1);
    readers_ = wides_ * HeldReaders::kWideReaders + Below(60);
    for (int r = 0; r < readers_; ++r) AddReader(r);
    // The wide slots move with the readers' values too.
    for (int w = 0; w < wides_; ++w) {
      for (int k = 0; k < 2; ++k) Synapse(Name("R", Below(readers_)), Name("W", w), Weight());
    }
  }

  // The outside changes of one step.
  void Disturb() {
    const int n = static_cast<int>(Below(4));
    for (int k = 0; k < n; ++k) {
      const int kind = Below(10);
      std::string name;
      if (kind < 5) {
        name = Name("W", Below(wides_));
      } else if (kind < 8) {
        name = Name("C", Below(chain_));
      } else {
        name = Name("R", Below(readers_));
      }
      const extended v = Value(kind < 5 && Below(6) != 0);
      for (Net* net : nets_) net->SetValue(name, v);
    }
  }

  int Below(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }

 private:
  void AddReader(int r) {
    const std::string name = Name("R", r);
    const int f = Below(10);
    const auto function = f < 8 ? ActivationFunction::kSigma : static_cast<ActivationFunction>(1 + Below(4));
    Neuron(name, Bias(), function);
    const int wide_terms = 1 + Below(3);
    const int narrow_terms = Below(10) == 0 ? 8 : Below(4);
    // Terms in a random order of wide and narrow ones.
    for (int left_wide = wide_terms, left_narrow = narrow_terms; left_wide + left_narrow > 0;) {
      if (left_wide > 0 && (left_narrow == 0 || Below(2) == 0)) {
        Synapse(Name("W", Below(wides_)), name, Weight());
        --left_wide;
      } else {
        Synapse(Below(3) ? Name("C", Below(chain_)) : Name("R", Below(readers_)), name, Weight());
        --left_narrow;
      }
    }
    if (Below(25) == 0) {
      const std::string wide = Name("W", Below(wides_));
      for (Net* net : nets_) net->AddProductSynapse(wide, Name("C", 0), name, 1);
    }
  }

  void Neuron(const std::string& name, extended bias, ActivationFunction f) {
    for (Net* net : nets_) {
      net->AddNeuron(name, bias);
      net->SetFunction(name, f);
    }
  }

  // A synapse to a neuron that does not exist yet is left out.
  void Synapse(const std::string& from, const std::string& to, extended w) {
    for (Net* net : nets_) {
      if (net->NeuronExists(from)) net->AddSynapse(from, to, w);
    }
  }

  extended Weight() {
    constexpr extended kCommon[] = {1, 1, 1, -1, -1, 2, -2, 0.5L, 1e13L, -1e13L, 1e-13L, 0, 1e25L};
    if (Below(8) == 0) return static_cast<extended>(std::uniform_real_distribution<double>(-3, 3)(rng_));
    return kCommon[Below(std::size(kCommon))];
  }

  extended Bias() {
    constexpr extended kCommon[] = {-1, -1, -2, -0.5L, 0, 1, 2, 3, -5e12L, 1e25L};
    if (Below(8) == 0) return static_cast<extended>(std::uniform_real_distribution<double>(-3, 3)(rng_));
    return kCommon[Below(std::size(kCommon))];
  }

  extended Value(bool in_unit) {
    if (in_unit) {
      constexpr extended kUnit[] = {0, 1, 0.5L, -0.0L, 0.25L, 0.5000000000001L};
      return kUnit[Below(std::size(kUnit))];
    }
    const extended kOdd[] = {kNaN, kInf, -kInf, 5, -1, 1e30L, -1e30L, 1.0000000000001L, 0, 1};
    return kOdd[Below(std::size(kOdd))];
  }

  std::mt19937_64 rng_;
  std::vector<Net*> nets_;
  int wides_ = 0, chain_ = 0, readers_ = 0;
};

TEST(HeldReadersTest, RandomGatedNetsStepAsTheReferenceSteps) {
  for (std::uint64_t round = 1; round <= 40; ++round) {
    Net active, plain;
    GatedNetMaker maker(round);
    maker.Build(&active, &plain);
    active.SetValue("C0", 1);
    plain.SetValue("C0", 1);
    int active_steps = 0;
    for (int step = 0; step < 80; ++step) {
      // Mostly active; now and then a dense or automatic stretch, a reset.
      const int pick = maker.Below(40);
      if (pick == 0) active.set_stepper(StepperKind::kDense);
      if (pick == 1) active.set_stepper(StepperKind::kAuto);
      if (pick >= 2 && pick < 8) active.set_stepper(StepperKind::kActive);
      if (pick == 8) {
        active.ResetValues();
        plain.ResetValues();
      }
      maker.Disturb();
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
