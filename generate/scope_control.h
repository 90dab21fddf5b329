// Generators of the statements that act on an enclosing scope through its
// frame (RESET, ABORT, RETRY, RETURN) and of exceptions (RAISE, the WHEN
// handlers, and the passing of an uncaught exception to the enclosing
// scope). None of these blocks has an Out: after them nothing in the same
// sequence runs, except after RAISE, which leaves the activator as it is.
#ifndef VELDOR_GENERATE_SCOPE_CONTROL_H_
#define VELDOR_GENERATE_SCOPE_CONTROL_H_

#include <string>
#include <string_view>
#include <vector>

#include "generate/gen_context.h"
#include "naming/symbol_key.h"

namespace veldor {

enum class ScopeRequest {
  kReset,  // RESET: the scope stops
  kAbort,  // ABORT: the scope is left as if it had finished
  kRetry,  // RETRY: the scope starts again
};

// RESET, ABORT or RETRY of the scope the carets chose, |site.reset|; the
// scopes inside it (|inner|, innermost first) are reset with it. Blocks
// RSET, ABRT, RTRY.
Placed InsertScopeRequest(GenContext& g, const Site& site, ScopeRequest request,
                          const std::vector<std::string>& inner);

// RETURN: leaves the scope |site.reset| and delivers the value of the
// neuron |value| in its Resl in the iteration its Out fires. Block RET.
Placed InsertReturn(GenContext& g, const Site& site, const std::string& value);

// RAISE: fires |exception| (made, and entered as a symbol, the first time)
// one iteration after its In. Block RSE, which keeps the site's activator,
// so what follows a RAISE in a sequence starts with it.
Placed InsertRaise(GenContext& g, const Site& site, const std::string& exception);

// WHEN: the exception neuron |exception| starts |handler|, whose end resets
// the site's scope. Its block, WHE + counter, has no neuron of its own and
// leaves the activator as it is.
Placed InsertWhen(GenContext& g, const Site& site, const std::string& exception,
                  const std::string& handler);

// The end of the site's scope passes the uncaught exception |name| to the
// enclosing scope |outer|: it fires the outer scope's exception neuron and
// resets the site's scope. Numbered with the handlers, as InsertWhen.
Placed PassException(GenContext& g, const Site& site, const std::string& outer,
                     const std::string& name);

}  // namespace veldor

#endif  // VELDOR_GENERATE_SCOPE_CONTROL_H_
