#include "engine/step_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace veldor {
namespace {

// Part counts as a run of the tuner makes them: growing, shrinking, back
// to one. Every part runs once per step, and workers beyond a step's parts
// run nothing for it.
TEST(StepPoolTest, EachStepRunsItsPartsOnceAndWakesNoOtherWorker) {
  const std::vector<int> sequence = {8, 2, 2, 1, 4, 8, 3, 1, 2, 8, 8, 5};
  constexpr int kMostParts = 8;
  StepPool pool;
  for (std::size_t step = 0; step < sequence.size(); ++step) {
    const int parts = sequence[step];
    std::vector<std::uint64_t> before;
    for (int w = 0; w < pool.worker_count(); ++w) before.push_back(pool.wake_ups_of(w));
    std::vector<std::atomic<int>> runs(kMostParts);
    pool.Run(parts, [&](int p) {
      if (p >= 0 && p < kMostParts) runs[static_cast<std::size_t>(p)].fetch_add(1);
    });
    for (int p = 0; p < kMostParts; ++p) {
      EXPECT_EQ(runs[static_cast<std::size_t>(p)].load(), p < parts ? 1 : 0)
          << "step " << step << " part " << p;
    }
    for (int w = 0; w < static_cast<int>(before.size()); ++w) {
      // Worker w runs part w + 1.
      const std::uint64_t expected = before[static_cast<std::size_t>(w)] + (w + 1 < parts ? 1 : 0);
      EXPECT_EQ(pool.wake_ups_of(w), expected) << "step " << step << " worker " << w;
    }
  }
}

}  // namespace
}  // namespace veldor
