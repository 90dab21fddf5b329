// Token rings: the circuit that serves a set of blocks one at a time.
//
// A token ring |ring| serves its slots one at a time, in slot order: the
// root's In puts the one token into slot 0, and it moves one neuron per
// iteration through slot k and its delay to slot k + 1, and from the last
// slot's delay back to slot 0. LOCKs on one name and calls of one function
// each own a slot, counted in the circuit registry. The slots are named
// after the neuron |ring|, which takes no part in the circuit: it is made
// only because a compile that stops early lists it (with the count of
// slots as its bias), and the translation removes it once the program is
// complete.
#ifndef VELDOR_GENERATE_TOKEN_RING_H_
#define VELDOR_GENERATE_TOKEN_RING_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "generate/gen_context.h"
#include "naming/roles.h"  // RingSlotOf, RingSlotDelayOf

namespace veldor {

// Makes the ring's own neuron and slot 0 with its delay, which the
// root's In fills.
void InsertTokenRing(GenContext& g, const std::string& ring);

// Adds the next slot of |ring| and its delay after the last one (the ring
// closes when the program is complete). Gives the slot's number k (from 1);
// the token comes to it from RingSlotDelayOf(ring, k - 1).
std::int64_t AddRingSlot(GenContext& g, const std::string& ring);

}  // namespace veldor

#endif  // VELDOR_GENERATE_TOKEN_RING_H_
