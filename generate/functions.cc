#include "generate/functions.h"

#include <cctype>
#include <unordered_map>

#include "engine/codes.h"
#include "generate/token_ring.h"
#include "naming/roles.h"

namespace veldor {
namespace {

std::string ArgOf(std::string_view f, std::size_t k) { return RoleOf(f, "Arg" + Int64ToText(k)); }
std::string RetOf(std::string_view f, std::size_t k) { return RoleOf(f, "Ret" + Int64ToText(k)); }

// The neurons a function's roles name, each with the role's name uncut.
std::vector<std::pair<std::string, std::string>> FunctionRoles(
    const std::string& f, const std::vector<std::string>& parameters) {
  std::vector<std::pair<std::string, std::string>> roles;
  for (const char* role : {"In", "Out", "Resl", "dOut", "ddOut", "dRes", "ddRes", "Reset"}) {
    roles.push_back({RoleOf(f, role), RoleText(f, role)});
  }
  for (std::size_t k = 1; k <= parameters.size(); ++k) {
    roles.push_back({parameters[k - 1], parameters[k - 1]});
    roles.push_back({ArgOf(f, k), RoleText(f, "Arg" + Int64ToText(k))});
    roles.push_back({RetOf(f, k), RoleText(f, "Ret" + Int64ToText(k))});
  }
  roles.push_back({f, f});
  roles.push_back({RingSlotOf(f, 0), RoleText(f, "0")});
  roles.push_back({RingSlotDelayOf(f, 0), RoleText(f, "0d")});
  return roles;
}

std::vector<std::pair<std::string, std::string>> Collisions(
    const std::vector<std::pair<std::string, std::string>>& roles) {
  std::unordered_map<std::string, std::string> first_role;
  std::vector<std::pair<std::string, std::string>> collisions;
  for (const auto& [neuron, role] : roles) {
    auto [it, inserted] = first_role.try_emplace(neuron, role);
    // The first role keeps the name, so later ones are all paired with it. The same uncut role
    // seen twice is a repeat and not a collision.
    if (!inserted && it->second != role) collisions.push_back({it->second, role});
  }
  return collisions;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> InsertFunction(
    GenContext& g, const std::string& f, const std::vector<std::string>& parameters) {
  for (const char* role : {"In", "Out", "Resl", "dOut", "ddOut", "dRes", "ddRes"}) {
    g.Make(RoleOf(f, role), 0);
  }
  if (g.reset_enabled()) g.Make(ResetOf(f), 0);
  const std::string dout = RoleOf(f, "dOut"), ddout = RoleOf(f, "ddOut");
  const std::string dres = RoleOf(f, "dRes"), ddres = RoleOf(f, "ddRes");
  for (std::size_t k = 1; k <= parameters.size(); ++k) {
    const std::string& key = parameters[k - 1];
    g.Make(key, 0);
    g.symbols().AddVariable(key);
    g.Link(key, key, 1.0L);
    g.Link(ddout, key, -1.0L);
    g.Make(ArgOf(f, k), 0);
    g.Link(ArgOf(f, k), key, 1.0L);
    if (IsReferenceParameter(key)) {
      g.Make(RetOf(f, k), 0);
      g.Link(key, RetOf(f, k), 1.0L);
    }
  }
  InsertTokenRing(g, f);
  g.Link(dout, ddout, 1.0L);
  g.Link(ddout, Out(f), 1.0L);
  g.Link(dres, ddres, 1.0L);
  g.Link(ddres, ReslOf(f), 1.0L);
  for (const std::string& n : {In(f), Out(f), ReslOf(f), dout, ddout, dres, ddres}) {
    g.Link(ResetOf(f), n, -1.0L);
  }
  return Collisions(FunctionRoles(f, parameters));
}

// Needs the body's prefix, so it runs after the body is generated.
void CloseFunction(GenContext& g, const std::string& f, const std::string& body) {
  g.Link(In(f), In(body), 1.0L);
  g.Link(Out(body), RoleOf(f, "dOut"), 1.0L);
  g.Link(ReslOf(body), RoleOf(f, "dRes"), 1.0L);
}

Placed InsertCall(GenContext& g, const Site& site, const std::string& f,
                  const std::vector<std::string>& arguments) {
  const std::string c = g.NextPrefix("CALL");
  const std::string begin = RoleOf(c, "Bgn"), end = RoleOf(c, "End"), work = RoleOf(c, "Work");
  g.Make(In(c), 0);
  g.Make(Out(c), -1);
  g.Make(ReslOf(c), -1);
  g.Make(begin, -1);
  g.Make(end, -1);
  g.Make(work, 0);

  // The call's slot in the function's ring, after the last one.
  const std::int64_t s = AddRingSlot(g, f);
  const std::string slot = RingSlotOf(f, s), slot_delay = RingSlotDelayOf(f, s);
  const std::string before = RingSlotDelayOf(f, s - 1);

  for (std::size_t k = arguments.size(); k >= 1; --k) {
    const std::string& argument = arguments[k - 1];
    const std::string value = RoleOf(c, "dVl" + Int64ToText(k));
    g.Make(value, -1);
    g.Link(argument, value, 1.0L);
    g.Link(value, ArgOf(f, k), 1.0L);
    g.Link(begin, value, 1.0L);
    if (g.net().NeuronExists(RetOf(f, k))) {
      // The parameter's final value, caught when F Out fires for this call,
      // goes one iteration later into the argument that the call's End has
      // cleared.
      const std::string result = RoleOf(c, "dRet" + Int64ToText(k));
      const std::string write = RoleOf(c, "End" + Int64ToText(k));
      g.Make(result, -2);
      g.Link(RetOf(f, k), result, 1.0L);
      g.Link(work, result, 1.0L);
      g.Link(Out(f), result, 1.0L);
      g.Make(write, 0);
      g.Link(result, write, 1.0L);
      g.Link(write, argument, 1.0L);
      g.Link(end, argument, -1.0L);
    }
  }
  Hook(g, site, c);

  g.Link(In(c), In(c), 1.0L);
  g.Link(In(c), begin, 1.0L);
  g.Link(work, end, 1.0L);
  g.Link(begin, work, 1.0L);
  g.Link(work, work, 1.0L);
  g.Link(work, Out(c), 1.0L);
  g.Link(work, ReslOf(c), 1.0L);
  g.Link(end, In(c), -1.0L);
  g.Link(end, work, -1.0L);
  g.Link(end, end, -1.0L);
  g.Link(Out(f), end, 1.0L);
  g.Link(begin, In(f), 1.0L);
  g.Link(Out(f), Out(c), 1.0L);
  if (ReturnsValue(f)) g.Link(ReslOf(f), ReslOf(c), 1.0L);
  g.Link(before, begin, 1.0L);
  g.Link(begin, slot_delay, -1.0L);
  g.Link(end, slot, 1.0L);
  return {c, NextActivator(site, c)};
}

}  // namespace veldor
