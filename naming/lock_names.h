// The names of a LOCK's token ring. All LOCKs on one name share a ring:
// its counter S is "VARL" + the lock's name, its slots S0, S1, ... and
// their delays S0d, S1d, ... (RingSlotOf, RingSlotDelayOf); cut to 24
// characters.
#ifndef VELDOR_NAMING_LOCK_NAMES_H_
#define VELDOR_NAMING_LOCK_NAMES_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace veldor {

// The counter neuron S of the lock named |name|; the ring's slots are
// named after it (RingSlotOf, naming/roles.h).
std::string LockCounterOf(std::string_view name);

// True for the counter, a slot or a delay of a lock's ring.
bool IsLockRingName(std::string_view name);

}  // namespace veldor

#endif  // VELDOR_NAMING_LOCK_NAMES_H_
