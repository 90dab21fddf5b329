#include "generate/control.h"

#include "naming/roles.h"

namespace veldor {
namespace {

// Where the pulse that starts a component goes: the component's In, or, for
// a component that made no block, straight on to |done|, the neuron its Out
// would have fired, so the construct is not left waiting for it.
std::string StartOf(const std::string& component, const std::string& done) {
  return component.empty() ? done : In(component);
}

// The outer reset spreads into a component that is a scope of its own (a
// compound block; the others have no Reset, and nothing is linked).
void LinkComponentReset(GenContext& g, const Site& site, const std::string& component) {
  if (!component.empty()) g.Link(ResetOf(site.reset), ResetOf(component), 1.0L);
}

}  // namespace

Placed InsertIf(GenContext& g, const Site& site, const std::string& condition,
                const std::string& then_block, const std::string& else_block) {
  const std::string p = g.NextPrefix("IF");
  const std::string exp_out = RoleOf(p, "ExpO");
  const std::string exp_resl = RoleOf(p, "ExpR");
  const std::string on_true = RoleOf(p, "Then");
  const std::string on_false = RoleOf(p, "Else");
  g.Make(In(p), 0);
  g.Make(exp_out, 0);
  g.Make(exp_resl, 0);
  g.Make(Out(p), 0);
  g.Make(on_true, -1);
  g.Make(on_false, -1);
  Hook(g, site, p);
  g.Link(In(p), In(condition), 1.0L);
  g.Link(Out(condition), exp_out, 1.0L);
  g.Link(ReslOf(condition), exp_resl, 1.0L);
  g.Link(exp_out, on_true, 1.0L);
  g.Link(exp_out, on_false, 2.0L);
  g.Link(exp_resl, on_true, 1.0L);
  g.Link(exp_resl, on_false, -1.0L);  // a true value holds Else at 0
  g.Link(on_true, StartOf(then_block, Out(p)), 1.0L);
  g.Link(on_false, StartOf(else_block, Out(p)), 1.0L);
  if (!then_block.empty()) g.Link(Out(then_block), Out(p), 1.0L);
  if (!else_block.empty()) g.Link(Out(else_block), Out(p), 1.0L);
  LinkResets(g, site, {In(p), exp_out, exp_resl, Out(p), on_true, on_false});
  LinkComponentReset(g, site, condition);
  LinkComponentReset(g, site, then_block);
  LinkComponentReset(g, site, else_block);
  return {p, NextActivator(site, p)};
}

Placed InsertWhile(GenContext& g, const Site& site) {
  const std::string p = g.NextPrefix("WHL");
  g.Make(In(p), 0);
  g.Make(RoleOf(p, "ExpR"), -1);
  g.Make(Out(p), 0);
  Hook(g, site, p);
  LinkResets(g, site, {In(p), RoleOf(p, "ExpR"), Out(p)});
  return {p, NextActivator(site, p)};
}

Placed CloseWhile(GenContext& g, const Site& site, const std::string& loop,
                  const std::string& condition, const std::string& body) {
  const std::string exp_resl = RoleOf(loop, "ExpR");
  g.Link(In(loop), In(condition), 1.0L);
  g.Link(Out(condition), Out(loop), 1.0L);
  g.Link(Out(condition), exp_resl, 1.0L);
  g.Link(ReslOf(condition), exp_resl, 1.0L);
  g.Link(ReslOf(condition), Out(loop), -1.0L);  // a true value goes on instead
  g.Link(exp_resl, StartOf(body, In(loop)), 1.0L);
  if (!body.empty()) g.Link(Out(body), In(loop), 1.0L);
  LinkComponentReset(g, site, condition);
  LinkComponentReset(g, site, body);
  return {loop, site.activator};
}

Placed InsertRepeat(GenContext& g, const Site& site) {
  const std::string p = g.NextPrefix("RPT");
  g.Make(In(p), 0);
  g.Make(Out(p), -1);
  Hook(g, site, p);
  LinkResets(g, site, {In(p), Out(p)});
  return {p, NextActivator(site, p)};
}

Placed CloseRepeat(GenContext& g, const Site& site, const std::string& loop,
                   const std::string& condition, const std::string& body) {
  g.Link(In(loop), StartOf(body, In(condition)), 1.0L);
  if (!body.empty()) g.Link(Out(body), In(condition), 1.0L);
  g.Link(ReslOf(condition), Out(loop), 1.0L);
  g.Link(Out(condition), Out(loop), 1.0L);
  g.Link(ReslOf(condition), In(loop), -1.0L);  // a true value ends instead
  g.Link(Out(condition), In(loop), 1.0L);
  LinkComponentReset(g, site, condition);
  LinkComponentReset(g, site, body);
  return {loop, site.activator};
}

Placed InsertBreak(GenContext& g, const Site& site, const std::string& loop, bool ends_scope) {
  const std::string p = g.NextPrefix("BRK");
  g.Make(In(p), 0);
  Hook(g, site, p);
  if (ends_scope) g.Link(In(p), ResetOf(site.reset), 1.0L);
  g.Link(In(p), Out(loop), 2.0L);
  g.Link(In(p), In(loop), -1.0L);
  g.Link(In(p), RoleOf(loop, "ExpR"), -1.0L);  // a REPEAT has none
  LinkResets(g, site, {In(p)});
  return {p, NextActivator(site, p)};
}

Placed InsertContinue(GenContext& g, const Site& site) {
  const std::string p = g.NextPrefix("CTN");
  g.Make(In(p), 0);
  Hook(g, site, p);
  g.Link(In(p), ResetOf(site.reset), 1.0L);
  g.Link(In(p), Out(site.reset), 1.0L);
  LinkResets(g, site, {In(p)});
  return {p, NextActivator(site, p)};
}

}  // namespace veldor
