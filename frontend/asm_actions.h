// The actions of ASM blocks, line by line: "x(t+1) = f( w * y(t) + w * v
// ... b );".
#ifndef VELDOR_FRONTEND_ASM_ACTIONS_H_
#define VELDOR_FRONTEND_ASM_ACTIONS_H_

#include "frontend/parse_value.h"

namespace veldor {

class AsmActions {
 public:
  virtual ~AsmActions() = default;

  virtual void OpenAsm() = 0;
  // At ENDASM.
  virtual ParseValue AsmProcess() = 0;
  // {equation_target} after "x(t+n) =", with the neuron name x.
  virtual void EquationTarget(const ParseValue& neuron) = 0;
  // {equation_function} after the last coefficient: the function name and
  // the bias (Real).
  virtual void EquationFunction(const ParseValue& function, const ParseValue& bias) = 0;
  // asm_term: weight * y(t), and weight * v (a variable or constant).
  virtual void AsmNeuronTerm(const ParseValue& weight, const ParseValue& neuron) = 0;
  virtual void AsmVariableTerm(const ParseValue& weight, const ParseValue& variable) = 0;
  // asm_weight forms; sign is a Real (1 or -1). Each gives the coefficient
  // (Real). The empty coefficient is 0 and needs no translation.
  virtual ParseValue AsmRealWeight(const ParseValue& sign, const ParseValue& real) = 0;
  virtual ParseValue AsmIntWeight(const ParseValue& sign, const ParseValue& integer) = 0;
  virtual ParseValue AsmCodedWeight(const ParseValue& sign, const ParseValue& coding,
                                    const ParseValue& inner) = 0;
  virtual ParseValue AsmNamedWeight(const ParseValue& sign, const ParseValue& name) = 0;
};

}  // namespace veldor

#endif  // VELDOR_FRONTEND_ASM_ACTIONS_H_
