// Readers of widely read slots that their other inputs hold at a clamp.
//
// A slot read by many targets (a variable read all over a program) makes the
// active step recompute every reader whenever it changes, though nearly all
// of them are shut: the pulse that lets the value through is elsewhere, so
// their sum stays at or below 0 (or at or above 1) whatever the slot holds in
// [0, 1], and sigma keeps them at 0 (or 1). HeldReaders keeps, for each
// widely read ("wide") slot, its readers split into the live ones, which the
// step must recompute when the slot changes, and the held ones, which it may
// skip as long as the slot's new value lies in [0, 1].
//
// A reader is judged when the active step recomputes it after a wide slot
// woke it, and when it recomputes a held reader (something else woke it);
// readers woken by other sources only stay live, which is always safe. It is
// held when its function is sigma, its terms are all plain, its new value is +0
// (or 1), the value of every wide source it reads lies in [0, 1], and the sum
// with each wide source's term at its largest (smallest) over [0, 1], the
// other terms at their current values, is at or below 0 (at or above 1). The
// held state stays true as long as no source other than a wide one changes:
// such a change wakes the reader through the full list of that source's
// readers, and so does a wide source taking a value outside [0, 1].
//
// Why the bound is exact, bit for bit. The step's sum is a fold
// s := round(round(w * v) + s) in long double (the starting 0 or first term
// aside, which only differ in the sign of a zero and so not as real
// numbers). When every value and weight is finite and small enough that
// nothing overflows (weights, bias and the non-wide values within 2^64 in
// magnitude, wide values in [0, 1], at most kMaxTerms terms), no NaN or
// infinity arises, and as real numbers: round is non-decreasing, so
// round(w * v) is non-decreasing in v for w >= 0 and non-increasing for
// w < 0, and round(p + s) is non-decreasing in p and in s. The fold is a
// composition of these, so the rounded sum computed with each wide value
// replaced by the end of [0, 1] that makes its term largest is, as a real
// number, at least the rounded sum for any wide values in [0, 1]. If that
// bound plus the bias (rounded the same way) is <= 0, so is every sum the
// step can compute until a non-wide source changes, and sigma then gives
// +0; likewise for >= 1 and 1. Anything outside those limits is judged live.
#ifndef VELDOR_ENGINE_HELD_READERS_H_
#define VELDOR_ENGINE_HELD_READERS_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/extended.h"

namespace veldor {

class HeldReaders {
 public:
  // A slot read by at least this many targets is wide.
  static constexpr std::uint32_t kWideReaders = 32;
  // Readers with more terms than this are never held: their bound would cost
  // as much as the sum.
  static constexpr std::uint32_t kMaxTerms = 8;

  // Building, once per flat form: the readers of every slot as CSR (the
  // targets of slot s are fanout[fanout_begin[s] .. fanout_begin[s + 1]),
  // a target once per term that reads s), then every sigma target whose
  // terms are all plain, with its terms in the step's order of accumulation.
  void Begin(const std::vector<std::uint32_t>& fanout_begin);
  void AddPlainTarget(std::uint32_t slot, const std::uint32_t* sources,
                      const extended* weights, std::uint32_t count, extended bias);
  void Finish(const std::vector<std::uint32_t>& fanout_begin,
              const std::vector<std::uint32_t>& fanout);

  // Makes every reader live again: for after steps that did not judge the
  // readers they recomputed (a dense step). Costs one pass over the wide
  // slots, not over the readers.
  void ReleaseAll();

  // What the flat form notes per slot, so that the step asks only where it
  // matters: whether |slot| is wide, and whether it is a reader that may be
  // held.
  bool IsWide(std::uint32_t slot) const { return wide_of_[slot] != kNone; }
  bool IsReader(std::uint32_t slot) const { return reader_of_[slot] != kNone; }

  // Starts the wakes and judgements of one active step.
  void BeginStep() { ++step_; }

  // Calls |visit(target)| for every reader of wide |slot| that is not held
  // (once per term that reads it); the readers that may be held are judged
  // when recomputed. Only for a change of the slot to a value in [0, 1]:
  // any other value must wake every reader.
  template <class Visit>
  void ForEachLiveReader(std::uint32_t slot, Visit&& visit) {
    const Wide& w = wides_[wide_of_[slot]];
    for (std::uint32_t i = w.others_begin; i < w.others_end; ++i) visit(others_[i]);
    for (std::uint32_t i = w.begin; i < w.live_end; ++i) {
      const Entry& e = entries_[i];
      readers_[e.reader].woken = step_;
      visit(e.target);
    }
  }

  // After reader |slot| was recomputed from the values |in| to |value|:
  // judges it if a wide slot woke it or it was held.
  void Recomputed(std::uint32_t slot, const extended* in, extended value) {
    const std::uint32_t index = reader_of_[slot];
    const Reader& reader = readers_[index];
    if (Held(reader) || reader.woken == step_) JudgeReader(index, in, value);
  }

 private:
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

  struct Term {
    std::uint32_t source;
    std::uint32_t link;  // into links_ for a wide source, else kNone
    extended weight;
  };
  // A reader that may be held.
  struct Reader {
    std::uint32_t slot;
    std::uint32_t first_term;  // into terms_
    std::uint32_t term_count;
    std::uint64_t held_in;  // held while this is holds_; ReleaseAll moves holds_ on
    std::uint64_t woken;    // the last step in which a wide slot woke it
    extended bias;
  };
  // One wide term of a reader: where it stands in its source's entries.
  struct Link {
    std::uint32_t reader;
    std::uint32_t at;  // into entries_
  };
  struct Entry {
    std::uint32_t target;
    std::uint32_t reader;
    std::uint32_t link;
  };
  // A wide slot's readers: the ones never held, and the entries of those
  // that may be, live ones in [begin, live_end), held ones in [live_end, end).
  struct Wide {
    std::uint32_t others_begin, others_end;  // into others_
    std::uint32_t begin, live_end, end;      // into entries_
  };

  bool Held(const Reader& reader) const { return reader.held_in == holds_; }
  void JudgeReader(std::uint32_t reader, const extended* in, extended value);
  void Hold(Reader& reader);
  void Release(Reader& reader);
  void Swap(std::uint32_t a, std::uint32_t b);

  std::vector<std::uint32_t> wide_of_;    // by slot: into wides_, or kNone
  std::vector<std::uint32_t> reader_of_;  // by slot: into readers_, or kNone
  std::vector<Wide> wides_;
  std::vector<Reader> readers_;
  std::vector<Term> terms_;
  std::vector<Link> links_;
  std::vector<Entry> entries_;
  std::vector<std::uint32_t> others_;
  std::uint64_t step_ = 1;
  std::uint64_t holds_ = 1;
};

}  // namespace veldor

#endif  // VELDOR_ENGINE_HELD_READERS_H_
