// Generators of the simplest process blocks and of the compound blocks that
// sequence and fork them. Each follows the form and the steps described in
// generate/gen_context.h.
#ifndef VELDOR_GENERATE_PROCESSES_H_
#define VELDOR_GENERATE_PROCESSES_H_

#include <string>

#include "generate/gen_context.h"

namespace veldor {

// SKIP: In, then Out one iteration later.
Placed InsertSkip(GenContext& g, const Site& site);

// STOP: an In and no Out, so whatever waits for it never starts.
Placed InsertStop(GenContext& g, const Site& site);

// Opens a SEQ: its In, Out and, with reset links, the scope frame Reset,
// Retry, Abort, Resl, dRet, dAbr. The activator it gives is its In, which
// starts the body's first statement.
Placed InsertSeq(GenContext& g, const Site& site);

// Opens a PAR: as SEQ plus the join neuron Wait, which fires once every
// branch latch is set. Every branch starts from its In.
Placed InsertPar(GenContext& g, const Site& site);

// A PAR's In is held by the PAR's own Reset, which follows its scope's Reset
// one iteration later; a scope restarted by RETRY starts its first block in
// just that iteration. For each PAR that |scope| starts at once (directly or
// through a chain of first blocks), the link from its starter's In gets 2.0,
// as the scope's own dRet has. RETRY calls this for the scope it restarts.
void MendRestartOf(GenContext& g, const std::string& scope);

// Closes the SEQ |seq| opened at |site|: the body's last activator
// |body_activator| (its last statement's Out, or the SEQ's In for an empty
// body) fires the SEQ's Out. Gives the activator for what follows the SEQ.
Placed CloseSeq(GenContext& g, const Site& site, const std::string& seq,
                const std::string& body_activator);

// Closes the PAR |par| opened at |site|: with its n branches known, Wait
// gets the bias 1 - n, so it fires in the iteration after the last latch.
Placed ClosePar(GenContext& g, const Site& site, const std::string& par);

}  // namespace veldor

#endif  // VELDOR_GENERATE_PROCESSES_H_
