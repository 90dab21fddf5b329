#include "generate/guards.h"

#include "naming/roles.h"

namespace veldor {

Placed InsertStart(GenContext& g, const Site& site, const std::string& guard) {
  const std::string p = g.NextPrefix("STG");
  g.Make(In(p), 0);
  g.Make(Out(p), 0);
  Hook(g, site, p);
  g.Link(In(p), guard, 1.0L);
  g.Link(In(p), Out(p), 1.0L);
  LinkResets(g, site, {In(p), Out(p)});
  return {p, NextActivator(site, p)};
}

// Out (bias -1) needs the held start and the open flag together; it clears
// the hold, and its self-inhibition keeps it to one pulse.
Placed InsertWait(GenContext& g, const Site& site, const std::string& guard) {
  const std::string p = g.NextPrefix("WAIT");
  const std::string held = RoleOf(p, "Wt");
  g.Make(In(p), 0);
  g.Make(Out(p), -1);
  g.Make(held, 0);
  Hook(g, site, p);
  g.Link(In(p), held, 1.0L);
  g.Link(held, held, 1.0L);
  g.Link(FlagOf(guard), Out(p), 1.0L);
  g.Link(held, Out(p), 1.0L);
  g.Link(Out(p), held, -1.0L);
  g.Link(Out(p), Out(p), -1.0L);
  LinkResets(g, site, {In(p), Out(p), held});
  return {p, NextActivator(site, p)};
}

// Blk latches on the guard's pulse and is cleared by the process's Out; a
// pulse that finds it set does not pass dGrd, so a start is lost while the
// process runs. Several GUARDs on one guard each pull its flag down.
Placed InsertGuard(GenContext& g, const Site& site, const std::string& process,
                   const std::string& guard) {
  const std::string p = g.NextPrefix("GRD");
  const std::string pass = RoleOf(p, "dGrd");
  const std::string busy = RoleOf(p, "Blk");
  // An empty process has no Out to clear Blk, which would then hold the
  // guard shut for good after its first start; it ends as it starts.
  const std::string done = process.empty() ? pass : Out(process);
  g.Make(In(p), 0);
  g.Make(Out(p), 0);
  g.Make(pass, 0);
  g.Make(busy, 0);
  Hook(g, site, p);
  g.Link(In(p), Out(p), 1.0L);
  g.Link(guard, pass, 1.0L);
  g.Link(pass, In(process), 1.0L);
  g.Link(guard, busy, 1.0L);
  g.Link(busy, busy, 1.0L);
  g.Link(busy, pass, -1.0L);
  g.Link(busy, FlagOf(guard), -1.0L);
  g.Link(done, busy, -1.0L);
  LinkResets(g, site, {In(p), Out(p), pass, busy});
  return {p, NextActivator(site, p)};
}

}  // namespace veldor
