#include "engine/activation.h"

#include <cfenv>
#include <cmath>

namespace veldor {
namespace {

constexpr extended kScale13 = 1e13L;
// Beyond this magnitude x * 10^13 no longer fits a signed 64-bit integer.
constexpr extended kMaxRoundable = 9.2e5L;

extended Logistic(extended x) {
  // e^-x overflows the extended range below about -11356; the limit of the
  // function there is 0.
  extended e = std::exp(-x);
  if (std::isinf(e)) return 0.0L;
  return 1.0L / (1.0L + e);
}

}  // namespace

extended Activate(ActivationFunction f, extended x) {
  switch (f) {
    case ActivationFunction::kSigma:
      if (x < 0) return 0.0L;
      if (x > 1) return 1.0L;
      return x;
    case ActivationFunction::kStep:
      return x > 0 ? 1.0L : 0.0L;
    case ActivationFunction::kSignal:
      if (x < 0) return -1.0L;
      if (x > 0) return 1.0L;
      return 0.0L;
    case ActivationFunction::kLogistic:
      return Logistic(x);
    case ActivationFunction::kHypTan:
      return std::tanh(x);
  }
  return x;
}

std::string_view FunctionWord(ActivationFunction f) {
  switch (f) {
    case ActivationFunction::kSigma: return "sigma";
    case ActivationFunction::kStep: return "step";
    case ActivationFunction::kSignal: return "signal";
    case ActivationFunction::kLogistic: return "logistic";
    case ActivationFunction::kHypTan: return "hypTan";
  }
  return "sigma";
}

extended RoundTo13(extended x) {
  if (!(std::fabs(x) < kMaxRoundable)) return x;  // also NaN
  // llrintl rounds in the current mode, which is round-to-nearest-even.
  long long scaled = std::llrintl(x * kScale13);
  return static_cast<extended>(scaled) / kScale13;
}

extended ProductCode(extended a, extended b) {
  const extended ra = a * 2e7L - 1e7L;
  const extended rb = b * 2e7L - 1e7L;
  const extended p = ra * rb;
  return (p + 1e7L) / 2e7L;
}

}  // namespace veldor
