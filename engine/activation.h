// The activation functions a neuron can carry, and the two numeric rules of
// the step: the 13-decimal rounding that keeps coded integers exact, and the
// real-coded product of a product synapse.
#ifndef VELDOR_ENGINE_ACTIVATION_H_
#define VELDOR_ENGINE_ACTIVATION_H_

#include <cstdint>
#include <string_view>

#include "engine/extended.h"

namespace veldor {

// The default of every new neuron is kSigma; generated circuits use nothing
// else, the other functions come from ASM equations.
enum class ActivationFunction : std::uint8_t {
  kSigma,     // 0 below 0, 1 above 1, x otherwise
  kStep,      // 1 above 0, 0 otherwise
  kSignal,    // -1, 0 or 1 after the sign of x
  kLogistic,  // 1 / (1 + e^-x); 0 where e^-x leaves the extended range
  kHypTan,    // tanh x
};

// Applies |f| to |x| in extended precision.
extended Activate(ActivationFunction f, extended x);

// The word the equation listing prints: "sigma", "step", "signal",
// "logistic" or "hypTan".
std::string_view FunctionWord(ActivationFunction f);

// |x| rounded to 13 decimal places: the integer nearest to x * 10^13 (ties
// to even), divided by 10^13. Values whose scaled form does not fit a 64-bit
// integer (never an activation: those are bounded by 1) and NaN are returned
// unchanged.
extended RoundTo13(extended x);

// The contribution of a product synapse whose source value is |b| and whose
// second factor's value is |a|: CodeReal(DecodeReal(a) * DecodeReal(b)),
// every intermediate held in extended.
extended ProductCode(extended a, extended b);

}  // namespace veldor

#endif  // VELDOR_ENGINE_ACTIVATION_H_
