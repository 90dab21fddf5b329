// Generators of the simplest process blocks and of the compound blocks that
// sequence and fork them.
//
// Every generator gets the parent block |a| (top of the parent stack), the
// reset scope |r| (top of the reset stack), the current block (out) and the
// activator (in/out), and runs the same steps: number its prefix P, make its
// neurons in a fixed order (the order of the listing), hook P into the parent
// (InsertParBranch, InsertActivation), add its own synapses and reset links,
// and, inside a SEQ or LOCK, move the activator to P's Out.
#ifndef VELDOR_GENERATE_PROCESSES_H_
#define VELDOR_GENERATE_PROCESSES_H_

#include <string>

#include "generate/wiring.h"

namespace veldor {

// SKIP: In, then Out one iteration later.
void InsertSkip(Wiring& w, const std::string& a, const std::string& r,
                std::string* current_block, std::string* activator);

// STOP: an In and no Out, so whatever waits for it never starts.
void InsertStop(Wiring& w, const std::string& a, const std::string& r,
                std::string* current_block, std::string* activator);

// The block of a SEQ (In, Out and, with reset links, the scope frame Reset,
// Retry, Abort, Resl, dRet, dAbr). The activator is left alone: the begin
// and end actions move it.
void InsertSeq(Wiring& w, const std::string& a, const std::string& r,
               std::string* current_block, const std::string& activator);

// The block of a PAR: as SEQ plus the join neuron Wait (bias 1, lowered by
// one per branch), which fires once every branch latch is set.
void InsertPar(Wiring& w, const std::string& a, const std::string& r,
               std::string* current_block, const std::string& activator);

}  // namespace veldor

#endif  // VELDOR_GENERATE_PROCESSES_H_
