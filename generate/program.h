// The program's own frame: the root block Mn<s> that a run starts and ends
// at, the channels the header declares, and the completion of the net once
// the main statement is made.
//
// None of these takes a Site: the root is where every site starts, and the
// channels and the completion belong to the whole program.
#ifndef VELDOR_GENERATE_PROGRAM_H_
#define VELDOR_GENERATE_PROGRAM_H_

#include <cstdint>
#include <string>
#include <vector>

#include "generate/gen_context.h"

namespace veldor {

// Makes the root block's In and Out. Gives the root's prefix and its In, the
// activator of the main statement.
Placed InsertRootBlock(GenContext& g);

// Makes the root block's Reset: the header has no NORESET.
void InsertRootReset(GenContext& g);

// Declares the channels IN1..IN<inputs> and OUT1..OUT<outputs> as channel
// variables of the root block; gives their keys in that order.
std::vector<std::string> InsertChannels(GenContext& g, std::int32_t inputs,
                                        std::int32_t outputs);

// Completes the net: every token ring closes, the main statement
// |main_block| finishes the root block; then, when the net's option says so, every neuron nothing feeds is
// removed, and last the neurons in |removals| (in that order).
void FinishProgram(GenContext& g, const std::string& main_block,
                   const std::vector<std::string>& removals);

}  // namespace veldor

#endif  // VELDOR_GENERATE_PROGRAM_H_
