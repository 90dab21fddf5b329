// Generators of CHOOSE (a random pick among its statements) and LOCK (a
// token ring per lock name). Both are compound blocks: opened before their
// body, closed after it, with the scope frame when reset links exist.
#ifndef VELDOR_GENERATE_CHOICE_H_
#define VELDOR_GENERATE_CHOICE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "generate/gen_context.h"
#include "naming/lock_names.h"

namespace veldor {

// --- CHOOSE --------------------------------------------------------------------

// Opens a CHOOSE: its In, Out and dIn, which passes C In on to the entries,
// then the scope frame; makes the random source if this compile has none
// yet. Every block made directly in its body becomes the next alternative,
// started through its own entry IN<k> (see InsertActivation), so the
// activator it gives is the site's, unchanged.
Placed InsertChoose(GenContext& g, const Site& site);

// The alternatives counted so far in the open CHOOSE |choose|.
std::int64_t AlternativesOf(GenContext& g, const std::string& choose);

// The random bits a CHOOSE of |n| alternatives draws: the smallest b with
// 2^b >= n (0 for n = 1).
int ChooseBits(std::int64_t n);

// Closes the CHOOSE |choose| opened at |site| with n >= 1 alternatives: b
// bits G_1..G_b, each fed by C In and one of b consecutive values of the
// random boolean (older values through the delay chains d<j>G<i>), select
// one of 2^b entries; entries past n are spares that start the CHOOSE again.
// Up to 3 bits (8 alternatives) each alternative is taken with chance 1/n.
// With b > 3 the new draw, three iterations after the spare one, reads the
// spare code's top b - 3 bits again as its low bits, which favours some
// alternatives (for 9: the even-numbered ones, 17% each against 6%).
// With C In at t the entry fires at t + 2 and its alternative's In at t + 3;
// C Out fires one iteration after the alternative's Out.
// REQUIRES: AlternativesOf(g, choose) >= 1.
Placed CloseChoose(GenContext& g, const Site& site, const std::string& choose);

// --- LOCK ----------------------------------------------------------------------

// Opens a LOCK on the ring |ring| (LockCounterOf the name): In latches the
// start, dIn takes the token when it comes by the slot before this LOCK's
// own, and the body starts from dIn, which is the activator it gives. The
// first LOCK on a ring makes the ring (InsertTokenRing); every LOCK adds its
// own slot S<k>, S<k>d after the last one (AddRingSlot).
Placed InsertLock(GenContext& g, const Site& site, const std::string& ring);

// Closes the LOCK |lock| opened at |site|: the body's last activator
// |body_activator| (its last statement's Out, or dIn for an empty body)
// fires the LOCK's Out, which hands the token on. Gives the activator for
// what follows.
Placed CloseLock(GenContext& g, const Site& site, const std::string& lock,
                 const std::string& body_activator);

}  // namespace veldor

#endif  // VELDOR_GENERATE_CHOICE_H_
