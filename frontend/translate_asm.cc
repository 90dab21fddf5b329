// Translation of ASM blocks: neurons written as equations, line by line.
// A line reads "x(t+1) = f( w * y(t) + w * v ... b );": {equation_target}
// names the line's neuron, each term adds one synapse into it, and
// {equation_function} sets its function and its bias b.
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/codes.h"
#include "frontend/net_family.h"
#include "generate/asm.h"
#include "naming/roles.h"

namespace veldor {
namespace {

// The block's own In and Out are its frame, not equation neurons: an
// equation on them would rewire how the block starts and ends.
bool IsFrameName(const std::string& name) {
  return name == RoleSuffix(Role::kIn) || name == RoleSuffix(Role::kOut);
}

constexpr char kFrameNameMessage[] = "Cannot use IN or OUT id. for Neuron name on ASM lines";

// alfaI's integer: the inner value truncated toward zero; one beyond 64 bits
// saturates like any code out of range.
std::int64_t TruncatedInteger(extended inner) {
  constexpr extended kLimit = 9.2e18L;
  if (std::isnan(inner)) return 0;
  if (inner >= kLimit) return std::numeric_limits<std::int64_t>::max();
  if (inner <= -kLimit) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(std::truncl(inner));
}

class NetAsm final : public AsmActions, NetFamily {
 public:
  explicit NetAsm(TranslationContext& context) : NetFamily(context) {}

  void OpenAsm() override {
    MarkLine();
    asm_.site = state_.CurrentSite();
    const Placed placed = InsertAsm(gen_, asm_.site);
    state_.Keep(placed);
    asm_.block = placed.block;
    asm_.target.clear();
    asm_.first_line = true;
  }

  ParseValue AsmProcess() override {
    return ParseValue::Name(CloseAsm(gen_, asm_.site, asm_.block, asm_.target).block);
  }

  void EquationTarget(const ParseValue& neuron) override {
    if (!Check(!IsFrameName(neuron.name), kFrameNameMessage)) return;
    MarkLine();
    asm_.target = AsmEquationTarget(gen_, asm_.site, asm_.block, neuron.name, asm_.first_line);
    asm_.first_line = false;
  }

  void AsmNeuronTerm(const ParseValue& weight, const ParseValue& neuron) override {
    if (!Check(!IsFrameName(neuron.name), kFrameNameMessage)) return;
    MarkLine();
    AddAsmTerm(gen_, AsmNeuron(gen_, asm_.site, asm_.block, neuron.name), asm_.target,
               weight.real_value);
  }

  void AsmVariableTerm(const ParseValue& weight, const ParseValue& variable) override {
    const Symbol symbol = Resolve(variable.name);
    if (!Check(symbol.found(), "Cannot access variable or constant")) return;
    AddAsmTerm(gen_, symbol.key, asm_.target, weight.real_value);
  }

  void EquationFunction(const ParseValue& function, const ParseValue& bias) override {
    SetAsmEquation(gen_, asm_.target, AsmFunctionNamed(function.name), bias.real_value);
  }

  ParseValue AsmRealWeight(const ParseValue& sign, const ParseValue& real) override {
    return ParseValue::Real(sign.real_value * real.real_value);
  }

  ParseValue AsmIntWeight(const ParseValue& sign, const ParseValue& integer) override {
    return ParseValue::Real(sign.real_value * static_cast<extended>(integer.int_value));
  }

  // alfaR(x) and alfaI(n) write a value in its coding, as a weight or a bias.
  ParseValue AsmCodedWeight(const ParseValue& sign, const ParseValue& coding,
                            const ParseValue& inner) override {
    if (coding.name == "alfaR")
      return ParseValue::Real(sign.real_value * CodeReal(inner.real_value));
    if (coding.name == "alfaI") {
      return ParseValue::Real(sign.real_value * CodeInt(TruncatedInteger(inner.real_value)));
    }
    Check(false, "Unknown ASM function");
    return {};
  }

  // M is the weight that turns any positive code into a full pulse.
  ParseValue AsmNamedWeight(const ParseValue& sign, const ParseValue& name) override {
    if (!Check(name.name == "M", "Unknown ASM value")) return {};
    return ParseValue::Real(sign.real_value * 1e13L);
  }

 private:
  TranslationState::AsmBlock& asm_ = state_.asm_block();
};

}  // namespace

std::unique_ptr<AsmActions> NetAsmActions(TranslationContext& context) {
  return std::make_unique<NetAsm>(context);
}

}  // namespace veldor
