#include "interpreter/code_arithmetic.h"

#include <algorithm>

#include "engine/activation.h"
#include "engine/codes.h"

namespace veldor {
namespace {

// A sigma neuron's new value from its summed input and its bias.
extended Neuron(extended input, extended bias) {
  return RoundTo13(Activate(ActivationFunction::kSigma, input + bias));
}

extended Boolean(bool value) { return value ? 1.0L : 0.0L; }

}  // namespace

extended LiteralActivation(extended code) { return Neuron(1.0L, code - 1.0L); }

extended ConstantActivation(extended code) { return Neuron(0.0L, code); }

extended ApplyUnary(UnaryOp op, extended v) {
  switch (op) {
    case UnaryOp::kNegate:
    case UnaryOp::kNot:
      return Neuron(1.0L - v, 0);
    case UnaryOp::kPred:
      return Neuron(v, -1e-13L);
    case UnaryOp::kSucc:
      return Neuron(1.0L + v, -0.9999999999999L);
    case UnaryOp::kAbs:
      return Neuron(v > 0.5L ? v : Neuron(1.0L - v, 0), 0);
    case UnaryOp::kToInteger:
      return Neuron(1.0L + 2e-6L * v, -0.500001L);
    case UnaryOp::kToReal:
      return Neuron(1.0L + 500000.0L * v, -250000.5L);
  }
  return 0;
}

extended ApplyBinary(BinaryOp op, extended l, extended r) {
  switch (op) {
    case BinaryOp::kAdd: return Neuron(l + r, -0.5L);
    case BinaryOp::kSub: return Neuron((l - r) + 1.0L, -0.5L);
    case BinaryOp::kMul: {
      const extended product = Neuron(ProductCode(r, l), 0);
      return Neuron(product + 1.0L, -1.0L);
    }
    case BinaryOp::kAnd: return Neuron(l + r, -1.0L);
    case BinaryOp::kOr: return Neuron(l + r, 0);
    case BinaryOp::kMax: return l > r ? l : r;
    case BinaryOp::kMin: return l > r ? r : l;
    case BinaryOp::kEqual: return Boolean(l == r);
    case BinaryOp::kNotEqual: return Boolean(l != r);
    case BinaryOp::kLess: return Boolean(l < r);
    case BinaryOp::kGreater: return Boolean(l > r);
    case BinaryOp::kLessEqual: return Boolean(l <= r);
    case BinaryOp::kGreaterEqual: return Boolean(l >= r);
  }
  return 0;
}

std::int64_t IntegerOfCode(extended code) { return DecodeInt(code).value_or(0); }

}  // namespace veldor
