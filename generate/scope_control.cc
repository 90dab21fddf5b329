#include "generate/scope_control.h"

#include "generate/processes.h"
#include "naming/roles.h"

namespace veldor {
namespace {

const char* Mnemonic(ScopeRequest request) {
  switch (request) {
    case ScopeRequest::kReset: return "RSET";
    case ScopeRequest::kAbort: return "ABRT";
    case ScopeRequest::kRetry: return "RTRY";
  }
  return "RSET";
}

std::string RequestNeuron(ScopeRequest request, const std::string& scope) {
  switch (request) {
    case ScopeRequest::kReset: return ResetOf(scope);
    case ScopeRequest::kAbort: return AbortOf(scope);
    case ScopeRequest::kRetry: return RetryOf(scope);
  }
  return ResetOf(scope);
}

// An exception neuron is made once, whoever names it first, and is a
// variable WHEN finds by the usual scope walk.
void MakeException(GenContext& g, const std::string& exception) {
  if (exception.empty() || g.net().NeuronExists(exception)) return;
  g.Make(exception, 0);
  g.symbols().AddVariable(exception);
}

}  // namespace

Placed InsertScopeRequest(GenContext& g, const Site& site, ScopeRequest request,
                          const std::vector<std::string>& inner) {
  const std::string p = g.NextPrefix(Mnemonic(request));
  g.Make(In(p), 0);
  Hook(g, site, p);
  g.Link(In(p), RequestNeuron(request, site.reset), 1.0L);
  g.Link(ResetOf(site.reset), In(p), -1.0L);
  for (const std::string& scope : inner) g.Link(In(p), ResetOf(scope), 1.0L);
  if (request == ScopeRequest::kRetry) MendRestartOf(g, site.reset);
  return {p, NextActivator(site, p)};
}

Placed InsertReturn(GenContext& g, const Site& site, const std::string& value) {
  const std::string p = g.NextPrefix("RET");
  const std::string delayed = RoleOf(p, "dRs");
  const std::string held = RoleOf(p, "ddRs");
  g.Make(In(p), 0);
  // Only the In pulse offsets this bias: a value of 0.3 gives 1 + 0.3 - 1 = 0.3, but without the
  // pulse -0.7, which is cut to 0.
  g.Make(delayed, -1);
  g.Make(held, 0);
  Hook(g, site, p);
  g.Link(In(p), AbortOf(site.reset), 1.0L);
  g.Link(In(p), delayed, 1.0L);
  g.Link(value, delayed, 1.0L);
  // With In at iteration i, the value is in dRs at i+1, ddRs at i+2 and Resl at i+3. Abort at i+1
  // and dAbr at i+2 bring the scope's Out to i+3 as well, so both delays are needed.
  g.Link(delayed, held, 1.0L);
  g.Link(held, ReslOf(site.reset), 1.0L);
  LinkResets(g, site, {In(p), delayed, held});
  return {p, NextActivator(site, p)};
}

Placed InsertRaise(GenContext& g, const Site& site, const std::string& exception) {
  const std::string p = g.NextPrefix("RSE");
  g.Make(In(p), 0);
  // The exception has to exist before the links below can be made to it.
  MakeException(g, exception);
  InsertActivation(g, site, p);
  g.Link(In(p), exception, 1.0L);
  g.Link(ResetOf(site.reset), exception, -1.0L);
  return {p, site.activator};
}

Placed InsertWhen(GenContext& g, const Site& site, const std::string& exception,
                  const std::string& handler) {
  const std::string p = g.NextPrefix("WHE");
  g.Link(exception, In(handler), 1.0L);
  g.Link(Out(handler), ResetOf(site.reset), 1.0L);
  return {p, site.activator};
}

Placed PassException(GenContext& g, const Site& site, const std::string& outer,
                     const std::string& name) {
  const std::string p = g.NextPrefix("WHE");
  const std::string& scope = site.reset;
  const std::string outer_exception = ExceptionKey(outer, name);
  MakeException(g, outer_exception);
  const std::string exception = ExceptionKey(scope, name);
  g.Link(exception, outer_exception, 1.0L);
  g.Link(exception, ResetOf(scope), 1.0L);
  return {p, site.activator};
}

}  // namespace veldor
