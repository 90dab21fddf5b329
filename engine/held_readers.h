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
// A reader is judged each time the active step recomputes it. It is held
// when its function is sigma, its terms are all plain, its new value is +0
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
  // readers they recomputed (a dense step).
  void ReleaseAll();

  // Whether a change of |slot| to |value| may skip the held readers: the
  // slot is wide and the value lies in [0, 1].
  bool MaySkipHeld(std::uint32_t slot, extended value) const {
    return slot < wide_of_.size() && wide_of_[slot] != kNone && value >= 0 && value <= 1;
  }
  // Calls |visit(target)| for every reader of wide |slot| that is not held
  // (once per term that reads it).
  template <class Visit>
  void ForEachLiveReader(std::uint32_t slot, Visit&& visit) const {
    const Wide& w = wides_[wide_of_[slot]];
    for (std::uint32_t i = w.others_begin; i < w.others_end; ++i) visit(others_[i]);
    for (std::uint32_t i = w.begin; i < w.live_end; ++i) visit(entries_[i].target);
  }

  // After |slot| was recomputed from the values |in| to |value|: decides
  // whether it is held from now on. Slots that read no wide slot are left
  // alone.
  void Judge(std::uint32_t slot, const extended* in, extended value) {
    if (slot < reader_of_.size() && reader_of_[slot] != kNone) JudgeReader(reader_of_[slot], in, value);
  }

  bool IsHeld(std::uint32_t slot) const {
    return slot < reader_of_.size() && reader_of_[slot] != kNone && readers_[reader_of_[slot]].held;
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
    bool held;
    extended bias;
  };
  // One wide term of a reader: where it stands in its source's entries.
  struct Link {
    std::uint32_t reader;
    std::uint32_t at;  // into entries_
  };
  struct Entry {
    std::uint32_t target;
    std::uint32_t link;
  };
  // A wide slot's readers: the ones never held, and the entries of those
  // that may be, live ones in [begin, live_end), held ones in [live_end, end).
  struct Wide {
    std::uint32_t others_begin, others_end;  // into others_
    std::uint32_t begin, live_end, end;      // into entries_
  };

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
};

}  // namespace veldor

#endif  // VELDOR_ENGINE_HELD_READERS_H_
