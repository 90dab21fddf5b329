/*
 * Compares sequences drawn from separate generators to check which starts give equal numbers and
 * which do not.
 */
#include "session/random_source.h"

#include <gtest/gtest.h>

#include <vector>

namespace veldor {
namespace {

std::vector<double> Draw(RandomSource& source, int n) {
  std::vector<double> values;
  for (int i = 0; i < n; ++i) values.push_back(source.Next());
  return values;
}

TEST(RandomSourceTest, StartsFromTheSameFixedStateInEverySource) {
  RandomSource a, b;
  const std::vector<double> first = Draw(a, 1000);
  EXPECT_EQ(first, Draw(b, 1000));
  for (double v : first) {
    EXPECT_GE(v, 0.0);
    EXPECT_LT(v, 1.0);
  }
  // Rules out a generator that repeats one number, which would pass the checks above.
  EXPECT_NE(first[0], first[1]);
}

TEST(RandomSourceTest, ReseedRestartsTheSequence) {
  RandomSource a, b;
  a.Reseed(42);
  b.Reseed(42);
  EXPECT_EQ(Draw(a, 10), Draw(b, 10));
  RandomSource fixed;
  // a has already given ten numbers, so its next ten are compared with the first ten of the fixed
  // sequence.
  EXPECT_NE(Draw(a, 10), Draw(fixed, 10));
}

TEST(RandomSourceTest, ReseedFromClockLeavesTheFixedSequence) {
  RandomSource a, fixed;
  a.ReseedFromClock();
  EXPECT_NE(Draw(a, 10), Draw(fixed, 10));
}

}  // namespace
}  // namespace veldor
