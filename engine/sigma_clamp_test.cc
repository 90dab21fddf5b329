#include "engine/sigma_clamp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>

#include "engine/activation.h"

namespace veldor {
namespace {

using Limits = std::numeric_limits<extended>;

// What the step must give: sigma, then the 13-decimal rounding.
extended Expected(extended x) { return RoundTo13(Activate(ActivationFunction::kSigma, x)); }

bool SameBits(extended a, extended b) { return std::memcmp(&a, &b, 10) == 0; }

struct Form {
  const char* name;
  extended (*clamp)(extended);
};
const Form kForms[] = {{"branching", &SigmaRounded<SigmaClamp::kBranching>},
                       {"branch-free", &SigmaRounded<SigmaClamp::kBranchFree>}};

// The edges of each clamp: zeros of both signs, the ends of [0, 1] and
// values one rounding step beside them, ties of the rounding, NaN of both
// signs and with a payload, infinities, values past what the rounding can
// hold, denormals.
TEST(SigmaClampTest, EdgesGiveTheBitsOfSigmaThenRounding) {
  extended payload_nan = Limits::quiet_NaN();
  reinterpret_cast<unsigned char*>(&payload_nan)[0] = 0x5a;
  const extended cases[] = {0.0L, -0.0L, 1.0L, -1.0L, 0.5L, 1e-13L, -1e-13L, 5e-14L, 1.5e-13L,
                            2.5e-13L, 0.49999999999995L, 1.00000000000004L, 0.99999999999996L,
                            0.99999999999995L, 1.0000000000001L, Limits::infinity(),
                            -Limits::infinity(), Limits::quiet_NaN(), -Limits::quiet_NaN(),
                            payload_nan, 1e30L, -1e30L, 9.3e5L, Limits::denorm_min(),
                            -Limits::denorm_min(), Limits::max(), Limits::lowest(),
                            Limits::epsilon(), 1.0L - Limits::epsilon()};
  for (const Form& form : kForms) {
    for (const extended x : cases) {
      EXPECT_TRUE(SameBits(form.clamp(x), Expected(x))) << form.name << " " << x;
    }
  }
}

// Sums as a step makes them, around both ends and inside.
TEST(SigmaClampTest, RandomSumsGiveTheBitsOfSigmaThenRounding) {
  std::mt19937_64 rng(13);
  std::uniform_real_distribution<double> wide(-1.5, 2.5), fine(-1, 1);
  for (int i = 0; i < 200000; ++i) {
    const extended x = static_cast<extended>(wide(rng)) + static_cast<extended>(fine(rng)) * 1e-14L;
    for (const Form& form : kForms) {
      ASSERT_TRUE(SameBits(form.clamp(x), Expected(x))) << form.name << " " << x;
    }
  }
}

}  // namespace
}  // namespace veldor
