// The scope frame that SEQ, PAR, CHOOSE and LOCK blocks carry when reset
// links exist: the six neurons through which RESET, RETRY, ABORT and RETURN
// act on a scope, and the links that tie them to the block and to the
// enclosing scope. Each block places them in its own order among its
// neurons, so they come as separate steps.
#ifndef VELDOR_GENERATE_SCOPE_FRAME_H_
#define VELDOR_GENERATE_SCOPE_FRAME_H_

#include <string>

#include "generate/gen_context.h"

namespace veldor {

// Makes p Reset, Retry, Abort, Resl, dRet and dAbr, bias 0, in that order.
void AddScopeFrameNeurons(GenContext& g, const std::string& p);

// Retry resets the scope and restarts it from its In (2.0, over one
// concurrent inhibition); Abort resets it and reports its Out, with
// |abort_weight|: a PAR's own Reset inhibits its Out in the very iteration
// dAbr fires, so a PAR needs 2.0 there to finish at all.
void AddScopeFrameLinks(GenContext& g, const std::string& p, extended abort_weight = 1.0L);

// The Reset of the enclosing scope |r| spreads into p's Reset and cancels
// p's pending Retry, Abort and Resl.
void AddOuterFrameLinks(GenContext& g, const std::string& r, const std::string& p);

}  // namespace veldor

#endif  // VELDOR_GENERATE_SCOPE_FRAME_H_
