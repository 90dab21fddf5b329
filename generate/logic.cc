#include "generate/logic.h"

#include <initializer_list>

#include "generate/arithmetic.h"
#include "generate/binary_frame.h"
#include "naming/roles.h"

namespace veldor {
namespace {

constexpr extended kDecisive = 1e13L;
constexpr extended kOrderDecisive = 2e13L;
// < and > must not take two equal codes for different after rounding.
constexpr extended kOrderMargin = -1e-14L;

// A block's first neurons and its frame: P In, P Out, P Resl (|result_bias|)
// and |extra| neurons of bias 0, in that order, then the frame.
std::string OpenFramed(GenContext& g, const Site& site, const char* mnemonic,
                       const std::string& left, const std::string& right,
                       extended result_bias, std::initializer_list<const char*> extra,
                       extended first_extra_bias = 0) {
  const std::string p = g.NextPrefix(mnemonic);
  g.Make(In(p), 0);
  g.Make(Out(p), 0);
  g.Make(ReslOf(p), result_bias);
  bool first = true;
  for (const char* role : extra) {
    g.Make(RoleOf(p, role), first ? first_extra_bias : 0);
    first = false;
  }
  InsertBinaryFrame(g, site, p, left, right);
  return p;
}

// AND and OR: the result neuron adds both values, with bias -1 for AND.
Placed InsertJunction(GenContext& g, const Site& site, const char* mnemonic,
                      const std::string& left, const std::string& right, extended bias) {
  const std::string p = OpenFramed(g, site, mnemonic, left, right, bias, {});
  g.Link(LeftValueOf(p), ReslOf(p), 1.0L);
  g.Link(RightValueOf(p), ReslOf(p), 1.0L);
  g.Link(TimingOf(p), Out(p), 1.0L);
  return {p, site.activator};
}

// The difference neurons of = and <>: dRs1 = a - b and dRs2 = b - a, each
// kept when positive.
void LinkBothDifferences(GenContext& g, const std::string& p) {
  g.Link(LeftValueOf(p), RoleOf(p, "dRs1"), 1.0L);
  g.Link(RightValueOf(p), RoleOf(p, "dRs1"), -1.0L);
  g.Link(LeftValueOf(p), RoleOf(p, "dRs2"), -1.0L);
  g.Link(RightValueOf(p), RoleOf(p, "dRs2"), 1.0L);
}

// The one difference neuron of an order comparison: a - b, or b - a when
// |right_minus_left|.
void LinkDifference(GenContext& g, const std::string& p, bool right_minus_left) {
  g.Link(LeftValueOf(p), RoleOf(p, "dRs"), right_minus_left ? -1.0L : 1.0L);
  g.Link(RightValueOf(p), RoleOf(p, "dRs"), right_minus_left ? 1.0L : -1.0L);
}

// < and >: 1 when the difference is positive (b - a for <, a - b for >).
Placed InsertStrictOrder(GenContext& g, const Site& site, const char* mnemonic,
                         const std::string& left, const std::string& right,
                         bool right_minus_left) {
  const std::string p =
      OpenFramed(g, site, mnemonic, left, right, 0, {"dRs", "ddWt"}, kOrderMargin);
  LinkDifference(g, p, right_minus_left);
  g.Link(RoleOf(p, "dRs"), ReslOf(p), kOrderDecisive);
  g.Link(TimingOf(p), RoleOf(p, "ddWt"), 1.0L);
  g.Link(RoleOf(p, "ddWt"), Out(p), 1.0L);
  return {p, site.activator};
}

// <= and >=: the negation of the strict opposite, opened by the delayed
// timing pulse d3Wt (a - b for <=, b - a for >=).
Placed InsertWeakOrder(GenContext& g, const Site& site, const char* mnemonic,
                       const std::string& left, const std::string& right,
                       bool right_minus_left) {
  const std::string p =
      OpenFramed(g, site, mnemonic, left, right, 0, {"dRs", "ddRs", "ddWt", "d3Wt"});
  LinkDifference(g, p, right_minus_left);
  g.Link(RoleOf(p, "dRs"), RoleOf(p, "ddRs"), kOrderDecisive);
  g.Link(TimingOf(p), RoleOf(p, "ddWt"), 1.0L);
  g.Link(RoleOf(p, "ddWt"), RoleOf(p, "d3Wt"), 1.0L);
  g.Link(RoleOf(p, "ddRs"), ReslOf(p), -1.0L);
  g.Link(RoleOf(p, "d3Wt"), ReslOf(p), 1.0L);
  g.Link(RoleOf(p, "d3Wt"), Out(p), 1.0L);
  return {p, site.activator};
}

}  // namespace

Placed InsertNot(GenContext& g, const Site& site, const std::string& operand) {
  return InsertComplement(g, site, Complement::kNot, operand);
}

Placed InsertAnd(GenContext& g, const Site& site, const std::string& left,
                 const std::string& right) {
  return InsertJunction(g, site, "AND", left, right, -1);
}

Placed InsertOr(GenContext& g, const Site& site, const std::string& left,
                const std::string& right) {
  return InsertJunction(g, site, "OR", left, right, 0);
}

// Either difference, made decisive, is the result.
Placed InsertNeq(GenContext& g, const Site& site, const std::string& left,
                 const std::string& right) {
  const std::string p =
      OpenFramed(g, site, "NEQ", left, right, 0, {"dRs1", "dRs2", "ddWt"});
  LinkBothDifferences(g, p);
  g.Link(RoleOf(p, "dRs1"), ReslOf(p), kDecisive);
  g.Link(RoleOf(p, "dRs2"), ReslOf(p), kDecisive);
  g.Link(TimingOf(p), RoleOf(p, "ddWt"), 1.0L);
  g.Link(RoleOf(p, "ddWt"), Out(p), 1.0L);
  return {p, site.activator};
}

// The delayed timing pulse, unless a difference (ddRs) takes it back.
Placed InsertEql(GenContext& g, const Site& site, const std::string& left,
                 const std::string& right) {
  const std::string p =
      OpenFramed(g, site, "EQL", left, right, 0, {"dRs1", "dRs2", "ddRs", "ddWt", "d3Wt"});
  LinkBothDifferences(g, p);
  g.Link(RoleOf(p, "dRs1"), RoleOf(p, "ddRs"), kDecisive);
  g.Link(RoleOf(p, "dRs2"), RoleOf(p, "ddRs"), kDecisive);
  g.Link(TimingOf(p), RoleOf(p, "ddWt"), 1.0L);
  g.Link(RoleOf(p, "ddWt"), RoleOf(p, "d3Wt"), 1.0L);
  g.Link(RoleOf(p, "ddRs"), ReslOf(p), -1.0L);
  g.Link(RoleOf(p, "d3Wt"), ReslOf(p), 1.0L);
  g.Link(RoleOf(p, "d3Wt"), Out(p), 1.0L);
  return {p, site.activator};
}

Placed InsertLt(GenContext& g, const Site& site, const std::string& left,
                const std::string& right) {
  return InsertStrictOrder(g, site, "LT", left, right, /*right_minus_left=*/true);
}

Placed InsertGt(GenContext& g, const Site& site, const std::string& left,
                const std::string& right) {
  return InsertStrictOrder(g, site, "GT", left, right, /*right_minus_left=*/false);
}

Placed InsertLe(GenContext& g, const Site& site, const std::string& left,
                const std::string& right) {
  return InsertWeakOrder(g, site, "LE", left, right, /*right_minus_left=*/false);
}

Placed InsertGe(GenContext& g, const Site& site, const std::string& left,
                const std::string& right) {
  return InsertWeakOrder(g, site, "GE", left, right, /*right_minus_left=*/true);
}

}  // namespace veldor
