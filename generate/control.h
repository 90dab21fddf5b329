// Generators of IF, WHILE, REPEAT, BREAK and CONTINUE. Each routes the
// control pulse by a boolean expression block (its Out pulses when the value
// is ready, its Resl holds 1 for true and 0 for false in that iteration) or
// leaves a loop or a scope early. The condition and the branches or the body
// are made detached before the construct and wired here by their prefixes;
// an empty prefix stands for a component that made no block.
#ifndef VELDOR_GENERATE_CONTROL_H_
#define VELDOR_GENERATE_CONTROL_H_

#include <string>

#include "generate/gen_context.h"

namespace veldor {

// IF |condition| THEN |then_block| ELSE |else_block|: In, ExpO, ExpR, Out,
// Then (bias -1), Else (bias -1). In starts the condition; ExpO and ExpR
// copy its Out and Resl; Then fires on a true value, Else on a false one,
// and each starts its branch, whose Out is the IF's Out. With In at t and a
// one-iteration condition the branch's In fires at t + 5.
// A branch that made no block is a branch that is done at once: its Then or
// Else fires the IF's Out directly, one iteration later, so the IF goes on.
Placed InsertIf(GenContext& g, const Site& site, const std::string& condition,
                const std::string& then_block, const std::string& else_block);

// Opens a WHILE: In, ExpR (bias -1), Out, hooked into the site and inhibited
// by its scope's Reset. The loop exists before its condition and body are
// translated, so that a BREAK inside can reach it; CloseWhile wires them.
Placed InsertWhile(GenContext& g, const Site& site);

// Closes the WHILE |loop|: In starts |condition|; a true value fires ExpR,
// which starts |body|, whose Out starts In again; a false value fires Out.
// |site| is the loop's site once its components are made; the activator it
// gives is the site's, the one InsertWhile gave.
Placed CloseWhile(GenContext& g, const Site& site, const std::string& loop,
                  const std::string& condition, const std::string& body);

// Opens a REPEAT: In and Out (bias -1), as InsertWhile.
Placed InsertRepeat(GenContext& g, const Site& site);

// Closes the REPEAT |loop|: In starts |body|, whose Out starts |condition|;
// a true value fires Out, a false one fires In again.
Placed CloseRepeat(GenContext& g, const Site& site, const std::string& loop,
                   const std::string& condition, const std::string& body);

// BREAK out of |loop|, the innermost WHILE or REPEAT: a lone In that fires
// the loop's Out (2.0, enough against REPEAT's bias or one inhibition) and
// inhibits, in that iteration, the loop's In and a WHILE's ExpR, so no
// further pass starts. When |ends_scope| it also fires the site's scope
// Reset, which ends the loop body that holds the BREAK; the translator
// clears it when no scope opens between the loop and the BREAK, since the
// site's scope is then the one that holds the loop itself. Nothing follows
// a BREAK in its sequence: it has no Out.
Placed InsertBreak(GenContext& g, const Site& site, const std::string& loop,
                   bool ends_scope = true);

// CONTINUE: a lone In that fires the Reset and the Out of the site's scope,
// ending it as if it had finished; inside a loop body SEQ the loop goes on
// with its next pass. It has no Out.
Placed InsertContinue(GenContext& g, const Site& site);

}  // namespace veldor

#endif  // VELDOR_GENERATE_CONTROL_H_
