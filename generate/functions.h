// Generators of functions and calls. A function's body is compiled once,
// into the function block F (its key, naming/function_key.h, tells the
// result type and the name); every call is a call block that waits for the
// function's token, copies the arguments into the parameter neurons, starts
// F and finishes when F does. Calls to one function are served one at a time: the token
// circles a ring with one slot per call, like a LOCK's.
#ifndef VELDOR_GENERATE_FUNCTIONS_H_
#define VELDOR_GENERATE_FUNCTIONS_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "generate/gen_context.h"
#include "naming/function_key.h"
#include "naming/symbol_key.h"
#include "symbols/value_type.h"

namespace veldor {

// Makes function block |function| with its parameters |parameters| (keys,
// in source order) and its token ring (InsertTokenRing). Not a Placed
// generator: a declaration, placed nowhere; it gives the roles cut into one.
// Gives pairs of roles whose names agree in their first 24 characters and
// so are one neuron (e.g. a long name's In and Resl), each as the two
// roles' names before the cut; empty when every role has a neuron of its
// own.
std::vector<std::pair<std::string, std::string>> InsertFunction(
    GenContext& g, const std::string& function, const std::vector<std::string>& parameters);

// Ties the function's body |body| in: F In starts it, its Out and Resl
// reach F Out and F Resl three iterations later. No Site: the body was made
// detached inside F, which closes as a declaration.
void CloseFunction(GenContext& g, const std::string& function, const std::string& body);

// A call of |function| with the neurons of |arguments| (variables or
// constants, in source order): block CALL + counter with its own slot of the
// function's ring (AddRingSlot). Its
// Out fires when the function has finished, its Resl carries the result in
// that iteration. A VAR parameter's final value replaces its argument's
// when the call ends (one iteration after the call's Out the argument is
// cleared, one later it holds the value).
Placed InsertCall(GenContext& g, const Site& site, const std::string& function,
                  const std::vector<std::string>& arguments);

}  // namespace veldor

#endif  // VELDOR_GENERATE_FUNCTIONS_H_
