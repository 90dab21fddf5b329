#include "generate/timers.h"

#include <vector>

#include "naming/roles.h"

namespace veldor {
namespace {

// One unit of the integer coding, and the weight that makes a full pulse of
// it (or clears a neuron that holds less than 2 * 10^13 units).
constexpr extended kUnit = 1e-13L;
constexpr extended kPulse = 2e13L;

// The counter's offsets: Val's bias is -1.5 (the In pulse and the code's
// 0.5) less so many units that Equ fires after the wanted count.
constexpr extended kTryValBias = -1.5000000000001L;
constexpr extended kDelayValBias = -1.5000000000004L;
constexpr extended kCycleValBias = -1.5000000000003L;
// CYCLE's Equ sits a tenth of a unit below zero, a margin against a count
// that equals its target; on whole units it moves no firing.
constexpr extended kCycleEquBias = -1e-14L;

enum class Timer { kTry, kDelay, kCycle };

// The counter's neurons by role.
struct Counter {
  std::string p, in, out, d_in, dd_in, w_inc, inc, w_val, val, equ;

  explicit Counter(const std::string& prefix)
      : p(prefix),
        in(In(prefix)),
        out(Out(prefix)),
        d_in(RoleOf(prefix, "dIn")),
        dd_in(RoleOf(prefix, "ddIn")),
        w_inc(RoleOf(prefix, "wInc")),
        inc(RoleOf(prefix, "Inc")),
        w_val(RoleOf(prefix, "wVal")),
        val(RoleOf(prefix, "Val")),
        equ(RoleOf(prefix, "Equ")) {}

  // Every neuron of the block in creation order.
  std::vector<std::string> Neurons(Timer kind) const {
    if (kind == Timer::kTry) return {in, out, d_in, dd_in, w_inc, inc, w_val, val, equ};
    return {in, out, w_inc, inc, w_val, val, equ};
  }
};

extended ValBias(Timer kind) {
  switch (kind) {
    case Timer::kTry:
      return kTryValBias;
    case Timer::kDelay:
      return kDelayValBias;
    case Timer::kCycle:
      return kCycleValBias;
  }
  return kTryValBias;
}

void MakeNeurons(GenContext& g, const Counter& c, Timer kind) {
  for (const std::string& name : c.Neurons(kind)) {
    extended bias = 0;
    if (name == c.val) bias = ValBias(kind);
    if (name == c.equ && kind == Timer::kCycle) bias = kCycleEquBias;
    g.Make(name, bias);
  }
}

// In latches wInc, which then adds one unit to Inc per iteration; Val takes
// the time value in the start iteration and wVal holds it; Equ compares.
void LinkCount(GenContext& g, const Counter& c, const std::string& time) {
  g.Link(c.in, c.w_inc, 1.0L);
  g.Link(c.w_inc, c.w_inc, 1.0L);
  g.Link(c.w_inc, c.inc, kUnit);
  g.Link(c.inc, c.inc, 1.0L);
  g.Link(c.inc, c.equ, 1.0L);
  g.Link(c.in, c.val, 1.0L);
  g.Link(time, c.val, 1.0L);
  g.Link(c.val, c.w_val, 1.0L);
  g.Link(c.w_val, c.w_val, 1.0L);
  g.Link(c.w_val, c.equ, -1.0L);
  g.Link(c.equ, c.equ, -1e13L);  // one pulse, then back to 0
}

// Equ's pulse clears the latched neurons |names|.
void LinkClears(GenContext& g, const Counter& c, std::initializer_list<std::string> names) {
  for (const std::string& name : names) g.Link(c.equ, name, -kPulse);
}

// The process is started by the count: at its end (DELAY) or at every
// period (CYCLE); each of its ends is the block's Out. A process that made
// no block is done as soon as it is started, so the count fires the Out
// itself: DELAY(t) ; waits and goes on instead of waiting for ever.
void LinkStartedByCount(GenContext& g, const Counter& c, const std::string& process) {
  if (process.empty()) {
    g.Link(c.equ, c.out, kPulse);
    return;
  }
  g.Link(c.equ, In(process), kPulse);
  g.Link(Out(process), c.out, 1.0L);
}

// A CYCLE has no Reset of its own: a TRY around one stops it by clearing
// every neuron of its count, holding back the start its count gives in the
// same iteration, and resetting its body when that is a compound block;
// else it would start its body for ever and fire the TRY's Out at each run.
void StopCycleWith(GenContext& g, const std::string& stop, const std::string& process) {
  const std::string* body = g.circuits().CycleBodyOf(process);
  if (body == nullptr) return;
  for (const std::string& name : Counter(process).Neurons(Timer::kCycle)) {
    g.Link(stop, name, -1.0L);
  }
  if (body->empty()) return;
  // The count's pulse of the same iteration would still start the body.
  g.Link(stop, In(*body), -kPulse * kUnit);
  g.Link(stop, ResetOf(*body), 1.0L);
}

Placed InsertTimer(GenContext& g, const Site& site, Timer kind, const char* mnemonic,
                   const std::string& process, const std::string& time) {
  const Counter c(g.NextPrefix(mnemonic));
  MakeNeurons(g, c, kind);
  Hook(g, site, c.p);
  if (kind == Timer::kTry) {
    g.Link(c.in, c.d_in, 1.0L);
    g.Link(c.d_in, c.dd_in, 1.0L);
    g.Link(c.dd_in, In(process), 1.0L);
  }
  LinkCount(g, c, time);
  switch (kind) {
    case Timer::kTry:
      // Out comes from the process's end or the count's, whichever is first,
      // stops the count and resets the process.
      g.Link(c.equ, c.out, kPulse);
      g.Link(c.out, ResetOf(process), 1.0L);
      g.Link(Out(process), c.out, 1.0L);
      // Out holds itself back with -2.0: when the process ends just as the
      // count runs out, the count's pulse (2.0) comes one iteration after
      // Out and must not fire it a second time.
      g.Link(c.out, c.out, -2.0L);
      for (const std::string& name : {c.equ, c.w_inc, c.w_val, c.inc}) {
        g.Link(c.out, name, -1.0L);
      }
      LinkClears(g, c, {c.w_inc, c.w_val, c.inc});
      StopCycleWith(g, c.out, process);
      break;
    case Timer::kDelay:
      LinkStartedByCount(g, c, process);
      LinkClears(g, c, {c.w_inc, c.w_val, c.inc});
      break;
    case Timer::kCycle:
      // Only the count starts over; wInc and wVal keep the period.
      LinkStartedByCount(g, c, process);
      LinkClears(g, c, {c.inc});
      g.circuits().NoteCycle(c.p, process);
      break;
  }
  for (const std::string& name : c.Neurons(kind)) g.Link(ResetOf(site.reset), name, -1.0L);
  return {c.p, NextActivator(site, c.p)};
}

}  // namespace

Placed InsertTry(GenContext& g, const Site& site, const std::string& process,
                 const std::string& time) {
  return InsertTimer(g, site, Timer::kTry, "TRY", process, time);
}

Placed InsertDelay(GenContext& g, const Site& site, const std::string& process,
                   const std::string& time) {
  return InsertTimer(g, site, Timer::kDelay, "DLY", process, time);
}

Placed InsertCycle(GenContext& g, const Site& site, const std::string& process,
                   const std::string& time) {
  return InsertTimer(g, site, Timer::kCycle, "CYC", process, time);
}

}  // namespace veldor
