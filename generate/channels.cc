#include "generate/channels.h"

#include "naming/roles.h"

namespace veldor {

// Wait needs both the latched In (1.0) and the empty flag (2.0) to overcome
// its bias of -2; its self-inhibition keeps the hand-over to one pulse.
Placed InsertSend(GenContext& g, const Site& site, const std::string& channel,
                  const std::string& value) {
  const std::string p = g.NextPrefix("SEND");
  const std::string wait = WaitOf(p);
  const std::string flag = FlagOf(p);
  const std::string val = RoleOf(p, "Val");
  g.Make(In(p), 0);
  g.Make(Out(p), 0);
  g.Make(wait, -2);
  g.Make(flag, 0);
  g.Make(val, -1);
  Hook(g, site, p);
  g.Link(In(p), In(p), 1.0L);
  g.Link(In(p), wait, 1.0L);
  g.Link(wait, wait, -1.0L);
  g.Link(wait, In(p), -1.0L);
  g.Link(wait, val, 1.0L);
  g.Link(value, val, 1.0L);  // with the bias -1: the value, gated by Wait
  g.Link(val, channel, 1.0L);
  g.Link(wait, flag, 1.0L);
  g.Link(flag, FlagOf(channel), -1.0L);
  g.Link(FlagOf(channel), wait, 2.0L);
  g.Link(wait, Out(p), 1.0L);
  LinkResets(g, site, {In(p), wait, flag, val, Out(p)});
  return {p, NextActivator(site, p)};
}

// A full channel's flag is 0, so Wait (bias 0) fires on the latched In
// alone; an empty one's -2.0 holds it down.
Placed InsertReceive(GenContext& g, const Site& site, const std::string& channel,
                     const std::string& target) {
  const std::string p = g.NextPrefix("RECV");
  const std::string wait = WaitOf(p);
  const std::string val = RoleOf(p, "Val");
  g.Make(In(p), 0);
  g.Make(Out(p), 0);
  g.Make(wait, 0);
  g.Make(val, -1);
  Hook(g, site, p);
  g.Link(In(p), In(p), 1.0L);
  g.Link(In(p), wait, 1.0L);
  g.Link(wait, In(p), -1.0L);
  g.Link(wait, target, -1.0L);  // the target's self-link and this cancel
  g.Link(wait, channel, -1.0L);
  g.Link(wait, FlagOf(channel), 1.0L);
  g.Link(wait, wait, -1.0L);
  g.Link(wait, val, 1.0L);
  g.Link(channel, val, 1.0L);
  g.Link(val, target, 1.0L);
  g.Link(FlagOf(channel), wait, -2.0L);
  g.Link(wait, Out(p), 1.0L);
  LinkResets(g, site, {In(p), wait, val, Out(p)});
  return {p, NextActivator(site, p)};
}

}  // namespace veldor
