#include "generate/arithmetic.h"

#include "generate/binary_frame.h"
#include "naming/roles.h"

namespace veldor {
namespace {

// The step rounds every activation to 13 decimals, so one integer step
// of the coding is 1e-13 and any two different codes differ by at least it.
constexpr extended kIntegerStep = 1e-13L;
constexpr extended kDecisive = 1e13L;  // turns any non-zero difference into 1

// The sum and the difference: one result neuron over the frame's values.
Placed InsertAdditive(GenContext& g, const Site& site, const char* mnemonic,
                      const std::string& left, const std::string& right, bool subtract) {
  const std::string p = g.NextPrefix(mnemonic);
  g.Make(In(p), 0);
  g.Make(Out(p), 0);
  g.Make(ReslOf(p), -0.5L);
  InsertBinaryFrame(g, site, p, left, right);
  g.Link(LeftValueOf(p), ReslOf(p), 1.0L);
  g.Link(RightValueOf(p), ReslOf(p), subtract ? -1.0L : 1.0L);
  if (subtract) g.Link(TimingOf(p), ReslOf(p), 1.0L);  // a - b + 0.5
  g.Link(TimingOf(p), Out(p), 1.0L);
  return {p, site.activator};
}

// MAX and MIN: both values travel three iterations while a comparison
// neuron decides which one passes; |pick_left_when_greater| is MAX.
Placed InsertExtremum(GenContext& g, const Site& site, const char* mnemonic,
                      const std::string& left, const std::string& right,
                      bool pick_left_when_greater) {
  const std::string p = g.NextPrefix(mnemonic);
  const std::string dl = RoleOf(p, "dL"), ddl = RoleOf(p, "ddL"), d3l = RoleOf(p, "d3L");
  const std::string dr = RoleOf(p, "dR"), ddr = RoleOf(p, "ddR"), d3r = RoleOf(p, "d3R");
  const std::string chk1 = RoleOf(p, "chk1"), chk2 = RoleOf(p, "chk2");
  const std::string ddwt = RoleOf(p, "ddWt"), d3wt = RoleOf(p, "d3Wt"), d4wt = RoleOf(p, "d4Wt");
  g.Make(In(p), 0);
  g.Make(Out(p), 0);
  g.Make(ReslOf(p), 0);
  g.Make(dl, 0);
  g.Make(ddl, 0);
  g.Make(d3l, -1);
  g.Make(dr, 0);
  g.Make(ddr, 0);
  g.Make(d3r, -1);
  g.Make(chk1, 0);
  g.Make(chk2, 0);
  g.Make(ddwt, 0);
  g.Make(d3wt, 0);
  g.Make(d4wt, 0);
  InsertBinaryFrame(g, site, p, left, right);

  g.Link(LeftValueOf(p), dl, 1.0L);
  g.Link(dl, ddl, 1.0L);
  g.Link(ddl, d3l, 1.0L);
  g.Link(RightValueOf(p), dr, 1.0L);
  g.Link(dr, ddr, 1.0L);
  g.Link(ddr, d3r, 1.0L);
  g.Link(LeftValueOf(p), chk1, 1.0L);  // chk1 = a - b when positive
  g.Link(RightValueOf(p), chk1, -1.0L);
  g.Link(chk1, chk2, kDecisive);  // chk2 = 1 exactly when a > b
  // The gate chk2 opens passes its value; the other one is opened by the
  // timing pulse and closed by chk2.
  const std::string& opened = pick_left_when_greater ? d3l : d3r;
  const std::string& closed = pick_left_when_greater ? d3r : d3l;
  g.Link(chk2, opened, 1.0L);
  g.Link(chk2, closed, -1.0L);
  g.Link(d3wt, closed, 1.0L);
  g.Link(d3l, ReslOf(p), 1.0L);
  g.Link(d3r, ReslOf(p), 1.0L);
  g.Link(TimingOf(p), ddwt, 1.0L);
  g.Link(ddwt, d3wt, 1.0L);
  g.Link(d3wt, d4wt, 1.0L);
  g.Link(d4wt, Out(p), 1.0L);
  LinkResets(g, site, {dl, ddl, d3l, dr, ddr, d3r, chk1, chk2, TimingOf(p), ddwt, d3wt, d4wt});
  return {p, site.activator};
}

// The shape of a one-neuron unary operator: Resl = sigma(bias +
// value_weight * v + gate), where the gate is E Out's 1.0 when |gated|.
struct UnaryShape {
  const char* mnemonic;
  extended bias;
  extended value_weight;
  bool gated;
};

// The synapses in the order of the listing: P In to E In, then E Resl and
// E Out (gate) to Resl, E Out to Out. Negation lists its gate before Out's.
Placed InsertUnary(GenContext& g, const Site& site, const UnaryShape& shape,
                   const std::string& operand) {
  const std::string p = g.NextPrefix(shape.mnemonic);
  g.Make(In(p), 0);
  g.Make(Out(p), 0);
  g.Make(ReslOf(p), shape.bias);
  g.Link(In(p), In(operand), 1.0L);
  g.Link(ReslOf(operand), ReslOf(p), shape.value_weight);
  if (shape.gated) g.Link(Out(operand), ReslOf(p), 1.0L);
  g.Link(Out(operand), Out(p), 1.0L);
  LinkResets(g, site, {In(p), Out(p), ReslOf(p)});
  return {p, site.activator};
}

}  // namespace

Placed InsertSum(GenContext& g, const Site& site, const std::string& left,
                 const std::string& right) {
  return InsertAdditive(g, site, "SUM", left, right, /*subtract=*/false);
}

Placed InsertSub(GenContext& g, const Site& site, const std::string& left,
                 const std::string& right) {
  return InsertAdditive(g, site, "SUB", left, right, /*subtract=*/true);
}

// The product synapse's code is read while the frame is idle too (it is 1
// then, the product of two zero codes); the gate dOut passes it only with
// the timing pulse.
Placed InsertMul(GenContext& g, const Site& site, const std::string& left,
                 const std::string& right) {
  const std::string p = g.NextPrefix("MUL");
  const std::string product = RoleOf(p, "dRes");
  const std::string gate = RoleOf(p, "dOut");
  g.Make(In(p), 0);
  g.Make(Out(p), 0);
  g.Make(product, 0);
  g.Make(gate, 0);
  g.Make(ReslOf(p), -1);
  InsertBinaryFrame(g, site, p, left, right);
  g.net().AddProductSynapse(LeftValueOf(p), RightValueOf(p), product, 1.0L);
  g.Link(TimingOf(p), gate, 1.0L);
  g.Link(product, ReslOf(p), 1.0L);
  g.Link(gate, ReslOf(p), 1.0L);
  g.Link(gate, Out(p), 1.0L);
  return {p, site.activator};
}

Placed InsertMax(GenContext& g, const Site& site, const std::string& left,
                 const std::string& right) {
  return InsertExtremum(g, site, "MAX", left, right, /*pick_left_when_greater=*/true);
}

Placed InsertMin(GenContext& g, const Site& site, const std::string& left,
                 const std::string& right) {
  return InsertExtremum(g, site, "MIN", left, right, /*pick_left_when_greater=*/false);
}

// E Out lifts Resl to 1 and E Resl takes v off.
Placed InsertComplement(GenContext& g, const Site& site, Complement kind,
                        const std::string& operand) {
  const std::string p = g.NextPrefix(kind == Complement::kNot ? "NOT" : "NEG");
  g.Make(In(p), 0);
  g.Make(Out(p), 0);
  g.Make(ReslOf(p), 0);
  g.Link(In(p), In(operand), 1.0L);
  g.Link(Out(operand), Out(p), 1.0L);
  g.Link(Out(operand), ReslOf(p), 1.0L);
  g.Link(ReslOf(operand), ReslOf(p), -1.0L);
  LinkResets(g, site, {In(p), Out(p), ReslOf(p)});
  return {p, site.activator};
}

// v - 1e-13; an idle operand's 0 stays 0, so no gate is needed.
Placed InsertNeg(GenContext& g, const Site& site, const std::string& operand) {
  return InsertComplement(g, site, Complement::kNegation, operand);
}

Placed InsertPred(GenContext& g, const Site& site, const std::string& operand) {
  return InsertUnary(g, site, {"PRE", -kIntegerStep, 1.0L, /*gated=*/false}, operand);
}

// v + 1e-13, gated: 1 - 0.9999999999999 = 1e-13.
Placed InsertSucc(GenContext& g, const Site& site, const std::string& operand) {
  return InsertUnary(g, site, {"SUC", -0.9999999999999L, 1.0L, /*gated=*/true}, operand);
}

// 2e-6 * (0.5 + x / 2e7) + 1 - 0.500001 = 0.5 + x * 1e-13: the integer code
// of x, which the step's rounding turns into the nearest integer's.
Placed InsertInt(GenContext& g, const Site& site, const std::string& operand) {
  return InsertUnary(g, site, {"INT", -0.500001L, 2e-6L, /*gated=*/true}, operand);
}

// 500000 * (0.5 + n * 1e-13) + 1 - 250000.5 = 0.5 + n / 2e7.
Placed InsertReal(GenContext& g, const Site& site, const std::string& operand) {
  return InsertUnary(g, site, {"REAL", -250000.5L, 500000.0L, /*gated=*/true}, operand);
}

// |x|: a comparison with 0.5 (the code of zero) decides whether Pos passes
// v or Neg, opened by the delayed completion pulse, passes 1 - v.
Placed InsertAbs(GenContext& g, const Site& site, const std::string& operand) {
  const std::string p = g.NextPrefix("ABS");
  const std::string din = RoleOf(p, "dIn"), ddin = RoleOf(p, "ddIn"), d3in = RoleOf(p, "d3In");
  const std::string dv = RoleOf(p, "dV"), ddv = RoleOf(p, "ddV");
  const std::string chk1 = RoleOf(p, "chk1"), chk2 = RoleOf(p, "chk2");
  const std::string pos = RoleOf(p, "Pos"), neg = RoleOf(p, "Neg");
  g.Make(In(p), 0);
  g.Make(Out(p), 0);
  g.Make(ReslOf(p), 0);
  g.Make(din, 0);
  g.Make(ddin, 0);
  g.Make(d3in, 0);
  g.Make(dv, 0);
  g.Make(ddv, 0);
  g.Make(chk1, -0.5L);
  g.Make(chk2, 0);
  g.Make(pos, -1);
  g.Make(neg, 0);
  g.Link(In(p), In(operand), 1.0L);
  g.Link(ReslOf(operand), chk1, 1.0L);
  g.Link(chk1, chk2, kDecisive);
  g.Link(ReslOf(operand), dv, 1.0L);
  g.Link(dv, ddv, 1.0L);
  g.Link(chk2, pos, 1.0L);
  g.Link(chk2, neg, -1.0L);
  g.Link(ddv, pos, 1.0L);
  g.Link(ddv, neg, -1.0L);
  g.Link(pos, ReslOf(p), 1.0L);
  g.Link(neg, ReslOf(p), 1.0L);
  g.Link(Out(operand), din, 1.0L);
  g.Link(din, ddin, 1.0L);
  g.Link(ddin, neg, 1.0L);
  g.Link(ddin, d3in, 1.0L);
  g.Link(d3in, Out(p), 1.0L);
  LinkResets(g, site, {In(p), din, ddin, d3in, dv, ddv, chk1, chk2, pos, neg, Out(p), ReslOf(p)});
  return {p, site.activator};
}

}  // namespace veldor
