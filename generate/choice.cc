#include "generate/choice.h"

#include <bit>
#include <cstdint>

#include "engine/codes.h"
#include "engine/neuron_name.h"
#include "generate/expressions.h"
#include "naming/roles.h"
#include "generate/scope_frame.h"
#include "generate/token_ring.h"

namespace veldor {
namespace {

// The neuron that takes a LOCK's token and starts its body.
std::string TakeOf(std::string_view lock) { return RoleOf(lock, "dIn"); }

// The frame links of a CHOOSE or LOCK around its dIn |d|: its own Reset
// holds back d, so a reset scope starts no alternative and takes no token;
// the outer scope's Reset inhibits In, Out and d and spreads into the frame.
void AddFrameAroundDIn(GenContext& g, const Site& site, const std::string& p,
                       const std::string& d) {
  if (!g.reset_enabled()) return;
  g.Link(ResetOf(p), d, -1.0L);
  AddScopeFrameLinks(g, p);
  if (g.IsRoot(site.reset)) return;
  LinkResets(g, site, {In(p), Out(p), d});
  AddOuterFrameLinks(g, site.reset, p);
}

// --- the draw of a CHOOSE ------------------------------------------------------

// Bit i of the draw, and the j-th delay on the way of bit i.
std::string DrawBitOf(std::string_view choose, int i) {
  return RoleOf(choose, "G_" + Int64ToText(i));
}

std::string DrawDelayOf(std::string_view choose, int j, int i) {
  return RoleOf(choose, "d" + Int64ToText(j) + "G" + Int64ToText(i));
}

bool BitSet(std::int64_t code, int i) { return ((code >> (i - 1)) & 1) != 0; }

// Bit b is the random boolean itself; bit i < b sees it b - i iterations
// late, so the b bits of one draw are b consecutive values.
void LinkDrawBits(GenContext& g, const std::string& c, int b) {
  for (int i = 1; i <= b - 1; ++i) g.Link(kRandomBoolean, DrawDelayOf(c, 1, i), 1.0L);
  if (b > 0) g.Link(kRandomBoolean, DrawBitOf(c, b), 1.0L);
  for (int i = 1; i <= b - 1; ++i) {
    for (int j = 1; j <= b - i - 1; ++j) {
      g.Link(DrawDelayOf(c, j, i), DrawDelayOf(c, j + 1, i), 1.0L);
    }
  }
  for (int i = 1; i <= b - 1; ++i) g.Link(DrawDelayOf(c, b - i, i), DrawBitOf(c, i), 1.0L);
}

// Entry k fires when every bit shows k - 1: a shown 1 bit adds +1.0 that
// its bias takes back, any mismatch costs 1.0, and dIn adds the firing 1.
void LinkEntries(GenContext& g, const std::string& c, int b, std::int64_t entries) {
  for (int i = 1; i <= b; ++i) {
    for (std::int64_t k = 1; k <= entries; ++k) {
      g.Link(DrawBitOf(c, i), EntryOf(c, k), BitSet(k - 1, i) ? 1.0L : -1.0L);
    }
  }
}

// The bias of entry k: minus the 1 bits of its code k - 1.
extended EntryBias(std::int64_t k) {
  return static_cast<extended>(-std::popcount(static_cast<std::uint64_t>(k - 1)));
}

}  // namespace

// --- CHOOSE --------------------------------------------------------------------

int ChooseBits(std::int64_t n) {
  int b = 0;
  while (b < 62 && (std::int64_t{1} << b) < n) ++b;
  return b;
}

Placed InsertChoose(GenContext& g, const Site& site) {
  const std::string c = g.NextPrefix("CHO");
  g.Make(In(c), 0);
  g.Make(Out(c), 0);
  g.Make(EntryCounterOf(c), 0);
  if (g.reset_enabled()) AddScopeFrameNeurons(g, c);
  g.circuits().OpenChoose(c);
  InsertGuessNeurons(g);
  Hook(g, site, c);
  g.Link(In(c), EntryCounterOf(c), 1.0L);
  AddFrameAroundDIn(g, site, c, EntryCounterOf(c));
  return {c, site.activator};
}

std::int64_t AlternativesOf(GenContext& g, const std::string& choose) {
  return g.circuits().AlternativesOf(choose);
}

Placed CloseChoose(GenContext& g, const Site& site, const std::string& c) {
  const std::int64_t n = AlternativesOf(g, c);
  const int b = ChooseBits(n);
  const std::int64_t entries = std::int64_t{1} << b;
  const std::string outer_reset = ResetOf(site.reset);
  const std::string counter = EntryCounterOf(c);
  for (int i = 1; i <= b; ++i) {
    g.Make(DrawBitOf(c, i), -1);
    g.Link(outer_reset, DrawBitOf(c, i), -1.0L);
  }
  for (int i = 1; i <= b - 1; ++i) {
    for (int j = 1; j <= b - i; ++j) {
      g.Make(DrawDelayOf(c, j, i), 0);
      g.Link(outer_reset, DrawDelayOf(c, j, i), -1.0L);
    }
  }
  for (int i = 1; i <= b; ++i) {
    g.Link(In(c), DrawBitOf(c, i), 1.0L);
    g.Link(outer_reset, DrawBitOf(c, i), -1.0L);
  }
  for (std::int64_t k = 1; k <= n; ++k) g.Link(counter, EntryOf(c, k), 1.0L);
  LinkDrawBits(g, c, b);
  // A spare entry starts the CHOOSE again for a new draw.
  for (std::int64_t k = n + 1; k <= entries; ++k) {
    g.Make(EntryOf(c, k), EntryBias(k));
    g.Link(counter, EntryOf(c, k), 1.0L);
    g.Link(EntryOf(c, k), In(c), 1.0L);
  }
  LinkEntries(g, c, b, entries);
  // The alternatives' entries were made as they came, before the count of
  // bits was known.
  for (std::int64_t k = 1; k <= n; ++k) g.net().SetBias(EntryOf(c, k), EntryBias(k));
  g.circuits().CloseChoose(c);
  return {c, NextActivator(site, c)};
}

// --- LOCK ----------------------------------------------------------------------

namespace {

// The token comes back only through the LOCK's Out. A reset that ends the
// body from outside (an ABORT^ from within it, an enclosing RESET, a handler
// of an exception) leaves Out silent, and the ring would stay empty for
// good. So the LOCK remembers that it holds the token (Hld, from dIn to
// Out) and a reset while it does gives the token back (Rtn). When Out
// fires in the iteration before, it has given it back already; when both
// come in one iteration, their two pulses into the slot are one token.
void ReturnTokenOnReset(GenContext& g, const std::string& p, const std::string& slot) {
  const std::string held = RoleOf(p, "Hld");
  const std::string give_back = RoleOf(p, "Rtn");
  g.Make(held, 0);
  g.Make(give_back, -1);
  g.Link(TakeOf(p), held, 1.0L);
  g.Link(held, held, 1.0L);
  g.Link(Out(p), held, -1.0L);
  g.Link(held, give_back, 1.0L);
  g.Link(ResetOf(p), give_back, 1.0L);
  g.Link(Out(p), give_back, -2.0L);
  g.Link(give_back, held, -1.0L);
  g.Link(give_back, slot, 1.0L);
}

}  // namespace

Placed InsertLock(GenContext& g, const Site& site, const std::string& ring) {
  const std::string p = g.NextPrefix("LCK");
  const std::string take = TakeOf(p);
  g.Make(In(p), 0);
  g.Make(Out(p), 0);
  g.Make(take, -1);
  if (g.circuits().SlotsOf(ring) == 0) InsertTokenRing(g, ring);
  if (g.reset_enabled()) AddScopeFrameNeurons(g, p);
  InsertParBranch(g, site, p);
  // This LOCK's slot goes in after the last one.
  const std::int64_t k = AddRingSlot(g, ring);
  const std::string slot = RingSlotOf(ring, k);
  InsertActivation(g, site, p);
  // In holds the start until the token comes by the slot before this one;
  // dIn then clears In, keeps the token from reaching this slot, and starts
  // the body. Out gives the token back into this slot.
  g.Link(In(p), In(p), 1.0L);
  g.Link(In(p), take, 1.0L);
  g.Link(take, In(p), -1.0L);
  g.Link(RingSlotOf(ring, k - 1), take, 1.0L);
  g.Link(take, slot, -1.0L);
  g.Link(Out(p), slot, 1.0L);
  AddFrameAroundDIn(g, site, p, take);
  if (g.reset_enabled()) ReturnTokenOnReset(g, p, slot);
  return {p, take};
}

Placed CloseLock(GenContext& g, const Site& site, const std::string& lock,
                 const std::string& body_activator) {
  g.Link(body_activator, Out(lock), 1.0L);
  return {lock, NextActivator(site, lock)};
}

}  // namespace veldor
