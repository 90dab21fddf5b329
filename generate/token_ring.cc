#include "generate/token_ring.h"

#include "naming/roles.h"

namespace veldor {

void InsertTokenRing(GenContext& g, const std::string& ring) {
  g.Make(ring, 0);
  g.Make(RingSlotOf(ring, 0), 0);
  g.Make(RingSlotDelayOf(ring, 0), 0);
  g.Link(RingSlotOf(ring, 0), RingSlotDelayOf(ring, 0), 1.0L);
  g.Link(In(g.root()), RingSlotOf(ring, 0), 1.0L);  // the one token
}

std::int64_t AddRingSlot(GenContext& g, const std::string& ring) {
  const std::int64_t k = g.circuits().AddSlot(ring);
  g.Make(RingSlotOf(ring, k), 0);
  g.Make(RingSlotDelayOf(ring, k), 0);
  g.Link(RingSlotOf(ring, k), RingSlotDelayOf(ring, k), 1.0L);
  g.Link(RingSlotDelayOf(ring, k - 1), RingSlotOf(ring, k), 1.0L);
  return k;
}

}  // namespace veldor
