#include "generate/asm.h"

#include "engine/neuron_name.h"
#include "naming/roles.h"

namespace veldor {

Placed InsertAsm(GenContext& g, const Site& site) {
  const std::string p = g.NextPrefix("ASM");
  g.Make(In(p), 0);
  g.Make(Out(p), 0);
  Hook(g, site, p);
  LinkResets(g, site, {In(p), Out(p)});
  return {p, NextActivator(site, p)};
}

std::string AsmNeuron(GenContext& g, const Site& site, const std::string& p,
                      const std::string& name) {
  const std::string neuron = RoleOf(p, name);
  // Only the first mention makes the neuron and links its reset; a repeated name gets the existing
  // one, with no second reset synapse.
  if (!g.net().NeuronExists(neuron)) {
    g.Make(neuron, 0);
    LinkResets(g, site, {neuron});
  }
  return neuron;
}

std::string AsmEquationTarget(GenContext& g, const Site& site, const std::string& p,
                              const std::string& name, bool first_line) {
  const std::string target = AsmNeuron(g, site, p, name);
  if (first_line) g.Link(In(p), target, 1.0L);
  return target;
}

void AddAsmTerm(GenContext& g, const std::string& source, const std::string& target,
                extended weight) {
  g.Link(source, target, weight);
}

Placed CloseAsm(GenContext& g, const Site& site, const std::string& p,
                const std::string& last_target) {
  g.Link(last_target, Out(p), 1.0L);
  return {p, NextActivator(site, p)};
}

void SetAsmEquation(GenContext& g, const std::string& target,
                    std::optional<ActivationFunction> function, extended bias) {
  if (function) g.net().SetFunction(target, *function);
  g.net().SetBias(target, bias);
}

std::optional<ActivationFunction> AsmFunctionNamed(const std::string& name) {
  std::string upper = CutName(name);
  for (char& c : upper) {
    // Folds a to z only, whatever the locale: 's' is 115 - 97 + 65 = 83, 'S'.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  if (upper == "SIGMA") return ActivationFunction::kSigma;
  if (upper == "STEP") return ActivationFunction::kStep;
  if (upper == "SIGNAL") return ActivationFunction::kSignal;
  if (upper == "LOGISTIC") return ActivationFunction::kLogistic;
  if (upper == "HYPTAN") return ActivationFunction::kHypTan;
  return std::nullopt;
}

}  // namespace veldor
