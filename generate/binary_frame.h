// The frame every two-operand expression block is built on. It starts both
// operands together, latches each one's value and completion as they come
// (they may take different times), and once both have delivered releases
// the two values together, for one iteration, with a timing pulse:
//
//   P In ─► L In, G In          L Resl ─► vLf ─┐           ┌─► dLf  (a)
//                                L Out ─► wLf ─┤─► wait ─►─┼─► dRg  (b)
//                                G Out ─► wRg ─┘           └─► dWt  (pulse)
//
// If P In fires at t and the later operand delivers at u, the operator sees
// a, b and the pulse at u + 3, and every latch is clear again.
#ifndef VELDOR_GENERATE_BINARY_FRAME_H_
#define VELDOR_GENERATE_BINARY_FRAME_H_

#include <string>
#include <string_view>

#include "generate/gen_context.h"
#include "naming/roles.h"

namespace veldor {

// The left and right values the frame of |p| releases, and its timing pulse.
inline std::string LeftValueOf(std::string_view p) { return RoleOf(p, "dLf"); }
inline std::string RightValueOf(std::string_view p) { return RoleOf(p, "dRg"); }
inline std::string TimingOf(std::string_view p) { return RoleOf(p, "dWt"); }

// Makes the frame of block |p| over the operand blocks |left| and |right|:
// its eight neurons, its synapses, and the reset links of the frame and of
// p's In, Out and Resl (which the operator has made before the frame).
void InsertBinaryFrame(GenContext& g, const Site& site, const std::string& p,
                       const std::string& left, const std::string& right);

}  // namespace veldor

#endif  // VELDOR_GENERATE_BINARY_FRAME_H_
