#include "engine/dense_tuner.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <utility>

namespace veldor {
namespace {

constexpr SigmaClamp kB = SigmaClamp::kBranching;
constexpr SigmaClamp kF = SigmaClamp::kBranchFree;

// What a step costs with each thread count, and how the branch-free clamp
// compares (as a factor).
struct Machine {
  std::map<int, double> by_threads;
  double branch_free = 1.0;
  double Cost(const DensePlan& p) const {
    return by_threads.at(p.threads) * (p.clamp == kF ? branch_free : 1.0);
  }
};

// Runs |steps| steps; returns the share of them that ran a plan slower
// than |best| by more than 1%.
double RunSteps(DenseTuner& tuner, const Machine& m, int steps) {
  int slow = 0;
  double best = 1e300;
  for (const auto& [threads, cost] : m.by_threads) {
    best = std::min({best, m.Cost({threads, kB}), m.Cost({threads, kF})});
  }
  for (int s = 0; s < steps; ++s) {
    const double cost = m.Cost(tuner.plan());
    if (cost > best * 1.01) ++slow;
    tuner.Done(cost);
  }
  return static_cast<double>(slow) / steps;
}

// Steps until the tuner holds a plan, paying |cost| for each; returns the
// plan held.
DensePlan FirstHold(DenseTuner& tuner, const std::function<double(const DensePlan&)>& cost) {
  for (int s = 0; s < 1000 && tuner.trying(); ++s) tuner.Done(cost(tuner.plan()));
  return tuner.plan();
}

struct Case {
  const char* what;
  int max_threads;
  Machine machine;
  DensePlan expected;
};

TEST(DenseTunerTest, SettlesOnTheFastestPlan) {
  const Case cases[] = {
      {"threads pay all the way", 8, {{{1, 80}, {2, 42}, {4, 22}, {8, 12}}, 1.2}, {8, kB}},
      {"a loaded machine: 2 best", 8, {{{1, 80}, {2, 45}, {4, 60}, {8, 100}}, 1.0 / 1.3}, {2, kF}},
      {"threads never pay", 8, {{{1, 10}, {2, 14}, {4, 20}, {8, 30}}, 0.9}, {1, kF}},
      {"one thread allowed", 1, {{{1, 10}}, 0.8}, {1, kF}},
      {"one thread, branches predict", 1, {{{1, 10}}, 1.25}, {1, kB}},
      {"three threads allowed", 3, {{{1, 30}, {3, 12}}, 1.1}, {3, kB}},
  };
  for (const Case& c : cases) {
    DenseTuner tuner;
    tuner.Reset(c.max_threads, 0);
    const auto cost = [&](const DensePlan& p) { return c.machine.Cost(p); };
    // The first round of trials finds the fastest plan, and so does every
    // later one.
    EXPECT_EQ(FirstHold(tuner, cost), c.expected) << c.what;
    RunSteps(tuner, c.machine, 200);
    EXPECT_EQ(FirstHold(tuner, cost), c.expected) << c.what;
    // Trials of slower plans cost a small share of a long run.
    EXPECT_LT(RunSteps(tuner, c.machine, 20000), 0.05) << c.what;
  }
}

// A trial takes its fastest sample: one slow step (an interrupt) does not
// make a plan lose.
TEST(DenseTunerTest, OneSlowSampleDoesNotDecide) {
  DenseTuner tuner;
  tuner.Reset(2, 0);
  const Machine m{{{1, 50}, {2, 26}}, 1.1};
  bool spiked = false;
  const auto cost = [&](const DensePlan& p) {
    if (!spiked && p == DensePlan{2, kB}) {
      spiked = true;
      return m.Cost(p) * 10;
    }
    return m.Cost(p);
  };
  EXPECT_EQ(FirstHold(tuner, cost), (DensePlan{2, kB}));
}

// A small net whose branches the predictor learns: the branching clamp is
// slow for the first steps after a change of plan, then the faster one. A
// trial long enough finds it.
TEST(DenseTunerTest, ATrialOutlastsThePredictorsLearning) {
  DenseTuner tuner;
  tuner.Reset(1, 10 * 100.0);
  SigmaClamp last = kF;
  int same = 0;
  const auto cost = [&](const DensePlan& p) {
    same = p.clamp == last ? same + 1 : 0;
    last = p.clamp;
    if (p.clamp == kF) return 100.0;
    return same < 4 ? 125.0 : 92.0;
  };
  EXPECT_EQ(FirstHold(tuner, cost), (DensePlan{1, kB}));
  for (int s = 0; s < 3000; ++s) tuner.Done(cost(tuner.plan()));
  EXPECT_EQ(FirstHold(tuner, cost), (DensePlan{1, kB}));
}

// The machine changes under a held plan (other programs take the cores):
// the tuner moves to what is fastest now, soon.
TEST(DenseTunerTest, FollowsAChangeOfLoad) {
  DenseTuner tuner;
  tuner.Reset(8, 0);
  const Machine idle{{{1, 80}, {2, 42}, {4, 22}, {8, 12}}, 1.0};
  const Machine loaded{{{1, 80}, {2, 42}, {4, 30}, {8, 200}}, 1.0};
  RunSteps(tuner, idle, 5000);
  ASSERT_EQ(FirstHold(tuner, [&](const DensePlan& p) { return idle.Cost(p); }).threads, 8);
  // Well within the longest hold.
  RunSteps(tuner, loaded, 100);
  EXPECT_EQ(FirstHold(tuner, [&](const DensePlan& p) { return loaded.Cost(p); }).threads, 4);
  EXPECT_LT(RunSteps(tuner, loaded, 20000), 0.05);
}

}  // namespace
}  // namespace veldor
