#include "generate/scope_frame.h"

#include "naming/roles.h"

namespace veldor {

void AddScopeFrameNeurons(GenContext& g, const std::string& p) {
  for (const std::string& role :
       {ResetOf(p), RetryOf(p), AbortOf(p), ReslOf(p), DRetOf(p), DAbrOf(p)}) {
    g.Make(role, 0);
  }
}

// In a PAR, Retry at i fires Reset and dRet at i+1, so In receives 2.0 - 1.0 = 1.0 at i+2.
void AddScopeFrameLinks(GenContext& g, const std::string& p, extended abort_weight) {
  g.Link(RetryOf(p), ResetOf(p), 1.0L);
  g.Link(RetryOf(p), DRetOf(p), 1.0L);
  g.Link(DRetOf(p), In(p), 2.0L);  // overrides one concurrent inhibition
  g.Link(AbortOf(p), ResetOf(p), 1.0L);
  g.Link(AbortOf(p), DAbrOf(p), 1.0L);
  g.Link(DAbrOf(p), Out(p), abort_weight);
}

void AddOuterFrameLinks(GenContext& g, const std::string& r, const std::string& p) {
  g.Link(ResetOf(r), ResetOf(p), 1.0L);
  g.Link(ResetOf(r), RetryOf(p), -1.0L);
  g.Link(ResetOf(r), AbortOf(p), -1.0L);
  g.Link(ResetOf(r), ReslOf(p), -1.0L);
}

}  // namespace veldor
