// sigma followed by RoundTo13, as the dense step applies it to its sigma
// neurons, in two forms with the same bits for every input (NaN passes
// unchanged, -0 and everything below 0 give +0, everything above 1 gives 1,
// infinities included).
//
// Which form is faster depends on the net: the branching form skips the
// rounding for values at 0 or 1, and costs nothing while its branches
// predict well (values that stay inside (0, 1), or small nets whose pattern
// the predictor learns); where about half the neurons of a large net sit at
// 0 in no pattern, it mispredicts about every other neuron, and the
// branch-free form, which rounds and divides for every value, wins. The
// dense step picks one per net by measuring both (engine/dense_tuner.h).
#ifndef VELDOR_ENGINE_SIGMA_CLAMP_H_
#define VELDOR_ENGINE_SIGMA_CLAMP_H_

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/extended.h"

namespace veldor {

enum class SigmaClamp : std::uint8_t { kBranching, kBranchFree };

namespace sigma_clamp_detail {

inline constexpr extended kScale13 = 1e13L;
// Adding and then subtracting 2^63 rounds a number in [0, 2^63) to an
// integer, ties to even, as llrintl does, without leaving the x87 unit.
inline constexpr extended kTwoTo63 = 0x1p63L;

inline extended RoundUnit(extended x) {
  const extended whole = (x * kScale13 + kTwoTo63) - kTwoTo63;
  return whole / kScale13;
}

}  // namespace sigma_clamp_detail

// Most compiled neurons sit at 0 or 1, so those two leave early; the rest
// lie in (0, 1), where the rounding needs no range check.
inline extended SigmaRoundedBranching(extended x) {
  if (x <= 0) return 0.0L;  // also -0, which RoundTo13 makes +0
  if (x >= 1) return 1.0L;
  if (__builtin_expect(x != x, 0)) return x;  // NaN passes, as through RoundTo13
  return sigma_clamp_detail::RoundUnit(x);
}

// Rounds first and clamps the integer (conditional moves, no branch on the
// value), which gives the same result since the rounding is monotone: 0 and
// 10^13 stand for 0 and 1. The x87 store that rounds in the current mode
// (nearest, ties to even, as llrintl) answers the "integer indefinite" for
// NaN, infinities and sums whose scaled form passes 2^63; those rare ones
// take the branching form.
inline extended SigmaRoundedBranchFree(extended x) {
  const extended scaled = x * sigma_clamp_detail::kScale13;
  std::int64_t whole;
#if defined(__x86_64__) || defined(__i386__)
  asm("fistpll %0" : "=m"(whole) : "t"(scaled) : "st");
#else
  whole = std::llrintl(scaled);
#endif
  if (__builtin_expect(whole == std::numeric_limits<std::int64_t>::min(), 0)) {
    return SigmaRoundedBranching(x);
  }
  constexpr std::int64_t kWholeOne = 10000000000000;
  whole = whole < 0 ? 0 : whole;
  whole = whole > kWholeOne ? kWholeOne : whole;
  return static_cast<extended>(whole) / sigma_clamp_detail::kScale13;
}

template <SigmaClamp kClamp>
inline extended SigmaRounded(extended x) {
  if constexpr (kClamp == SigmaClamp::kBranchFree) {
    return SigmaRoundedBranchFree(x);
  } else {
    return SigmaRoundedBranching(x);
  }
}

}  // namespace veldor

#endif  // VELDOR_ENGINE_SIGMA_CLAMP_H_
