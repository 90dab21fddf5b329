// Generators of TRY, DELAY and CYCLE: one counter circuit on the integer
// coding. An integer k is carried as 0.5 + k * 10^-13 and every value is
// rounded to a multiple of 10^-13 after each step, so a neuron that adds
// 10^-13 to itself per iteration counts iterations, and a difference of one
// such unit, weighted by 2 * 10^13, is a full pulse.
//
// The blocks share the neurons In, Out, wInc (latched once started), Inc
// (the count), wVal (the target count, latched), Val (the time value read in
// the start iteration, less the construct's offset) and Equ (one unit in the
// iteration after the count passes the target, 0 otherwise); TRY adds dIn
// and ddIn, which delay the start of its process. The time neuron |time| is
// read once, in the iteration after In: changing it later changes nothing
// in progress.
#ifndef VELDOR_GENERATE_TIMERS_H_
#define VELDOR_GENERATE_TIMERS_H_

#include <string>

#include "generate/gen_context.h"

namespace veldor {

// TRY(time) |process|: starts the process three iterations after In and
// gives up on it: Out fires one iteration after the process's Out, or, if
// the count runs out first, max(4, k + 3) iterations after In, and then
// resets the process (which stops it when it is a compound block).
Placed InsertTry(GenContext& g, const Site& site, const std::string& process,
                 const std::string& time);

// DELAY(time) |process|: starts the process max(4, k) iterations after In;
// Out fires one iteration after the process's Out.
Placed InsertDelay(GenContext& g, const Site& site, const std::string& process,
                   const std::string& time);

// CYCLE(time) |process|: starts the process k + 1 iterations after In and
// then every k iterations, for ever (for k <= 3: first after 4, then every
// 3); every Out of the process fires the block's Out one iteration later.
Placed InsertCycle(GenContext& g, const Site& site, const std::string& process,
                   const std::string& time);

}  // namespace veldor

#endif  // VELDOR_GENERATE_TIMERS_H_
