// Generators of expression blocks. Every expression compiles to a block P
// whose first three neurons are P In (start), P Out (one completion pulse,
// in the iteration the result is ready) and P Resl (the result's code in
// that iteration, 0 otherwise). The block does not know the value's type;
// the translation keeps it beside the prefix.
//
// Expression generators take the site only for its reset scope: they run
// no wiring step, since whoever consumes the value links its own neurons to
// P In, P Out and P Resl. The activator they give is the site's, unchanged.
// Every neuron they make uses sigma and is inhibited by the scope's Reset.
#ifndef VELDOR_GENERATE_EXPRESSIONS_H_
#define VELDOR_GENERATE_EXPRESSIONS_H_

#include <cstdint>
#include <string>

#include "generate/gen_context.h"
#include "naming/random_source_names.h"
#include "symbols/value_type.h"

namespace veldor {

// A literal of |kind| (INTEGER, REAL or BOOLEAN) written as |text|: block
// VI, VR or VB whose Resl bias is the code minus 1, so that the start pulse
// lifts it to the code; a literal past the range has the code of its end.
// Latency 1.
Placed InsertConst(GenContext& g, const Site& site, const std::string& text, ValueType kind);

// A read of the variable or constant neuron |key|: block VV, delivering
// the value the neuron held in the iteration of the start pulse. Latency 1.
Placed InsertVarValue(GenContext& g, const Site& site, const std::string& key);

// A read of element |index| of the array |array_key|: block VA, as a
// variable read of the element's neuron. An index outside the array names
// no neuron, and the block delivers 0.
Placed InsertArrayValue(GenContext& g, const Site& site, const std::string& array_key,
                        std::int64_t index);

// A read of the array |array_key| at the index the block |index_block|
// computes: block VA, which starts the index, hands its result to the
// array's read protocol and passes the array's answer on while its latch
// Work is set, so other accesses to the array are not taken for its own.
// Latency: 1 + the index's latency + 1 + 5 + 1. With |index_reads_array|
// (the index reads the same array), Work is set only when the index hands
// its result over, so that the index's own read does not count as this one.
Placed InsertArrayValueByExpr(GenContext& g, const Site& site, const std::string& array_key,
                              const std::string& index_block, bool index_reads_array = false);

// ISEMPTY(c) and BUSY(g): blocks EPT and BUSY reading the flag of the
// channel or guard |key| (1 while the channel is empty, or while no process
// of the guard runs) as it was in the start iteration. Latency 1.
Placed InsertIsEmpty(GenContext& g, const Site& site, const std::string& key);
Placed InsertBusy(GenContext& g, const Site& site, const std::string& key);

// The random source, made once per compile (later calls make nothing):
// GuessR, which the run gives a fresh number in [0, 1) after every
// iteration; GuessBd = GuessR - 0.5 when positive; GuessB = 1 exactly when
// GuessBd is positive, a random boolean two iterations behind GuessR.
// RANDR() and RANDB() are variable reads of GuessR and GuessB; the names
// are in naming/random_source_names.h. No Site and no Placed: the source is
// the program's, shared by every read, not a block.
void InsertGuessNeurons(GenContext& g);

}  // namespace veldor

#endif  // VELDOR_GENERATE_EXPRESSIONS_H_
