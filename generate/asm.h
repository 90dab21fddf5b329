// Generators of ASM blocks: neurons a program writes directly as
// equations. The block is a frame, P In and P Out; each equation line
// names a neuron P + x of the block and gives its inputs, bias and
// function. The first line's neuron is started by P In and the last line's
// drives P Out, so the block sits in a sequence like any other.
#ifndef VELDOR_GENERATE_ASM_H_
#define VELDOR_GENERATE_ASM_H_

#include <optional>
#include <string>

#include "engine/activation.h"
#include "generate/gen_context.h"

namespace veldor {

// The block's frame, ASM + counter. The activator moves on to P Out inside
// a SEQ or LOCK.
Placed InsertAsm(GenContext& g, const Site& site);

// The pieces of one equation line inside the open block |p| placed at
// |site|; they take no Site of their own and give no Placed, being parts of
// that block rather than blocks.

// The neuron P + |name| of block |p|: made the first time the block names
// it, with bias 0 and the scope's Reset inhibiting it. Gives its name.
std::string AsmNeuron(GenContext& g, const Site& site, const std::string& p,
                      const std::string& name);

// The neuron of a line's left side |name|; the block's In starts the first
// line's (|first_line|). Gives its name.
std::string AsmEquationTarget(GenContext& g, const Site& site, const std::string& p,
                              const std::string& name, bool first_line);

// One term of a line: |weight| times the neuron |source| (an equation neuron
// or a variable or constant of the program) into the line's |target|.
void AddAsmTerm(GenContext& g, const std::string& source, const std::string& target,
                extended weight);

// The equation of line |target|, set when the line's last coefficient has
// been read: its bias, and its function unless the line named none known
// (the neuron then keeps the function it has).
void SetAsmEquation(GenContext& g, const std::string& target,
                    std::optional<ActivationFunction> function, extended bias);

// The function an ASM line names, in any letter case: SIGMA, STEP, SIGNAL,
// LOGISTIC or HYPTAN; nothing for any other name.
std::optional<ActivationFunction> AsmFunctionNamed(const std::string& name);

// Closes the block |p| opened at |site|: the last line's neuron
// |last_target| drives P Out. Gives the activator for what follows.
Placed CloseAsm(GenContext& g, const Site& site, const std::string& p,
                const std::string& last_target);

}  // namespace veldor

#endif  // VELDOR_GENERATE_ASM_H_
