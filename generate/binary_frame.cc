/*
 * Wires a synchroniser for two operands: each sets a value latch and a completion latch, and one
 * shared neuron empties all four while it opens both outputs. An operand must deliver its Resl
 * together with its Out.
 */
#include "generate/binary_frame.h"

namespace veldor {

void InsertBinaryFrame(GenContext& g, const Site& site, const std::string& p,
                       const std::string& left, const std::string& right) {
  const std::string wait = RoleOf(p, "wait");
  const std::string timing = TimingOf(p);
  const std::string left_value = RoleOf(p, "vLf");
  const std::string left_done = RoleOf(p, "wLf");
  const std::string left_out = LeftValueOf(p);
  const std::string right_value = RoleOf(p, "vRg");
  const std::string right_done = RoleOf(p, "wRg");
  const std::string right_out = RightValueOf(p);

  g.Make(wait, -1);
  g.Make(timing, 0);
  g.Make(left_value, 0);
  g.Make(left_done, 0);
  g.Make(left_out, -1);
  g.Make(right_value, 0);
  g.Make(right_done, 0);
  g.Make(right_out, -1);

  g.Link(In(p), In(left), 1.0L);
  g.Link(Out(left), left_done, 1.0L);
  g.Link(ReslOf(left), left_value, 1.0L);
  // Both completion latches still read 1 while wait fires, so without this link the next sum would
  // again be 1 + 1 - 1 = 1; with it the sum is 0.
  g.Link(wait, wait, -1.0L);
  g.Link(left_value, left_value, 1.0L);
  g.Link(left_done, left_done, 1.0L);
  g.Link(left_done, wait, 1.0L);
  g.Link(wait, left_done, -1.0L);
  g.Link(wait, left_value, -1.0L);
  g.Link(wait, left_out, 1.0L);
  g.Link(left_value, left_out, 1.0L);

  g.Link(In(p), In(right), 1.0L);
  g.Link(Out(right), right_done, 1.0L);
  g.Link(ReslOf(right), right_value, 1.0L);
  g.Link(right_value, right_value, 1.0L);
  g.Link(right_done, right_done, 1.0L);
  g.Link(right_done, wait, 1.0L);
  g.Link(wait, right_done, -1.0L);
  g.Link(wait, right_value, -1.0L);
  g.Link(wait, right_out, 1.0L);
  g.Link(wait, timing, 1.0L);
  g.Link(right_value, right_out, 1.0L);

  // The latches feed themselves, so a completion latch missing from this list would outlive a
  // reset and count as a delivered operand in the next evaluation.
  LinkResets(g, site, {In(p), Out(p), ReslOf(p), wait, timing, left_done, left_value, left_out,
                       right_done, right_value, right_out});
}

}  // namespace veldor
