// Generators of GUARD, START and WAIT over guard variables.
//
// A guard g is a pulse neuron (its -1.0 self-link turns any input into one
// iteration's pulse) and a flag g Flg of bias 1 with no self-link: 1 in
// every iteration except while an attached process runs. START pulses g;
// GUARD p WITH g attaches p, so that every pulse of g starts p unless p is
// still running from the previous one; WAIT g waits for the flag.
#ifndef VELDOR_GENERATE_GUARDS_H_
#define VELDOR_GENERATE_GUARDS_H_

#include <string>

#include "generate/gen_context.h"

namespace veldor {

// START g: block STG with In and Out; In pulses the guard |guard| (its key)
// and Out fires in the same iteration as the guard's pulse, one after In.
Placed InsertStart(GenContext& g, const Site& site, const std::string& guard);

// WAIT g: block WAIT with In, Out and Wt. Wt holds the start until the
// guard's flag is 1 and then Out fires once: with the guard open two
// iterations after In, and three after the Out of an attached process
// that was running.
Placed InsertWait(GenContext& g, const Site& site, const std::string& guard);

// GUARD process WITH g: block GRD with In, Out, dGrd and Blk, attaching the
// block |process| (made detached before, so nothing else starts it) to the
// guard |guard|. The statement itself only passes its start on to Out one
// iteration later; the attachment is its links, and holds whether or not
// the statement ever ran. A pulse of g at t starts the process's In at
// t + 2 unless Blk is set; Blk, set at t + 1 and cleared one iteration
// after the process's Out, holds the guard's flag at 0 meanwhile. An empty
// |process| ("") ends as it starts: Blk holds for one iteration.
Placed InsertGuard(GenContext& g, const Site& site, const std::string& process,
                   const std::string& guard);

}  // namespace veldor

#endif  // VELDOR_GENERATE_GUARDS_H_
